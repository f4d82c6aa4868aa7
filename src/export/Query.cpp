#include "export/Query.h"

#include "export/ExportError.h"

#include <QSqlError>

namespace kavra {

QSqlQuery runStatement(const QSqlDatabase& db, const QString& sql, const QVariantList& binds,
                       bool forwardOnly) {
    QSqlQuery q(db);
    q.setForwardOnly(forwardOnly);
    if (!q.prepare(sql))
        throw ExportError(q.lastError().text());
    for (const QVariant& v : binds)
        q.addBindValue(v);
    if (!q.exec())
        throw ExportError(q.lastError().text());
    return q;
}

} // namespace kavra
