/*
 * Builds SQL fragments that join an entity column to TABEMPRESA and on to ORGAO_PRESTACAO, and a
 * municipality condition with one ? placeholder for the caller to bind.
 */
#include "export/OrganFilter.h"

namespace kavra {

QString OrganFilter::joins(const QString& entityColumn, const QString& entityAlias,
                           const QString& organAlias) {
    return QStringLiteral(" INNER JOIN TABEMPRESA %1 ON %1.EMPRESA = %2"
                          " INNER JOIN ORGAO_PRESTACAO %3 ON %3.CODIGO_ORG = %1.CODIGO_ORG")
        .arg(entityAlias, entityColumn, organAlias);
}

QString OrganFilter::condition(const QString& organAlias) {
    return organAlias + QStringLiteral(".CODIGO_MUN_ORG = ?");
}

} // namespace kavra
