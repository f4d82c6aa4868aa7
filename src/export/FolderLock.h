#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace kavra {

// Keeps one export run at a time in a folder: a lock file holding this process's
// id, removed when the lock is released. A lock left by a process that no longer
// runs is taken over.
class FolderLock {
public:
    static const QString kFileName;

    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    enum Result {
        Locked,
        HeldByOther, // another live process holds the folder
        Failed,      // the lock file cannot be made (full disk, read-only folder...)
    };
    // `detail` describes the holder (HeldByOther) or says why the lock file
    // cannot be made (Failed, in the program's file-error wording).
    Result lock(const QString& folder, QString* detail = nullptr);
    void release() { m_lock.reset(); }

private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace kavra
