/*
 * Builds the organ filter: join text linking an entity column through TABEMPRESA to
 * ORGAO_PRESTACAO, and the municipality condition, whose value stays a bound parameter inside Sql.
 */
#include "data/OrganFilter.h"

namespace kavra {

QString OrganFilter::joins(const QString& entityColumn, const QString& entityAlias,
                           const QString& organAlias) {
    // The entity alias is used twice, as join target and as the source of CODIGO_ORG for the organ
    // join.
    return QStringLiteral(" INNER JOIN TABEMPRESA %1 ON %1.EMPRESA = %2"
                          " INNER JOIN ORGAO_PRESTACAO %3 ON %3.CODIGO_ORG = %1.CODIGO_ORG")
        .arg(entityAlias, entityColumn, organAlias);
}

Sql OrganFilter::condition(const Sql& municipio, const QString& organAlias) {
    // The alias is pasted text; the municipality is appended as Sql, so its bound value carries
    // over.
    return Sql(organAlias + QStringLiteral(".CODIGO_MUN_ORG = ")) + municipio;
}

Sql OrganFilter::organsOf(const Sql& municipio, const QString& organAlias) {
    return Sql(QStringLiteral("SELECT 1 FROM ORGAO_PRESTACAO %1 WHERE ").arg(organAlias)) +
           condition(municipio, organAlias);
}

} // namespace kavra
