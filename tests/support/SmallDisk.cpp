/*
 * Mounts a size-limited tmpfs on a temporary folder with the mount command, and can remount it
 * read-only or fill it almost to the brim. It is unmounted lazily when destroyed. Without root, or
 * when the mount fails, it keeps a reason for skipping instead of mounting.
 */
#include "SmallDisk.h"

#include <QFile>
#include <QProcess>
#include <QStorageInfo>
#include <unistd.h>

namespace kavra::test {

namespace {
// Merged channels put stderr into the output as well, so that a mount failure's message reaches
// the skip reason.
bool runQuietly(const QString& program, const QStringList& args, QString* output) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // Waits up to 30 s; a command still running then counts as failed.
    if (!p.waitForFinished(30000)) {
        *output = QStringLiteral("%1 did not finish").arg(program);
        return false;
    }
    *output = QString::fromLocal8Bit(p.readAll()).trimmed();
    // Success needs both a normal exit and exit code 0.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
} // namespace

SmallDisk::SmallDisk(int kilobytes) {
    // The effective user ID is checked first, so mount is never tried without root.
    if (geteuid() != 0) {
        m_reason = QStringLiteral("mounting a small filesystem needs root");
        return;
    }
    QString output;
    m_mounted = runQuietly(QStringLiteral("mount"),
                           {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                            QStringLiteral("size=%1k").arg(kilobytes), QStringLiteral("tmpfs"),
                            m_dir.path()},
                           &output);
    if (!m_mounted)
        m_reason = QStringLiteral("cannot mount a tmpfs here: ") + output;
}

SmallDisk::~SmallDisk() {
    if (m_mounted) {
        QString output;
        // A lazy unmount detaches the folder even while files on it are still open; its result is
        // ignored.
        runQuietly(QStringLiteral("umount"), {QStringLiteral("-l"), m_dir.path()}, &output);
    }
}

bool SmallDisk::makeReadOnly() const {
    QString output;
    // Always false when the mount never succeeded.
    return m_mounted && runQuietly(QStringLiteral("mount"),
                                   {QStringLiteral("-o"), QStringLiteral("remount,ro"),
                                    m_dir.path()},
                                   &output);
}

bool SmallDisk::fill(qint64 keepBytes) const {
    QFile filler(m_dir.filePath(QStringLiteral("filler")));
    // Unbuffered, so each write reaches the filesystem before bytesAvailable is asked again.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(1024, 'x');
    while (QStorageInfo(m_dir.path()).bytesAvailable() > keepBytes) {
        const qint64 room = QStorageInfo(m_dir.path()).bytesAvailable() - keepBytes;
        // Writes at most the room left above keepBytes, and at least 1 byte. With keepBytes 0 and
        // 300 bytes free, the last write is 300 bytes; a write that stores nothing ends the loop.
        if (filler.write(block.constData(), qMin<qint64>(block.size(), qMax<qint64>(room, 1))) <= 0)
            break;
    }
    // True whenever the filler opened, whether the loop ended at keepBytes or on a failed write.
    return true;
}

} // namespace kavra::test
