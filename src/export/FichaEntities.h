#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace kavra {

// The entity (EMPRESA) of each budget ficha named, as text by ficha; a ficha
// that is not a number or not found is left out. Throws DatabaseError.
QHash<QString, QString> entitiesOfFichas(const QSqlDatabase& db, const QStringList& fichas);

} // namespace kavra
