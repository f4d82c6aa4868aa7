#include "export/FolderLock.h"

#include <QDir>

namespace kavra {

const QString FolderLock::kFileName = QStringLiteral("KAVRA_EXPORTACAO.LCK");

bool FolderLock::lock(const QString& folder, QString* holder) {
    auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(kFileName));
    // A run may last long: only a dead owner makes the lock stale, never its age.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        return true;
    }
    if (holder) {
        qint64 pid = 0;
        QString host, application;
        if (lock->getLockInfo(&pid, &host, &application))
            *holder = QStringLiteral("%1, processo %2 em %3").arg(application).arg(pid).arg(host);
        else
            *holder = lock->error() == QLockFile::PermissionError
                          ? QStringLiteral("sem permissão para criar o arquivo de bloqueio")
                          : QString();
    }
    return false;
}

} // namespace kavra
