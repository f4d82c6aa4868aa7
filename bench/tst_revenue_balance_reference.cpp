/*
 * Checks the revenue balance built from a few grouped reads merged in memory against a reference
 * that gets it from one statement, both as lines and as the bytes of the BR file. bothFiles runs
 * the export for a month, keeps the file that run wrote, deletes it and writes the reference's
 * rows under the same name, so the two files can be compared. The demo test does this for each of
 * the twelve months. The awkward test loads kAwkwardFichas into a fixture made without the flag
 * and compares March line by line, then as a file.
 */
#include "GeneratorFixture.h"
#include "RevenueBalanceReference.h"

#include "data/Connection.h"
#include "export/files/FileGroups.h"

#include <QFile>
#include <QTest>

using namespace kavra;
using kavra::test::GeneratorFixture;

namespace {

// Organs whose codes sort differently as bytes and as letters ('B1' before
// 'a1'), fichas stored out of order, the estimate of a code and entity given
// to an extra-budget ficha, codes with no level, a code with a trailing blank,
// a month that sums to exactly 0, entries without a date or after the month.
const char* const kAwkwardFichas[] = {
    "INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, CODIGO_MUN_ORG) VALUES ('a1', 35)",
    "INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, CODIGO_MUN_ORG) VALUES ('01', 35)",
    "INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, CODIGO_MUN_ORG) VALUES ('B1', 35)",
    "INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, CODIGO_MUN_ORG) VALUES ('02', 99)",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODIGO_ORG) VALUES (10, 'INSTITUTO', '01')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODIGO_ORG) VALUES (3, 'CAMARA', 'a1')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODIGO_ORG) VALUES (1, 'PREFEITURA', '01')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODIGO_ORG) VALUES (4, 'AUTARQUIA', 'B1')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODIGO_ORG) VALUES (9, 'FUNDO', '01')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODIGO_ORG) VALUES (20, 'OUTRO', '02')",
    "INSERT INTO RECTAB (CODRE) VALUES ('1.1.1.2.02.00')",
    "INSERT INTO RECTAB (CODRE) VALUES ('1.7.2.1.01.02')",
    "INSERT INTO RECTAB (CODRE) VALUES ('1.0.0.0.00.00')",
    "INSERT INTO RECTAB (CODRE) VALUES ('2.0.0.0.00.00')",
    "INSERT INTO RECTAB (CODRE) VALUES ('3.0.0.0.00.00')",
    "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA) VALUES (90, '1.1.1.2.02.00', 4, 'N')",
    "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA) VALUES (62, '1.1.1.2.02.00', 1, 'N')",
    "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA) VALUES (60, '1.1.1.2.02.00', 1, 'N')",
    "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA) VALUES (61, '1.1.1.2.02.00', 1, 'N')",
    "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA) VALUES (51, '1.7.2.1.01.02', 9, 'N')",
    "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA) VALUES (50, '1.7.2.1.01.02', 9, 'S')",
    "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA) VALUES (71, '2.0.0.0.00.00', 1, 'N')",
    "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA) VALUES (70, '1.0.0.0.00.00', 1, 'N')",
    "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA) VALUES (72, '3.0.0.0.00.00', 1, 'N')",
    "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA) VALUES (81, '1.1.1.2.02.00', 3, 'N')",
    "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA) VALUES (80, '1.1.1.2.02.00 ', 3, 'N')",
    "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA) VALUES (95, '1.1.1.2.02.00', 10, 'N')",
    "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA) VALUES (96, '1.1.1.2.02.00', 20, 'N')",
    "INSERT INTO RECORC (CODRE, EMPRESA, TOTOR) VALUES ('1.1.1.2.02.00', 1, 1000)",
    "INSERT INTO RECORC (CODRE, EMPRESA, TOTOR) VALUES ('1.1.1.2.02.00', 1, 24.5)",
    "INSERT INTO RECORC (CODRE, EMPRESA, TOTOR) VALUES ('1.7.2.1.01.02', 9, 300)",
    "INSERT INTO RECORC (CODRE, EMPRESA, TOTOR) VALUES ('1.1.1.2.02.00', 3, 77)",
    "INSERT INTO RECORC (CODRE, EMPRESA, TOTOR) VALUES ('1.1.1.2.02.00', 10, 55)",
    "INSERT INTO RECORC (CODRE, EMPRESA, TOTOR) VALUES ('3.0.0.0.00.00', 1, 12)",
    "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (90, '05.03.2011', 10.1)",
    "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (62, '15.01.2011', 200)",
    "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (62, '06.03.2011', 0.7)",
    "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (60, '07.03.2011', -15)",
    "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (61, '08.03.2011', 33.3)",
    "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (61, '01.04.2011', 999)",
    "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (61, NULL, 999)",
    "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (51, '09.03.2011', 4)",
    "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (50, '09.03.2011', 8)",
    "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (71, '10.03.2011', 1.25)",
    "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (70, '11.03.2011', 2.5)",
    "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (72, '12.03.2011', -3)",
    "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (81, '13.03.2011', 6)",
    "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (80, '14.03.2011', 7)",
    "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (95, '02.02.2011', 40)",
    "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (95, '15.03.2011', 10)",
    "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (95, '16.03.2011', -10)",
    "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (96, '16.03.2011', 5)",
};

