#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace kavra {

// One record type as the layout table gives it.
struct LayoutRow {
    const char* type;      // "601"
    const char* catalogue; // "NEDCD": the file that carries it
    const char* fields;    // the fields after the type, see LayoutTable.cpp
};

QList<LayoutRow> builtInLayoutRows();

// What one field of a record may hold.
struct FieldRule {
    enum Kind {
        Municipio,   // M
        Budget,      // B: the year followed by "00"
        YearFirst,   // C: the year followed by "01"
        Stamp,       // R: the reference month
        StampOrZero, // R0
        YearMonth,   // K
        Text,        // Qn
        Code,        // Zn
        Digits,      // Dn
        Typed,       // Wn
        Amount,      // A, Ad
        Date,        // T
        Year,        // Y
        Integer,     // N, N?, Nn
        Literal      // =a|b
    };
    Kind kind = Text;
    int width = 0;      // Q, Z, D, W: the width; A: decimals; N: exact digits (0: any)
    bool empty = false; // N?: may be empty
    QList<QByteArray> literals;
};

struct RecordLayout {
    QByteArray type;
    QString catalogue;
    QList<FieldRule> fields; // after the type
};

// The record layouts by type. Built from the table compiled in, or from rows
// given by a caller.
class Layouts {
public:
    static const Layouts& builtIn();
    // Rows whose field list cannot be read are a programming error: they throw
    // std::invalid_argument naming the type.
    static Layouts fromRows(const QList<LayoutRow>& rows);

    const RecordLayout* find(const QByteArray& type) const;
    bool hasCatalogue(const QString& catalogue) const { return m_catalogues.contains(catalogue); }

private:
    QHash<QByteArray, RecordLayout> m_types;
    QList<QString> m_catalogues;
};

} // namespace kavra
