#include "export/Record.h"

#include "export/RecordHelpers.h"

namespace kavra {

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
    m_fields << value;
    return *this;
}

Record& Record::raw(const QString& value, int width) {
    QString t = value.left(width);
    // A quote or a line break would split the record; nothing else is touched.
    for (QChar& c : t)
        if (c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    m_fields << QLatin1Char('"') + t + QLatin1Char('"');
    return *this;
}

} // namespace kavra
