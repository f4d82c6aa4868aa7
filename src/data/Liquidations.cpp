/*
 * Builds the SQL for budget liquidations and the fragments it shares with other queries. Aliases
 * and column names are pasted into the text, while the dates and the organ condition travel as
 * Sql, so their values stay bound parameters.
 */
#include "data/Liquidations.h"

#include "data/OrganFilter.h"
#include "data/SupplierColumns.h"

namespace kavra {

QString yearAndMonth(const QString& dateColumn) {
    // Both placeholders are %1, so one arg fills the column into both EXTRACTs.
    return QStringLiteral("EXTRACT(YEAR FROM %1) AS ANO, EXTRACT(MONTH FROM %1) AS MES")
        .arg(dateColumn);
}

QString payrollType(const QString& commitment) {
    // A NULL KAVRA_TIPOFOLHA gives '00', and only its first two characters count: "01X" gives
    // "01"; the result is CHAR(2).
    return QStringLiteral(
               "CAST(COALESCE(SUBSTRING(%1.KAVRA_TIPOFOLHA FROM 1 FOR 2), '00') AS CHAR(2))")
        .arg(commitment);
}

QString payrollPair(const QString& folha, const QString& commitment) {
    return QStringLiteral("%1.CATEC = %2.CATEC AND %1.TIPO = %3")
        .arg(folha, commitment, payrollType(commitment));
}

Sql liquidationsSql(const QDate& first, const QDate& last, const Sql& organCondition,
                    bool payrollOnly) {
    // The text up to " WHERE A.DATAE BETWEEN " is plain and becomes one Sql before the bound dates
    // are appended. With payrollOnly the INNER JOIN drops liquidations whose classification and
    // type have no KAVRA_FOLHA row; otherwise the LEFT JOIN keeps them with FOLHA NULL. Only
    // budget fichas (EXTRA = 'N') and positive VADEM values are summed. The grouping lists
    // D.KAVRA_TIPOFOLHA, from which TIPO is computed, and the supplier keys.
    return Sql(QStringLiteral("SELECT D.CATEC, Z.CODIGO_ORG, Z.EMPRESA, D.DATAE, D.NEMPG,"
                              " A.DATAE AS DTLIQ, ") +
               yearAndMonth(QStringLiteral("A.DATAE")) + QStringLiteral(", '000' AS NUMSUB, ") +
               payrollType(QStringLiteral("D")) + QStringLiteral(" AS TIPO, F.TIPO AS FOLHA, ") +
               supplierColumns(QStringLiteral("C"), QStringLiteral("D")) +
               QStringLiteral(", SUM(A.VADEM) AS VADEM"
                              " FROM VIEWLIQ A INNER JOIN DESPES D ON D.PKEMP = A.PKEMP"
                              " INNER JOIN DESDIS B ON B.FICHA = D.FICHA") +
               OrganFilter::joins(QStringLiteral("B.EMPRESA"), QStringLiteral("Z")) +
               supplierJoin(QStringLiteral("C"), QStringLiteral("D")) +
               (payrollOnly ? QStringLiteral(" INNER JOIN") : QStringLiteral(" LEFT JOIN")) +
               QStringLiteral(" KAVRA_FOLHA F ON ") +
               payrollPair(QStringLiteral("F"), QStringLiteral("D")) +
               QStringLiteral(" WHERE A.DATAE BETWEEN ")) +
           Sql::param(first) + QStringLiteral(" AND ") + Sql::param(last) +
           QStringLiteral(" AND B.EXTRA = 'N' AND A.VADEM > 0 AND ") + organCondition +
           QStringLiteral(" GROUP BY D.CATEC, Z.CODIGO_ORG, Z.EMPRESA, D.DATAE, D.NEMPG, A.DATAE,"
                          " D.KAVRA_TIPOFOLHA, F.TIPO, ") +
           supplierKeys(QStringLiteral("C"), QStringLiteral("D"));
}

} // namespace kavra
