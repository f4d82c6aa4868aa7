#pragma once

#include <QFile>
#include <QString>
#include <utility>

namespace kavra {

// An export file: one Windows-1252 line with CR LF per record. It is written
// under a temporary name beside its final one and takes the final name only in
// commit(), once every line is on disk: a file stopped by a full disk, an error
// or a killed process never looks complete. Failures throw ExportError.
class TextFile {
public:
    // A file computed on a connection of its own keeps its lines in memory
    // until the run writes it in its turn.
    enum class Target { Disk, Memory };
    explicit TextFile(const QString& path, Target target = Target::Disk);
    // Drops the temporary file unless it was committed.
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Deletes an old file of that name (and a temporary one left by a stopped
    // run) and starts the temporary file.
    void create();
    void writeLine(QStringView line);
    // Lines already encoded, as a file in memory holds them.
    void writeEncoded(const QByteArray& bytes, int lines);
    // Flushes, syncs and renames the temporary file to the final name.
    void commit();
    // Removes the temporary file: the file ends with nothing in it.
    void discard();

    const QString& path() const { return m_path; }
    int lines() const { return m_lines; }
    // The encoded lines of a file in memory; the file is left empty.
    QByteArray takeBytes() { return std::exchange(m_bytes, {}); }
    static QString temporaryPath(const QString& path);

private:
    [[noreturn]] void fail(const QString& action, const QString& path);
    void append(const QByteArray& bytes);
    QString m_path;
    Target m_target;
    QByteArray m_bytes; // the lines of a file in memory
    QFile m_file; // the temporary file
    int m_lines = 0;
};

} // namespace kavra
