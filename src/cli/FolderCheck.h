#pragma once

#include <QString>
#include <QTextStream>

namespace kavra::cli {

// --check-folder: checks every export file of a month folder against the
// court's layouts, one line per fault on `out`, and returns the exit status
// (0 no fault, 1 faults, 4 the folder cannot be read). An empty `municipio`
// is taken from the first record that carries one.
int checkFolder(const QString& folder, const QString& municipio, QTextStream& out,
                QTextStream& err);

} // namespace kavra::cli
