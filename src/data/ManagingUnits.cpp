/*
 * Gives SQL condition texts: a DESDIS ficha matched to its TABUNIDADE unit on power, organ and
 * unit, and the test for a budget ficha; aliases are pasted as given.
 */
#include "data/ManagingUnits.h"

namespace kavra {

QString ManagingUnits::fichaOfUnit(const QString& fichaAlias, const QString& unitAlias) {
    return QStringLiteral("%1.PODER = %2.PODER AND %1.ORGAO = %2.ORGAO AND %1.UNIDADE = %2.UNIDADE")
        .arg(fichaAlias, unitAlias);
}

QString ManagingUnits::budgetFicha(const QString& fichaAlias) {
    return fichaAlias + QStringLiteral(".EXTRA = 'N'");
}

} // namespace kavra
