#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace kavra {

// One export record: fields joined by single commas, each in one of the field
// forms every file shares.
class Record {
public:
    Record& text(const QString& value, int width);   // quoted cleaned text
    Record& code(const QString& value, int width);   // zero-padded code, quoted
    Record& digits(const QString& value, int width); // digits only, quoted
    // An infinite or NaN amount leaves the field empty and marks the record:
    // such a record is never written (see invalidFields()).
    Record& amount(double value, int decimals = 2);
    Record& date(const QDate& value);
    Record& year(const QDate& value);
    // Written as it is, but for the characters that would split the record
    // (commas, double quotes, line breaks and other control characters).
    Record& plain(const QString& value);
    // Texts typed by hand that go out as typed (dashes, slashes and letter case
    // kept), cut to the width, in quotes; only what would split the record is dropped.
    Record& raw(const QString& value, int width);

    QString line() const { return m_fields.join(QLatin1Char(',')); }
    // 1-based positions of the amounts that had no decimal form.
    const QList<int>& invalidFields() const { return m_invalid; }

private:
    QStringList m_fields;
    QList<int> m_invalid;
};

} // namespace kavra
