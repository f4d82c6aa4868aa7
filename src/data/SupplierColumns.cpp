/*
 * Builds the text pieces that left-join a commitment alias to its DESFOR supplier alias. In each
 * template %1 is the supplier alias and %2 the commitment alias.
 */
#include "data/SupplierColumns.h"

namespace kavra {

QString supplierJoin(const QString& supplier, const QString& commitment) {
    return QStringLiteral(" LEFT JOIN DESFOR %1 ON %1.CODIF = %2.CODIF").arg(supplier, commitment);
}

QString supplierColumns(const QString& supplier, const QString& commitment) {
    return QStringLiteral("%2.CODIF, %1.CODIF AS FORNECEDOR").arg(supplier, commitment);
}

QString supplierKeys(const QString& supplier, const QString& commitment) {
    return QStringLiteral("%2.CODIF, %1.CODIF").arg(supplier, commitment);
}

} // namespace kavra
