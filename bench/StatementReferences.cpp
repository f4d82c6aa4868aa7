/*
 * Holds the reference forms of the EG and DX statements and the helpers that run them for
 * comparison. Each statement is built from a RunContext's day parameters and organ condition.
 * prepareMonth sets a run up for 2011 and municipality 035. rowsOf turns any statement's result
 * into lists of text, so two forms can be compared with ==.
 */
#include "StatementReferences.h"

#include "data/OrganFilter.h"
#include "data/Query.h"
#include "export/RecordHelpers.h"

#include <QSqlRecord>

namespace kavra::bench {

// Selects payments dated inside the month, joined to SITUACAO at the month's last day, limited to
// commitments with negative VADEM and to non-extra fichas. The GROUP BY has no aggregate, so each
// combination of its columns comes out once. ORDER BY 1 to 7 fixes the order that the positional
// comparison relies on.
Sql paymentReversalsBySituacao(const RunContext& run) {
    return Sql(QStringLiteral(
               "SELECT Z.CODIGO_ORG, Z.EMPRESA, B.DATAE AS DTEMP, B.NEMPG, A.NUMSUB, A.PKEMP,"
               " A.DTPAG, EXTRACT(YEAR FROM A.DTPAG) AS ANO, EXTRACT(MONTH FROM A.DTPAG) AS MES,"
               " B.CODIF, D.CODIF AS FORNECEDOR"
               " FROM VIEWVAPAG A INNER JOIN SITUACAO(")) +
           run.lastDayParam() +
           QStringLiteral(") S ON S.PKEMP = A.PKEMP INNER JOIN DESPES B ON B.PKEMP = A.PKEMP"
                          " LEFT JOIN DESFOR D ON D.CODIF = B.CODIF"
                          " INNER JOIN DESDIS C ON C.FICHA = B.FICHA"
                          " INNER JOIN TABEMPRESA Z ON Z.EMPRESA = C.EMPRESA"
                          " INNER JOIN ORGAO_PRESTACAO O ON O.CODIGO_ORG = Z.CODIGO_ORG"
                          " WHERE (A.DTPAG BETWEEN ") +
           run.firstDayParam() + QStringLiteral(" AND ") + run.lastDayParam() +
           QStringLiteral(") AND (") + run.organCondition() +
           QStringLiteral(") AND (C.EXTRA = 'N') AND (B.VADEM < 0)"
                          " GROUP BY Z.CODIGO_ORG, Z.EMPRESA, B.DATAE, B.NEMPG, A.NUMSUB, A.PKEMP,"
                          " A.DTPAG, B.CODIF, D.CODIF ORDER BY 1, 2, 3, 4, 5, 6, 7");
}

// ACUMULADO sums every extra-budget payment up to the last day, with no lower date bound. MES is a
// correlated sub-select over the month for the same organ, entity and BALCO_TCE. Its joins are
// aliased ME and MO so they do not clash with the outer E. COALESCE turns a group with no payment
// in the month into 0.
Sql extraExpenseBalanceBySubselect(const RunContext& run) {
    return Sql(QStringLiteral("SELECT E.CODIGO_ORG, E.EMPRESA, B.BALCO_TCE,"
                              " SUM(A.VAPAG) AS ACUMULADO,"
                              " COALESCE((SELECT SUM(MA.VAPAG) FROM VIEWVAPAG MA"
                              " INNER JOIN DESDIS MB ON MB.FICHA = MA.FICHA") +
               OrganFilter::joins(QStringLiteral("MB.EMPRESA"), QStringLiteral("ME"),
                                  QStringLiteral("MO")) +
               QStringLiteral(" WHERE (MB.EXTRA = 'S') AND (MA.DTPAG BETWEEN ")) +
           run.firstDayParam() + QStringLiteral(" AND ") + run.lastDayParam() +
           QStringLiteral(") AND (ME.CODIGO_ORG = E.CODIGO_ORG) AND (ME.EMPRESA = E.EMPRESA)"
                          " AND (MB.BALCO_TCE = B.BALCO_TCE)), 0) AS MES"
                          " FROM VIEWVAPAG A INNER JOIN DESDIS B ON B.FICHA = A.FICHA") +
           OrganFilter::joins(QStringLiteral("B.EMPRESA")) +
           QStringLiteral(" WHERE (B.EXTRA = 'S') AND (A.DTPAG <= ") + run.lastDayParam() +
           QStringLiteral(") AND (") + run.organCondition() +
           QStringLiteral(") GROUP BY E.CODIGO_ORG, E.EMPRESA, B.BALCO_TCE");
}

// Returns run.prepare's result, with the year fixed at 2011 and the municipality at 035.
bool prepareMonth(ExportRun& run, int month) {
    ExportInputs in;
    in.month = month;
    in.municipio = QStringLiteral("035");
    return run.prepare(in, QStringLiteral("2011"));
}

// A null column becomes "<null>", so a null differs from an empty text. With amountsAsWritten,
// only columns of double type go through FormataValor.
QList<QStringList> rowsOf(const QSqlDatabase& db, const Sql& statement, bool amountsAsWritten) {
    QSqlQuery q = runStatement(db, statement);
    QList<QStringList> rows;
    while (fetchNext(q)) {
        QStringList row;
        for (int i = 0; i < q.record().count(); ++i) {
            const QVariant v = q.value(i);
            if (q.isNull(i))
                row << QStringLiteral("<null>");
            else if (amountsAsWritten && v.typeId() == QMetaType::Double)
                row << FormataValor(2, v.toDouble());
            else
                row << v.toString();
        }
        rows << row;
    }
    return rows;
}

} // namespace kavra::bench
