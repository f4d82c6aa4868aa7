#pragma once

#include "export/RecordHelpers.h"

#include <QString>
#include <algorithm>

// How the payment files judge a cheque and an account, in one place: the same
// allocation or receipt must come out alike in every file that names it.
namespace kavra {

// A cheque number counts when it is all digits and not all zeros. Any length:
// no integer conversion, so a long number neither overflows nor is refused.
inline bool chequeValido(const QString& cheque) {
    const auto nonZero = [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); };
    return isAllDigits(cheque) && std::any_of(cheque.cbegin(), cheque.cend(), nonZero);
}

// The cheque as the court reads it: the number followed by its check digit.
inline QString chequeComDigito(const QString& cheque) {
    return cheque + DigitoVerificador(cheque);
}

// Cash accounts: their ledger code begins with 3111. They have no bank, so the
// court takes them as bank 9999, agency 999999 and account 9999999999.
inline bool contaCaixa(const QString& balco) {
    return balco.startsWith(QLatin1String("3111"));
}

} // namespace kavra
