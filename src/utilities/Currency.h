#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace kavra {

// Money compared to the ten-thousandth, exactly: totals of a file and of the
// database must agree to the cent without binary rounding in between.
using Currency = qint64;
inline constexpr Currency kCurrencyScale = 10000;
// The largest amount a VALOR column holds, a value or a total: fourteen whole
// digits and four decimals (99.999.999.999.999,9999).
inline constexpr Currency kMaxCurrency = 999'999'999'999'999'999;
// The same as messages write it (two decimals would round it up).
inline constexpr char kMaxCurrencyText[] = "99.999.999.999.999,9999";

// "1234.56", "-7", "0.0001": digits with an optional sign and at most four
// decimals after a point. Anything else (a comma, a letter, five decimals,
// more digits than fit) is no amount.
std::optional<Currency> parseCurrency(const QString& text);
// sum + value; none when the result leaves -kMaxCurrency..kMaxCurrency. Both
// within those bounds, the addition itself cannot overflow.
std::optional<Currency> addAmounts(Currency sum, Currency value);
// A double from the database, rounded to the ten-thousandth.
Currency toCurrency(double value);
// "1234,56": the amount with two decimals and the decimal comma.
QString currencyText(Currency value);
// "1.234,56": the same with thousands grouped.
QString currencyGrouped(Currency value);

} // namespace kavra
