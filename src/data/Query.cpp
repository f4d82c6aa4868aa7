/*
 * Runs prepared statements through Qt SQL and turns every failure Qt reports into a DatabaseError
 * that carries the text alone, with zero codes.
 */
#include "data/Query.h"

#include "data/DatabaseError.h"

#include <QSqlError>

namespace kavra {

namespace {
// Qt reports a failed fetch as "no row": the error is only in lastError().
bool checked(QSqlQuery& q, bool moved) {
    if (q.lastError().isValid())
        throw DatabaseError(q.lastError().text());
    return moved;
}
} // namespace

// Values are bound in the order Sql lists them, matching the statement's positional placeholders.
QSqlQuery runStatement(const QSqlDatabase& db, const Sql& statement, bool forwardOnly) {
    QSqlQuery q(db);
    q.setForwardOnly(forwardOnly);
    if (!q.prepare(statement.text()))
        throw DatabaseError(q.lastError().text());
    for (const QVariant& v : statement.binds())
        q.addBindValue(v);
    if (!q.exec())
        throw DatabaseError(q.lastError().text());
    return q;
}

bool fetchNext(QSqlQuery& q) {
    return checked(q, q.next());
}

QVariant firstValue(const QSqlDatabase& db, const Sql& statement) {
    // Gives an invalid QVariant when no row comes back; a failed statement or fetch throws
    // instead.
    QSqlQuery q = runStatement(db, statement);
    return fetchNext(q) ? q.value(0) : QVariant();
}

} // namespace kavra
