#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVarLengthArray>
#include <functional>
#include <optional>

// Reading written export files as bytes: their lines, their fields and their
// amounts, the same way for the layout check and the comparison of files.
namespace kavra {

// A line longer than any record is not read whole.
constexpr qsizetype kMaxRecordLine = 1 << 20;

// Reads the file in chunks and hands over each line without its LF (a CR
// before it is kept: line ends are the caller's to judge) and whether an LF
// ended it. A line longer than kMaxRecordLine is skipped, `tooLong` called in
// its place. Returns the reason when the file cannot be opened or read.
std::optional<QString>
readRecordLines(const QString& path,
                const std::function<void(QByteArrayView line, bool endsWithLf)>& line,
                const std::function<void()>& tooLong);

// The fields of a record: the line split at every comma (no field of a
// written record holds one).
using RecordFields = QVarLengthArray<QByteArrayView, 64>;
RecordFields splitRecord(QByteArrayView line);

// An amount as the files write it: an optional "-", digits, and "." followed
// by exactly `decimals` digits (none and no point for 0). Its value in units
// of the last decimal goes to `units` when asked for; an amount too large for
// that is then refused too.
bool readAmount(QByteArrayView text, int decimals, qint64* units = nullptr);

} // namespace kavra
