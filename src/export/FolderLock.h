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

    // False when another live process holds the folder; `holder` then describes it.
    bool lock(const QString& folder, QString* holder = nullptr);
    void release() { m_lock.reset(); }

private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace kavra
