#pragma once

#include "ScopedState.h"

#include <QString>
#include <QTemporaryDir>
#include <optional>

namespace kavra::test {

// Builds a fresh host database file with db/build-db. The first build of each
// kind in a test process is kept as a template and copied afterwards.
bool buildDatabase(const QString& path, bool demo = false, QString* errorText = nullptr);

// Runs a statement on the program's connection; false (with a warning) on failure.
bool exec(const QString& sql);

// A program folder with a Velt.ini for year 2011 whose database lies in
// <folder>/dados/ARQ2011/VELT2011.FDB; the program folder while it lives.
class ProgramFixture {
public:
    explicit ProgramFixture(const QString& folderName = QStringLiteral("programa"));
    bool withDatabase(bool demo = false);
    // withDatabase, then the program's connection opened on it.
    bool withConnection(bool demo = false);
    QString folder() const { return m_folder; }
    QString dataFolder() const;      // the "D" folder
    QString databasePath() const;
    bool writeVeltIni(const QString& text) const;

private:
    QTemporaryDir m_dir;
    QString m_folder;
    std::optional<ScopedProgramFolder> m_current;
};

} // namespace kavra::test
