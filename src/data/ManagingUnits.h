#pragma once

#include <QString>

namespace kavra {

// The managing units the court numbers (TABUNIDADE.CODAUDESP): the units
// that a budget expense ficha names. A unit with extra-budget fichas alone is
// written in no file, so it is neither listed for numbering nor asked for a number.
struct ManagingUnits {
    // "<ficha>.PODER = <unit>.PODER AND <ficha>.ORGAO = <unit>.ORGAO AND
    //  <ficha>.UNIDADE = <unit>.UNIDADE": the DESDIS ficha of a TABUNIDADE unit.
    static QString fichaOfUnit(const QString& fichaAlias = QStringLiteral("D"),
                               const QString& unitAlias = QStringLiteral("T"));
    // "<ficha>.EXTRA = 'N'": a budget ficha.
    static QString budgetFicha(const QString& fichaAlias = QStringLiteral("D"));
};

} // namespace kavra
