#pragma once

#include <QString>

// A commitment's supplier in a statement. The host may keep a commitment whose
// supplier code names no DESFOR row (a supplier deleted or merged): the join is
// a left one, so such a commitment is kept, its FORNECEDOR column NULL.
namespace kavra {

// " LEFT JOIN DESFOR <supplier> ON <supplier>.CODIF = <commitment>.CODIF"
QString supplierJoin(const QString& supplier, const QString& commitment);
// For the column list: the commitment's supplier code as CODIF and the
// supplier's own as FORNECEDOR (NULL when there is no such supplier).
QString supplierColumns(const QString& supplier, const QString& commitment);
// The same two columns for the GROUP BY of a grouped statement.
QString supplierKeys(const QString& supplier, const QString& commitment);

} // namespace kavra
