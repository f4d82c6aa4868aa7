#pragma once

#include <QList>
#include <QString>

namespace kavra::cli {

// The months of "--months A-B" (01-12, 3-5, or a single month), in order;
// empty for a text that is not such a range.
QList<int> monthRange(const QString& text);

// The error report's file for one month of a range: "erros.pdf" becomes
// "erros-03.pdf", so every month keeps its own report.
QString reportForMonth(const QString& path, int month);

} // namespace kavra::cli
