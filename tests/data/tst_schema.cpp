/*
 * Checks the database that a ProgramFixture builds against what the program expects from it.
 * initTestCase opens a single connection that all tests share, and cleanupTestCase closes it, so
 * the rows one test inserts are still there for the next. One test reads a tab-separated list of
 * objects and columns and looks each one up in the engine's system tables. The others show the
 * database giving codes to rows inserted with zero, and refusing inserts while CADCLI.BLOQBANCO is
 * 'S'.
 */
#include "TestDatabase.h"

#include "data/Connection.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace kavra;

// Every table, view and selectable procedure the program reads or writes, with
// its columns, must be offered by a freshly built database.
class TestSchema : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { Connection::close(); }
    void offersEveryObjectAndColumn();
    void givesNextCodeToRowsStoredWithZero();
    void lockRefusesRegistrationChanges();

private:
    std::unique_ptr<test::ProgramFixture> m_program;
};

void TestSchema::initTestCase() {
    m_program = std::make_unique<test::ProgramFixture>();
    QVERIFY(m_program->withConnection());
}

void TestSchema::offersEveryObjectAndColumn() {
    // Each list line holds an object name, a tab and a column name. Blank lines and lines starting
    // with # are skipped. A PROC: prefix marks a selectable procedure.
    QFile list(QStringLiteral(KAVRA_SOURCE_DIR "/tests/data/schema-objects.tsv"));
    QVERIFY(list.open(QIODevice::ReadOnly | QIODevice::Text));
    QSqlQuery relation(Connection::database());
    QVERIFY(relation.prepare(QStringLiteral(
        "SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? AND RDB$FIELD_NAME = ?")));
    QSqlQuery procedure(Connection::database());
    QVERIFY(procedure.prepare(QStringLiteral(
        "SELECT 1 FROM RDB$PROCEDURE_PARAMETERS WHERE RDB$PROCEDURE_NAME = ? AND "
        "RDB$PARAMETER_NAME = ?")));
    QStringList missing;
    int checked = 0;
    while (!list.atEnd()) {
        const QString line = QString::fromUtf8(list.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = line.split(QLatin1Char('\t'));
        QString object = parts.value(0);
        const QString column = parts.value(1);
        // The output columns of a selectable procedure are listed among its parameters, not among
        // relation fields. That is why the prefix chooses the second prepared query, and it is
        // removed before binding.
        QSqlQuery& q = object.startsWith(QLatin1String("PROC:")) ? procedure : relation;
        object.remove(QStringLiteral("PROC:"));
        q.addBindValue(object);
        q.addBindValue(column);
        QVERIFY(q.exec());
        // Having no row means the object or column is absent. It is collected so that one failure
        // names every gap at once.
        if (!q.next())
            missing << object + QLatin1Char('.') + column;
        ++checked;
    }
    // Guards against an empty or truncated list, which would otherwise pass with nothing checked.
    QVERIFY(checked > 300);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1String(", "))));
}

void TestSchema::givesNextCodeToRowsStoredWithZero() {
    QSqlQuery q(Connection::database());
    // Both rows are sent with the code '0'. They can only both be stored if the database replaces
    // that code with distinct values.
    QVERIFY(q.exec(QStringLiteral(
        "INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, NOME_ORG, CODIGO_MUN_ORG) VALUES ('0', 'A', '1')")));
    QVERIFY(q.exec(QStringLiteral(
        "INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, NOME_ORG, CODIGO_MUN_ORG) VALUES ('0', 'B', '1')")));
    QVERIFY(q.exec(QStringLiteral("SELECT CODIGO_ORG FROM ORGAO_PRESTACAO ORDER BY NOME_ORG")));
    QStringList codes;
    while (q.next())
        codes << q.value(0).toString().trimmed();
    QCOMPARE(codes.size(), 2);
    // The replacement for the first row, ordered by name, is two characters long.
    QCOMPARE(codes.at(0).size(), 2);
    QVERIFY(codes.at(0) != codes.at(1));
    // The integer-keyed KAVRA_GEST does the same: two zero codes become two distinct positive
    // numbers.
    QVERIFY(q.exec(QStringLiteral("INSERT INTO KAVRA_GEST (CODIGO, NOME, TIPO) VALUES (0, 'X', '1')")));
    QVERIFY(q.exec(QStringLiteral("INSERT INTO KAVRA_GEST (CODIGO, NOME, TIPO) VALUES (0, 'Y', '1')")));
    QVERIFY(q.exec(QStringLiteral("SELECT MIN(CODIGO), MAX(CODIGO) FROM KAVRA_GEST")));
    QVERIFY(q.next());
    QVERIFY(q.value(0).toInt() > 0);
    QVERIFY(q.value(1).toInt() > q.value(0).toInt());
}

void TestSchema::lockRefusesRegistrationChanges() {
    QSqlQuery q(Connection::database());
    // With the lock set, an ordinary insert must fail with the trigger's message. The error text
    // is taken before the next exec replaces it.
    QVERIFY(q.exec(QStringLiteral("UPDATE CADCLI SET BLOQBANCO = 'S'")));
    const bool inserted = q.exec(QStringLiteral(
        "INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, NOME_ORG, CODIGO_MUN_ORG) VALUES ('0', 'C', '1')"));
    const QString error = q.lastError().text();
    // The lock is lifted before the checks, so a failing check cannot leave the shared database
    // locked.
    QVERIFY(q.exec(QStringLiteral("UPDATE CADCLI SET BLOQBANCO = 'N'")));
    QVERIFY(!inserted);
    QVERIFY2(error.contains(QStringLiteral("Operação não permitida, banco de dados bloqueado!")),
             qPrintable(error));
}

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
