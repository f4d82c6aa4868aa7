#pragma once

#include <QSqlDatabase>

namespace kavra {

// One view of the database for a whole run: every statement between its
// construction and its end reads the data as it was when it started, so
// entries posted during a run cannot make two files disagree. It only reads,
// and rolls back when it goes out of scope.
class ReadSnapshot {
public:
    // Throws DatabaseError when the transaction cannot start.
    explicit ReadSnapshot(const QSqlDatabase& db);
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

private:
    QSqlDatabase m_db;
};

} // namespace kavra
