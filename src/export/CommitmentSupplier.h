#pragma once

#include "data/Row.h"
#include "export/FileDefinition.h"

#include <QString>

// The supplier of a commitment in the expense documents. The host may keep a
// commitment whose supplier code names no DESFOR row (a supplier deleted or
// merged): every file keeps such a commitment, its supplier fields empty, and
// the log names it, so that nothing the balances count is missing unsaid.
namespace kavra {

// The log's type of the commitment entries.
inline const QString kTipoEmpenho = QStringLiteral("EMPENHO");

// " LEFT JOIN DESFOR <supplier> ON <supplier>.CODIF = <commitment>.CODIF"
QString supplierJoin(const QString& supplier, const QString& commitment);
// For the column list: the commitment's supplier code as CODIF and the
// supplier's own as FORNECEDOR (NULL when there is no such supplier).
QString supplierColumns(const QString& supplier, const QString& commitment);
// The same two columns for the GROUP BY of a grouped statement.
QString supplierKeys(const QString& supplier, const QString& commitment);

// "EMPENHO: <NEMPG> ENT: <EMPRESA>" of the row's commitment.
QString commitmentId(const Row& r);

// Logs the row's commitment when its supplier does not exist (the row carries
// NEMPG, EMPRESA and the supplierColumns()); true when it does not.
bool missingSupplier(const Row& r, FileWriter& out);

} // namespace kavra
