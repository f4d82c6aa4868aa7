#include "ExpenseBalanceBaseline.h"
#include "RunRecorder.h"
#include "TestDatabase.h"

#include "data/Connection.h"
#include "export/ExportRun.h"

#include <QTest>

using namespace kavra;

// The set-based builder against the one-classification-at-a-time method on the
// demo municipality: the same rows, in the same order, with the same amounts.
// The reference lists and orders the classifications in a statement of its own
// and works out the two balances itself.
class TestExpenseBalanceBaseline : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { Connection::close(); }
    void builderEqualsPerClassificationMethod_data();
    void builderEqualsPerClassificationMethod();
};

void TestExpenseBalanceBaseline::builderEqualsPerClassificationMethod_data() {
    QTest::addColumn<int>("month");
    for (int month = 1; month <= 4; ++month)
        QTest::addRow("month %d", month) << month;
}

void TestExpenseBalanceBaseline::builderEqualsPerClassificationMethod() {
    QFETCH(int, month);
    test::ProgramFixture program;
    QVERIFY(program.withConnection(true));
    const QDate first(2011, month, 1);
    const ExpenseBalanceInputs in{first, first.addMonths(1).addDays(-1), 35};
    test::RunRecorder observer;
    ExpenseBalanceTable built, reference;
    TBalanceteDespesa::GeraQuadro(Connection::database(), in, built, observer);
    bench::geraQuadroPorClassificacao(Connection::database(), in, reference, observer);
    Connection::close();

    // The demo moves in every one of these months, so the comparison is not of zeros.
    QVERIFY(built.count() >= 15);
    const bool moved = std::any_of(built.rows().cbegin(), built.rows().cend(), [](const auto& r) {
        return r[BalanceAmount::EmpenhoMes] > 0 && r[BalanceAmount::PagoMes] > 0;
    });
    QVERIFY(moved);
    const bench::TableComparison same = bench::compareTables(built, reference);
    QVERIFY2(same.equal(), qPrintable(same.differences.join(QLatin1Char('\n'))));
    QCOMPARE(same.amounts, built.count() * kBalanceAmountCount);
    QVERIFY(same.largestGap < 1e-6);
}

QTEST_GUILESS_MAIN(TestExpenseBalanceBaseline)
#include "tst_expense_balance_baseline.moc"
