#include "StatementReferences.h"
#include "RunRecorder.h"
#include "TestDatabase.h"

#include "data/Connection.h"
#include "export/ExportRun.h"
#include "export/files/ExpenseDocumentFilesII.h"

#include <QTest>

using namespace kavra;

// EG's set-based statement against the statement joined to SITUACAO, on the
// demo municipality and two annulments at the month's edge: the same rows,
// value for value, in the same order.
class TestPaymentReversalsReference : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { Connection::close(); }
    void setBasedEqualsJoinedToSituacao_data();
    void setBasedEqualsJoinedToSituacao();
};

void TestPaymentReversalsReference::setBasedEqualsJoinedToSituacao_data() {
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("rows");
    QTest::newRow("January") << 1 << 1;
    QTest::newRow("February") << 2 << 0;
    QTest::newRow("March") << 3 << 2;
    QTest::newRow("April") << 4 << 0;
}

void TestPaymentReversalsReference::setBasedEqualsJoinedToSituacao() {
    QFETCH(int, month);
    QFETCH(int, rows);
    test::ProgramFixture program;
    QVERIFY(program.withConnection(true));
    // Commitment 14 (123) annulled on the month's last day and in April, each
    // with a payment returned in March.
    for (const char* sql : {
             "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA, CODIF, VADEM, PKEMPA)"
             " VALUES (190, 40, '31.03.2011', 3, 1, -10, 123)",
             "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (190, 1, '31.03.2011', -10)",
             "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA, CODIF, VADEM, PKEMPA)"
             " VALUES (191, 41, '01.04.2011', 3, 1, -20, 123)",
             "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (191, 1, '30.03.2011', -20)",
         })
        QVERIFY(test::exec(QString::fromLatin1(sql)));
    test::RunRecorder observer;
    ExportRun run(observer, Connection::database());
    QVERIFY(bench::prepareMonth(run, month));
    const QList<QStringList> setBased =
        bench::rowsOf(Connection::database(), paymentReversalsSql(run));
    const QList<QStringList> joined =
        bench::rowsOf(Connection::database(), bench::paymentReversalsBySituacao(run));
    QCOMPARE(setBased.size(), rows);
    QCOMPARE(setBased, joined);
}

QTEST_GUILESS_MAIN(TestPaymentReversalsReference)
#include "tst_payment_reversals_reference.moc"
