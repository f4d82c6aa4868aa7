#include "export/files/TBalanceteDespesa.h"

#include "data/OrganFilter.h"
#include "data/Query.h"
#include "export/ExportError.h"
#include "export/ExportObserver.h"
#include "export/RecordHelpers.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace kavra {

namespace {

using A = BalanceAmount;

// One amount of a movement table: the condition a movement must meet (besides
// "up to the last day"), whether only the month counts, whether only budget
// fichas (EXTRA 'N') count, and whether the sum is stored with its sign turned
// (annulments, reductions and reversals).
struct Measure {
    A target;
    bool month;
    const char* condition;
    bool budgetFichasOnly;
    bool negate;
};

// A movement table and the ficha of each movement.
struct MovementSource {
    const char* from;
    const char* ficha;
    const char* date;
    const char* value;
    std::vector<Measure> measures;
};

const QString kKeyColumns =
    QStringLiteral("D.EMPRESA, D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.PROJATIV, D.ACAO, D.CATEC");
constexpr int kKeyCount = 7;

// The month liquidations also join the entity and its organ and test the
// budget flag. For a classification of the main query the entity and organ
// always exist, so only the budget flag decides. A commitment whose supplier
// no longer exists counts in the month as up to date: the month and the
// accumulated columns must add up from one month to the next.
const std::vector<MovementSource>& movementSources() {
    static const std::vector<MovementSource> sources{
        {"DESALD S", "S.FICHA", "S.DTLAN", "S.VALOR",
         {{A::SuplementadoMes, true, "S.VALOR > 0 AND S.IE <> 8 AND S.IE <> 9", false, false},
          {A::Suplementado, false, "S.VALOR > 0 AND S.IE <> 8 AND S.IE <> 9", false, false},
          {A::AnulacaoDotacMes, true, "S.VALOR < 0 AND S.IE <> 8 AND S.IE <> 9", false, true},
          {A::AnulacaoDotac, false, "S.VALOR < 0 AND S.IE <> 8 AND S.IE <> 9", false, true},
          {A::SubtraidoMes, true, "S.VALOR < 0 AND (S.IE = 8 OR S.IE = 9)", false, true},
          {A::Subtraido, false, "S.VALOR < 0 AND (S.IE = 8 OR S.IE = 9)", false, true},
          {A::AcrescimoMes, true, "S.VALOR > 0 AND (S.IE = 8 OR S.IE = 9)", false, false},
          {A::Acrescimo, false, "S.VALOR > 0 AND (S.IE = 8 OR S.IE = 9)", false, false}}},
        {"DESPES E", "E.FICHA", "E.DATAE", "E.VADEM",
         {{A::EmpenhoMes, true, "E.VADEM > 0", false, false},
          {A::Empenho, false, "E.VADEM > 0", false, false},
          {A::AnulacaoEmpMes, true, "E.VADEM < 0", false, true},
          {A::AnulacaoEmp, false, "E.VADEM < 0", false, true}}},
        {"VIEWLIQ L INNER JOIN DESPES P ON P.PKEMP = L.PKEMP", "P.FICHA", "L.DATAE", "L.VADEM",
         {{A::LiqMes, true, "L.VADEM > 0", true, false},
          {A::Liq, false, "L.VADEM > 0", false, false},
          {A::EstornoLiqMes, true, "L.VADEM < 0", false, true},
          {A::EstornoLiq, false, "L.VADEM < 0", false, true}}},
        {"DESSUB L INNER JOIN DESPES P ON P.PKEMP = L.PKEMP", "P.FICHA", "L.DTPAG", "L.VADEM",
         {{A::PagoMes, true, "L.VADEM > 0", false, false},
          {A::Pago, false, "L.VADEM > 0", false, false},
          {A::EstornoPagMes, true, "L.VADEM < 0", false, true},
          {A::EstornoPag, false, "L.VADEM < 0", false, true}}},
    };
    return sources;
}

// One pass over a movement table: every amount of every ficha, by conditional
// sums. The year's movements up to the month are most of the table, so it is
// read in storage order ("+ 0" keeps the date and ficha indexes out) and sorted
// once on the ficha alone; the fichas are merged into classifications here.
Sql groupedStatement(const MovementSource& source, const ExpenseBalanceInputs& in) {
    const QString date = QLatin1String(source.date);
    const QString value = QLatin1String(source.value);
    Sql sql = QStringLiteral("SELECT ") + QLatin1String(source.ficha) + QStringLiteral(" + 0");
    for (const Measure& m : source.measures) {
        sql += QStringLiteral(", SUM(IIF(");
        if (m.month)
            sql += Sql(date + QStringLiteral(" >= ")) + Sql::param(in.firstDay) +
                   QStringLiteral(" AND ");
        sql += QLatin1String(m.condition) + QStringLiteral(", ") + value + QStringLiteral(", 0))");
    }
    return sql + Sql(QStringLiteral(" FROM ") + QLatin1String(source.from) +
                     QStringLiteral(" WHERE ") + date + QStringLiteral(" + 0 <= ")) +
           Sql::param(in.lastDay) + QStringLiteral(" GROUP BY 1");
}

// The key the database compares: trailing blanks do not count, NULL stays apart
// from every text.
QString matchKey(const QVariantList& values) {
    QString key;
    for (const QVariant& v : values) {
        if (v.isNull()) {
            key += QStringLiteral("\x01|");
            continue;
        }
        const QString text = unpadded(v.toString());
        key += QString::number(text.size()) + QLatin1Char(':') + text + QLatin1Char('|');
    }
    return key;
}

QVariantList keyOf(const QSqlQuery& q, int first) {
    QVariantList key;
    for (int i = 0; i < kKeyCount; ++i)
        key << q.value(first + i);
    return key;
}

// A ficha whose classification is one of the main query's: the classifications
// it adds to and whether it is a budget ficha.
struct Ficha {
    const std::vector<size_t>* classes;
    bool budget;
};

QHash<int, Ficha> fichasOf(const QSqlDatabase& db,
                           const QHash<QString, std::vector<size_t>>& byKey) {
    QHash<int, Ficha> fichas;
    QSqlQuery q = runStatement(
        db, Sql(QStringLiteral("SELECT D.FICHA, ") + kKeyColumns +
                QStringLiteral(", D.EXTRA FROM DESDIS D")));
    while (fetchNext(q)) {
        const auto it = byKey.constFind(matchKey(keyOf(q, 1)));
        if (it != byKey.constEnd())
            fichas.insert(q.value(0).toInt(),
                          {&*it, unpadded(q.value(1 + kKeyCount).toString()) ==
                                     QLatin1String("N")});
    }
    return fichas;
}

// The wait window goes away however the builder ends.
struct WaitShown {
    explicit WaitShown(ExportObserver& o) : observer(o) {
        observer.waitShown(TBalanceteDespesa::waitText());
    }
    ~WaitShown() { observer.waitClosed(); }
    ExportObserver& observer;
};

} // namespace

