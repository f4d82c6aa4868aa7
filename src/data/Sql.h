#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace kavra {

// A statement as it is built: its text and, in the order of its "?"
// placeholders, their values. A value enters the text together with its
// placeholder, so the two can never be counted apart.
class Sql {
public:
    Sql() = default;
    // Plain text pieces convert implicitly, so statements read as concatenations.
    Sql(const QString& text) : m_text(text) {} // NOLINT(google-explicit-constructor)

    // "?" bound to `value` (a QDate, a number, a text typed by the user).
    static Sql param(const QVariant& value) {
        Sql s(QStringLiteral("?"));
        s.m_binds << value;
        return s;
    }

    Sql& operator+=(const Sql& other) {
        m_text += other.m_text;
        m_binds += other.m_binds;
        return *this;
    }
    friend Sql operator+(Sql a, const Sql& b) { return a += b; }

    const QString& text() const { return m_text; }
    const QVariantList& binds() const { return m_binds; }

private:
    QString m_text;
    QVariantList m_binds;
};

} // namespace kavra
