#pragma once

#include <QString>
#include <QTemporaryDir>

namespace kavra::test {

// Builds a fresh host database file with db/build-db. The first build of each
// kind in a test process is kept as a template and copied afterwards.
bool buildDatabase(const QString& path, bool demo = false, QString* errorText = nullptr);

// A program folder with a Velt.ini for year 2011 whose database lies in
// <folder>/dados/ARQ2011/VELT2011.FDB; sets it as the program folder.
class ProgramFixture {
public:
    explicit ProgramFixture(const QString& folderName = QStringLiteral("programa"));
    bool withDatabase(bool demo = false);
    QString folder() const { return m_folder; }
    QString dataFolder() const;      // the "D" folder
    QString databasePath() const;
    void writeVeltIni(const QString& text) const;

private:
    QTemporaryDir m_dir;
    QString m_folder;
};

} // namespace kavra::test
