/*
 * Takes a folder's export lock by creating a lock file there without waiting, and sorts a refusal
 * into a live holder or a file that cannot be made, each with a text for the user. The QLockFile
 * is kept in m_lock only while the lock is held, so release() or destruction of the FolderLock
 * removes the file.
 */
#include "export/FolderLock.h"

#include "data/SaveFile.h"

#include <QDir>
#include <QStorageInfo>

#include <cerrno>

namespace kavra {

const QString FolderLock::kFileName = QStringLiteral("KAVRA_EXPORTACAO.LCK");

FolderLock::Result FolderLock::lock(const QString& folder, QString* detail) {
    const QString path = QDir(folder).filePath(kFileName);
    auto lock = std::make_unique<QLockFile>(path);
    // A run may last long: only a dead owner makes the lock stale, never its age.
    lock->setStaleLockTime(0);
    // Cleared so that only an error set by this tryLock is reported, not one left over from an
    // earlier call.
    errno = 0;
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        return Locked;
    }
    // Read at once, before QStorageInfo and the other calls below can change errno.
    const QString systemReason = errno != 0 ? lastSystemError() : QString();
    if (lock->error() != QLockFile::LockFailedError) {
        // Not another run: waiting for one would be waiting for nothing.
        if (detail) {
            QString reason = systemReason;
            if (QStorageInfo(folder).bytesAvailable() == 0)
                reason = QStringLiteral("o disco está cheio (%1)").arg(systemReason);
            else if (lock->error() == QLockFile::PermissionError)
                reason = QStringLiteral("sem permissão para gravar na pasta (%1)").arg(systemReason);
            *detail = fileErrorText(QStringLiteral("criar"), path,
                                    reason.isEmpty() ? QStringLiteral("erro desconhecido") : reason);
        }
        return Failed;
    }
    if (detail) {
        qint64 pid = 0;
        QString host, application;
        *detail = lock->getLockInfo(&pid, &host, &application)
                      ? QStringLiteral("%1, processo %2 em %3").arg(application).arg(pid).arg(host)
                      : QString();
    }
    return HeldByOther;
}

} // namespace kavra
