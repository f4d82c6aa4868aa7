#pragma once

#include <QString>
#include <stdexcept>

namespace kavra {

// An error reported by the database engine, with what a later translation into
// a user message needs: the engine's full text and its codes. Faults found on
// the client side before the engine was asked (a wrong number of parameters, a
// value type that cannot be sent) carry zero codes.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(const QString& text, int sqlCode, long gdsCode)
        : std::runtime_error(text.toStdString()), m_text(text), m_sqlCode(sqlCode),
          m_gdsCode(gdsCode) {}

    QString text() const { return m_text; }
    int sqlCode() const { return m_sqlCode; }  // SQLCODE, e.g. -803 for a duplicate key
    long gdsCode() const { return m_gdsCode; } // primary engine code, e.g. 335544665

private:
    QString m_text;
    int m_sqlCode = 0;
    long m_gdsCode = 0;
};

} // namespace kavra
