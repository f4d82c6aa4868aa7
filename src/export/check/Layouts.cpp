#include "export/check/Layouts.h"

#include <stdexcept>

namespace kavra {

namespace {

FieldRule parseRule(const QByteArray& token, const char* type) {
    FieldRule rule;
    const auto fail = [&] {
        throw std::invalid_argument(std::string("layout of record ") + type + ": field " +
                                    token.toStdString());
    };
    if (token.isEmpty())
        fail();
    if (token.startsWith('=')) {
        rule.kind = FieldRule::Literal;
        rule.literals = token.mid(1).split('|');
        return rule;
    }
    const char k = token.at(0);
    QByteArray rest = token.mid(1);
    if (k == 'N' && rest == "?") {
        rule.kind = FieldRule::Integer;
        rule.empty = true;
        return rule;
    }
    if (k == 'R' && rest == "0") {
        rule.kind = FieldRule::StampOrZero;
        return rule;
    }
    bool ok = true;
    const int number = rest.isEmpty() ? 0 : rest.toInt(&ok);
    if (!ok || number < 0)
        fail();
    rule.width = number;
    switch (k) {
    case 'M':
        rule.kind = FieldRule::Municipio;
        break;
    case 'B':
        rule.kind = FieldRule::Budget;
        break;
    case 'C':
        rule.kind = FieldRule::YearFirst;
        break;
    case 'R':
        rule.kind = FieldRule::Stamp;
        break;
    case 'K':
        rule.kind = FieldRule::YearMonth;
        break;
    case 'T':
        rule.kind = FieldRule::Date;
        break;
    case 'Y':
        rule.kind = FieldRule::Year;
        break;
    case 'N':
        rule.kind = FieldRule::Integer;
        break;
    case 'P':
        rule.kind = FieldRule::Stored;
        break;
    case 'A':
        rule.kind = FieldRule::Amount;
        rule.width = rest.isEmpty() ? 2 : number;
        break;
    case 'Q':
        rule.kind = FieldRule::Text;
        break;
    case 'Z':
        rule.kind = FieldRule::Code;
        break;
    case 'D':
        rule.kind = FieldRule::Digits;
        break;
    case 'W':
        rule.kind = FieldRule::Typed;
        break;
    default:
        fail();
    }
    // The quoted kinds need their width; the others take none.
    const bool quoted = k == 'Q' || k == 'Z' || k == 'D' || k == 'W';
    if (quoted == rest.isEmpty() && k != 'A' && k != 'N')
        fail();
    return rule;
}

} // namespace

Layouts Layouts::fromRows(const QList<LayoutRow>& rows) {
    Layouts layouts;
    for (const LayoutRow& row : rows) {
        RecordLayout layout;
        layout.type = row.type;
        layout.catalogue = QString::fromLatin1(row.catalogue);
        for (const QByteArray& token : QByteArray(row.fields).split(' '))
            if (!token.isEmpty())
                layout.fields << parseRule(token, row.type);
        if (!layouts.m_catalogues.contains(layout.catalogue))
            layouts.m_catalogues << layout.catalogue;
        layouts.m_types.insert(layout.type, layout);
    }
    return layouts;
}

const Layouts& Layouts::builtIn() {
    static const Layouts layouts = fromRows(builtInLayoutRows());
    return layouts;
}

const RecordLayout* Layouts::find(const QByteArray& type) const {
    const auto it = m_types.constFind(type);
    return it == m_types.constEnd() ? nullptr : &*it;
}

} // namespace kavra
