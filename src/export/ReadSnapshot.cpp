#include "export/ReadSnapshot.h"

#include "data/DatabaseError.h"

#include <QSqlDriver>
#include <QSqlError>

namespace kavra {

ReadSnapshot::ReadSnapshot(const QSqlDatabase& db) : m_db(db) {
    // The driver starts its transactions as snapshots (concurrency, wait).
    if (!m_db.transaction())
        throw DatabaseError(m_db.lastError().text());
}

ReadSnapshot::~ReadSnapshot() {
    m_db.rollback();
}

} // namespace kavra
