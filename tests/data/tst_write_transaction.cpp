/*
 * Tests WriteTransaction. Its exec runs a statement with bound values and returns the number of
 * changed rows, select returns rows as lists of QVariant, and commit and rollback end it, with
 * failures thrown as DatabaseError. initTestCase creates WT_VALUES, which has one column of each
 * kind a form writes. cleanup empties the tables the tests touch and lifts the lock after each
 * test. The tests cover value round trips and changed-row counts. They also check that nothing is
 * stored without a commit. Unlike the driver's own transaction, this one can overwrite a row
 * committed elsewhere after it began. A failing statement ends the transaction and undoes the
 * earlier statements.
 */
#include "TestDatabase.h"

#include "data/Connection.h"
#include "data/WriteTransaction.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace kavra;
using test::exec;

class TestWriteTransaction : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { Connection::close(); }
    void cleanup();
    void valuesRoundTrip_data();
    void valuesRoundTrip();
    void reportsChangedRows();
    void endingWithoutCommitStoresNothing_data();
    void endingWithoutCommitStoresNothing();
    void overwritesARowCommittedElsewhereAfterItStarted();
    void failingStatementRollsEverythingBack_data();
    void failingStatementRollsEverythingBack();

private:
    // Every query runs on the program's shared connection.
    static QSqlDatabase db() { return Connection::database(); }
    // On failure this returns the error as a string, so the comparison that uses it fails and
    // shows the engine's message.
    static QVariant scalar(const QString& sql);
    std::unique_ptr<test::ProgramFixture> m_program;
};

void TestWriteTransaction::initTestCase() {
    m_program = std::make_unique<test::ProgramFixture>();
    QVERIFY(m_program->withConnection());
    // One column of each kind a register form writes; no triggers on it.
    QVERIFY(exec("CREATE TABLE WT_VALUES (ID INTEGER NOT NULL PRIMARY KEY, I INTEGER, BI BIGINT, "
                 "D DOUBLE PRECISION, N NUMERIC(15,2), S VARCHAR(40), C CHAR(10), DT DATE, "
                 "TS TIMESTAMP, FL BOOLEAN, B BLOB SUB_TYPE TEXT)"));
}

// Every statement runs, also after one fails, so the next test starts clean.
void TestWriteTransaction::cleanup() {
    // Writing exec(sql) before && makes every statement run. With cleared first, the statements
    // after a failure would be skipped.
    bool cleared = true;
    for (const char* sql : {"UPDATE CADCLI SET BLOQBANCO = 'N'", "DELETE FROM WT_VALUES",
                            "DELETE FROM ORGAO_PRESTACAO", "DELETE FROM KAVRA_GEST"})
        cleared = exec(sql) && cleared;
    QVERIFY(cleared);
}

QVariant TestWriteTransaction::scalar(const QString& sql) {
    QSqlQuery q(db());
    if (!q.exec(sql) || !q.next())
        return QStringLiteral("<failed: %1>").arg(q.lastError().text());
    return q.value(0);
}

void TestWriteTransaction::valuesRoundTrip_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("bound");
    QTest::addColumn<QVariant>("expected"); // exact value and type select() gives back

    const QString accents = QStringLiteral("AÇÃO Ünï");
    // select returns integer columns as qint64, so a bound int comes back as that type.
    QTest::newRow("integer") << "I" << QVariant(-42) << QVariant(qint64(-42));
    // Beyond a double's 53 bits: a detour through floating point would change it.
    QTest::newRow("bigint") << "BI" << QVariant(qint64(9007199254740993))
                            << QVariant(qint64(9007199254740993));
    QTest::newRow("double") << "D" << QVariant(0.1) << QVariant(0.1);
    QTest::newRow("numeric from double") << "N" << QVariant(1234.56) << QVariant(1234.56);
    // An integer bound to NUMERIC(15,2) reads back as the double -7.0.
    QTest::newRow("numeric from integer") << "N" << QVariant(-7) << QVariant(-7.0);
    QTest::newRow("accented varchar") << "S" << QVariant(accents) << QVariant(accents);
    // The accented text is 8 characters long, so CHAR(10) returns it padded with two spaces.
    QTest::newRow("accented char keeps its width")
        << "C" << QVariant(accents) << QVariant(accents + QStringLiteral("  "));
    QTest::newRow("date") << "DT" << QVariant(QDate(2011, 2, 28)) << QVariant(QDate(2011, 2, 28));
    const QDateTime stamp(QDate(1999, 12, 31), QTime(23, 59, 58, 123));
    QTest::newRow("timestamp") << "TS" << QVariant(stamp) << QVariant(stamp);
    QTest::newRow("boolean") << "FL" << QVariant(true) << QVariant(true);
    QTest::newRow("text blob") << "B" << QVariant(accents + QStringLiteral("\nsegunda linha"))
                               << QVariant(accents + QStringLiteral("\nsegunda linha"));
    // The null rows bind an empty QVariant and expect NULL both in the updated row and in the
    // inserted one.
    QTest::newRow("null text") << "S" << QVariant() << QVariant();
    QTest::newRow("null number") << "N" << QVariant() << QVariant();
    QTest::newRow("null date") << "DT" << QVariant() << QVariant();
}

