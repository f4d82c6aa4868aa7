/*
 * Runs one DESDIS query per numeric ficha to get its EMPRESA, keyed as text by the ficha string.
 * Non-numeric fichas are skipped, and a ficha already found is not queried again.
 */
#include "export/FichaEntities.h"

#include "data/Query.h"

namespace kavra {

QHash<QString, QString> entitiesOfFichas(const QSqlDatabase& db, const QStringList& fichas) {
    QHash<QString, QString> entities;
    for (const QString& ficha : fichas) {
        bool number = false;
        const qlonglong key = ficha.toLongLong(&number);
        if (!number || entities.contains(ficha))
            continue;
        const QVariant entity = firstValue(
            db, Sql(QStringLiteral("SELECT EMPRESA FROM DESDIS WHERE FICHA = ")) + Sql::param(key));
        if (!entity.isNull())
            entities.insert(ficha, entity.toString());
    }
    return entities;
}

} // namespace kavra
