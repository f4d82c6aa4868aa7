#pragma once

#include <QString>

namespace kavra {

// "01" ... "12": the month's folder name and the month part of its stamps.
QString monthFolderName(int month);

// The month folder: the root, a separator when the root text has none, the
// folder name ("03", or "00" for the opening budget) and a separator.
QString monthFolder(const QString& root, const QString& folderName);

int UltimoDiaMes(int month, int year);

} // namespace kavra