void TestWriteTransaction::valuesRoundTrip() {
    QFETCH(QString, column);
    QFETCH(QVariant, bound);
    QFETCH(QVariant, expected);
    // Row 1 starts with a value in every column, so that a stored NULL shows.
    QVERIFY(exec("INSERT INTO WT_VALUES (ID, I, BI, D, N, S, C, DT, TS, FL, B) VALUES "
                 "(1, 1, 1, 1, 1, 'x', 'x', '2000-01-01', '2000-01-01 10:00', FALSE, 'x')"));
    {
        WriteTransaction t(db());
        // The UPDATE changes the prefilled row 1 and the INSERT creates row 2 with only ID and the
        // tested column. Each must report exactly one row.
        QCOMPARE(t.exec(QStringLiteral("UPDATE WT_VALUES SET %1 = ? WHERE ID = ?").arg(column),
                        {bound, 1}),
                 1);
        QCOMPARE(t.exec(QStringLiteral("INSERT INTO WT_VALUES (ID, %1) VALUES (?, ?)").arg(column),
                        {2, bound}),
                 1);
        t.commit();
        QVERIFY(!t.isActive());
    }

    // The program's ordinary queries see both rows.
    QSqlQuery q(db());
    // Strings are compared trimmed because CHAR pads them. Other values are converted to the
    // expected type, since plain queries may give them as another type.
    QVERIFY(q.exec(QStringLiteral("SELECT %1 FROM WT_VALUES ORDER BY ID").arg(column)));
    for (int row = 1; row <= 2; ++row) {
        QVERIFY(q.next());
        if (expected.isNull()) {
            QVERIFY2(q.isNull(0), qPrintable(q.value(0).toString()));
        } else if (expected.typeId() == QMetaType::QString) {
            QCOMPARE(q.value(0).toString().trimmed(), expected.toString().trimmed());
        } else {
            QVariant actual = q.value(0);
            QVERIFY(actual.convert(expected.metaType()));
            QCOMPARE(actual, expected);
        }
    }

    // select() gives each value back with its own type.
    WriteTransaction reader(db());
    const QList<QVariantList> rows = reader.select(
        QStringLiteral("SELECT ID, %1 FROM WT_VALUES WHERE ID >= ? ORDER BY ID").arg(column), {1});
    QCOMPARE(rows.size(), 2);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QVariantList& row = rows.at(i);
        QCOMPARE(row.size(), 2);
        // IDs come back as qint64, 1 and then 2.
        QCOMPARE(row.at(0), QVariant(qint64(i + 1)));
        QCOMPARE(row.at(1).isNull(), expected.isNull());
        if (!expected.isNull()) {
            // Unlike the plain query above, select must give the exact type, with no conversion.
            QCOMPARE(row.at(1).metaType(), expected.metaType());
            QCOMPARE(row.at(1), expected);
        }
    }
}

