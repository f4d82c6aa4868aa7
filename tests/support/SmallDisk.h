#pragma once

#include <QString>
#include <QTemporaryDir>

namespace kavra::test {

// A small real filesystem (tmpfs) mounted on a temporary folder, for the
// disk-full cases. Needs root and a system that allows the mount; a test
// asks available() and skips with skipReason() otherwise.
class SmallDisk {
public:
    explicit SmallDisk(int kilobytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool available() const { return m_mounted; }
    const QString& skipReason() const { return m_reason; }
    QString path() const { return m_dir.path(); }
    // Writes a filler file until the disk is full, leaving `keepBytes` free at most.
    bool fill(qint64 keepBytes = 0) const;
    // Mounts the filesystem again read-only (what is on it stays readable).
    bool makeReadOnly() const;

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_reason;
};

} // namespace kavra::test
