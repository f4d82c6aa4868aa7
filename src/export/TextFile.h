#pragma once

#include <QFile>
#include <QString>

namespace kavra {

// An export file: created empty, one Windows-1252 line with CR LF per record,
// each handed to the operating system before the next. Failures throw ExportError.
class TextFile {
public:
    explicit TextFile(const QString& path);
    ~TextFile();
    void create();
    void writeLine(QStringView line);
    void close();
    const QString& path() const { return m_path; }

private:
    [[noreturn]] void fail(const QString& action);
    QString m_path;
    QFile m_file;
};

} // namespace kavra
