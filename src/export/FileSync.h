#pragma once

#include <QFileDevice>

namespace kavra {

// Asks the operating system to put an open file's bytes on the disk itself
// before the file is given its final name. False with errno-style failure.
bool syncToDisk(QFileDevice& file);

} // namespace kavra
