#pragma once

#include <QString>
#include <QStringList>

namespace kavra {

// The one folder that holds Velt.ini, the error log, the help file and the
// programs started from here: the executable's folder unless --program-dir names another.
QString programFolder();
void setProgramFolder(const QString& folder);

// Takes "--program-dir DIR" or "--program-dir=DIR" out of the arguments (if present)
// and makes it the program folder. Returns the remaining arguments.
QStringList takeProgramDirOption(const QStringList& arguments);

// Path of a file inside the program folder.
QString programFile(const QString& name);

} // namespace kavra
