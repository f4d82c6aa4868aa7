/*
 * Decides which folder holds the program's own files: an override set from the command line, else
 * a per-user config folder when an installed share/kavra folder exists, else the executable's
 * folder. The override lives in one function-local static, so takeProgramDirOption or
 * setProgramFolder must run before the first programFolder call that should see it.
 */
#include "data/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace kavra {

namespace {
QString& overrideFolder() {
    // Empty means no override.
    static QString folder;
    return folder;
}
} // namespace

QString installedDataFolder() {
    // canonicalPath resolves "bin/.." into a real path; a missing folder gives empty.
    const QDir share(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/kavra"));
    return share.exists() ? share.canonicalPath() : QString();
}

QString programFolder() {
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    if (installedDataFolder().isEmpty())
        return QCoreApplication::applicationDirPath();
    // An installed program's folder is read-only and shared by every user: the
    // settings and the error log are each user's own.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored like an unset one, falling back to ~/.config.
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    const QString folder = QDir(config).filePath(QStringLiteral("kavra"));
    QDir().mkpath(folder);
    return folder;
}

void setProgramFolder(const QString& folder) {
    // A relative folder is made absolute against the working directory at the time of this call;
    // an empty one clears the override.
    overrideFolder() = folder.isEmpty() ? QString() : QDir(folder).absolutePath();
}

QStringList takeProgramDirOption(const QStringList& arguments) {
    static const QString option = QStringLiteral("--program-dir");
    QStringList rest;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        // A bare "--program-dir" as the last argument has no value and stays in the remaining
        // arguments; with several options, the last one wins.
        if (a == option && i + 1 < arguments.size()) {
            setProgramFolder(arguments.at(++i));
        } else if (a.startsWith(option + QLatin1Char('='))) {
            setProgramFolder(a.mid(option.size() + 1));
        } else {
            rest << a;
        }
    }
    return rest;
}

QString programFile(const QString& name) {
    return QDir(programFolder()).filePath(name);
}

} // namespace kavra
