#pragma once

#include "utilities/Currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <deque>

namespace kavra {

// One line of the payroll system's "FP" file (record 958), as the comparison
// lists it. A blank line gives a row with every field empty.
struct PayrollFileRow {
    QString arq, mun, orgao, unid;
    QString ref; // "mm/yyyy"
    QString tipo;
    QDate data;
    std::optional<Currency> valor;
};

// The lines of a payroll file. A month's file can hold hundreds of thousands
// of lines: each is kept packed (its fields as the file's bytes) and made a
// row only when asked for, so the list takes less memory than the file.
class PayrollFile {
public:
    QString error; // empty when every line was read
    bool ok() const { return error.isEmpty(); }

    qsizetype size() const { return qsizetype(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    PayrollFileRow row(qsizetype i) const;
    // None without a valued row; never beyond kMaxCurrency (the reading stops first).
    std::optional<Currency> total() const { return m_total; }
    // The competences (yyyymm) of the file's records, ascending; blank lines have none.
    QList<int> competences() const;

private:
    friend PayrollFile readPayrollFile(const QString& path);
    struct Packed {
        // ARQ, MUN, ORGAO, UNID (10 each) and TIPO (2), Windows-1252 as read.
        char text[42];
        quint8 length[5];
        bool valued;
        qint32 ref;  // yyyymm, 0 on a blank line
        qint32 data; // yyyymmdd, 0 on a blank line
        Currency valor;
    };
    // One line of the file: the fields kept, or the reason it is no record.
    static bool parseLine(QByteArrayView line, qint64 number, Packed& row, QString* error);

    std::deque<Packed> m_rows; // grows in blocks: no copy of the whole list on the way

    std::optional<Currency> m_total;
};

// Files larger than this are no payroll file of one month.
inline constexpr qint64 kMaxPayrollFileBytes = 64 * 1024 * 1024;
// A line longer than this (its line break included) is no payroll record.
inline constexpr qsizetype kMaxPayrollLineBytes = 64 * 1024;

// Reads the file line by line (Windows-1252, fields split at commas). A line
// that is not a payroll record, or that takes the total beyond what the
// VALOR column holds, stops the reading with a message naming it; the lines
// before it are kept.
PayrollFile readPayrollFile(const QString& path);

// Empty when every competence (yyyymm, as PayrollFile::competences() gives
// them) is the month `month` of `year`; otherwise the message that refuses
// the file for that month.
QString competenceRefusal(const QList<int>& competences, int month, int year);

// Why the file `source` may not go into the month folder of `month` of `year`:
// it is no payroll file, or it is of another competence by its records or by
// its name (FP201104.CPF). Empty when it may.
QString payrollCopyRefusal(const QString& source, int month, int year);

// KAVRA_FOLHA.XML in the definition tables folder: the rows as a data packet.
QString payrollWorkFilePath();
bool savePayrollWorkFile(const QString& path, const PayrollFile& file, QString* errorText);

} // namespace kavra
