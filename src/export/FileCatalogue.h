#pragma once

#include <QString>

namespace kavra {

// Description of an export file from its catalogue code (first two characters
// of the name and the last three of its extension).
QString DescricaoArquivo(const QString& fileName);

} // namespace kavra
