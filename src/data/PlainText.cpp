/*
 * Finds control characters and makes text fit one line, either by collapsing them to spaces or by
 * writing them as visible escapes. Both transformers return the text unchanged when it holds none.
 */
#include "data/PlainText.h"

#include <algorithm>

namespace kavra {

bool isControlCharacter(QChar c) {
    const QChar::Category category = c.category();
    return category == QChar::Other_Control || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph;
}

bool hasControlCharacters(const QString& text) {
    return std::any_of(text.begin(), text.end(), isControlCharacter);
}

// Each run of control characters becomes one space, and a space already before the run absorbs it:
// "a\r\nb" and "a \nb" both give "a b"; a leading "\n" gives " ".
QString singleLine(const QString& text) {
    if (!hasControlCharacters(text))
        return text;
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (!isControlCharacter(c))
            out += c;
        else if (!out.endsWith(QLatin1Char(' ')))
            out += QLatin1Char(' ');
    }
    return out;
}

QString escapedControls(const QString& text) {
    if (!hasControlCharacters(text))
        return text;
    QString out;
    for (QChar c : text) {
        if (!isControlCharacter(c))
            out += c;
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else if (c == QLatin1Char('\t'))
            out += QLatin1String("\\t");
        else if (c.unicode() < 0x80)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return out;
}

} // namespace kavra
