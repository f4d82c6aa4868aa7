#pragma once

#include "data/UserMessage.h"
#include "data/VeltSettings.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace kavra {

// What the connection start reports: the program's year, or the message that
// ends the program.
struct ConnectionStart {
    QString year;
    std::optional<UserMessage> failure;
    QString engineError; // the engine's own text, for a detail line; never holds credentials
    bool ok() const { return !failure.has_value(); }
};

// The program's single database connection (the data module's Conexao).
class Connection {
public:
    static const QString kName;

    // True when a database of that file name opens in the folder of the code
    // (its first "D" turned into "B"). Shows nothing.
    static bool testaBaseDados(const QString& fileName, const QString& code,
                               QString* engineError = nullptr);

    // Reads the year from Velt.ini, checks the year's database and opens the connection.
    static ConnectionStart start();
    // The message that ends the program when the year's database does not
    // open: the reason in words a user can act on first (when the engine's
    // text is a known one), the headline, and the engine's own text last.
    static UserMessage startFailure(const QString& engineError);

    static QSqlDatabase database();
    static void close();

    // Opens a connection of the given name on a database path with the settings'
    // credentials; the caller removes it.
    static QSqlDatabase open(const QString& connectionName, const QString& databasePath,
                             const VeltSettings& settings, QString* engineError);
};

} // namespace kavra
