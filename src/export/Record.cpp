#include "export/Record.h"

#include "export/RecordHelpers.h"

#include <cmath>

namespace kavra {

namespace {
// What a database value must never bring into a record: a comma or a quote
// shifts the fields, a line break splits the record, other control bytes are
// not text.
QString withoutSeparators(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (QChar c : value)
        if (c != QLatin1Char(',') && c != QLatin1Char('"') && c.unicode() >= 0x20 &&
            c.unicode() != 0x7F)
            out += c;
    return out;
}
} // namespace

Record& Record::text(const QString& value, int width) {
    m_fields << CampoTexto(value, width);
    return *this;
}

Record& Record::code(const QString& value, int width) {
    m_fields << CampoTexto(ZerosEsquerda(width, value), width);
    return *this;
}

Record& Record::digits(const QString& value, int width) {
    m_fields << CampoTexto(SoNumeros(value), width);
    return *this;
}

Record& Record::amount(double value, int decimals) {
    if (!std::isfinite(value))
        m_invalid << int(m_fields.size()) + 1;
    m_fields << FormataValor(decimals, value);
    return *this;
}

Record& Record::date(const QDate& value) {
    m_fields << FormataData(value);
    return *this;
}

Record& Record::year(const QDate& value) {
    m_fields << FormataAno(value);
    return *this;
}

Record& Record::plain(const QString& value) {
    m_fields << withoutSeparators(value);
    return *this;
}

Record& Record::raw(const QString& value, int width) {
    m_fields << QLatin1Char('"') + withoutSeparators(value).left(width) + QLatin1Char('"');
    return *this;
}

} // namespace kavra
