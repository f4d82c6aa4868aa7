/*
 * Filters and trims text codes one character at a time. Only the ASCII digits 0-9 count as digits,
 * so any other Unicode digit is dropped or fails the check.
 */
#include "data/TextRules.h"

#include <algorithm>

namespace kavra {

QString SoNumeros(const QString& value) {
    QString out;
    for (QChar c : value)
        if (c.unicode() >= u'0' && c.unicode() <= u'9')
            out += c;
    return out;
}

bool isAllDigits(const QString& value) {
    return std::all_of(value.cbegin(), value.cend(),
                       [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString unpadded(const QString& value) {
    qsizetype end = value.size();
    while (end > 0 && value.at(end - 1) == QLatin1Char(' '))
        --end;
    return value.left(end);
}

// Keeps the digits and an X in either case, so "12.345-x" becomes "12345x".
QString SoNumerosX(const QString& value) {
    QString out;
    for (QChar c : value)
        if ((c.unicode() >= u'0' && c.unicode() <= u'9') || c == QLatin1Char('X') ||
            c == QLatin1Char('x'))
            out += c;
    return out;
}

} // namespace kavra
