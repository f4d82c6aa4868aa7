/*
 * Creates test databases and program folders. The build-db script runs once per kind into a
 * process-wide template folder, and each later build copies that template. ProgramFixture writes a
 * Velt.ini pointing at its own data folder and makes itself the program folder, and withConnection
 * puts the template copy there before opening the program's connection.
 */
#include "TestDatabase.h"
#include "TestFiles.h"

#include "data/Connection.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>

namespace kavra::test {

namespace {
QTemporaryDir& templateDir() {
    // A function-local static lives until the process ends, so templates built by one test are
    // reused by the next.
    static QTemporaryDir dir;
    return dir;
}
} // namespace

bool buildDatabase(const QString& path, bool demo, QString* errorText) {
    const QString templatePath =
        templateDir().filePath(demo ? QStringLiteral("demo.fdb") : QStringLiteral("empty.fdb"));
    // The template's existence is the only check that it was built.
    if (!QFile::exists(templatePath)) {
        QProcess builder;
        builder.setProcessChannelMode(QProcess::MergedChannels);
        QStringList args{templatePath};
        if (demo)
            args << QStringLiteral("--demo");
        builder.start(QStringLiteral(KAVRA_SOURCE_DIR "/db/build-db"), args);
        // Waits up to five minutes for the build and treats a timeout or a nonzero exit code as
        // failure.
        if (!builder.waitForFinished(300000) || builder.exitCode() != 0) {
            if (errorText)
                *errorText = QString::fromLocal8Bit(builder.readAll());
            return false;
        }
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QFile::copy does not overwrite, so any earlier database at the path is removed first.
    QFile::remove(path);
    if (!QFile::copy(templatePath, path)) {
        if (errorText)
            *errorText = QStringLiteral("cannot copy the template database to ") + path;
        return false;
    }
    // Owner read and write are set explicitly, so the copy can be written whatever permissions the
    // template had.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

bool exec(const QString& sql) {
    QSqlQuery q(Connection::database());
    if (q.exec(sql))
        return true;
    // Logs the engine's error together with the statement that caused it.
    qWarning("%s\n  in: %s", qPrintable(q.lastError().text()), qPrintable(sql));
    return false;
}

ProgramFixture::ProgramFixture(const QString& folderName) {
    m_folder = QDir(m_dir.path()).filePath(folderName);
    QDir().mkpath(m_folder);
    QDir().mkpath(dataFolder());
    // The database path is <folder>/dados/, under which dataFolder() places ARQ2011 for the year
    // 2011 written here.
    if (!writeVeltIni(QStringLiteral("[VELT]\nAno=2011\nCaminho_Base_Dados=%1/dados/\n").arg(m_folder)))
        qWarning("cannot write %s/Velt.ini", qPrintable(m_folder));
    // The folder becomes the program folder last, after it is set up, and stays so while the
    // fixture lives.
    m_current.emplace(m_folder);
}

QString ProgramFixture::dataFolder() const {
    return m_folder + QStringLiteral("/dados/ARQ2011/");
}

QString ProgramFixture::databasePath() const {
    return dataFolder() + QStringLiteral("VELT2011.FDB");
}

bool ProgramFixture::withDatabase(bool demo) {
    QString error;
    const bool ok = buildDatabase(databasePath(), demo, &error);
    if (!ok)
        qWarning("%s", qPrintable(error));
    return ok;
}

bool ProgramFixture::withConnection(bool demo) {
    if (!withDatabase(demo))
        return false;
    const ConnectionStart start = Connection::start();
    // A failed start logs both the program's message and the engine's error.
    if (!start.ok())
        qWarning("%s %s", qPrintable(start.failure->text), qPrintable(start.engineError));
    return start.ok();
}

bool ProgramFixture::writeVeltIni(const QString& text) const {
    return writeBytes(m_folder + QStringLiteral("/Velt.ini"), text.toUtf8());
}

} // namespace kavra::test
