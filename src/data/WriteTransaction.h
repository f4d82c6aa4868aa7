#pragma once

#include "data/DatabaseError.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <memory>

namespace kavra {

// A transaction for saving a set of edits on the program's connection: READ
// COMMITTED, RECORD_VERSION, WAIT, READ WRITE. Unlike the driver's snapshot
// transactions, it does not fail when another program changed a row after it
// started; it sees that change and can overwrite it.
//
// Any failing statement rolls the whole transaction back before DatabaseError
// is thrown, so a save is stored completely or not at all. The destructor rolls
// back unless commit() succeeded. The transaction must end before the
// connection is closed.
class WriteTransaction {
public:
    // db: an open QIBASE connection whose character set is UTF8 (Connection::open). Throws
    // DatabaseError when it cannot start.
    explicit WriteTransaction(const QSqlDatabase& db);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    // Runs INSERT, UPDATE, DELETE or EXECUTE PROCEDURE with positional '?'
    // parameters. A null QVariant binds NULL; integers, double, bool, QString,
    // QByteArray, QDate, QTime and QDateTime bind their value.
    // Returns the rows inserted, updated or deleted.
    qint64 exec(const QString& sql, const QVariantList& binds = {});

    // Rows of a SELECT (or the outputs of EXECUTE PROCEDURE / RETURNING) read
    // inside this transaction: text as QString, exact numbers as qint64 (double
    // when they have decimals), floating numbers as double, DATE as QDate, TIME
    // as QTime, TIMESTAMP as QDateTime, BOOLEAN as bool, binary data as
    // QByteArray and NULL as a null QVariant.
    QList<QVariantList> select(const QString& sql, const QVariantList& binds = {});

    // A failed commit leaves the transaction rolled back and throws.
    void commit();
    // Does nothing when the transaction already ended.
    void rollback();
    bool isActive() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace kavra