const QString& TBalanceteDespesa::waitText() {
    static const QString text = QStringLiteral("Aguarde...");
    return text;
}

QString TBalanceteDespesa::referencia(const QDate& firstDay) {
    return firstDay.toString(QStringLiteral("yyyyMM"));
}

Sql TBalanceteDespesa::mainQuery(const ExpenseBalanceInputs& inputs) {
    return Sql(QStringLiteral("SELECT     E.CODIGO_ORG,     E.EMPRESA,     D.FUNCAO,     D.SUBFUNCAO,"
                          "     D.PROGRAMA,     D.PROJATIV,     D.ACAO,     D.CATEC,"
                          " SUM(D.DOTAC) AS \"DOTAC\" FROM DESDIS D"
                          " INNER JOIN TABCATEC T ON T.CATEC = D.CATEC") +
           OrganFilter::joins(QStringLiteral("D.EMPRESA")) +
           QStringLiteral(" INNER JOIN TABPROJATIV P ON P.PROJATIV = D.PROJATIV"
                          " WHERE (D.EXTRA = 'N') AND (")) +
           OrganFilter::condition(Sql::param(inputs.municipio)) +
           QStringLiteral(") GROUP BY E.CODIGO_ORG, E.EMPRESA, D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA,"
                          " D.PROJATIV, D.ACAO, D.CATEC");
}

