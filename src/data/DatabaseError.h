#pragma once

#include "data/ShownError.h"

namespace kavra {

// An error reported by the database engine, with what a later translation into
// a user message needs: the engine's full text and its codes. Faults found on
// the client side before the engine was asked (a wrong number of parameters, a
// value type that cannot be sent) and errors that come through Qt SQL, which
// passes on the text alone, carry zero codes.
class DatabaseError : public ShownError {
public:
    explicit DatabaseError(const QString& text, int sqlCode = 0, long gdsCode = 0)
        : ShownError(text), m_sqlCode(sqlCode), m_gdsCode(gdsCode) {}

    int sqlCode() const { return m_sqlCode; }  // SQLCODE, e.g. -803 for a duplicate key
    long gdsCode() const { return m_gdsCode; } // primary engine code, e.g. 335544665

private:
    int m_sqlCode = 0;
    long m_gdsCode = 0;
};

} // namespace kavra
