/*
 * Flushes an open file's descriptor to disk with _commit on Windows or fsync elsewhere; false
 * without a handle.
 */
#include "export/FileSync.h"

#ifdef Q_OS_WIN
#include <io.h> // _commit
#else
#include <unistd.h> // fsync
#endif

namespace kavra {

bool syncToDisk(QFileDevice& file) {
    const int fd = file.handle();
    if (fd < 0)
        return false;
#ifdef Q_OS_WIN
    return _commit(fd) == 0;
#else
    return fsync(fd) == 0;
#endif
}

} // namespace kavra
