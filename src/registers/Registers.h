#pragma once

#include "registers/RegisterModel.h"

#include <QList>
#include <QPair>
#include <QString>

namespace kavra {

// A drop-down's entries: the code stored and the text shown.
using CodeList = QList<QPair<QString, QString>>;

RegisterTable organsTable();
RegisterList organsList();
RegisterTable managersTable();
RegisterList managersList();
RegisterTable responsiblesTable();
RegisterList responsiblesList();
RegisterTable worksTable();
RegisterList worksList();

const CodeList& organKinds();     // TIPO_ORG
const CodeList& posts();          // CARGO, shared by managers and responsibles
const CodeList& entryForms();     // INGRESSO
const CodeList& bonds();          // VINCULO
const CodeList& managerRoles();   // KAVRA_GEST.TIPO
const CodeList& executionKinds(); // TIPO_EXEC_OBR
const CodeList& workKinds();      // TIPO_OBR

// The organ a row names, read inside the saving transaction: nullopt when it
// is registered, or when it is empty and not `required`; otherwise what the
// user is told.
std::optional<UserMessage> organProblem(WriteTransaction& t, const QVariant& code, bool required);
QString unknownOrganText(const QString& code);
// A work's organ in the list: the code, or what is wrong with it.
QString workOrganShown(const QVariant& code, bool registered);

// The town hall's organ: its code and the columns its data offers to others.
inline const QString kTownHallOrgan = QStringLiteral("AA");
const QStringList& townHallImportColumns();

// The columns of the town hall's organ to copy into a row being edited;
// nullopt when there is no organ "AA". Throws DatabaseError.
std::optional<QVariantMap> townHallData(const QSqlDatabase& db);

} // namespace kavra
