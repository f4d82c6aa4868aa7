#include "export/FileSync.h"

#include <cerrno>
#include <cstring>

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

QString lastSystemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace kavra
