#pragma once

#include <QString>
#include <QStringList>

namespace kavra {

// The one folder that holds Velt.ini, the error log, the help file and the
// programs started from here: --program-dir when given; else, for an installed
// program, $XDG_CONFIG_HOME/kavra (~/.config/kavra), made when missing; else
// the executable's folder.
QString programFolder();
// share/kavra beside the executable's bin folder when the program is
// installed (the demo builder lives there); empty otherwise.
QString installedDataFolder();
void setProgramFolder(const QString& folder);

// Takes "--program-dir DIR" or "--program-dir=DIR" out of the arguments (if present)
// and makes it the program folder. Returns the remaining arguments.
QStringList takeProgramDirOption(const QStringList& arguments);

// Path of a file inside the program folder.
QString programFile(const QString& name);

} // namespace kavra
