#include "export/files/RevenueBalance.h"

#include "data/OrganFilter.h"
#include "data/Query.h"
#include "export/Record.h"
#include "export/RecordHelpers.h"
#include "export/Windows1252.h"
#include "export/files/GroupRecord.h"

#include <QHash>
#include <algorithm>
#include <map>

namespace kavra {

namespace {

constexpr int kLowestLevel = 2;
constexpr int kHighestLevel = 6;

// How the database orders and groups two texts: by their Windows-1252 bytes,
// the shorter padded with blanks (so trailing blanks never count).
int compareAsDatabase(const QByteArray& a, const QByteArray& b) {
    const qsizetype n = std::max(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const auto x = i < a.size() ? uchar(a.at(i)) : uchar(' ');
        const auto y = i < b.size() ? uchar(b.at(i)) : uchar(' ');
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

// A line's grouping keys as the database sorts them, a missing code first.
struct LineKey {
    QByteArray organ;
    int empresa = 0;
    std::optional<QByteArray> code;

    bool operator<(const LineKey& o) const {
        if (const int c = compareAsDatabase(organ, o.organ))
            return c < 0;
        if (empresa != o.empresa)
            return empresa < o.empresa;
        if (code.has_value() != o.code.has_value())
            return !code.has_value();
        return code && compareAsDatabase(*code, *o.code) < 0;
    }
};

// A code and an entity as the level procedure matches them: the code's
// trailing blanks do not count.
using CodeEntity = std::pair<QString, int>;

struct Ficha {
    int ficha = 0;
    QString codre;
    QString codigoOrg;
    int empresa = 0;
};

// The municipality's budget revenue fichas whose code is registered.
std::vector<Ficha> budgetFichas(const QSqlDatabase& db, const ExpenseBalanceInputs& in) {
    QSqlQuery q = runStatement(
        db, Sql(QStringLiteral("SELECT R.FICHA, R.CODRE, E.CODIGO_ORG, E.EMPRESA FROM RECDIS R"
                               " INNER JOIN RECTAB T ON T.CODRE = R.CODRE") +
                OrganFilter::joins(QStringLiteral("R.EMPRESA")) +
                QStringLiteral(" WHERE (R.EXTRA = 'N') AND (")) +
                OrganFilter::condition(Sql::param(in.municipio)) + QStringLiteral(")"));
    std::vector<Ficha> fichas;
    while (fetchNext(q))
        fichas.push_back(
            {q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt()});
    // Each line adds its fichas in ficha order, whatever order the rows came in.
    std::sort(fichas.begin(), fichas.end(),
              [](const Ficha& a, const Ficha& b) { return a.ficha < b.ficha; });
    return fichas;
}

// A grouped statement's third column by its first two, a code and an entity.
QHash<CodeEntity, QVariant> byCodeAndEntity(const QSqlDatabase& db, const QString& statement) {
    QSqlQuery q = runStatement(db, Sql(statement));
    QHash<CodeEntity, QVariant> values;
    while (fetchNext(q))
        if (!q.value(0).isNull() && !q.value(1).isNull())
            values.insert({unpadded(q.value(0).toString()), q.value(1).toInt()}, q.value(2));
    return values;
}

struct Entries {
    double month = 0;
    double toDate = 0;
};

// Every ficha's entries of the month and up to its end, in one pass. The
// year's entries up to the month are most of the table: "+ 0" keeps the date
// and ficha indexes out, so it is read in storage order and sorted once (walked
// through the ficha index, a large table is read page by page at random).
QHash<int, Entries> entriesByFicha(const QSqlDatabase& db, const ExpenseBalanceInputs& in) {
    QSqlQuery q = runStatement(
        db, Sql(QStringLiteral("SELECT E.FICHA + 0, SUM(IIF(E.DTLAN >= ")) + Sql::param(in.firstDay) +
                QStringLiteral(", E.VAREC, 0)), SUM(E.VAREC) FROM RECEIT E WHERE E.DTLAN + 0 <= ") +
                Sql::param(in.lastDay) + QStringLiteral(" GROUP BY 1"));
    QHash<int, Entries> sums;
    while (fetchNext(q))
        if (!q.value(0).isNull())
            sums.insert(q.value(0).toInt(), {q.value(1).toDouble(), q.value(2).toDouble()});
    return sums;
}

std::vector<RevenueBalanceLine> linesOf(std::map<LineKey, RevenueBalanceLine>&& groups) {
    std::vector<RevenueBalanceLine> lines;
    lines.reserve(groups.size());
    for (auto& [key, line] : groups)
        lines.push_back(std::move(line));
    return lines;
}

} // namespace

RevenueLevels revenueLevels(const QString& codre) {
    constexpr size_t count = kHighestLevel - kLowestLevel + 1;
    std::array<QString, count> masked;
    std::array<bool, count> present{};
    int digits = 0;
    for (const QChar c : codre) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            for (QString& m : masked)
                m += c;
            continue;
        }
        ++digits;
        const int level = digits <= 4 ? digits : digits <= 6 ? 5 : 6;
        if (c != QLatin1Char('0') && level >= kLowestLevel)
            present[size_t(level - kLowestLevel)] = true;
        for (int k = kLowestLevel; k <= kHighestLevel; ++k)
            masked[size_t(k - kLowestLevel)] += level <= k ? c : QLatin1Char('0');
    }
    RevenueLevels levels;
    for (size_t i = 0; i < count; ++i)
        if (present[i])
            levels[i] = masked[i];
    return levels;
}

std::optional<QString> mostDetailedLevel(const QString& codre) {
    const RevenueLevels levels = revenueLevels(codre);
    for (auto it = levels.rbegin(); it != levels.rend(); ++it)
        if (*it)
            return *it;
    return std::nullopt;
}

std::vector<RevenueBalanceLine> revenueBalance(const QSqlDatabase& db,
                                               const ExpenseBalanceInputs& inputs) {
    const std::vector<Ficha> fichas = budgetFichas(db, inputs);
    // The estimate of a code and entity is given to its lowest ficha, extra-budget
    // fichas and other municipalities' entities included, so it counts once.
    const QHash<CodeEntity, QVariant> lowest =
        byCodeAndEntity(db, QStringLiteral("SELECT R.CODRE, R.EMPRESA, MIN(R.FICHA) FROM RECDIS R"
                                           " GROUP BY R.CODRE, R.EMPRESA"));
    const QHash<CodeEntity, QVariant> estimate =
        byCodeAndEntity(db, QStringLiteral("SELECT O.CODRE, O.EMPRESA, SUM(O.TOTOR) FROM RECORC O"
                                           " GROUP BY O.CODRE, O.EMPRESA"));
    const QHash<int, Entries> entries = entriesByFicha(db, inputs);

    std::map<LineKey, RevenueBalanceLine> positive, negative;
    for (const Ficha& f : fichas) {
        const Entries e = entries.value(f.ficha);
        if (e.month == 0)
            continue;
        const CodeEntity codeEntity{unpadded(f.codre), f.empresa};
        const double orcada = lowest.value(codeEntity, -1).toInt() == f.ficha
                                  ? estimate.value(codeEntity).toDouble()
                                  : 0.0;
        const std::optional<QString> code = mostDetailedLevel(f.codre);
        LineKey key{toWindows1252(f.codigoOrg), f.empresa, std::nullopt};
        if (code)
            key.code = toWindows1252(*code);
        auto& groups = e.month > 0 ? positive : negative;
        auto [it, added] = groups.try_emplace(std::move(key));
        RevenueBalanceLine& line = it->second;
        if (added) {
            line.codigoOrg = f.codigoOrg;
            line.empresa = f.empresa;
            line.codre = code;
        }
        line.orcadaInicial += orcada;
        // A negative month leaves only the estimate on its line.
        if (e.month > 0) {
            line.mes += e.month;
            line.atual += e.toDate;
        }
    }
    std::vector<RevenueBalanceLine> lines = linesOf(std::move(positive));
    for (RevenueBalanceLine& line : linesOf(std::move(negative)))
        lines.push_back(std::move(line));
    return lines;
}

Record revenueBalanceRecord(const RunContext& run, const RevenueBalanceLine& line) {
    return registryHead(run, QStringLiteral("301"))
        .code(line.codigoOrg, 2)
        .code(QString::number(line.empresa), 2)
        .text(SoNumeros(line.codre.value_or(QString())) + QStringLiteral("00"), 12)
        .plain(competencia(run))
        .text(QStringLiteral("C"), 1)
        .amount(line.orcadaInicial)
        .amount(0)
        .amount(0)
        .amount(line.mes)
        .amount(line.atual);
}

} // namespace kavra
