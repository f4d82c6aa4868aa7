#pragma once

#include <QString>

namespace kavra {

// The folder path ending with a separator: as typed when it ends with '/' or
// '\', otherwise with the system's separator added.
QString withSeparator(const QString& path);

} // namespace kavra
