/*
 * Gathers a month's payroll liquidations from the database and sets their total against a payroll
 * file's total. comparisonPeriod gives the date range that payrollLiquidations passes to the
 * liquidations statement. searchPayrollLiquidations runs that same read on a connection of its own
 * and turns a DatabaseError into a message. liquidationsTotal sums the VADEM amounts into a
 * Currency, and compareTotals and differenceText judge that total against the file's and describe
 * the gap.
 */
#include "utilities/PayrollLiquidations.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Liquidations.h"
#include "data/Month.h"
#include "data/OrganFilter.h"
#include "data/Query.h"
#include "data/Row.h"

#include <cmath>

namespace kavra {

std::pair<QDate, QDate> comparisonPeriod(int month, int year) {
    // Runs from the 1st, or the 2nd in January, to the day UltimoDiaMes gives; for month 1 of 2024
    // the range starts on 2024-01-02.
    return {QDate(year, month, month == 1 ? 2 : 1), QDate(year, month, UltimoDiaMes(month, year))};
}

QList<PayrollLiquidation> payrollLiquidations(const QSqlDatabase& db, int month, int year,
                                              qint64 municipio) {
    const auto [first, last] = comparisonPeriod(month, year);
    // A DatabaseError thrown here or by fetchNext leaves this function, so a caller never gets a
    // partly read list.
    QSqlQuery q = runStatement(
        db, liquidationsSql(first, last, OrganFilter::condition(Sql::param(municipio)), true));
    QList<PayrollLiquidation> out;
    while (fetchNext(q)) {
        const Row r(q);
        PayrollLiquidation l;
        l.catec = r.text(QStringLiteral("CATEC"));
        l.tipo = r.text(QStringLiteral("TIPO")).trimmed();
        l.codigoOrg = r.text(QStringLiteral("CODIGO_ORG"));
        l.empresa = r.plain(QStringLiteral("EMPRESA"));
        l.nempg = r.plain(QStringLiteral("NEMPG"));
        l.numsub = r.text(QStringLiteral("NUMSUB"));
        l.datae = r.date(QStringLiteral("DATAE"));
        l.dtliq = r.date(QStringLiteral("DTLIQ"));
        l.ano = r.plain(QStringLiteral("ANO")).toInt();
        l.mes = r.plain(QStringLiteral("MES")).toInt();
        // A null VADEM leaves vadem empty, so liquidationsTotal skips the row instead of counting
        // it as zero.
        if (!r.isNull(QStringLiteral("VADEM")))
            l.vadem = r.amount(QStringLiteral("VADEM"));
        out << l;
    }
    return out;
}

LiquidationSearch searchPayrollLiquidations(const QString& databasePath,
                                            const VeltSettings& settings, int month, int year,
                                            qint64 municipio) {
    LiquidationSearch out;
    // The address of the local result makes the connection name. Searches running at the same time
    // on different threads therefore never share a named connection, and the name is freed again
    // before this call returns.
    const QString name = QStringLiteral("payroll-comparison-%1").arg(quintptr(&out));
    {
        QString engineError;
        QSqlDatabase db = Connection::open(name, databasePath, settings, &engineError);
        if (!db.isOpen()) {
            out.error =
                QStringLiteral("A base de dados não pôde ser aberta para a pesquisa.") +
                (engineError.isEmpty() ? QString() : QStringLiteral("\nMotivo: ") + engineError);
        } else {
            try {
                out.rows = payrollLiquidations(db, month, year, municipio);
            } catch (const DatabaseError& e) {
                out.error =
                    QStringLiteral("Erro ao ler da base de dados as liquidações da folha:\n") +
                    e.text();
            }
            db.close();
        }
    }
    // Runs after the braces have ended db's life, because Qt removes a named connection cleanly
    // only when no QSqlDatabase handle to it is left.
    QSqlDatabase::removeDatabase(name);
    return out;
}

std::optional<Currency> liquidationsTotal(const QList<PayrollLiquidation>& rows,
                                          QString* error) {
    // The largest amount in currency units whose conversion stays within kMaxCurrency; NaN,
    // infinities and larger values are refused before toCurrency is reached.
    constexpr double kLimit = double(kMaxCurrency) / double(kCurrencyScale);
    std::optional<Currency> sum;
    for (const PayrollLiquidation& l : rows) {
        if (!l.vadem)
            continue;
        const std::optional<Currency> next =
            std::isfinite(*l.vadem) && std::fabs(*l.vadem) <= kLimit
                ? addAmounts(sum.value_or(0), toCurrency(*l.vadem))
                : std::nullopt;
        if (!next) {
            if (error)
                *error = QStringLiteral("A soma das liquidações da folha passa de %1, o maior "
                                        "total que a coluna VALOR comporta (empenho %2).")
                             .arg(QLatin1String(kMaxCurrencyText), l.nempg);
            // The reading stops at the first row that overflows, and its NEMPG is named in the
            // message.
            return std::nullopt;
        }
        sum = next;
    }
    return sum;
}

TotalsResult compareTotals(std::optional<Currency> liquidations, std::optional<Currency> file) {
    if (!liquidations || !file)
        return TotalsResult::None;
    // Exact Currency comparison: 100,00 against 100,00 gives Equal, and a missing total on either
    // side gives None.
    return *liquidations == *file ? TotalsResult::Equal : TotalsResult::Different;
}

QString differenceText(Currency liquidations, Currency file) {
    // With liquidations 100,00 and file 90,00 the difference is -10,00, shown as "10,00 a menos".
    // A zero difference reads "0,00 a mais".
    const Currency difference = file - liquidations;
    return QStringLiteral("Diferença: %1 a %2 no Arquivo da Folha")
        .arg(currencyGrouped(difference < 0 ? -difference : difference),
             difference < 0 ? QStringLiteral("menos") : QStringLiteral("mais"));
}

} // namespace kavra
