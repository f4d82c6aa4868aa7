#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace kavra::test {

// The file's bytes; empty when it is missing or cannot be read.
QByteArray readAll(const QString& path);
// Replaces the file's content; false unless every byte was written.
bool writeBytes(const QString& path, const QByteArray& bytes);
// writeBytes, then the file's last modification set to `when`.
bool writeDated(const QString& path, const QByteArray& bytes, const QDateTime& when);
// The lines of a file whose statement has no ORDER BY, compared as a set.
QList<QByteArray> sortedLines(const QByteArray& bytes);
// Records as an export file holds them: each ended by CR LF.
QByteArray crlfLines(const QStringList& records);
// The records of a file's bytes, without their CR LF.
QList<QByteArray> records(const QByteArray& bytes);
// Field n (1-based) of a record, as written (quotes kept).
QByteArray field(const QByteArray& record, int n);

} // namespace kavra::test