void TestWriteTransaction::reportsChangedRows() {
    WriteTransaction t(db());
    QCOMPARE(t.exec("INSERT INTO WT_VALUES (ID, S) VALUES (?, ?)", {1, "a"}), 1);
    QCOMPARE(t.exec("INSERT INTO WT_VALUES (ID, S) VALUES (?, ?)", {2, "b"}), 1);
    // The IN list covers both rows, so 2. Deleting the absent ID 3 reports 0, not an error.
    QCOMPARE(t.exec("UPDATE WT_VALUES SET S = ? WHERE ID IN (?, ?)", {"c", 1, 2}), 2);
    QCOMPARE(t.exec("DELETE FROM WT_VALUES WHERE ID = ?", {3}), 0);
    QCOMPARE(t.exec("DELETE FROM WT_VALUES WHERE S = ?", {"c"}), 2);
}

void TestWriteTransaction::endingWithoutCommitStoresNothing_data() {
    QTest::addColumn<bool>("explicitRollback");
    QTest::newRow("destroyed") << false;
    QTest::newRow("rolled back") << true;
}

void TestWriteTransaction::endingWithoutCommitStoresNothing() {
    QFETCH(bool, explicitRollback);
    QVERIFY(exec("INSERT INTO WT_VALUES (ID, S) VALUES (1, 'antes')"));
    {
        WriteTransaction t(db());
        // The row counts are ignored here. Only what survives the end of the transaction matters.
        t.exec("INSERT INTO WT_VALUES (ID, S) VALUES (?, ?)", {2, "novo"});
        t.exec("UPDATE WT_VALUES SET S = ? WHERE ID = ?", {"depois", 1});
        // Its own changes are visible inside it.
        QCOMPARE(t.select("SELECT S FROM WT_VALUES ORDER BY ID"),
                 (QList<QVariantList>{{QStringLiteral("depois")}, {QStringLiteral("novo")}}));
        if (explicitRollback) {
            t.rollback();
            QVERIFY(!t.isActive());
            // A rolled-back transaction cannot be committed any more.
            QVERIFY_THROWS_EXCEPTION(DatabaseError, t.commit());
        }
    }
    // Only the row inserted before the transaction remains, and it keeps its old value.
    QCOMPARE(scalar("SELECT COUNT(*) FROM WT_VALUES").toInt(), 1);
    QCOMPARE(scalar("SELECT S FROM WT_VALUES WHERE ID = 1").toString(), QStringLiteral("antes"));
}

void TestWriteTransaction::overwritesARowCommittedElsewhereAfterItStarted() {
    QVERIFY(exec("INSERT INTO WT_VALUES (ID, I) VALUES (1, 0)"));
    const QString otherName = QStringLiteral("OutroPrograma");
    QString error;
    // A second named connection plays another program writing to the same database.
    QSqlDatabase other =
        Connection::open(otherName, m_program->databasePath(), VeltSettings::read(), &error);
    auto closeOther = qScopeGuard([&] {
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(otherName);
    });
    QVERIFY2(other.isOpen(), qPrintable(error));
    auto changeElsewhere = [&](int value) {
        QSqlQuery q(other);
        return q.exec(QStringLiteral("UPDATE WT_VALUES SET I = %1 WHERE ID = 1").arg(value));
    };

    // The driver's own transaction is a snapshot: the same sequence fails.
    QVERIFY(db().transaction());
    QVERIFY(changeElsewhere(1));
    QSqlQuery snapshotUpdate(db());
    const bool snapshotSaved = snapshotUpdate.exec("UPDATE WT_VALUES SET I = 2 WHERE ID = 1");
    const QString snapshotError = snapshotUpdate.lastError().text();
    snapshotUpdate.finish();
    QVERIFY(db().rollback());
    QVERIFY(!snapshotSaved);
    QVERIFY2(snapshotError.contains("update conflicts with concurrent update"),
             qPrintable(snapshotError));
    // The other connection's value 1 is what remains.
    QCOMPARE(scalar("SELECT I FROM WT_VALUES WHERE ID = 1").toInt(), 1);

    WriteTransaction t(db());
    // This change is committed elsewhere after the WriteTransaction began, just like the change
    // that made the snapshot update fail.
    QVERIFY(changeElsewhere(3));
    // A re-read inside the transaction sees the other program's change...
    QCOMPARE(t.select("SELECT I FROM WT_VALUES WHERE ID = ?", {1}),
             (QList<QVariantList>{{qint64(3)}}));
    // ...and the save goes through.
    QCOMPARE(t.exec("UPDATE WT_VALUES SET I = ? WHERE ID = ?", {4, 1}), 1);
    t.commit();
    QCOMPARE(scalar("SELECT I FROM WT_VALUES WHERE ID = 1").toInt(), 4);
    // The other connection reads the committed 4 as well.
    QSqlQuery otherRead(other);
    QVERIFY(otherRead.exec("SELECT I FROM WT_VALUES WHERE ID = 1"));
    QVERIFY(otherRead.next());
    QCOMPARE(otherRead.value(0).toInt(), 4);
}

