/*
 * Writes an export file under a ".tmp" name beside its final path and gives it the final name only
 * in commit; the Memory target instead keeps the encoded lines in a byte array. create removes old
 * and leftover files and opens the temporary one. writeLine and writeEncoded append and count
 * lines, and commit flushes, syncs, closes and renames. A failure discards the temporary file and
 * throws ExportError, and the destructor discards as well, so an uncommitted file leaves nothing
 * behind.
 */
#include "export/TextFile.h"

#include "data/SaveFile.h"
#include "export/ExportError.h"
#include "export/FileSync.h"
#include "export/Windows1252.h"

#include <cerrno>

namespace kavra {

namespace {
void removeExisting(const QString& path) {
    QFile old(path);
    if (old.exists() && !old.remove())
        throw ExportError(fileErrorText(QStringLiteral("apagar"), path, old.errorString()));
}
} // namespace

QString TextFile::temporaryPath(const QString& path) {
    return path + QStringLiteral(".tmp");
}

TextFile::TextFile(const QString& path, Target target)
    : m_path(path), m_target(target), m_file(temporaryPath(path)) {}

TextFile::~TextFile() {
    discard();
}

// discard runs before the throw so the temporary file does not outlive the failure.
void TextFile::fail(const QString& action, const QString& path) {
    QString reason = m_file.errorString();
    // A write refused when Qt's buffer reaches the disk can come back without a reason.
    if (reason.isEmpty() || reason == QLatin1String("Unknown error"))
        reason = lastSystemError();
    discard();
    throw ExportError(fileErrorText(action, path, reason));
}

void TextFile::create() {
    m_lines = 0;
    if (m_target == Target::Memory)
        return;
    removeExisting(m_path);
    removeExisting(m_file.fileName());
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(QStringLiteral("criar"), m_path);
}

void TextFile::writeLine(QStringView line) {
    QByteArray bytes = toWindows1252(line);
    bytes.append("\r\n", 2);
    append(bytes);
    ++m_lines;
}

void TextFile::writeEncoded(const QByteArray& bytes, int lines) {
    append(bytes);
    m_lines += lines;
}

void TextFile::append(const QByteArray& bytes) {
    if (m_target == Target::Memory) {
        m_bytes += bytes;
        return;
    }
    errno = 0;
    // Lines collect in the file's buffer: nobody reads the temporary file, and
    // a failed write still shows here or in commit(), which flushes and syncs.
    if (m_file.write(bytes) != bytes.size())
        fail(QStringLiteral("gravar"), m_path);
}

void TextFile::commit() {
    if (m_target == Target::Memory)
        return;
    errno = 0;
    if (!m_file.flush() || !syncToDisk(m_file))
        fail(QStringLiteral("gravar"), m_path);
    m_file.close();
    if (m_file.error() != QFileDevice::NoError)
        fail(QStringLiteral("fechar"), m_path);
    // The final name is cleared just before the rename, because QFile::rename fails when the
    // target already exists.
    removeExisting(m_path);
    if (!m_file.rename(m_path))
        fail(QStringLiteral("renomear"), m_path);
}

void TextFile::discard() {
    if (m_target == Target::Memory) {
        m_bytes.clear();
        return;
    }
    if (m_file.isOpen())
        m_file.close();
    // After a successful commit the QFile carries the final path, so this check leaves a committed
    // file in place.
    if (m_file.fileName() == temporaryPath(m_path))
        m_file.remove();
}

} // namespace kavra
