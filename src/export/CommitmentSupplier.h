#pragma once

#include "data/Row.h"
#include "data/SupplierColumns.h"
#include "export/FileDefinition.h"

#include <QString>

// The supplier of a commitment in the expense documents. The host may keep a
// commitment whose supplier code names no DESFOR row (a supplier deleted or
// merged): every file keeps such a commitment, its supplier fields empty, and
// the log names it, so that nothing the balances count is missing unsaid.
// Its statement pieces are in data/SupplierColumns.h, shared with the payroll
// comparison's liquidations.
namespace kavra {

// The log's type of the commitment entries.
inline const QString kTipoEmpenho = QStringLiteral("EMPENHO");

// "EMPENHO: <NEMPG> ENT: <EMPRESA>" of the row's commitment.
QString commitmentId(const Row& r);

// Logs the row's commitment when its supplier does not exist (the row carries
// NEMPG, EMPRESA and the supplierColumns()); true when it does not.
bool missingSupplier(const Row& r, FileWriter& out);

} // namespace kavra
