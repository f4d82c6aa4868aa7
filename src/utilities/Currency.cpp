/*
 * Fixed-point money: amounts are integers counted in ten-thousandths. They are parsed from text
 * with a decimal point, added with a range check, rounded from database doubles, and printed with
 * two decimals and a decimal comma. Parsing and adding both refuse results outside the VALOR
 * column's range instead of wrapping.
 */
#include "utilities/Currency.h"

#include <cmath>

namespace kavra {

std::optional<Currency> parseCurrency(const QString& text) {
    QString t = text.trimmed();
    bool negative = false;
    // A leading "+" is accepted and dropped. Only "-" sets negative.
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? t : t.left(point);
    QString fraction = point < 0 ? QString() : t.mid(point + 1);
    const auto digits = [](const QString& s) {
        for (QChar c : s)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        return true;
    };
    // "." alone leaves both parts empty and is refused, while ".5" and "7." are accepted. With at
    // most 14 whole digits and 4 decimals, the largest result is 99999999999999 * 10000 + 9999,
    // which is exactly kMaxCurrency.
    if ((whole.isEmpty() && fraction.isEmpty()) || !digits(whole) || !digits(fraction) ||
        fraction.size() > 4 || whole.size() > 14)
        return std::nullopt;
    fraction = fraction.leftJustified(4, QLatin1Char('0'));
    // For example, "-12.5" becomes whole "12" and fraction "5000", giving 12 * 10000 + 5000 =
    // 125000, returned as -125000.
    const Currency value =
        (whole.isEmpty() ? 0 : whole.toLongLong()) * kCurrencyScale + fraction.toLongLong();
    return negative ? -value : value;
}

std::optional<Currency> addAmounts(Currency sum, Currency value) {
    if (sum < -kMaxCurrency || sum > kMaxCurrency || value < -kMaxCurrency || value > kMaxCurrency)
        return std::nullopt;
    const Currency result = sum + value;
    if (result < -kMaxCurrency || result > kMaxCurrency)
        return std::nullopt;
    return result;
}

Currency toCurrency(double value) {
    // For example, 12.345678 scales to 123456.78 and rounds to 123457. llround takes an exact half
    // away from zero.
    return std::llround(value * double(kCurrencyScale));
}

namespace {
// Two decimals, rounded half away from zero, with the given thousands separator.
QString formatted(Currency value, const QString& thousands) {
    const bool negative = value < 0;
    // Adding 50 before dividing by 100 rounds the magnitude to cents, half away from zero. 125000
    // gives 125050 / 100 = 1250 cents, printed "12,50". -49 gives 0 cents and prints "0,00" with
    // no minus sign.
    const Currency cents = (negative ? -value + 50 : value + 50) / 100;
    QString whole = QString::number(cents / 100);
    if (!thousands.isEmpty())
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, thousands);
    return (negative && cents != 0 ? QStringLiteral("-") : QString()) + whole + QLatin1Char(',') +
           QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
}
} // namespace

QString currencyText(Currency value) {
    return formatted(value, {});
}

QString currencyGrouped(Currency value) {
    return formatted(value, QStringLiteral("."));
}

} // namespace kavra
