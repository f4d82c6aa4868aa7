/*
 * Turns database values into the text of export fields: cleaned and filtered text, zero-padded
 * codes, decimal amounts, dates, years and a check digit. FormataValor builds its decimal text
 * digit by digit, so rounding happens on decimal digits, and ArredondaValor reads that same text
 * back as a double.
 */
#include "export/RecordHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kavra {

namespace {

// Maps each accented letter of the table to its plain letter and keeps its case; any other
// character comes back unchanged.
QChar plainLetter(QChar c) {
    static const struct {
        const char16_t* from;
        char16_t to;
    } groups[] = {
        {u"áâãàäå", u'a'}, {u"ÁÂÃÀÄÅ", u'A'}, {u"éêèë", u'e'},  {u"ÉÊÈË", u'E'},
        {u"íîìï", u'i'},   {u"ÍÎÌÏ", u'I'},   {u"óôõòö", u'o'}, {u"ÓÔÕÒÖ", u'O'},
        {u"úûùü", u'u'},   {u"ÚÛÙÜ", u'U'},   {u"ç", u'c'},     {u"Ç", u'C'},
        {u"ñ", u'n'},      {u"Ñ", u'N'},      {u"ýÿ", u'y'},    {u"Ý", u'Y'},
    };
    for (const auto& g : groups)
        for (const char16_t* p = g.from; *p; ++p)
            if (c.unicode() == *p)
                return QChar(g.to);
    return c;
}

bool isTrimmed(QChar c) {
    return c.unicode() <= u' ';
}

} // namespace

QString RemoveAcentos(const QString& value) {
    QString out(value);
    for (QChar& c : out)
        if (c.unicode() >= 0xC0)
            c = plainLetter(c);
    return out;
}

QString FiltraCaracteres(const QString& value) {
    static const QString kept = QStringLiteral("/\\-_)($@%&");
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        const char16_t u = c.unicode();
        if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || u == u' ' || kept.contains(c))
            out += c;
    }
    return out;
}

QString LimpaTexto(const QString& value) {
    QString t;
    t.reserve(value.size());
    for (QChar c : value) {
        const char16_t u = c.unicode();
        // Quotes, backslash, slash and carriage return become spaces and hyphens are dropped, so
        // "SÃO-JOSÉ/SP" ends as "SAOJOSE SP" once accents go and letters are upper-cased.
        if (u == u'\'' || u == u'"' || u == u'\\' || u == u'/' || u == u'\r')
            t += QLatin1Char(' ');
        else if (u != u'-')
            t += c;
    }
    t = RemoveAcentos(t);
    for (QChar& c : t)
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(char16_t(c.unicode() - u'a' + u'A'));
    qsizetype b = 0, e = t.size();
    while (b < e && isTrimmed(t.at(b)))
        ++b;
    while (e > b && isTrimmed(t.at(e - 1)))
        --e;
    return t.mid(b, e - b);
}

QString CampoTexto(const QString& value, int width) {
    // After cleaning, only digits, capitals, spaces and the kept symbols remain; the text is cut
    // to the width but never padded.
    const QString t = FiltraCaracteres(RemoveAcentos(LimpaTexto(value)));
    return QLatin1Char('"') + t.left(width) + QLatin1Char('"');
}

QString ZerosEsquerda(int width, const QString& value) {
    const QString t = LimpaTexto(value);
    // A longer text keeps its first width characters; a shorter one is padded on the left, so "42"
    // at width 5 gives "00042".
    if (t.size() >= width)
        return t.left(width);
    return QString(width - t.size(), QLatin1Char('0')) + t;
}

