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
    void cleanup() { Connection::close(); }
    void testaBaseDadosBothWays();
    void startsOnAFreshDatabase();
    void startsInAFolderWithSpacesAndAccents();
    void missingDatabaseEndsWithTheMessage_data();
    void missingDatabaseEndsWithTheMessage();
    void emptyYearIsNotFound();
};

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
    QCOMPARE(start.year, QStringLiteral("2011"));
    QSqlQuery q(Connection::database());
    QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS")));
    QVERIFY(q.next());
    QVERIFY(q.value(0).toInt() > 0);
}

void TestConnection::startsInAFolderWithSpacesAndAccents() {
    test::ProgramFixture program(QStringLiteral("Contabilidade São João"));
    QVERIFY(program.withConnection());
}

void TestConnection::missingDatabaseEndsWithTheMessage_data() {
    QTest::addColumn<QByteArray>("file"); // the database file's bytes; empty: no file
    QTest::addColumn<QString>("reason");
    QTest::newRow("no file") << QByteArray()
                             << "o arquivo da base de dados não existe nesta pasta (";
    QTest::newRow("not a database")
        << QByteArray(8192, 'x') << "o arquivo não é uma base de dados válida (";
}

void TestConnection::missingDatabaseEndsWithTheMessage() {
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);
    test::ProgramFixture program;
    if (!file.isEmpty()) {
        QVERIFY(QDir().mkpath(program.dataFolder()));
        QVERIFY(test::writeBytes(program.databasePath(), file));
    }
    const ConnectionStart start = Connection::start();
    QVERIFY(!start.ok());
    QCOMPARE(start.failure->caption, QStringLiteral("Erro na Base de Dados"));
    // The headline, then the engine's reason on the same message.
    QVERIFY2(
        start.failure->text.startsWith(QStringLiteral("Base de Dados do sistema não encontrada !!! "
                                                      "O Sistema será finalizado.\nMotivo: ") +
                                       reason),
        qPrintable(start.failure->text));
    QCOMPARE(start.failure->icon, MessageIcon::Error);
    QVERIFY(!Connection::database().isOpen());
}

void TestConnection::emptyYearIsNotFound() {
    test::ProgramFixture program;
    QVERIFY(program.withDatabase());
    QVERIFY(program.writeVeltIni(
        QStringLiteral("[VELT]\nAno=\nCaminho_Base_Dados=%1/dados/\n").arg(program.folder())));
    QVERIFY(!Connection::start().ok());
}

QTEST_GUILESS_MAIN(TestConnection)
#include "tst_connection.moc"
