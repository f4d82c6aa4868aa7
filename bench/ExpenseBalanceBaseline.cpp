/*
 * Computes the expense balance table the slow way, then compares tables. classifications() reads
 * each grouped classification of the municipality with its summed appropriation.
 * geraQuadroPorClassificacao fills the twenty amounts of every row it keeps by running each entry
 * of kSubQueries with that classification bound to its seven placeholders, derives the two
 * balances and appends the row. compareTables matches built rows to reference rows and counts how
 * many amounts agree bit for bit, agree to the cent, or differ.
 */
#include "ExpenseBalanceBaseline.h"

#include "data/DatabaseError.h"
#include "data/Query.h"
#include "export/ExportError.h"
#include "export/ExportObserver.h"
#include "export/RecordHelpers.h"

#include <QMultiHash>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace kavra::bench {

namespace {

using A = BalanceAmount;

// The classification of the current row; NULL values match NULL only.
const QString kClasse = QStringLiteral(
    "D.EMPRESA = ? AND D.FUNCAO IS NOT DISTINCT FROM ? AND D.SUBFUNCAO IS NOT DISTINCT FROM ?"
    " AND D.PROGRAMA IS NOT DISTINCT FROM ? AND D.PROJATIV IS NOT DISTINCT FROM ?"
    " AND D.ACAO IS NOT DISTINCT FROM ? AND D.CATEC IS NOT DISTINCT FROM ?");

// One movement sum: the ExpenseBalanceRow amount it fills and the statement that returns it as a
// single value.
struct SubQuery {
    A target;
    const char* sql; // {CLASSE} classification, {INI} first day, {FIM} last day
};

// Twenty statements in pairs: the month's form keeps dates BETWEEN the first and last day, the
// cumulative form every date up to the last day. Sums of negative values are multiplied by -1, so
// annulments, subtractions and reversals come in as positive amounts that computeBalances
// subtracts. IE 8 and 9 separate the added and subtracted changes from the supplemented and
// annulled ones. COALESCE turns an empty sum into 0 instead of NULL.
const SubQuery kSubQueries[] = {
    {A::SuplementadoMes,
     "SELECT COALESCE(SUM(S.VALOR), 0) AS VALOR_SUPLEMENTADO_MES FROM DESALD S"
     " INNER JOIN DESDIS D ON D.FICHA = S.FICHA WHERE {CLASSE} AND (S.DTLAN BETWEEN {INI} AND {FIM})"
     " AND (S.VALOR > 0 ) AND (S.IE <> 8 AND S.IE <> 9)"},
    {A::Suplementado,
     "SELECT COALESCE(SUM(S.VALOR), 0) AS VALOR_SUPLEMENTADO FROM DESALD S"
     " INNER JOIN DESDIS D ON D.FICHA = S.FICHA WHERE {CLASSE} AND (S.DTLAN <= {FIM})"
     " AND (S.VALOR > 0 ) AND (S.IE <> 8 AND S.IE <> 9)"},
    {A::AnulacaoDotacMes,
     "SELECT COALESCE(SUM(S.VALOR), 0) * -1 AS VALOR_ANULACAO_MES FROM DESALD S"
     " INNER JOIN DESDIS D ON D.FICHA = S.FICHA WHERE {CLASSE} AND (S.DTLAN BETWEEN {INI} AND {FIM})"
     " AND (S.VALOR < 0 ) AND (S.IE <> 8 AND S.IE <> 9)"},
    {A::AnulacaoDotac,
     "SELECT COALESCE(SUM(S.VALOR), 0) * -1 AS VALOR_ANULACAO FROM DESALD S"
     " INNER JOIN DESDIS D ON D.FICHA = S.FICHA WHERE {CLASSE} AND (S.DTLAN <= {FIM})"
     " AND (S.VALOR < 0 ) AND (S.IE <> 8 AND S.IE <> 9)"},
    {A::SubtraidoMes,
     "SELECT COALESCE(SUM(S.VALOR), 0) * -1 AS VALOR_SUBTRAIDO_MES FROM DESALD S"
     " INNER JOIN DESDIS D ON D.FICHA = S.FICHA WHERE {CLASSE} AND (S.DTLAN BETWEEN {INI} AND {FIM})"
     " AND (S.VALOR < 0 ) AND (S.IE = 8 OR S.IE = 9)"},
    {A::Subtraido,
     "SELECT COALESCE(SUM(S.VALOR), 0) * -1 AS VALOR_SUBTRAIDO FROM DESALD S"
     " INNER JOIN DESDIS D ON D.FICHA = S.FICHA WHERE {CLASSE} AND (S.DTLAN <= {FIM})"
     " AND (S.VALOR < 0 ) AND (S.IE = 8 OR S.IE = 9)"},
    {A::AcrescimoMes,
     "SELECT COALESCE(SUM(S.VALOR), 0) AS VALOR_ACRESCIMO_MES FROM DESALD S"
     " INNER JOIN DESDIS D ON D.FICHA = S.FICHA WHERE {CLASSE} AND (S.DTLAN BETWEEN {INI} AND {FIM})"
     " AND (S.VALOR > 0 ) AND (S.IE = 8 OR S.IE = 9)"},
    {A::Acrescimo,
     "SELECT COALESCE(SUM(S.VALOR), 0) AS VALOR_ACRESCIMO FROM DESALD S"
     " INNER JOIN DESDIS D ON D.FICHA = S.FICHA WHERE {CLASSE} AND (S.DTLAN <= {FIM})"
     " AND (S.VALOR > 0 ) AND (S.IE = 8 OR S.IE = 9)"},
    {A::EmpenhoMes,
     "SELECT COALESCE(SUM(E.VADEM), 0) AS VALOR_EMP_MES FROM DESPES E"
     " INNER JOIN DESDIS D ON D.FICHA = E.FICHA WHERE {CLASSE} AND (E.DATAE BETWEEN {INI} AND {FIM})"
     " AND (E.VADEM > 0)"},
    {A::Empenho,
     "SELECT COALESCE(SUM(E.VADEM), 0) AS VALOR_EMP FROM DESPES E"
     " INNER JOIN DESDIS D ON D.FICHA = E.FICHA WHERE {CLASSE} AND (E.DATAE <= {FIM}) AND (E.VADEM > 0)"},
    {A::AnulacaoEmpMes,
     "SELECT COALESCE(SUM(E.VADEM), 0) * -1 AS VALOR_ANULACAO_EMP_MES FROM DESPES E"
     " INNER JOIN DESDIS D ON D.FICHA = E.FICHA WHERE {CLASSE} AND (E.DATAE BETWEEN {INI} AND {FIM})"
     " AND (E.VADEM < 0)"},
    {A::AnulacaoEmp,
     "SELECT COALESCE(SUM(E.VADEM), 0) * -1 AS VALOR_ANULACAO_EMP FROM DESPES E"
     " INNER JOIN DESDIS D ON D.FICHA = E.FICHA WHERE {CLASSE} AND (E.DATAE <= {FIM}) AND (E.VADEM < 0)"},
    {A::LiqMes,
     "SELECT COALESCE(SUM(L.VADEM), 0) AS VALOR_LIQUIDADO_MES FROM VIEWLIQ L"
     " INNER JOIN DESPES P ON P.PKEMP = L.PKEMP INNER JOIN DESDIS D ON D.FICHA = P.FICHA"
     " INNER JOIN TABEMPRESA Z ON Z.EMPRESA = D.EMPRESA"
     " INNER JOIN ORGAO_PRESTACAO O ON O.CODIGO_ORG = Z.CODIGO_ORG"
     " WHERE {CLASSE} AND (L.DATAE BETWEEN {INI} AND {FIM}) AND (D.EXTRA = 'N') AND (L.VADEM > 0)"},
    {A::Liq,
     "SELECT COALESCE(SUM(L.VADEM), 0) AS VALOR_LIQUIDADO FROM VIEWLIQ L"
     " INNER JOIN DESPES P ON P.PKEMP = L.PKEMP INNER JOIN DESDIS D ON D.FICHA = P.FICHA"
     " WHERE {CLASSE} AND (L.DATAE <= {FIM}) AND (L.VADEM > 0)"},
    {A::EstornoLiqMes,
     "SELECT COALESCE(SUM(L.VADEM), 0) * -1 AS VALOR_ESTORNO_LIQ_MES FROM VIEWLIQ L"
     " INNER JOIN DESPES P ON P.PKEMP = L.PKEMP INNER JOIN DESDIS D ON D.FICHA = P.FICHA"
     " WHERE {CLASSE} AND (L.DATAE BETWEEN {INI} AND {FIM}) AND (L.VADEM < 0)"},
    {A::EstornoLiq,
     "SELECT COALESCE(SUM(L.VADEM), 0) * -1 AS VALOR_ESTORNO_LIQ FROM VIEWLIQ L"
     " INNER JOIN DESPES P ON P.PKEMP = L.PKEMP INNER JOIN DESDIS D ON D.FICHA = P.FICHA"
     " WHERE {CLASSE} AND (L.DATAE <= {FIM}) AND (L.VADEM < 0)"},
    {A::PagoMes,
     "SELECT COALESCE(SUM(L.VADEM), 0) AS VALOR_PAGO_MES FROM DESSUB L"
     " INNER JOIN DESPES P ON P.PKEMP = L.PKEMP INNER JOIN DESDIS D ON D.FICHA = P.FICHA"
     " WHERE {CLASSE} AND (L.DTPAG BETWEEN {INI} AND {FIM}) AND (L.VADEM > 0)"},
    {A::Pago,
     "SELECT COALESCE(SUM(L.VADEM), 0) AS VALOR_PAGO FROM DESSUB L"
     " INNER JOIN DESPES P ON P.PKEMP = L.PKEMP INNER JOIN DESDIS D ON D.FICHA = P.FICHA"
     " WHERE {CLASSE} AND (L.DTPAG <= {FIM}) AND (L.VADEM > 0)"},
    {A::EstornoPagMes,
     "SELECT COALESCE(SUM(L.VADEM), 0) * -1 AS VALOR_ESTORNO_PAGO_MES FROM DESSUB L"
     " INNER JOIN DESPES P ON P.PKEMP = L.PKEMP INNER JOIN DESDIS D ON D.FICHA = P.FICHA"
     " WHERE {CLASSE} AND (L.DTPAG BETWEEN {INI} AND {FIM}) AND (L.VADEM < 0)"},
    {A::EstornoPag,
     "SELECT COALESCE(SUM(L.VADEM), 0) * -1 AS VALOR_ESTORNO_PAGO FROM DESSUB L"
     " INNER JOIN DESPES P ON P.PKEMP = L.PKEMP INNER JOIN DESDIS D ON D.FICHA = P.FICHA"
     " WHERE {CLASSE} AND (L.DTPAG <= {FIM}) AND (L.VADEM < 0)"},
};

// Each call prepares the text anew. The binds fill the '?' in order, so binds must hold exactly
// kClasse's seven values. A failed prepare or exec throws DatabaseError; an aggregate with no
// GROUP BY yields one row, and ExportError covers a statement that yields none.
double singleValue(const QSqlDatabase& db, const QString& sql, const QVariantList& binds) {
    QSqlQuery q(db);
    // The classification's values go to the "?" of {CLASSE}, in order.
    if (!q.prepare(sql))
        throw DatabaseError(q.lastError().text());
    for (const QVariant& v : binds)
        q.addBindValue(v);
    if (!q.exec())
        throw DatabaseError(q.lastError().text());
    if (!fetchNext(q))
        throw ExportError(QStringLiteral("No row from: ") + sql);
    return q.value(0).toDouble();
}

// The per-classification statements keep their date literals, as they were written.
QString sqlDate(const QDate& d) {
    // Two single quotes in a QDate format give one literal quote, so the result is a quoted
    // dd.MM.yyyy literal that can sit directly in the SQL text.
    return d.toString(QStringLiteral("''dd.MM.yyyy''"));
}

// The reference's own rows: read and ordered here, not taken from the builder,
// so that a classification it drops or adds, or a row it puts elsewhere, shows.
// The order is the organ, the entity as a number, then the classification.
const char* const kClassifications =
    "SELECT E.CODIGO_ORG, E.EMPRESA, D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.PROJATIV, D.ACAO,"
    " D.CATEC, SUM(D.DOTAC) FROM DESDIS D"
    " INNER JOIN TABCATEC T ON T.CATEC = D.CATEC"
    " INNER JOIN TABPROJATIV P ON P.PROJATIV = D.PROJATIV"
    " INNER JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA"
    " INNER JOIN ORGAO_PRESTACAO O ON O.CODIGO_ORG = E.CODIGO_ORG"
    " WHERE D.EXTRA = 'N' AND O.CODIGO_MUN_ORG = ?"
    " GROUP BY E.CODIGO_ORG, E.EMPRESA, D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.PROJATIV, D.ACAO,"
    " D.CATEC"
    " ORDER BY E.CODIGO_ORG, E.EMPRESA, D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.PROJATIV, D.ACAO,"
    " D.CATEC";

// A reference row as read from the main query, together with the raw values that identify it to
// every subquery.
struct Classification {
    ExpenseBalanceRow row;
    QVariantList key; // entity and the six classification columns, bound to {CLASSE}
};

// Runs the main query forward only, bound to the municipality, and builds one Classification per
// grouped row in the query's order.
std::vector<Classification> classifications(const QSqlDatabase& db,
                                            const ExpenseBalanceInputs& inputs) {
    std::vector<Classification> out;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QLatin1String(kClassifications)))
        throw DatabaseError(q.lastError().text());
    q.addBindValue(inputs.municipio);
    if (!q.exec())
        throw DatabaseError(q.lastError().text());
    while (fetchNext(q)) {
        Classification c;
        ExpenseBalanceRow& r = c.row;
        r.codigoOrg = q.value(0).toString();
        r.empresa = q.value(1).toInt();
        r.funcao = q.value(2).toString();
        r.subfuncao = q.value(3).toString();
        r.programa = q.value(4).toString();
        // PROJATIV is split: its first character is the kind and the next three are the number, so
        // 1001 becomes 1 and 001.
        r.projtip = q.value(5).toString().left(1);
        r.projativ = q.value(5).toString().mid(1, 3);
        r.acao = q.value(6).toString();
        r.catec = q.value(7).toString();
        // Every row carries the first day's month as yyyyMM and kind C; keyText includes both.
        r.referencia = inputs.firstDay.toString(QStringLiteral("yyyyMM"));
        r.tipo = QStringLiteral("C");
        r[A::Orcamento] = q.value(8).toDouble();
        // Columns 1 to 7 are EMPRESA, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO and CATEC, the
        // order of kClasse's placeholders. PROJATIV goes in whole, not split.
        for (int i = 1; i <= 7; ++i)
            c.key << q.value(i);
        out.push_back(std::move(c));
    }
    return out;
}

