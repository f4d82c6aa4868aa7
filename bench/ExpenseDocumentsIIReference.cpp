/*
 * Builds the reference form of the payment-reversals statement and reads any statement's result as
 * text, so its rows can be set against those of the set-based form.
 */
#include "ExpenseDocumentsIIReference.h"

#include "export/Query.h"

#include <QSqlRecord>

namespace kavra::bench {

// The last day goes in twice: as SITUACAO's argument and as the upper bound of the payment dates.
// Only negative commitments on non-extra fichas that meet the organ condition are kept.
Sql paymentReversalsBySituacao(const RunContext& run) {
    return Sql(QStringLiteral(
               "SELECT Z.CODIGO_ORG, Z.EMPRESA, B.DATAE AS DTEMP, B.NEMPG, A.NUMSUB, A.PKEMP,"
               " A.DTPAG, EXTRACT(YEAR FROM A.DTPAG) AS ANO, EXTRACT(MONTH FROM A.DTPAG) AS MES"
               " FROM VIEWVAPAG A INNER JOIN SITUACAO(")) +
           run.lastDayParam() +
           QStringLiteral(") S ON S.PKEMP = A.PKEMP INNER JOIN DESPES B ON B.PKEMP = A.PKEMP"
                          " INNER JOIN DESFOR D ON D.CODIF = B.CODIF"
                          " INNER JOIN DESDIS C ON C.FICHA = B.FICHA"
                          " INNER JOIN TABEMPRESA Z ON Z.EMPRESA = C.EMPRESA"
                          " INNER JOIN ORGAO_PRESTACAO O ON O.CODIGO_ORG = Z.CODIGO_ORG"
                          " WHERE (A.DTPAG BETWEEN ") +
           run.firstDayParam() + QStringLiteral(" AND ") + run.lastDayParam() +
           QStringLiteral(") AND (") + run.organCondition() +
           QStringLiteral(") AND (C.EXTRA = 'N') AND (B.VADEM < 0)"
                          " GROUP BY Z.CODIGO_ORG, Z.EMPRESA, B.DATAE, B.NEMPG, A.NUMSUB, A.PKEMP,"
                          " A.DTPAG ORDER BY 1, 2, 3, 4, 5, 6, 7");
}

QList<QStringList> rowsOf(const QSqlDatabase& db, const Sql& statement) {
    QSqlQuery q = runStatement(db, statement);
    QList<QStringList> rows;
    while (fetchNext(q)) {
        QStringList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
        rows << row;
    }
    return rows;
}

} // namespace kavra::bench
