/*
 * Builds the budget revenue balance as one SQL statement and reads it in two ways: as a list of
 * lines, and as the rows of the BR file. revenueHalf writes one SELECT, and
 * revenueBalanceStatement joins two of them with UNION ALL. lineOf turns each result row into a
 * RevenueBalanceLine for both readers. compareRevenueLines then matches another list against this
 * one by position, keyed by keyText.
 */
#include "RevenueBalanceReference.h"

#include "data/OrganFilter.h"
#include "data/Query.h"
#include "data/Row.h"
#include "export/Record.h"
#include "export/RecordHelpers.h"
#include "export/RunContext.h"

#include <cmath>

namespace kavra::bench {

namespace {

// Only the amount columns and the sign compared with A.MES change between the two halves. Rows are
// grouped by organ, entity and the deepest non-null level code, from N6 down to N2. A row whose
// A.MES is zero or null passes neither `> 0` nor `< 0`, so it is in neither half.
Sql revenueHalf(const ExpenseBalanceInputs& in, const QString& amounts, const QString& monthSign) {
    return Sql(QStringLiteral("SELECT E.CODIGO_ORG, E.EMPRESA, COALESCE(A.N6, A.N5, A.N4, A.N3, "
                              "A.N2) AS CODRE, SUM(A.ORCADA_INICIAL) AS ORCADA_INICIAL, ") +
               amounts + QStringLiteral(" FROM RECEITA_NIVEL(")) +
           Sql::param(in.firstDay) + QStringLiteral(", ") + Sql::param(in.lastDay) +
           QStringLiteral(") A INNER JOIN RECDIS R ON R.FICHA = A.FICHA"
                          " INNER JOIN RECTAB T ON T.CODRE = R.CODRE") +
           OrganFilter::joins(QStringLiteral("R.EMPRESA")) +
           QStringLiteral(" WHERE (R.EXTRA = 'N') AND (A.MES ") + monthSign +
           QStringLiteral(" 0) AND (") + OrganFilter::condition(Sql::param(in.municipio)) +
           QStringLiteral(") GROUP BY 1, 2, 3");
}

// CODRE is read only when it is not null, so a row with no level code keeps codre empty. MES and
// ATUAL are read the same way from either half.
RevenueBalanceLine lineOf(const Row& r) {
    RevenueBalanceLine line;
    line.codigoOrg = r.text(QStringLiteral("CODIGO_ORG"));
    line.empresa = r.value(QStringLiteral("EMPRESA")).toInt();
    if (!r.isNull(QStringLiteral("CODRE")))
        line.codre = r.text(QStringLiteral("CODRE"));
    line.orcadaInicial = r.amount(QStringLiteral("ORCADA_INICIAL"));
    line.mes = r.amount(QStringLiteral("MES"));
    line.atual = r.amount(QStringLiteral("ATUAL"));
    return line;
}

// The key used to match lines. For example, organ "02", entity 1 and no level code give
// "02/1/NULL".
QString keyText(const RevenueBalanceLine& l) {
    return QStringLiteral("%1/%2/%3")
        .arg(l.codigoOrg)
        .arg(l.empresa)
        .arg(l.codre.value_or(QStringLiteral("NULL")));
}

} // namespace

// The first half carries the month and current sums of rows with A.MES > 0. The second keeps only
// the initial budget of rows with A.MES < 0, with MES and ATUAL cast to zero. UNION ALL keeps
// both, so one key can yield two lines. The statement has no ORDER BY.
Sql revenueBalanceStatement(const ExpenseBalanceInputs& in) {
    return revenueHalf(in, QStringLiteral("SUM(A.MES) AS MES, SUM(A.ATUAL) AS ATUAL"),
                       QStringLiteral(">")) +
           QStringLiteral(" UNION ALL ") +
           revenueHalf(in,
                       QStringLiteral("CAST(0 AS DOUBLE PRECISION) AS MES, "
                                      "CAST(0 AS DOUBLE PRECISION) AS ATUAL"),
                       QStringLiteral("<"));
}

std::vector<RevenueBalanceLine> revenueBalanceByStatement(const QSqlDatabase& db,
                                                          const ExpenseBalanceInputs& inputs) {
    // The Row is bound to the query once, before fetching, and each lineOf reads the row that
    // fetchNext has just made current.
    QSqlQuery q = runStatement(db, revenueBalanceStatement(inputs));
    const Row row(q);
    std::vector<RevenueBalanceLine> lines;
    while (fetchNext(q))
        lines.push_back(lineOf(row));
    return lines;
}

FileDefinition revenueBalanceFileByStatement(const RunContext& run) {
    FileDefinition definition;
    definition.code = QStringLiteral("BR");
    definition.extension = QStringLiteral(".BAL");
    definition.label = QStringLiteral("301. BALANCETES DE RECEITAS ORÇAMENTÁRIAS");
    definition.driverFile = true;
    definition.statement =
        revenueBalanceStatement({run.firstDay(), run.lastDay(), run.municipioValue()});
    // The pointer to run is captured, so the RunContext must outlive the returned definition and
    // every call of writeRow.
    const RunContext* context = &run;
    definition.writeRow = [context](const Row& r, FileWriter& out) {
        out.write(revenueBalanceRecord(*context, lineOf(r)));
    };
    return definition;
}

TableComparison compareRevenueLines(const std::vector<RevenueBalanceLine>& built,
                                    const std::vector<RevenueBalanceLine>& reference, int limit) {
    TableComparison out;
    auto differ = [&](const QString& line) {
        if (out.differences.size() < limit)
            out.differences << line;
    };
    // A size mismatch is reported once, and then only the shorter length is compared.
    if (built.size() != reference.size())
        differ(QStringLiteral("lines: %1 built, %2 by the statement")
                   .arg(built.size())
                   .arg(reference.size()));
    for (size_t i = 0; i < std::min(built.size(), reference.size()); ++i) {
        const RevenueBalanceLine &x = built[i], &y = reference[i];
        if (keyText(x) != keyText(y)) {
            differ(QStringLiteral("line %1: %2 against %3").arg(i).arg(keyText(x), keyText(y)));
            // A key mismatch reports the line and skips its amounts, so `amounts` counts only
            // lines whose keys agree.
            continue;
        }
        const char* const names[] = {"ORCADA_INICIAL", "MES", "ATUAL"};
        const double xs[] = {x.orcadaInicial, x.mes, x.atual};
        const double ys[] = {y.orcadaInicial, y.mes, y.atual};
        for (size_t k = 0; k < 3; ++k) {
            ++out.amounts;
            // Exact equality counts as bit-identical. Otherwise the gap updates largestGap, and a
            // difference is reported only when the two-decimal texts differ. For example,
            // 0.30000000000000004 and 0.3 round alike, so they only widen largestGap by about
            // 5.6e-17. The 17 significant digits show every differing bit.
            if (xs[k] == ys[k]) {
                ++out.bitIdentical;
                continue;
            }
            out.largestGap = std::max(out.largestGap, std::abs(xs[k] - ys[k]));
            if (FormataValor(2, xs[k]) != FormataValor(2, ys[k]))
                differ(QStringLiteral("line %1 (%2) %3: %4 against %5")
                           .arg(i)
                           .arg(keyText(x), QLatin1String(names[k]))
                           .arg(xs[k], 0, 'g', 17)
                           .arg(ys[k], 0, 'g', 17));
        }
    }
    return out;
}

} // namespace kavra::bench