// The appropriation balance and the amount still to be paid, each to the cent.
void computeBalances(ExpenseBalanceRow& r) {
    // The annulled and subtracted amounts arrive positive, so they are subtracted: 1000 + 200 + 50
    // - 30 - 20 gives 1200.
    r[A::SaldoDotac] = ArredondaValor(r[A::Orcamento] + r[A::Suplementado] + r[A::Acrescimo] -
                                          r[A::AnulacaoDotac] - r[A::Subtraido],
                                      2);
    // Commitments net of annulments, less payments net of reversals: (500 - 50) - (300 - 10) gives
    // 160.
    r[A::EmpPagar] =
        ArredondaValor((r[A::Empenho] - r[A::AnulacaoEmp]) - (r[A::Pago] - r[A::EstornoPag]), 2);
}

// The identity compareTables matches rows on: ten fields joined by '/', with kind and project
// number put back into one field.
QString keyText(const ExpenseBalanceRow& r) {
    return QStringList{r.codigoOrg, QString::number(r.empresa), r.funcao, r.subfuncao, r.programa,
                       r.projtip + r.projativ, r.acao, r.catec, r.referencia, r.tipo}
        .join(QLatin1Char('/'));
}

} // namespace

// Expects a stride of at least 1. With stride 10 and 95 classifications, rows 0, 10, ..., 90 are
// computed (ten rows) and progress is reported as 1, 11, ..., 91 of 95. The wait display is closed
// on both the normal and the thrown path; the catch rethrows after closing it.
void geraQuadroPorClassificacao(const QSqlDatabase& db, const ExpenseBalanceInputs& inputs,
                                ExpenseBalanceTable& table, ExportObserver& observer,
                                int stride) {
    observer.waitShown(TBalanceteDespesa::waitText());
    try {
        // The table is emptied first, so after a throw it holds only the rows finished before it.
        table.clear();
        std::vector<Classification> classes = classifications(db, inputs);
        const int count = int(classes.size());
        for (int i = 0; i < count; i += stride) {
            Classification& c = classes[size_t(i)];
            for (const SubQuery& s : kSubQueries) {
                // Only the dates and the classification's condition text go into the statement;
                // the classification's values still go in as binds.
                const QString sql = QString::fromLatin1(s.sql)
                                        .replace(QStringLiteral("{CLASSE}"), kClasse)
                                        .replace(QStringLiteral("{INI}"), sqlDate(inputs.firstDay))
                                        .replace(QStringLiteral("{FIM}"), sqlDate(inputs.lastDay));
                c.row[s.target] = singleValue(db, sql, c.key);
            }
            computeBalances(c.row);
            table.append(std::move(c.row));
            // Progress counts by classification index, not by rows done, so it reaches count only
            // when count - 1 is a multiple of the stride.
            observer.waitProgress(i + 1, count);
        }
    } catch (...) {
        observer.waitClosed();
        throw;
    }
    observer.waitClosed();
}

