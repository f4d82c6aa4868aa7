/*
 * Turns layout rows into record layouts by type. Each row's space-separated field tokens are
 * parsed into FieldRule values through the letter table, and the layouts are stored by type along
 * with the distinct catalogues in first-seen order. builtIn parses the compiled-in rows once, and
 * find hands out pointers into the stored hash.
 */
#include "export/check/Layouts.h"

#include <algorithm>
#include <stdexcept>

namespace kavra {

namespace {

// Whether a kind's letter is followed by a number: the width of the quoted
// kinds, the decimals of an amount, the exact digits of an integer.
enum class Number { None, Required, Optional };
struct KindLetter {
    char letter;
    FieldRule::Kind kind;
    Number number;
};
// Found by a linear search on the letter, so a letter listed twice would only ever match its first
// entry.
const KindLetter kKinds[] = {
    {'M', FieldRule::Municipio, Number::None},  {'B', FieldRule::Budget, Number::None},
    {'C', FieldRule::YearFirst, Number::None},  {'R', FieldRule::Stamp, Number::None},
    {'K', FieldRule::YearMonth, Number::None},  {'T', FieldRule::Date, Number::None},
    {'Y', FieldRule::Year, Number::None},       {'Q', FieldRule::Text, Number::Required},
    {'Z', FieldRule::Code, Number::Required},   {'D', FieldRule::Digits, Number::Required},
    {'W', FieldRule::Typed, Number::Required},  {'A', FieldRule::Amount, Number::Optional},
    {'N', FieldRule::Integer, Number::Optional},
};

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
    const QByteArray rest = token.mid(1);
    // N? and R0 are checked before the table, whose rules would refuse them: '?' is not a number
    // and R takes none.
    if (k == 'N' && rest == "?") {
        rule.kind = FieldRule::Integer;
        rule.empty = true;
        return rule;
    }
    if (k == 'R' && rest == "0") {
        rule.kind = FieldRule::StampOrZero;
        return rule;
    }
    const auto kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                                   [k](const KindLetter& l) { return l.letter == k; });
    bool ok = true;
    const int number = rest.isEmpty() ? 0 : rest.toInt(&ok);
    // The end check comes first so kind is never dereferenced past the table; "Qx" fails toInt,
    // "Q-1" fails the sign check, "Q" lacks its width and "M3" has a number it may not take.
    if (kind == std::end(kKinds) || !ok || number < 0 ||
        (kind->number == Number::Required && rest.isEmpty()) ||
        (kind->number == Number::None && !rest.isEmpty()))
        fail();
    rule.kind = kind->kind;
    rule.width = number;
    // "A" alone means two decimals, "A4" four, and "A0" zero, since its rest is not empty.
    if (rule.kind == FieldRule::Amount && rest.isEmpty())
        rule.width = 2;
    return rule;
}

} // namespace

// A later row of an already seen type replaces the earlier one, while its catalogue is added only
// once.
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
    // Built on first call, then kept; a throwing row fails that call.
    static const Layouts layouts = fromRows(builtInLayoutRows());
    return layouts;
}

const RecordLayout* Layouts::find(const QByteArray& type) const {
    const auto it = m_types.constFind(type);
    return it == m_types.constEnd() ? nullptr : &*it;
}

} // namespace kavra
