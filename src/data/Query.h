#pragma once

#include "data/Sql.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>

namespace kavra {

// Prepares a statement, binds its "?" values in order and runs it; a database
// error becomes a DatabaseError with the engine's text.
QSqlQuery runStatement(const QSqlDatabase& db, const Sql& statement, bool forwardOnly = true);

// Every fetch of a statement's rows goes through these: a row the engine cannot
// deliver (a conversion error in row 2, a lost connection) throws DatabaseError
// instead of looking like the end of the rows.
bool fetchNext(QSqlQuery& q);
// The first row's first value, or a null QVariant when there is no row.
QVariant firstValue(const QSqlDatabase& db, const Sql& statement);

} // namespace kavra
