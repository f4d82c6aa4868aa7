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

// The town hall's organ: its code and the columns its data offers to others.
inline const QString kTownHallOrgan = QStringLiteral("AA");
const QStringList& townHallImportColumns();

// The columns of the town hall's organ to copy into a row being edited;
// nullopt when there is no organ "AA". Throws QueryError.
std::optional<QVariantMap> townHallData(const QSqlDatabase& db);

} // namespace kavra
