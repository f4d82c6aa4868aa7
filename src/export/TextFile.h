#pragma once

#include <QFile>
#include <QString>

namespace kavra {

// An export file: one Windows-1252 line with CR LF per record. It is written
// under a temporary name beside its final one and takes the final name only in
// commit(), once every line is on disk: a file stopped by a full disk, an error
// or a killed process never looks complete. Failures throw ExportError.
class TextFile {
public:
    explicit TextFile(const QString& path);
    // Drops the temporary file unless it was committed.
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Deletes an old file of that name (and a temporary one left by a stopped
    // run) and starts the temporary file.
    void create();
    void writeLine(QStringView line);
    // Flushes, syncs and renames the temporary file to the final name.
    void commit();
    // Removes the temporary file: the file ends with nothing in it.
    void discard();

    const QString& path() const { return m_path; }
    int lines() const { return m_lines; }
    static QString temporaryPath(const QString& path);

private:
    [[noreturn]] void fail(const QString& action, const QString& path);
    QString m_path;
    QFile m_file; // the temporary file
    int m_lines = 0;
};

} // namespace kavra
