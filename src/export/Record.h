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
    Record& amount(double value, int decimals = 2);
    Record& date(const QDate& value);
    Record& year(const QDate& value);
    Record& plain(const QString& value);             // written as it is
    // Texts typed by hand that go out unchanged, cut to the width, in quotes.
    Record& raw(const QString& value, int width);

    QString line() const { return m_fields.join(QLatin1Char(',')); }

private:
    QStringList m_fields;
};

} // namespace kavra
