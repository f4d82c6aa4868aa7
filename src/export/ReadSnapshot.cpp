#include "export/ReadSnapshot.h"

#include "export/ExportError.h"

#include <QSqlDriver>
#include <QSqlError>

namespace kavra {

ReadSnapshot::ReadSnapshot(const QSqlDatabase& db) : m_db(db) {
    // The driver starts its transactions as snapshots (concurrency, wait).
    if (!m_db.transaction())
        throw QueryError(m_db.lastError().text());
}

ReadSnapshot::~ReadSnapshot() {
    m_db.rollback();
}

} // namespace kavra
