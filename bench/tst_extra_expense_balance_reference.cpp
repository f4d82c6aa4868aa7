#include "RunRecorder.h"
#include "StatementReferences.h"
#include "TestDatabase.h"

#include "data/Connection.h"
#include "export/ExportRun.h"
#include "export/files/BalanceFiles.h"

#include <QTest>

using namespace kavra;

// DX's grouped statement against the statement with a sub-select per group, on
// the demo municipality every month, with payments of an extra-budget ficha
// without court code and one of another municipality: the same rows in the
// same order, amounts equal as written.
class TestExtraExpenseBalanceReference : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { Connection::close(); }
    void groupedEqualsSubselectPerGroup();
};

void TestExtraExpenseBalanceReference::groupedEqualsSubselectPerGroup() {
    test::ProgramFixture program;
    QVERIFY(program.withConnection(true));
    for (const char* sql : {
             // An extra-budget ficha without court code, paid in March and April.
             "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (195, 1, 'S', '212199')",
             "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA, CODIF, VADEM)"
             " VALUES (1995, 95, '02.03.2011', 195, 8, 700)",
             "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (1995, 1, '31.03.2011', 300)",
             "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (1995, 2, '01.04.2011', 400)",
             // A coded item paid on April's last day.
             "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA, CODIF, VADEM)"
             " VALUES (1996, 96, '02.04.2011', 90, 8, 250)",
             "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (1996, 1, '30.04.2011', 250)",
         })
        QVERIFY(test::exec(QString::fromLatin1(sql)));
    int monthsWithAmounts = 0;
    for (int month = 1; month <= 12; ++month) {
        test::RunRecorder observer;
        ExportRun run(observer, Connection::database());
        QVERIFY(bench::prepareMonth(run, month));
        const QList<QStringList> grouped =
            bench::rowsOf(Connection::database(), extraExpenseStatement(run), true);
        const QList<QStringList> bySubselect = bench::rowsOf(
            Connection::database(), bench::extraExpenseBalanceBySubselect(run), true);
        QCOMPARE(grouped, bySubselect);
        for (const QStringList& row : grouped)
            if (row.value(4) != QLatin1String("0.00")) {
                ++monthsWithAmounts;
                break;
            }
    }
    // January, March and April have month amounts: they were compared, not only zeros.
    QCOMPARE(monthsWithAmounts, 3);
}

QTEST_GUILESS_MAIN(TestExtraExpenseBalanceReference)
#include "tst_extra_expense_balance_reference.moc"
