#include "export/Query.h"

#include "export/ExportError.h"

#include <QSqlError>

namespace kavra {

namespace {
// Qt reports a failed fetch as "no row": the error is only in lastError().
bool checked(QSqlQuery& q, bool moved) {
    if (q.lastError().isValid())
        throw QueryError(q.lastError().text());
    return moved;
}
} // namespace

QSqlQuery runStatement(const QSqlDatabase& db, const Sql& statement, bool forwardOnly) {
    QSqlQuery q(db);
    q.setForwardOnly(forwardOnly);
    if (!q.prepare(statement.text()))
        throw QueryError(q.lastError().text());
    for (const QVariant& v : statement.binds())
        q.addBindValue(v);
    if (!q.exec())
        throw QueryError(q.lastError().text());
    return q;
}

bool fetchNext(QSqlQuery& q) {
    return checked(q, q.next());
}

bool fetchFirst(QSqlQuery& q) {
    return checked(q, q.first());
}

int countRows(QSqlQuery& q) {
    // last() reads every row into the driver's cache and stops quietly at a
    // failing one, so the error must be looked at even when it returns true.
    if (!checked(q, q.last()))
        return 0;
    const int count = q.at() + 1;
    fetchFirst(q);
    return count;
}

QVariant firstValue(const QSqlDatabase& db, const Sql& statement) {
    QSqlQuery q = runStatement(db, statement);
    return fetchNext(q) ? q.value(0) : QVariant();
}

} // namespace kavra
