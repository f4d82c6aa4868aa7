#pragma once

#include "data/VeltSettings.h"

#include <QString>

namespace kavra {

// Folder of a host folder code: "D" the year's data folder, "B" the database
// location as the engine needs it (server-qualified with a server), "TD" the
// shared definition tables. Codes are compared in upper case; others give "".
QString CaminhoBase(const VeltSettings& settings, const QString& code);

// The same with Velt.ini read afresh from the program folder.
QString CaminhoBase(const QString& code);

} // namespace kavra
