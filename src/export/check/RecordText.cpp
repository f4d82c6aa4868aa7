/*
 * Reads written export files as raw bytes. readRecordLines streams a file through a buffer that
 * grows by 256 KiB chunks and passes each line to a callback, splitRecord cuts a line into
 * comma-separated views, and readAmount checks an amount's form and can turn it into integer
 * units. The views point into the caller's line or the read buffer and are valid only while those
 * are.
 */
#include "export/check/RecordText.h"

#include <QByteArray>
#include <QFile>
#include <limits>

namespace kavra {

namespace {
constexpr qint64 kChunk = 1 << 18;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// units * 10 + digit, false when it leaves qint64.
bool addDigit(qint64& units, char digit) {
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    const int d = digit - '0';
    // Refuses before multiplying: with d = 8 the limit is 922337203685477579, and
    // 922337203685477580 * 10 + 8 would pass qint64's maximum by one.
    if (units > (max - d) / 10)
        return false;
    units = units * 10 + d;
    return true;
}
} // namespace

std::optional<QString>
readRecordLines(const QString& path,
                const std::function<void(QByteArrayView line, bool endsWithLf)>& line,
                const std::function<void()>& tooLong) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("o arquivo não pode ser lido: %1").arg(file.errorString());
    // Only the line being read is kept whole.
    QByteArray pending;
    bool skipping = false; // inside a line too long to be a record
    for (;;) {
        const qsizetype from = pending.size();
        pending.resize(from + kChunk);
        const qint64 got = file.read(pending.data() + from, kChunk);
        if (got < 0)
            return QStringLiteral("erro de leitura: %1").arg(file.errorString());
        pending.resize(from + got);
        qsizetype start = 0;
        // The search starts at the new bytes, as the kept tail before them holds no LF.
        for (qsizetype lf = pending.indexOf('\n', from); lf >= 0;
             lf = pending.indexOf('\n', start)) {
            if (!skipping)
                line(QByteArrayView(pending.constData() + start, lf - start), true);
            // The first LF met while skipping ends the overlong line, so its tail is dropped and
            // normal reading resumes.
            skipping = false;
            start = lf + 1;
        }
        pending.remove(0, start);
        // Only the unfinished tail remains here; once it passes 1 MiB it is reported once and
        // every later chunk is cleared until an LF arrives.
        if (!skipping && pending.size() > kMaxRecordLine) {
            tooLong();
            skipping = true;
        }
        if (skipping)
            pending.clear();
        if (got == 0)
            break;
    }
    // A last line without LF goes out with endsWithLf false; a file ending in LF sends no extra
    // line.
    if (!pending.isEmpty() && !skipping)
        line(QByteArrayView(pending), false);
    return std::nullopt;
}

RecordFields splitRecord(QByteArrayView line) {
    RecordFields fields;
    qsizetype start = 0;
    for (qsizetype i = 0; i < line.size(); ++i)
        if (line[i] == ',') {
            fields.append(line.sliced(start, i - start));
            start = i + 1;
        }
    // The part after the last comma is always added, so "a,,b" gives three fields and "a,b," ends
    // in an empty one.
    fields.append(line.sliced(start));
    return fields;
}

bool readAmount(QByteArrayView s, int decimals, qint64* units) {
    const bool negative = !s.isEmpty() && s[0] == '-';
    qsizetype i = negative ? 1 : 0;
    const qsizetype intStart = i;
    qint64 value = 0;
    // An overflow does not stop the scan, so the form is still checked and a call without units
    // accepts a too-large amount.
    bool fits = true;
    for (; i < s.size() && isDigit(s[i]); ++i)
        fits = fits && addDigit(value, s[i]);
    if (i == intStart)
        return false;
    if (decimals > 0) {
        if (i >= s.size() || s[i] != '.' || s.size() - i - 1 != decimals)
            return false;
        for (++i; i < s.size(); ++i) {
            if (!isDigit(s[i]))
                return false;
            fits = fits && addDigit(value, s[i]);
        }
    } else if (i != s.size()) {
        return false;
    }
    if (!units)
        return true;
    *units = negative ? -value : value;
    return fits;
}

} // namespace kavra
