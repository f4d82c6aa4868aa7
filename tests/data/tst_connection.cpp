/*
 * Tests how Connection opens the program's database and how it reports failures, using a
 * test::ProgramFixture in each test to set up a program folder, its database file and its
 * Velt.ini. Connection is used through static calls, so cleanup closes it after every test to keep
 * one test's open database from reaching the next. The failure tests check the exact message
 * Connection builds: caption, icon, and the line order of reason, headline and engine text.
 */
#include "TestDatabase.h"
#include "TestFiles.h"

#include "data/Connection.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

using namespace kavra;

class TestConnection : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls cleanup after each test function, even a failed one.
    void cleanup() { Connection::close(); }
    void testaBaseDadosBothWays();
    void startsOnAFreshDatabase();
    void startsInAFolderWithSpacesAndAccents();
    void missingDatabaseEndsWithTheMessage_data();
    void missingDatabaseEndsWithTheMessage();
    void emptyYearIsNotFound();
    void startFailureLeadsWithTheReason_data();
    void startFailureLeadsWithTheReason();
};

// The result turns from false to true once the fixture writes VELT2011.FDB, and stays false for
// VELT2010.FDB in the same folder, so the check depends on the named file and not just on the
// folder.
void TestConnection::testaBaseDadosBothWays() {
    test::ProgramFixture program;
    QVERIFY(!Connection::testaBaseDados(QStringLiteral("VELT2011.FDB"), QStringLiteral("D")));
    QVERIFY(program.withDatabase());
    QVERIFY(Connection::testaBaseDados(QStringLiteral("VELT2011.FDB"), QStringLiteral("D")));
    QVERIFY(!Connection::testaBaseDados(QStringLiteral("VELT2010.FDB"), QStringLiteral("D")));
}

void TestConnection::startsOnAFreshDatabase() {
    test::ProgramFixture program;
    QVERIFY(program.withDatabase());
    const ConnectionStart start = Connection::start();
    QVERIFY2(start.ok(), qPrintable(start.engineError));
    // The year comes back as 2011, matching the VELT2011.FDB file the fixture writes.
    QCOMPARE(start.year, QStringLiteral("2011"));
    QSqlQuery q(Connection::database());
    // A count above zero from Firebird's system table shows the connection can query the opened
    // file.
    QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS")));
    QVERIFY(q.next());
    QVERIFY(q.value(0).toInt() > 0);
}

void TestConnection::startsInAFolderWithSpacesAndAccents() {
    // A folder name with spaces and non-ASCII letters checks that such paths still reach the
    // engine intact.
    test::ProgramFixture program(QStringLiteral("Contabilidade São João"));
    QVERIFY(program.withConnection());
}

void TestConnection::missingDatabaseEndsWithTheMessage_data() {
    QTest::addColumn<QByteArray>("file"); // the database file's bytes; empty: no file
    QTest::addColumn<QString>("reason");
    QTest::newRow("no file") << QByteArray()
                             << "o arquivo da base de dados não existe nesta pasta.";
    // 8192 bytes of 'x' make a file that exists but is not a valid database, unlike the empty row
    // where no file is written.
    QTest::newRow("not a database")
        << QByteArray(8192, 'x') << "o arquivo não é uma base de dados válida.";
}

void TestConnection::missingDatabaseEndsWithTheMessage() {
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);
    test::ProgramFixture program;
    // The file is written only for the non-empty row, and mkpath runs first so the data folder
    // exists before the write.
    if (!file.isEmpty()) {
        QVERIFY(QDir().mkpath(program.dataFolder()));
        QVERIFY(test::writeBytes(program.databasePath(), file));
    }
    const ConnectionStart start = Connection::start();
    QVERIFY(!start.ok());
    QCOMPARE(start.failure->caption, QStringLiteral("Erro na Base de Dados"));
    // The reason in Portuguese, the headline, and the engine's own text last.
    QVERIFY2(start.failure->text.startsWith(QStringLiteral("Motivo: ") + reason +
                                            QStringLiteral("\nBase de Dados do sistema não "
                                                           "encontrada !!! O Sistema será "
                                                           "finalizado.\n")),
             qPrintable(start.failure->text));
    // A non-empty engine error keeps the endsWith check below from passing against a bare prefix.
    QVERIFY(!start.engineError.isEmpty());
    QVERIFY2(start.failure->text.endsWith(QStringLiteral("\nMensagem da base de dados: ") +
                                          start.engineError),
             qPrintable(start.failure->text));
    QCOMPARE(start.failure->icon, MessageIcon::Error);
    // A failed start must leave the database closed.
    QVERIFY(!Connection::database().isOpen());
}

void TestConnection::emptyYearIsNotFound() {
    test::ProgramFixture program;
    QVERIFY(program.withDatabase());
    // The database exists and the path points at its folder, so the empty Ano key alone must make
    // start fail.
    QVERIFY(program.writeVeltIni(
        QStringLiteral("[VELT]\nAno=\nCaminho_Base_Dados=%1/dados/\n").arg(program.folder())));
    QVERIFY(!Connection::start().ok());
}

void TestConnection::startFailureLeadsWithTheReason_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("lines");
    const QString headline =
        QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.");
    // Another program holds the file: it was told as "not found", the reason after it.
    const QString busy = QStringLiteral(
        "I/O error during \"open\" operation for file \"/dados/VELT2011.FDB\" -Error while "
        "trying to open file -Device or resource busy");
    // Expected lines run in order: the reason, then the headline, then the engine text.
    QTest::newRow("in use") << busy
                            << QStringList{"Motivo: a base de dados está em uso por outro programa.",
                                           headline, "Mensagem da base de dados: " + busy};
    QTest::newRow("password") << "Your user name and password are not defined."
                              << QStringList{"Motivo: usuário ou senha recusados (chaves Usuario e "
                                             "Senha do Velt.ini).",
                                             headline,
                                             "Mensagem da base de dados: Your user name and "
                                             "password are not defined."};
    // An engine text without a known meaning: the headline leads.
    QTest::newRow("unknown") << "internal gds software consistency check"
                             << QStringList{headline, "Mensagem da base de dados: internal gds "
                                                      "software consistency check"};
    // With no engine text there is no reason to find and no "Mensagem da base de dados" line, so
    // only the headline remains.
    QTest::newRow("no engine text") << QString() << QStringList{headline};
}

void TestConnection::startFailureLeadsWithTheReason() {
    QFETCH(QString, engine);
    QFETCH(QStringList, lines);
    test::ProgramFixture program; // with its Velt.ini: no line about a missing one
    // startFailure is called directly, without start, so the message is built from the given
    // engine text alone.
    const UserMessage m = Connection::startFailure(engine);
    // Splitting on newlines compares line by line, which checks both the content and the order of
    // the lines.
    QCOMPARE(m.text.split(QLatin1Char('\n')), lines);
    QCOMPARE(m.caption, QStringLiteral("Erro na Base de Dados"));
    QCOMPARE(m.icon, MessageIcon::Error);
}

// QTEST_GUILESS_MAIN supplies a main that runs these tests under a QCoreApplication, without a
// GUI.
QTEST_GUILESS_MAIN(TestConnection)
#include "tst_connection.moc"
