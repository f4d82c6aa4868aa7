/*
 * Checks the month, year, entity and municipality the user typed; each check gives no value for
 * good input, or an InputRefusal with the message and, for most, the form field to correct.
 * municipioValue turns an accepted municipality into the integer that is bound.
 */
#include "export/InputChecks.h"

#include "export/RecordHelpers.h"

namespace kavra {

namespace {
constexpr int kMunicipioWidth = 3;
// The entity is bound to an integer column.
constexpr int kEmpresaDigits = 9;

InputRefusal refusal(const QString& text, std::optional<InputField> field = std::nullopt) {
    return {attention(text), field};
}
} // namespace

std::optional<InputRefusal> monthRefusal(int month) {
    if (month >= 1 && month <= 12)
        return std::nullopt;
    return refusal(QStringLiteral("Escolha o Mês de Referência !"), InputField::Month);
}

InputRefusal yearNotANumber(const QString& mexer) {
    return {errorMessage(QStringLiteral("'%1' não é um valor inteiro válido.").arg(mexer)),
            std::nullopt};
}

// The text is not trimmed, so " 2024" and "1899" are refused while "2024" passes; this refusal
// names no field.
std::optional<InputRefusal> yearRefusal(const QString& mexer) {
    if (mexer.size() == 4 && isAllDigits(mexer) && mexer.toInt() >= 1900)
        return std::nullopt;
    return refusal(QStringLiteral("O Exercício (%1) não é Válido!").arg(mexer));
}

std::optional<InputRefusal> empresaRefusal(const QString& typed) {
    const QString empresa = typed.trimmed();
    if (empresa.isEmpty())
        return refusal(QStringLiteral("Entidade Contábil,\nNão Pode Ficar Vázio!"),
                       InputField::Empresa);
    // Up to nine digits, so "123456789" passes and a ten-digit text is refused; the message quotes
    // the text untrimmed, as typed.
    if (!isAllDigits(empresa) || empresa.size() > kEmpresaDigits)
        return refusal(
            QStringLiteral("A Entidade Contábil (%1) não é Válida!\nInforme somente números.")
                .arg(typed),
            InputField::Empresa);
    return std::nullopt;
}

std::optional<InputRefusal> municipioRefusal(const QString& typed) {
    const QString municipio = typed.trimmed();
    if (!municipio.isEmpty() && isAllDigits(municipio) && municipio.size() <= kMunicipioWidth)
        return std::nullopt;
    return refusal(QStringLiteral("O Código do Município (%1) não é Válido!\nInforme somente "
                                  "números, no máximo três.")
                       .arg(typed),
                   InputField::Municipio);
}

// Runs the same check, so " 07 " gives 7, while "1234" or "" gives a null int.
QVariant municipioValue(const QString& municipio) {
    if (municipioRefusal(municipio))
        return QVariant(QMetaType::fromType<int>());
    return municipio.trimmed().toInt();
}

} // namespace kavra