// The main query's fichas without its two inner joins; each movement table is
// reached as the builder reads it (aliases S, E, L and P stay free here).
std::vector<FichaLeftOut> TBalanceteDespesa::fichasLeftOut(const QSqlDatabase& db,
                                                           const ExpenseBalanceInputs& inputs) {
    // "+ 0": through the date index each of these reads the year's movements
    // once per ficha (15 s at the bench's scale 5); through the ficha's, its own.
    Sql moved = QStringLiteral("(");
    for (const MovementSource& source : movementSources()) {
        if (&source != &movementSources().front())
            moved += QStringLiteral(" OR ");
        moved += Sql(QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2 = D.FICHA AND %3 + 0 <= ")
                         .arg(QLatin1String(source.from), QLatin1String(source.ficha),
                              QLatin1String(source.date))) +
                 Sql::param(inputs.lastDay) + QStringLiteral(")");
    }
    moved += QStringLiteral(")");
    QSqlQuery q = runStatement(
        db, Sql(QStringLiteral("SELECT D.FICHA, D.CATEC, D.PROJATIV, TC.CATEC, TP.PROJATIV"
                               " FROM DESDIS D LEFT JOIN TABCATEC TC ON TC.CATEC = D.CATEC") +
                OrganFilter::joins(QStringLiteral("D.EMPRESA"), QStringLiteral("Z")) +
                QStringLiteral(" LEFT JOIN TABPROJATIV TP ON TP.PROJATIV = D.PROJATIV"
                               " WHERE (D.EXTRA = 'N') AND (")) +
                OrganFilter::condition(Sql::param(inputs.municipio)) +
                QStringLiteral(") AND (TC.CATEC IS NULL OR TP.PROJATIV IS NULL) AND ") + moved +
                QStringLiteral(" ORDER BY D.FICHA"));
    std::vector<FichaLeftOut> out;
    while (fetchNext(q))
        out.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
                       q.value(3).isNull(), q.value(4).isNull()});
    return out;
}

std::vector<ExpenseClassification> TBalanceteDespesa::classifications(
    const QSqlDatabase& db, const ExpenseBalanceInputs& inputs) {
    std::vector<ExpenseClassification> out;
    QSqlQuery q = runStatement(db, mainQuery(inputs));
    const QString ref = referencia(inputs.firstDay);
    while (fetchNext(q)) {
        ExpenseClassification c;
        ExpenseBalanceRow& r = c.row;
        r.codigoOrg = q.value(0).toString();
        r.empresa = q.value(1).toInt();
        r.funcao = q.value(2).toString();
        r.subfuncao = q.value(3).toString();
        r.programa = q.value(4).toString();
        const QString projativ = q.value(5).toString();
        r.projtip = projativ.left(1);
        r.projativ = projativ.mid(1, 3);
        r.acao = q.value(6).toString();
        r.catec = q.value(7).toString();
        r.referencia = ref;
        r[A::Orcamento] = q.value(8).toDouble();
        c.key = keyOf(q, 1);
        out.push_back(std::move(c));
    }
    return out;
}

void TBalanceteDespesa::GeraQuadro(const QSqlDatabase& db, const ExpenseBalanceInputs& inputs,
                                   ExpenseBalanceTable& table, ExportObserver& observer) {
    const WaitShown wait(observer);
    table.clear();
    const auto& sources = movementSources();
    const int steps = int(sources.size()) + 1;
    std::vector<ExpenseClassification> classes = classifications(db, inputs);
    observer.waitProgress(1, steps);

    QHash<QString, std::vector<size_t>> byKey;
    for (size_t i = 0; i < classes.size(); ++i)
        byKey[matchKey(classes[i].key)].push_back(i);
    const QHash<int, Ficha> fichas = fichasOf(db, byKey);

    int step = 1;
    for (const MovementSource& source : sources) {
        // Raw sums per classification and measure, summed over its fichas.
        std::vector<std::vector<double>> sums(classes.size(),
                                              std::vector<double>(source.measures.size(), 0.0));
        QSqlQuery q = runStatement(db, groupedStatement(source, inputs));
        while (fetchNext(q)) {
            const auto ficha = fichas.constFind(q.value(0).toInt());
            if (ficha == fichas.constEnd())
                continue;
            for (size_t m = 0; m < source.measures.size(); ++m) {
                if (source.measures[m].budgetFichasOnly && !ficha->budget)
                    continue;
                const double sum = q.value(1 + int(m)).toDouble();
                for (size_t i : *ficha->classes)
                    sums[i][m] += sum;
            }
        }
        for (size_t i = 0; i < classes.size(); ++i)
            for (size_t m = 0; m < source.measures.size(); ++m) {
                const Measure& measure = source.measures[m];
                // 0 - x rather than -x: no movement stays 0, never -0.
                classes[i].row[measure.target] = measure.negate ? 0.0 - sums[i][m] : sums[i][m];
            }
        observer.waitProgress(++step, steps);
    }

    for (ExpenseClassification& c : classes) {
        c.row.computeBalances();
        table.append(std::move(c.row));
    }
    table.sortByOrganAndEntity();
}

} // namespace kavra
