#pragma once

#include "utilities/Currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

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

struct PayrollFile {
    QList<PayrollFileRow> rows; // the lines read before any fault
    QString error;              // empty when every line was read
    bool ok() const { return error.isEmpty(); }
    std::optional<Currency> total() const; // none without a valued row
};

// Files larger than this are no payroll file of one month.
inline constexpr qint64 kMaxPayrollFileBytes = 64 * 1024 * 1024;

// Reads the file line by line (Windows-1252, fields split at commas). A line
// that is not a payroll record stops the reading with a message naming it.
PayrollFile readPayrollFile(const QString& path);

// KAVRA_FOLHA.XML in the definition tables folder: the rows as a data packet.
QString payrollWorkFilePath();
bool savePayrollWorkFile(const QString& path, const QList<PayrollFileRow>& rows,
                         QString* errorText);

} // namespace kavra