QString FormataValor(int decimals, double value) {
    // Infinity and NaN have no decimal form; callers that can meet them check first.
    if (!std::isfinite(value))
        return {};
    if (decimals < 0)
        decimals = 0;
    // Eighteen significant digits first, then decimal rounding of that text: the
    // result is exactly what a decimal reading of the stored amount gives.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17e", std::abs(value));
    const bool negative = value < 0;
    QString digits;
    for (const char* p = buf; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += QLatin1Char(*p);
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    // digits = d0 d1 ... d17, value = d0.d1d2... * 10^exponent
    // Integer part has exponent+1 digits (may be <= 0).
    int intDigits = exponent + 1;
    QString intPart, fracPart;
    // With exponent 1, as for 99.5, the first two digits form the integer part; a negative
    // intDigits puts that many zeros before the digits in the fraction, as -2 does for 0.005.
    if (intDigits > 0) {
        intPart = digits.left(intDigits);
        if (intPart.size() < intDigits)
            intPart += QString(intDigits - intPart.size(), QLatin1Char('0'));
        fracPart = digits.mid(intDigits);
    } else {
        intPart = QStringLiteral("0");
        fracPart = QString(-intDigits, QLatin1Char('0')) + digits;
    }
    // Half-up on the first dropped digit: 0.5 at no decimals rounds to 1, and 0.005 at two
    // decimals gives 0.01.
    bool roundUp = fracPart.size() > decimals && fracPart.at(decimals) >= QLatin1Char('5');
    fracPart = fracPart.left(decimals);
    if (fracPart.size() < decimals)
        fracPart += QString(decimals - fracPart.size(), QLatin1Char('0'));
    QString all = intPart + fracPart;
    // The carry runs leftward through nines; for 99.5 at no decimals, "99" becomes "00" and the
    // loop runs off the start, so a 1 is prepended to give 100.
    if (roundUp) {
        qsizetype i = all.size() - 1;
        for (; i >= 0; --i) {
            if (all[i] == QLatin1Char('9')) {
                all[i] = QLatin1Char('0');
            } else {
                all[i] = QChar(all[i].unicode() + 1);
                break;
            }
        }
        if (i < 0)
            all.prepend(QLatin1Char('1'));
    }
    QString integer = all.left(all.size() - decimals);
    while (integer.size() > 1 && integer.at(0) == QLatin1Char('0'))
        integer.remove(0, 1);
    const QString fraction = all.right(decimals);
    QString out = integer;
    if (decimals > 0)
        out += QLatin1Char('.') + fraction;
    // A minus sign is kept only when some digit is non-zero, so -0.25 at no decimals gives 0, not
    // -0.
    const bool zero = std::all_of(all.cbegin(), all.cend(), [](QChar c) { return c == u'0'; });
    if (negative && !zero)
        out.prepend(QLatin1Char('-'));
    return out;
}

double ArredondaValor(double value, int decimals) {
    if (!std::isfinite(value))
        return value;
    // Reading the written text back keeps the rounded number equal to what goes into the file.
    return FormataValor(decimals, value).toDouble();
}

bool isZeroDate(const QDate& value) {
    // An invalid date and 1899-12-30 both count as no date, and both formatters then write 0.
    return !value.isValid() || value == QDate(1899, 12, 30);
}

QString FormataData(const QDate& value) {
    return isZeroDate(value) ? QStringLiteral("0") : value.toString(QStringLiteral("yyyyMMdd"));
}

QString FormataData(const QDateTime& value) {
    return FormataData(value.isValid() ? value.date() : QDate());
}

QString FormataAno(const QDate& value) {
    return isZeroDate(value) ? QStringLiteral("0") : value.toString(QStringLiteral("yy"));
}

QString FormataAno(const QDateTime& value) {
    return FormataAno(value.isValid() ? value.date() : QDate());
}

QString DigitoVerificador(const QString& value) {
    const QString s = SoNumeros(value);
    const qsizetype length = s.size();
    long long sum = 0;
    for (qsizetype i = 0; i < length; ++i)
        sum += (s.at(i).unicode() - u'0') * (length + 1 - i); // 1-based weight L + 2 - i
    // For "123" the weights are 4, 3 and 2, so the sum is 16, 160 mod 11 is 6 and the digit is 6;
    // a remainder of 10 becomes 0.
    return QString::number((sum * 10) % 11 % 10);
}

} // namespace kavra
