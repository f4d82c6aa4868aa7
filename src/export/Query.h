#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>

namespace kavra {

// Prepares a statement, binds its "?" values in order and runs it; a database
// error becomes an ExportError with the engine's text.
QSqlQuery runStatement(const QSqlDatabase& db, const QString& sql, const QVariantList& binds = {},
                       bool forwardOnly = true);

} // namespace kavra
