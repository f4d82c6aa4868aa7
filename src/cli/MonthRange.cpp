/*
 * Turns a "--months" text into the ordered list of months it names, and gives each month of a
 * range its own report path by putting a two-digit month suffix before the file's extension.
 */
#include "cli/MonthRange.h"

#include <QRegularExpression>

namespace kavra::cli {

QList<int> monthRange(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2})(?:-(\\d{1,2}))?$"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    const int first = m.captured(1).toInt();
    const int last = m.captured(2).isEmpty() ? first : m.captured(2).toInt();
    // "3-5" gives 3, 4 and 5; "0", "13" and "5-3" all give an empty list, as does any text the
    // pattern rejects.
    if (first < 1 || last > 12 || first > last)
        return {};
    QList<int> months;
    for (int month = first; month <= last; ++month)
        months << month;
    return months;
}

QString reportForMonth(const QString& path, int month) {
    const QString suffix = QStringLiteral("-%1").arg(month, 2, 10, QLatin1Char('0'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    // A dot that is the first character of the file name, or that sits in a folder name, is no
    // extension: "erros" becomes "erros-03" and "out/.pdf" becomes "out/.pdf-03".
    if (dot <= slash + 1)
        return path + suffix;
    return path.left(dot) + suffix + path.mid(dot);
}

} // namespace kavra::cli
