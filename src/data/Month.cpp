#include "data/Month.h"

#include "data/FolderPath.h"

#include <QDate>
#include <QDir>

namespace kavra {

QString monthFolderName(int month) {
    return QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
}

QString monthFolder(const QString& root, const QString& folderName) {
    // A root typed without its final separator still holds the month folder.
    return (root.isEmpty() ? root : withSeparator(root)) + folderName + QDir::separator();
}

int UltimoDiaMes(int month, int year) {
    return QDate(year, 1, 1).addMonths(month).addDays(-1).day();
}

} // namespace kavra
