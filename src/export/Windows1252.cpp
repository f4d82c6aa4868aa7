#include "export/Windows1252.h"

#include <QList>
#include <QStringEncoder>

namespace kavra {

namespace {
QByteArray encodeOne(char32_t codePoint) {
    QStringEncoder encoder("windows-1252");
    const QByteArray b = encoder.encode(QString::fromUcs4(&codePoint, 1));
    return (encoder.hasError() || b.size() != 1) ? QByteArrayLiteral("?") : b;
}
} // namespace

QByteArray toWindows1252(QStringView text) {
    QStringEncoder encoder("windows-1252");
    QByteArray out = encoder.encode(text);
    if (!encoder.hasError())
        return out;
    // The converter marks unmappable characters with its own substitute; redo the
    // line a character at a time so each of them becomes "?".
    out.clear();
    out.reserve(text.size());
    const QList<uint> codePoints = text.toUcs4();
    for (uint cp : codePoints)
        out += encodeOne(char32_t(cp));
    return out;
}

} // namespace kavra
