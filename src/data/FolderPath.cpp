/*
 * Ensures a folder path ends in a separator before a name is appended; an empty path becomes the
 * separator alone.
 */
#include "data/FolderPath.h"

#include <QDir>

namespace kavra {

QString withSeparator(const QString& path) {
    if (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        return path;
    return path + QDir::separator();
}

} // namespace kavra
