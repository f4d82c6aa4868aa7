#pragma once

#include <QString>
#include <QTextStream>

namespace kavra::cli {

// --check-folder: checks every export file of a month folder against the
// court's layouts, then the files against each other as the court does, one
// line per fault or difference on `out`, and returns the exit status (0 none,
// 1 faults or differences, 4 the folder cannot be read). An empty `municipio`
// is taken from the first record that carries one.
int checkFolder(const QString& folder, const QString& municipio, QTextStream& out,
                QTextStream& err);

} // namespace kavra::cli
