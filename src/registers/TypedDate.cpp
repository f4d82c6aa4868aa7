/*
 * Reads a date typed through a day/month/year mask as Empty, Valid or Impossible, and words the
 * warning shown for an impossible one. Slashes and underscores are stripped only to test for
 * emptiness; the whole trimmed text is what gets parsed.
 */
#include "registers/TypedDate.h"

namespace kavra {

TypedDate readTypedDate(const QString& text) {
    QString rest = text;
    rest.remove(QLatin1Char('/')).remove(QLatin1Char('_'));
    if (rest.trimmed().isEmpty())
        return {};
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        return {TypedDate::Kind::Impossible, {}};
    return {TypedDate::Kind::Valid, d};
}

UserMessage impossibleDateMessage(const QString& text) {
    return attention(QStringLiteral("Data inválida: %1\r\rInforme uma data que exista, no formato "
                                    "dia/mês/ano (dd/mm/aaaa), ou deixe o campo em branco.")
                         .arg(text.trimmed()),
                     MessageIcon::Warning);
}

} // namespace kavra
