#include "TestDatabase.h"

#include "data/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace kavra::test {

namespace {
QTemporaryDir& templateDir() {
    static QTemporaryDir dir;
    return dir;
}
} // namespace

bool buildDatabase(const QString& path, bool demo, QString* errorText) {
    const QString templatePath =
        templateDir().filePath(demo ? QStringLiteral("demo.fdb") : QStringLiteral("empty.fdb"));
    if (!QFile::exists(templatePath)) {
        QProcess builder;
        builder.setProcessChannelMode(QProcess::MergedChannels);
        QStringList args{templatePath};
        if (demo)
            args << QStringLiteral("--demo");
        builder.start(QStringLiteral(KAVRA_SOURCE_DIR "/db/build-db"), args);
        if (!builder.waitForFinished(300000) || builder.exitCode() != 0) {
            if (errorText)
                *errorText = QString::fromLocal8Bit(builder.readAll());
            return false;
        }
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    if (!QFile::copy(templatePath, path)) {
        if (errorText)
            *errorText = QStringLiteral("cannot copy the template database to ") + path;
        return false;
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

ProgramFixture::ProgramFixture(const QString& folderName) {
    m_folder = QDir(m_dir.path()).filePath(folderName);
    QDir().mkpath(m_folder);
    QDir().mkpath(dataFolder());
    writeVeltIni(QStringLiteral("[VELT]\nAno=2011\nCaminho_Base_Dados=%1/dados/\n").arg(m_folder));
    setProgramFolder(m_folder);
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

void ProgramFixture::writeVeltIni(const QString& text) const {
    QFile f(m_folder + QStringLiteral("/Velt.ini"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(text.toUtf8());
}

} // namespace kavra::test
