#pragma once

#include <QList>
#include <QSet>
#include <QSqlDatabase>

namespace kavra {

// The transactions the monitoring tables showed, read in a transaction whose
// number is `own`.
struct TransactionView {
    qint64 own = 0;
    QSet<qint64> active;
};

// Reads every active transaction of the database; throws DatabaseError.
TransactionView activeTransactions(const QSqlDatabase& db);
// The number of the transaction the connection's statements run in; throws DatabaseError.
qint64 currentTransaction(const QSqlDatabase& db);
// Whether the monitoring tables show this user every connection's transactions
// (the database's owner or an administrator); throws DatabaseError.
bool seesEveryTransaction(const QSqlDatabase& db);

// Several snapshot transactions started one after another see the same data
// when nothing can have committed between their starts: every transaction
// number from `before` to `after` is one of `ours`, and every transaction
// active at `before` is still active at `after`. A transaction started before
// the first read and committed in between is the case the second rule catches;
// one started and committed in between, the first.
bool sameSnapshot(const TransactionView& before, const QList<qint64>& ours,
                  const TransactionView& after);

} // namespace kavra