void TestWriteTransaction::failingStatementRollsEverythingBack_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QVariantList>("binds");
    QTest::addColumn<int>("sqlCode");
    QTest::addColumn<long>("gdsCode");
    QTest::addColumn<QString>("message");

    const QString organ = "INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, NOME_ORG, CODIGO_MUN_ORG) "
                          "VALUES (?, ?, 1)";
    // Codes as the engine documents them: SQLCODE and the primary status code.
    QTest::newRow("duplicate primary key")
        << "INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, NOME_ORG) VALUES ('AA', 'Prefeitura')" << organ
        << QVariantList{"AA", "Câmara"} << -803 << 335544665L
        << "violation of PRIMARY or UNIQUE KEY constraint \"PK_ORGAO_PRESTACAO\"";
    QTest::newRow("missing foreign row")
        << QString() << "INSERT INTO KAVRA_GEST (CODIGO, EMPRESA, NOME, TIPO) VALUES (?, ?, ?, '1')"
        << QVariantList{5, 999, "Gestor"} << -530 << 335544466L
        << "violation of FOREIGN KEY constraint \"FK_KAVRA_GEST_TABEMPRESA\"";
    // The setup sets the lock, so a database trigger refuses the organ insert with its own
    // message.
    QTest::newRow("trigger exception")
        << "UPDATE CADCLI SET BLOQBANCO = 'S'" << organ << QVariantList{"AB", "Câmara"} << -836
        << 335544517L << "Operação não permitida, banco de dados bloqueado!";
    // One value for two placeholders is rejected before the engine runs the statement, so both
    // codes are 0.
    QTest::newRow("too few values, found before the engine runs it")
        << QString() << organ << QVariantList{"AB"} << 0 << 0L << "2 parameters";
}

void TestWriteTransaction::failingStatementRollsEverythingBack() {
    QFETCH(QString, setup);
    QFETCH(QString, failing);
    QFETCH(QVariantList, binds);
    QFETCH(int, sqlCode);
    QFETCH(long, gdsCode);
    QFETCH(QString, message);
    if (!setup.isEmpty())
        QVERIFY(exec(setup));
    // The organ count is taken after the setup, so the check at the end can ignore rows the setup
    // added.
    const int organs = scalar("SELECT COUNT(*) FROM ORGAO_PRESTACAO").toInt();

    WriteTransaction t(db());
    // This row is stored inside the transaction, and the failure below must undo it.
    QCOMPARE(t.exec("INSERT INTO WT_VALUES (ID, S) VALUES (?, ?)", {1, "primeiro"}), 1);
    try {
        t.exec(failing, binds);
        // Only reached if nothing was thrown.
        QFAIL("the statement was accepted");
    } catch (const DatabaseError& e) {
        QVERIFY2(e.text().contains(message), qPrintable(e.text()));
        QCOMPARE(e.sqlCode(), sqlCode);
        QCOMPARE(e.gdsCode(), gdsCode);
    }
    // After a failure the transaction is over, and both commit and any further exec throw.
    QVERIFY(!t.isActive());
    QVERIFY_THROWS_EXCEPTION(DatabaseError, t.commit());
    QVERIFY_THROWS_EXCEPTION(DatabaseError, t.exec("DELETE FROM WT_VALUES"));

    // No row of any table survives: the first insert is undone along with the failing statement.
    QCOMPARE(scalar("SELECT COUNT(*) FROM WT_VALUES").toInt(), 0);
    QCOMPARE(scalar("SELECT COUNT(*) FROM ORGAO_PRESTACAO").toInt(), organs);
    QCOMPARE(scalar("SELECT COUNT(*) FROM KAVRA_GEST").toInt(), 0);
}

QTEST_GUILESS_MAIN(TestWriteTransaction)
#include "tst_write_transaction.moc"