// When the counts are equal (whole mode), row i is compared with row i; otherwise built rows are
// indexed by keyText and each reference row looks up its own. differ keeps at most limit lines,
// but amounts, bitIdentical and largestGap go on counting every compared amount.
TableComparison compareTables(const ExpenseBalanceTable& built,
                              const ExpenseBalanceTable& reference, int limit) {
    TableComparison out;
    auto differ = [&](const QString& line) {
        if (out.differences.size() < limit)
            out.differences << line;
    };
    const bool whole = built.count() == reference.count();
    QMultiHash<QString, size_t> byKey;
    // The hash is filled only when the counts differ; in whole mode its lookup result is never
    // used.
    if (!whole)
        for (size_t i = 0; i < size_t(built.count()); ++i)
            byKey.insert(keyText(built.rows()[i]), i);
    for (size_t i = 0; i < size_t(reference.count()); ++i) {
        const ExpenseBalanceRow& y = reference.rows()[i];
        const QString key = keyText(y);
        const auto found = byKey.constFind(key);
        if (!whole && found == byKey.constEnd()) {
            differ(QStringLiteral("row %1 (%2) not built").arg(i).arg(key));
            continue;
        }
        const ExpenseBalanceRow& x = built.rows()[whole ? i : *found];
        // A row found by key always has the same text, so this test only reports in whole mode,
        // where rows at the same index carry different identities.
        if (keyText(x) != key) {
            differ(QStringLiteral("row %1: %2 against %3").arg(i).arg(keyText(x), key));
            continue;
        }
        for (size_t k = 0; k < x.amounts.size(); ++k) {
            const double a = x.amounts[k], b = y.amounts[k];
            ++out.amounts;
            if (a == b) {
                ++out.bitIdentical;
                continue;
            }
            out.largestGap = std::max(out.largestGap, std::abs(a - b));
            // A gap is reported only when the two-decimal texts differ. 0.1 + 0.2 against 0.3
            // differ in their last bits but are both written 0.30, so they only raise largestGap.
            if (FormataValor(2, a) != FormataValor(2, b))
                differ(QStringLiteral("row %1 (%2) %3: %4 against %5")
                           .arg(i)
                           .arg(key, QLatin1String(balanceAmountColumns()[k]))
                           .arg(a, 0, 'g', 17)
                           .arg(b, 0, 'g', 17));
        }
    }
    // Reference rows missing from the build are already reported one by one; this line adds the
    // two row counts.
    if (!whole && reference.count() > built.count())
        differ(QStringLiteral("rows: %1 built, %2 in the reference")
                   .arg(built.count())
                   .arg(reference.count()));
    return out;
}

} // namespace kavra::bench
