#pragma once

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace kavra {

// The current row of a statement, read the way the record fields need:
// text (NULL is empty), amounts (NULL is 0), dates (NULL is the zero date).
class Row {
public:
    explicit Row(const QSqlQuery& query);

    QVariant value(const QString& column) const;
    QString text(const QString& column) const;
    double amount(const QString& column) const;
    QDate date(const QString& column) const;
    // The database's own text form of the value (counts, years, integer codes).
    QString plain(const QString& column) const;
    bool isNull(const QString& column) const;

private:
    int indexOf(const QString& column) const;
    const QSqlQuery& m_query;
    mutable QHash<QString, int> m_index;
};

} // namespace kavra
