/*
 * Reads Firebird's transaction numbers and monitoring table so a caller can tell whether several
 * snapshot transactions, started one after another, see the same committed data. The caller takes
 * activeTransactions before and after starting its own transactions, reads their numbers with
 * currentTransaction, and passes all of these to sameSnapshot.
 */
#include "export/SnapshotGuard.h"

#include "data/Query.h"

#include <QSqlQuery>

namespace kavra {

TransactionView activeTransactions(const QSqlDatabase& db) {
    TransactionView view;
    QSqlQuery q = runStatement(
        db, Sql(QStringLiteral("SELECT CURRENT_TRANSACTION, T.MON$TRANSACTION_ID"
                               " FROM RDB$DATABASE LEFT JOIN MON$TRANSACTIONS T ON 1 = 1")));
    // The LEFT JOIN still yields a row when the monitoring table shows nothing, so `own` is always
    // read; a NULL second column then adds nothing to `active`.
    while (fetchNext(q)) {
        view.own = q.value(0).toLongLong();
        if (!q.value(1).isNull())
            view.active.insert(q.value(1).toLongLong());
    }
    return view;
}

qint64 currentTransaction(const QSqlDatabase& db) {
    return firstValue(db, Sql(QStringLiteral("SELECT CURRENT_TRANSACTION FROM RDB$DATABASE")))
        .toLongLong();
}

bool seesEveryTransaction(const QSqlDatabase& db) {
    QSqlQuery q = runStatement(
        db, Sql(QStringLiteral("SELECT CURRENT_USER, CURRENT_ROLE, R.RDB$OWNER_NAME"
                               " FROM RDB$DATABASE LEFT JOIN RDB$RELATIONS R"
                               " ON R.RDB$RELATION_NAME = 'RDB$DATABASE'")));
    if (!fetchNext(q))
        return false;
    const QString user = q.value(0).toString().trimmed();
    return user == QLatin1String("SYSDBA") ||
           q.value(1).toString().trimmed() == QLatin1String("RDB$ADMIN") ||
           user == q.value(2).toString().trimmed();
}

bool sameSnapshot(const TransactionView& before, const QList<qint64>& ours,
                  const TransactionView& after) {
    const QSet<qint64> ourSet(ours.cbegin(), ours.cend());
    // Example: before.own 10, after.own 14 and ours {11, 12, 13}. That leaves 3 numbers in
    // between, all ours, so the window passes.
    for (qint64 id : ours)
        if (id <= before.own || id > after.own)
            return false;
    // Every number in between started a transaction: ours, or one that may have committed.
    if (after.own - before.own - 1 > qint64(ourSet.size()))
        return false;
    for (qint64 n = before.own + 1; n < after.own; ++n)
        if (!ourSet.contains(n))
            return false;
    for (qint64 id : before.active)
        if (id != before.own && !after.active.contains(id))
            return false;
    return true;
}

} // namespace kavra
