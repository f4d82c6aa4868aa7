/*
 * Opens the program's single named database connection for the year read from Velt.ini, and turns
 * a failure into the message that ends the program. start() first tries the year's file through a
 * throwaway trial connection. It then closes any previous connection and opens the named one.
 * database() hands out that connection without opening it, and close() removes it. Engine errors
 * are matched against known texts, so the user sees an actionable reason first.
 */
#include "data/Connection.h"

#include "data/FolderCodes.h"
#include "data/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QSqlError>

namespace kavra {

// database() and close() find the connection only through this name, so every open of the main
// connection must use it.
const QString Connection::kName = QStringLiteral("Conexao");

namespace {
// The engine's reason in words a user can act on; empty when it is not a known one.
QString readableReason(const QString& engineError) {
    // The first entry whose text occurs anywhere in the engine's message wins, so the order of
    // entries matters.
    static const struct {
        const char* engineText;
        const char* meaning;
    } known[] = {
        {"No such file or directory", "o arquivo da base de dados não existe nesta pasta"},
        {"user name and password",
         "usuário ou senha recusados (chaves Usuario e Senha do Velt.ini)"},
        {"Unable to complete network request", "o servidor da base de dados não responde"},
        {"Failed to establish a connection", "o servidor da base de dados não responde"},
        {"Device or resource busy", "a base de dados está em uso por outro programa"},
        {"lock", "a base de dados está em uso por outro programa"},
        {"Permission denied", "sem permissão para abrir o arquivo da base de dados"},
        {"not a valid database", "o arquivo não é uma base de dados válida"},
    };
    for (const auto& k : known)
        if (engineError.contains(QLatin1String(k.engineText), Qt::CaseInsensitive))
            return QString::fromUtf8(k.meaning);
    return {};
}

QString yearDatabaseName(const QString& year) {
    // The year text sits between "VELT" and ".FDB"; it is not checked here.
    return QStringLiteral("VELT") + year + QStringLiteral(".FDB");
}
} // namespace

QSqlDatabase Connection::open(const QString& connectionName, const QString& databasePath,
                              const VeltSettings& settings, QString* engineError) {
    // The connection is registered under the caller's name, and the caller must remove it with
    // QSqlDatabase::removeDatabase.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), connectionName);
    // A bare path opens the file with the embedded engine; "server:path" goes to a server.
    db.setDatabaseName(databasePath);
    db.setUserName(settings.usuario);
    db.setPassword(settings.senha);
    // The connection's character set is UTF8, so texts arrive as UTF-8.
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    // engineError is written only when the open fails; after a success it keeps whatever it held.
    if (!db.open() && engineError) {
        // The engine's own lines; Qt's generic "Error opening database" adds nothing.
        const QSqlError e = db.lastError();
        *engineError = (e.databaseText().isEmpty() ? e.text() : e.databaseText()).simplified();
    }
    return db;
}

bool Connection::testaBaseDados(const QString& fileName, const QString& code,
                                QString* engineError) {
    QString c = code;
    // Only the first D, in either case, is changed: "dD" becomes "BD", and a code with no D is
    // used unchanged.
    const qsizetype d = c.indexOf(QLatin1Char('D'), 0, Qt::CaseInsensitive);
    if (d >= 0)
        c[d] = QLatin1Char('B');
    const VeltSettings settings = VeltSettings::read();
    const QString path = CaminhoBase(settings, c) + fileName;
    static const QString trialName = QStringLiteral("TestaBaseDados");
    bool opened = false;
    {
        QSqlDatabase db = open(trialName, path, settings, engineError);
        opened = db.isOpen();
        db.close();
    }
    QSqlDatabase::removeDatabase(trialName);
    return opened;
}

UserMessage Connection::startFailure(const QString& engineError) {
    QStringList lines;
    // "Not found" alone misleads when the file is there but in use: the reason leads.
    if (const QString reason = readableReason(engineError); !reason.isEmpty())
        lines << QStringLiteral("Motivo: ") + reason + QLatin1Char('.');
    lines << QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.");
    // A new user's first start: the settings are not where the program looks.
    if (!QFile::exists(programFile(QStringLiteral("Velt.ini"))))
        lines << QStringLiteral("O arquivo Velt.ini não foi encontrado na pasta do programa (") +
                     QDir::toNativeSeparators(programFolder()) + QStringLiteral(").");
    if (!engineError.isEmpty())
        lines << QStringLiteral("Mensagem da base de dados: ") + engineError;
    return {QStringLiteral("Erro na Base de Dados"), lines.join(QLatin1Char('\n')),
            MessageIcon::Error};
}

ConnectionStart Connection::start() {
    ConnectionStart result;
    const VeltSettings settings = VeltSettings::read();
    result.year = settings.ano;
    // The trial uses code "D", which testaBaseDados turns into "B", the same folder code as the
    // real open below.
    if (!testaBaseDados(yearDatabaseName(settings.ano), QStringLiteral("D"), &result.engineError)) {
        result.failure = startFailure(result.engineError);
        return result;
    }
    // Any connection already under kName is closed and removed first, so the new one replaces it.
    close();
    QSqlDatabase db =
        open(kName, CaminhoBase(settings, QStringLiteral("B")) + yearDatabaseName(settings.ano),
             settings, &result.engineError);
    // A file that passed the trial can still fail here, and it gets the same message.
    if (!db.isOpen())
        result.failure = startFailure(result.engineError);
    return result;
}

QSqlDatabase Connection::database() {
    // Passing false returns the handle without trying to open it.
    return QSqlDatabase::database(kName, false);
}

void Connection::close() {
    if (QSqlDatabase::contains(kName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(kName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(kName);
    }
}

} // namespace kavra