// The BR file of the month written from the merged reads, then the one written
// from the statement's rows.
std::pair<QByteArray, QByteArray> bothFiles(GeneratorFixture& f, int month) {
    // The fixture gives the run prepared for the month; BALANCETES then writes the month's balance
    // files, the BR one among them.
    ExportRun& run = f.prepare(f.inputs(month));
    BALANCETES(run);
    // The name carries %1 twice and one arg fills both, so month 3 gives "03/BR201103.BAL".
    const QString name = QStringLiteral("%1/BR2011%1.BAL").arg(month, 2, 10, QLatin1Char('0'));
    const QByteArray built = f.file(name);
    // The built file is removed first, so a reference that wrote nothing cannot pass by reading
    // back the file left by the first run.
    QFile::remove(f.root() + name);
    run.writeFile(bench::revenueBalanceFileByStatement(run));
    return {built, f.file(name)};
}

} // namespace

// The budget revenue balance from a few grouped reads merged in memory against
// the statement that calls the level procedure in both halves.
class TestRevenueBalanceReference : public QObject {
    Q_OBJECT
private slots:
    // Each test opens the connection through its fixture, so closing it after every test stops one
    // month's state from reaching the next.
    void cleanup() { Connection::close(); }
    void demoFileEqualsTheStatementsFile_data();
    void demoFileEqualsTheStatementsFile();
    void awkwardFichasGiveTheStatementsLines();
};

void TestRevenueBalanceReference::demoFileEqualsTheStatementsFile_data() {
    QTest::addColumn<int>("month");
    // One data row per month, January to December, so every month of 2011 is compared, including
    // months where nothing moves.
    for (int month = 1; month <= 12; ++month)
        QTest::addRow("month %d", month) << month;
}

// Both files coming out empty would compare equal, so the content is checked only where the demo
// is known to move.
void TestRevenueBalanceReference::demoFileEqualsTheStatementsFile() {
    QFETCH(int, month);
    GeneratorFixture f(true);
    QVERIFY(f.ready());
    const auto [built, reference] = bothFiles(f, month);
    // The demo's revenue moves in January and March at least.
    if (month == 1 || month == 3)
        QVERIFY(!reference.isEmpty());
    QCOMPARE(built, reference);
}

void TestRevenueBalanceReference::awkwardFichasGiveTheStatementsLines() {
    // The awkward rows go into this fixture alone; the demo fixture used above does not get them.
    GeneratorFixture f;
    QVERIFY(f.ready());
    QVERIFY(f.load(kAwkwardFichas));
    const QDate first(2011, 3, 1);
    // March 2011: first is the 1st, and adding a month then taking off a day gives the 31st as the
    // last day.
    const ExpenseBalanceInputs in{first, first.addMonths(1).addDays(-1), 35};
    const std::vector<RevenueBalanceLine> built = revenueBalance(Connection::database(), in);
    const std::vector<RevenueBalanceLine> reference =
        bench::revenueBalanceByStatement(Connection::database(), in);
    // Five lines of positive months, two of negative ones.
    QCOMPARE(reference.size(), size_t(7));
    const bench::TableComparison same = bench::compareRevenueLines(built, reference);
    QVERIFY2(same.equal(), qPrintable(same.differences.join(QLatin1Char('\n'))));
    // 21 amounts compared over the seven lines shows that values were checked, not only the number
    // of lines.
    QCOMPARE(same.amounts, 21);

    // The same awkward rows, now through the whole BR file for March, so formatting and line order
    // are compared as well.
    const auto [builtFile, referenceFile] = bothFiles(f, 3);
    QCOMPARE(builtFile, referenceFile);
}

// Builds a main with a QCoreApplication and no GUI that runs every private slot as a test.
QTEST_GUILESS_MAIN(TestRevenueBalanceReference)
#include "tst_revenue_balance_reference.moc"
