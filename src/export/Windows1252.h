#pragma once

#include <QByteArray>
#include <QStringView>

namespace kavra {

// The line as Windows-1252 bytes; a character without a place becomes "?".
QByteArray toWindows1252(QStringView text);

} // namespace kavra
