#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace kavra {

// Whether the text can be an entity number (digits only, as the column holds).
bool isEntityNumber(const QString& code);

// The name of the accounting entity typed as `code` (TABEMPRESA.EMPRESA);
// nullopt when the text is not an entity number or no entity has it.
// Throws DatabaseError when the database cannot answer.
std::optional<QString> entityName(const QSqlDatabase& db, const QString& code);

// "EMPRESA - NOME", as the export form shows and stores it.
QString entityLabel(const QString& code, const QString& name);

} // namespace kavra
