/*
 * File and record helpers for tests: read and write whole files, write a file with a given
 * modification time, and split CRLF, comma-separated output into records and 1-based fields.
 */
#include "TestFiles.h"

#include <QFile>
#include <algorithm>

namespace kavra::test {

QByteArray readAll(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() &&
           f.flush();
}

bool writeDated(const QString& path, const QByteArray& bytes, const QDateTime& when) {
    QFile file(path);
    // setFileTime needs an open file; Append opens it without truncating the bytes just written.
    return writeBytes(path, bytes) && file.open(QIODevice::Append) &&
           file.setFileTime(when, QFileDevice::FileModificationTime);
}

QList<QByteArray> sortedLines(const QByteArray& bytes) {
    // A trailing newline leaves an empty last element, which sorts first.
    QList<QByteArray> lines = bytes.split('\n');
    std::sort(lines.begin(), lines.end());
    return lines;
}

QByteArray crlfLines(const QStringList& records) {
    QByteArray out;
    for (const QString& r : records)
        out += r.toLatin1() + "\r\n";
    return out;
}

QList<QByteArray> records(const QByteArray& bytes) {
    QList<QByteArray> out = bytes.split('\n');
    // Empty pieces, such as the one after the final newline, are dropped before chopping.
    out.removeAll(QByteArray());
    for (QByteArray& line : out)
        line.chop(1); // the CR
    return out;
}

QByteArray field(const QByteArray& record, int n) {
    // n counts from 1; value() gives an empty array past the end, so field("a,b", 3) is empty.
    return record.split(',').value(n - 1);
}

} // namespace kavra::test
