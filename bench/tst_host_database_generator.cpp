#include "HostDatabaseGenerator.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kavra;

// The bench database at scale 1 read back: a year whose payments spread over
// the months, no commitment moving beyond what it allows, and exactly the
// broken rows it holds on purpose, so the run's checks find those and only those.
class TestHostDatabaseGenerator : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void paymentsSpreadOverTheYear();
    void commitmentsStayWithinTheirLimits();
    void holdsTheNamedDefects();

private:
    QTemporaryDir m_dir;
    bench::GeneratedCounts m_counts;
    bench::YearProfile m_year;
};

void TestHostDatabaseGenerator::initTestCase() {
    QVERIFY(m_dir.isValid());
    const QString path = m_dir.filePath(QStringLiteral("bench.fdb"));
    QString error;
    QVERIFY2(bench::generateHostDatabase(path, 1, &m_counts, &error), qPrintable(error));
    QVERIFY2(bench::readYearProfile(path, &m_year, &error), qPrintable(error));
}

void TestHostDatabaseGenerator::paymentsSpreadOverTheYear() {
    const double average = m_year.averageMonth();
    QVERIFY(average > 1e6);
    // January starts slowly (what is committed then is paid weeks later) and
    // December carries the year-end rush, within three average months.
    QVERIFY2(m_year.paidByMonth[0] > 0.2 * average,
             qPrintable(QString::number(m_year.paidByMonth[0])));
    for (int month = 2; month <= 11; ++month)
        QVERIFY2(m_year.paidByMonth[month - 1] > 0.7 * average &&
                     m_year.paidByMonth[month - 1] < 1.3 * average,
                 qPrintable(
                     QStringLiteral("month %1: %2").arg(month).arg(m_year.paidByMonth[month - 1])));
    const double december = m_year.paidByMonth[11] / average;
    QVERIFY2(december > 1.5 && december <= 3.0, qPrintable(QString::number(december)));
}

void TestHostDatabaseGenerator::commitmentsStayWithinTheirLimits() {
    // Annulments, reversals and returns are there, so the limits are tested.
    QVERIFY(m_counts.commitments > 85000);
    QVERIFY(m_counts.liquidations > 70000);
    QVERIFY(m_counts.payments > 45000);
    QCOMPARE(m_year.overLiquidated, 0);
    QCOMPARE(m_year.overPaid, 0);
    QCOMPARE(m_year.overReturned, 0);
    QCOMPARE(m_year.outOfOrder, 0);
}

void TestHostDatabaseGenerator::holdsTheNamedDefects() {
    QCOMPARE(m_year.unknownSupplier, bench::kCommitmentsWithUnknownSupplier);
    QCOMPARE(m_year.fichasOutsideTable, bench::kFichasOutsideTable);
    QCOMPARE(m_year.fichasOutsideTableMoved, bench::kFichasOutsideTable);
}

QTEST_GUILESS_MAIN(TestHostDatabaseGenerator)
#include "tst_host_database_generator.moc"
