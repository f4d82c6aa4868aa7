#pragma once

#include <QString>

namespace kavra {

// Description of an export file from its catalogue code (first two characters
// of the name and the last three of its extension).
QString DescricaoArquivo(const QString& fileName);

// Whether `fileName` names an export file of the month `stamp` (YYYYMM): a
// catalogue code's two letters, the stamp and its extension (BR201103.BAL).
bool isExportFileOf(const QString& fileName, const QString& stamp);

} // namespace kavra
