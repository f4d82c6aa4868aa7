#pragma once

#include "data/VeltSettings.h"
#include "utilities/Currency.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <utility>

namespace kavra {

// A payroll liquidation as the liquidation file will report it.
struct PayrollLiquidation {
    QString catec, tipo, codigoOrg, empresa, nempg, numsub;
    QDate datae, dtliq;
    int ano = 0, mes = 0;
    std::optional<double> vadem;
};

// The comparison's month: January leaves out the 1st (the opening entries' day).
std::pair<QDate, QDate> comparisonPeriod(int month, int year);

// The month's configured payroll liquidations of the municipality's organs.
// Throws DatabaseError when the statement or a fetch fails.
QList<PayrollLiquidation> payrollLiquidations(const QSqlDatabase& db, int month, int year,
                                              qint64 municipio);

struct LiquidationSearch {
    QList<PayrollLiquidation> rows;
    QString error; // empty when the rows were read
};
// The same on a connection of its own (for a thread that is not the GUI's):
// opened on the database path with the settings' credentials and removed after.
LiquidationSearch searchPayrollLiquidations(const QString& databasePath,
                                            const VeltSettings& settings, int month, int year,
                                            qint64 municipio);

// None without a valued row, or when the sum passes kMaxCurrency (`error` then says so).
std::optional<Currency> liquidationsTotal(const QList<PayrollLiquidation>& rows,
                                          QString* error = nullptr);

enum class TotalsResult { None, Equal, Different };
// None unless both totals are there (both lists open and not empty).
TotalsResult compareTotals(std::optional<Currency> liquidations, std::optional<Currency> file);
// "Diferença: 1.234,56 a mais no Arquivo da Folha" ("a menos" when the file's
// total is the smaller). Totals within kMaxCurrency: the difference fits.
QString differenceText(Currency liquidations, Currency file);

} // namespace kavra
