/*
 * Reads columns of a query's current row by name and caches each name's index after its first
 * lookup. text, amount and date turn NULL into an empty text, 0 and a null date, and text writes
 * dates and date-times as dd/MM/yyyy.
 */
#include "data/Row.h"

#include "data/ShownError.h"

#include <QDateTime>
#include <QSqlRecord>

namespace kavra {

Row::Row(const QSqlQuery& query) : m_query(query) {}

// An unknown name throws ShownError quoting it and is not cached. A found index is stored in
// m_index, so each name costs one record lookup for the life of this Row.
int Row::indexOf(const QString& column) const {
    auto it = m_index.constFind(column);
    if (it != m_index.constEnd())
        return *it;
    const int i = m_query.record().indexOf(column);
    if (i < 0)
        throw ShownError(QStringLiteral("Campo \"%1\" não encontrado na consulta.").arg(column));
    m_index.insert(column, i);
    return i;
}

QVariant Row::value(const QString& column) const {
    return m_query.value(indexOf(column));
}

bool Row::isNull(const QString& column) const {
    return m_query.isNull(indexOf(column));
}

QString Row::text(const QString& column) const {
    const QVariant v = value(column);
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString();
}

// Gives the same result as text(): NULL is empty and a date is written as dd/MM/yyyy.
QString Row::plain(const QString& column) const {
    return text(column);
}

double Row::amount(const QString& column) const {
    const QVariant v = value(column);
    return v.isNull() ? 0.0 : v.toDouble();
}

QDate Row::date(const QString& column) const {
    const QVariant v = value(column);
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v.toDate();
}

} // namespace kavra
