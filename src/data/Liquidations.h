#pragma once

#include "data/Sql.h"

#include <QDate>
#include <QString>

namespace kavra {

// "EXTRACT(YEAR ...) AS ANO, EXTRACT(MONTH ...) AS MES" of a date column.
QString yearAndMonth(const QString& dateColumn);

// A commitment's payroll type: the first two characters the host keeps in
// KAVRA_TIPOFOLHA, "00" when it has none.
QString payrollType(const QString& commitment);

// A payment or liquidation is payroll when KAVRA_FOLHA lists its commitment's
// classification with the commitment's own payroll type.
QString payrollPair(const QString& folha, const QString& commitment);

// The liquidations of budget commitments dated first..last of the organs of
// a municipality, one row per commitment and liquidation date: CATEC,
// CODIGO_ORG, EMPRESA, DATAE, NEMPG, DTLIQ, ANO, MES, NUMSUB, TIPO (payroll
// type), FOLHA (KAVRA_FOLHA's type, NULL when not configured), CODIF and
// FORNECEDOR (see supplierColumns()) and VADEM.
// `payrollOnly` keeps the configured payroll liquidations alone: the
// liquidation file and the payroll comparison read the same selection.
Sql liquidationsSql(const QDate& first, const QDate& last, const Sql& organCondition,
                    bool payrollOnly);

} // namespace kavra
