/*
 * Tests the cross check that sums each document file of a month (NE, AE, LQ, NP) against the BD
 * balance per organ and unit, in whole cents. initTestCase writes one March 2011 folder into a
 * temporary directory shared by the tests and requires every file to pass LayoutCheck with no
 * fault, so each test reads records the layout accepts. The builders below fill a record for organ
 * 01 with a given unit and amount in fixed fields. Tests then read the folder with crossCheck,
 * turn differences into log entries with explainDifferences and crossCheckEntry, and check
 * readAmount and centsText on raw text.
 */
#include "TestFiles.h"

#include "export/check/CrossCheck.h"
#include "export/check/LayoutCheck.h"
#include "export/check/RecordText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kavra;
using test::crlfLines;
using test::writeBytes;

namespace {

// Records of March 2011 for organ 01, with only the fields the comparison
// reads filled in with meaning.
QString ne(const char* unit, const char* amount) {
    // The unit goes in the fifth field and the amount in field index 18, the commitment amount the
    // NE sum reads.
    return QStringLiteral(
               "\"601\",\"035\",201100,\"01\",\"%1\",20110305,\"15\",201103,\"04\",\"122\","
               "\"0004\",\"2\",\"001\",\"0001\",\"33903000\",\"O\",\"MATERIAL\",0.00,%2,"
               "0.00,\"00000000000\",\"\",0,\"\",0,\"N\",\"1\",\"1\",\"A\",\"\",\"\","
               "\"\",\"\",\"\",0,\"O\",\"0000\",\"00000000000\"")
        .arg(QLatin1String(unit), QLatin1String(amount));
}

QString ae(const char* unit, const char* amount) {
    // The amount lands in field index 13; the fixture writes annulments negative, and
    // sumsEachPairPerUnit expects their total as positive cents, so -100.00 compares as 10000
    // against BD's annulments.
    return QStringLiteral("\"606\",\"035\",201100,\"01\",\"%1\",20110305,\"15\",\"16\",201103,"
                          "20110310,\"P\",\"ANULACAO\",100.00,%2,0.00")
        .arg(QLatin1String(unit), QLatin1String(amount));
}

QString lq(const char* unit, const char* amount) {
    // The liquidated amount is field index 12, after the creditor's document and name.
    return QStringLiteral("\"612\",\"035\",201100,\"01\",\"%1\",20110305,\"15\",20110310,201103,"
                          "\"11144477735\",\"JOAO\",\"000\",%2,0,\"\",0,0.00")
        .arg(QLatin1String(unit), QLatin1String(amount));
}

QString np(const char* unit, const char* amount) {
    // The paid amount is field index 12; a negative amount here is a reversal the sum leaves out.
    return QStringLiteral("\"604\",\"035\",201100,\"01\",\"%1\",20110305,\"15\",\"001\",\"40\","
                          "201103,\"40\",20110320,%2,0.00,\"11144477735\",\"JOAO\"")
        .arg(QLatin1String(unit), QLatin1String(amount));
}

// A BD line with the month's commitments, annulments, liquidations and
// payments; every other amount is a number the comparison must not read.
QString bd(const char* unit, const char* emp, const char* anul, const char* liq, const char* pago) {
    // The 14 fixed fields come first, so amounts[10], [12], [15] and [19] are BD fields 24, 26, 29
    // and 33; the 7.77 filler makes a read of any other column show up as a mismatch.
    QStringList amounts(23, QStringLiteral("7.77"));
    amounts[10] = QLatin1String(emp);
    amounts[12] = QLatin1String(anul);
    amounts[15] = QLatin1String(liq);
    amounts[19] = QLatin1String(pago);
    return QStringLiteral(
               "\"302\",\"035\",201100,\"01\",\"%1\",\"04\",\"122\",\"0004\",\"2\",\"001\","
               "\"0001\",\"33903000\",201103,\"C\",")
               .arg(QLatin1String(unit)) +
           amounts.join(QLatin1Char(','));
}

// Sequence 28 and the "corrija" solution are the same for every entry; tests set only type, id and
// error text.
ErrorLogEntry entry(const QString& tipo, const QString& id, const QString& erro) {
    return {28, QStringLiteral("E"), tipo, id, erro, QStringLiteral("corrija")};
}

// Linear search over the pair's units; nullptr when the pair has no line for that unit, which
// tests use to assert absence.
const UnitTotals* unitOf(const PairTotals& pair, const QString& unit) {
    for (const UnitTotals& u : pair.units)
        if (u.unit == unit)
            return &u;
    return nullptr;
}

} // namespace

// The month's files checked against each other: each pair summed per organ
// and unit in exact cents from the written files, and each difference with
// the run's entries that explain it.
class TestCrossCheck : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sumsEachPairPerUnit();
    void comparesOnlyPairsWhoseFilesWereProduced();
    void explanationsGoToTheirUnit();
    void entryAndLineOfADifference();
    void sumTooLargeIsNotCompared();
    void amountsReadExactly_data();
    void amountsReadExactly();

private:
    // The predicate accepts every name, so each pair whose files are in m_dir is compared.
    CrossCheckResult checkAll() const;
    // Written once in initTestCase and only read afterwards; tests needing other files use their
    // own temporary directories.
    QTemporaryDir m_dir;
};

void TestCrossCheck::initTestCase() {
    QVERIFY(m_dir.isValid());
    // Unit 01 agrees in every pair; unit 02 does not, and unit 03 is in the
    // documents only. Cents add up exactly: 0.10 + 0.20 + 0.70 = 1.00.
    QVERIFY(writeBytes(m_dir.filePath("NE201103.DCD"),
                       crlfLines({ne("01", "0.10"), ne("01", "0.20"), ne("01", "0.70"),
                                  ne("02", "4961.00"), ne("03", "5.00")})));
    QVERIFY(writeBytes(m_dir.filePath("AE201103.DCD"),
                       crlfLines({ae("01", "-100.00"), ae("02", "-30.00")})));
    QVERIFY(writeBytes(m_dir.filePath("LQ201103.DCD"),
                       crlfLines({lq("01", "50.00"), lq("02", "20.00")})));
    // A negative payment line is a reversal: left out of the payments.
    QVERIFY(writeBytes(m_dir.filePath("NP201103.DCD"),
                       crlfLines({np("01", "40.00"), np("01", "-40.00"), np("02", "10.00")})));
    // Unit 01 agrees in all four: commitments 0.60 + 0.40 = 1.00, annulments 60 + 40 = 100.00,
    // liquidations 50.00, payments 40.00 once the -40.00 reversal is dropped. Unit 02 commitments
    // differ: 4961.00 in NE against 4986.00 here.
    QVERIFY(writeBytes(m_dir.filePath("BD201103.BAL"),
                       crlfLines({bd("01", "0.60", "60.00", "50.00", "40.00"),
                                  bd("01", "0.40", "40.00", "0.00", "0.00"),
                                  bd("02", "4986.00", "30.00", "20.00", "10.00")})));
    // The fixture's records are records the court takes in.
    for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files))
        QCOMPARE(LayoutCheck().checkFile(m_dir.filePath(name), "035", "201103",
                                         [](const LayoutFault& f) {
                                             // The callback only logs each fault so a failing
                                             // count shows its file, line and field.
                                             qWarning("%s:%lld: campo %d: %s", qPrintable(f.file),
                                                      f.line, f.field, qPrintable(f.text));
                                         }),
                 0);
}

CrossCheckResult TestCrossCheck::checkAll() const {
    return crossCheck(m_dir.path(), "201103", [](const QString&) { return true; });
}

void TestCrossCheck::sumsEachPairPerUnit() {
    const CrossCheckResult result = checkAll();
    QVERIFY(result.unreadable.isEmpty());
    // One pair per document file, each against BD201103.BAL, in the order NE, AE, LQ, NP.
    QCOMPARE(result.pairs.size(), 4);
    struct Expected {
        const char* document;
        qint64 unit01, unit02doc, unit02bd;
    };
    const Expected expected[] = {
        {"NE201103.DCD", 100, 496100, 498600},
        {"AE201103.DCD", 10000, 3000, 3000},
        {"LQ201103.DCD", 5000, 2000, 2000},
        {"NP201103.DCD", 4000, 1000, 1000},
    };
    for (int i = 0; i < 4; ++i) {
        const PairTotals& pair = result.pairs[i];
        QCOMPARE(pair.documentFile, QLatin1String(expected[i].document));
        QCOMPARE(pair.balanceFile, QStringLiteral("BD201103.BAL"));
        const UnitTotals* u1 = unitOf(pair, "01");
        const UnitTotals* u2 = unitOf(pair, "02");
        QVERIFY(u1 && u2);
        QCOMPARE(u1->organ, QStringLiteral("01"));
        QCOMPARE(u1->document, expected[i].unit01);
        QCOMPARE(u1->balance, expected[i].unit01);
        QCOMPARE(u2->document, expected[i].unit02doc);
        QCOMPARE(u2->balance, expected[i].unit02bd);
    }
    // A unit that only the documents have is compared with nothing.
    const UnitTotals* u3 = unitOf(result.pairs[0], "03");
    QVERIFY(u3);
    QCOMPARE(u3->document, 500);
    QCOMPARE(u3->balance, 0);
    QVERIFY(!unitOf(result.pairs[1], "03"));

    // With no log entries, only units whose totals differ come back: unit 02 of NE, 496100 -
    // 498600 = -2500, and unit 03, 500 - 0; unit 02 agrees in the other three pairs.
    const QList<CrossDifference> differences = explainDifferences(result, {}, {});
    QCOMPARE(differences.size(), 2);
    QCOMPARE(differences[0].totals.unit, QStringLiteral("02"));
    QCOMPARE(differences[0].totals.difference(), -2500);
    QCOMPARE(differences[1].totals.unit, QStringLiteral("03"));
}

void TestCrossCheck::comparesOnlyPairsWhoseFilesWereProduced() {
    // LQ not produced by the run: its pair is left out even though the file is there.
    CrossCheckResult result = crossCheck(m_dir.path(), "201103", [](const QString& name) {
        return !name.startsWith(QLatin1String("LQ"));
    });
    QStringList compared;
    for (const PairTotals& p : result.pairs)
        compared << p.documentFile;
    QCOMPARE(compared, (QStringList{"NE201103.DCD", "AE201103.DCD", "NP201103.DCD"}));

    // Produced but empty (removed as "Nenhuma Informação"): every unit of BD
    // against zero. Another month's names are not these files.
    QTemporaryDir other;
    // Only BD is copied, yet the predicate calls every file produced, so the four pairs are still
    // formed and each missing document sums to 0.
    QVERIFY(QFile::copy(m_dir.filePath("BD201103.BAL"), other.filePath("BD201103.BAL")));
    result = crossCheck(other.path(), "201103", [](const QString&) { return true; });
    QCOMPARE(result.pairs.size(), 4);
    const UnitTotals* u = unitOf(result.pairs[0], "02");
    QVERIFY(u);
    QCOMPARE(u->document, 0);
    QCOMPARE(u->balance, 498600);
    // File names are built from the stamp, so for 201104 no checked name exists and no pair is
    // formed.
    QVERIFY(crossCheck(other.path(), "201104", [&](const QString& name) {
                return QFile::exists(other.filePath(name));
            }).pairs.isEmpty());
}

void TestCrossCheck::explanationsGoToTheirUnit() {
    const CrossCheckResult result = checkAll();
    const ErrorLogEntry supplier2 =
        entry("EMPENHO", "EMPENHO: 15 ENT: 2", "FORNECEDOR NÃO CADASTRADO, CÓDIGO: 7");
    const ErrorLogEntry supplier1 =
        entry("EMPENHO", "EMPENHO: 9 ENT: 1", "FORNECEDOR NÃO CADASTRADO, CÓDIGO: 8");
    const ErrorLogEntry category3 = entry(
        "BALANCETE", "FICHA: 77", "CLASSIFICAÇÃO 3.3.90.99 NÃO CADASTRADA NA TABELA DE CATEGORIAS");
    const ErrorLogEntry projectUnknown =
        entry("BALANCETE", "FICHA: 78", "PROJETO/ATIVIDADE 2999 NÃO CADASTRADO");
    const QList<ErrorLogEntry> log{
        supplier2,
        supplier1,
        category3,
        projectUnknown,
        // Not differences' causes: another supplier problem, another register.
        entry("EMPENHO", "EMPENHO: 16 ENT: 2", "CNPJ/CPF DO FORNECEDOR NÃO INFORMADO, CÓDIGO:7"),
        entry("LEIAUTE DO ARQUIVO", "ARQUIVO: 03/NE201103.DCD", "FICHA: 77 NÃO CADASTRADA"),
    };
    // Only the two BALANCETE entries' fichas are expected, in log order.
    QCOMPARE(fichasOfExplainingEntries(log), (QStringList{"77", "78"}));

    // Ficha 77 belongs to entity 3; 78 is not known: it may explain any unit.
    const QList<CrossDifference> differences =
        explainDifferences(result, log, {{QStringLiteral("77"), QStringLiteral("3")}});
    QCOMPARE(differences.size(), 2);
    const auto ids = [](const CrossDifference& d) {
        QStringList out;
        for (const ErrorLogEntry& e : d.explainedBy)
            out << e.id;
        return out;
    };
    // The ENT: 2 entry about a missing CNPJ is not taken even though its entity matches unit 02,
    // so the error text decides which supplier entries explain a difference.
    QCOMPARE(ids(differences[0]), (QStringList{"EMPENHO: 15 ENT: 2", "FICHA: 78"}));
    QCOMPARE(ids(differences[1]), (QStringList{"FICHA: 77", "FICHA: 78"}));
}

void TestCrossCheck::entryAndLineOfADifference() {
    const CrossCheckResult result = checkAll();
    const ErrorLogEntry supplier =
        entry("EMPENHO", "EMPENHO: 15 ENT: 2", "FORNECEDOR NÃO CADASTRADO, CÓDIGO: 7");
    const CrossDifference explained = explainDifferences(result, {supplier}, {}).first();
    const ErrorLogEntry e = crossCheckEntry(explained);
    QCOMPARE(e.tipo, QStringLiteral("CONFERÊNCIA ENTRE ARQUIVOS"));
    // The id must fit the log's id column width.
    QCOMPARE(e.id, QStringLiteral("NE201103.DCD x BD201103.BAL ÓRGÃO: 01 UNIDADE: 02"));
    QVERIFY(e.id.size() <= ErrorLog::kIdWidth);
    // Amounts are printed from cents: 496100 as 4961.00, 498600 as 4986.00 and the difference
    // -2500 as -25.00.
    QCOMPARE(e.erro, QStringLiteral("EMPENHOS DO MÊS: 4961.00 NO NE201103.DCD, 4986.00 NO "
                                    "BD201103.BAL, DIFERENÇA -25.00"));
    QVERIFY2(e.solucao.endsWith(QStringLiteral(
                 "\nEMPENHO | EMPENHO: 15 ENT: 2 | FORNECEDOR NÃO CADASTRADO, CÓDIGO: 7")),
             qPrintable(e.solucao));
    QCOMPARE(differenceLine(explained), QStringLiteral("ÓRGÃO 01 UNIDADE 02: ") + e.erro);

    // Nothing of the run explains it: where to look instead.
    const ErrorLogEntry bare = crossCheckEntry(explainDifferences(result, {}, {}).first());
    QVERIFY2(bare.solucao.startsWith(
                 QStringLiteral("Nenhum erro desta geração explica a diferença. Confira no "
                                "módulo \"Contas\" os empenhos do mês da unidade")),
             qPrintable(bare.solucao));

    // Two differences of one unit in two pairs are two entries.
    QTemporaryDir dir;
    // No NE or AE file is written, but the predicate calls them produced, so those pairs compare
    // empty documents with BD's zeros and agree; only LQ (1.00 vs 0.00) and NP (2.00 vs 0.00)
    // differ.
    QVERIFY(writeBytes(dir.filePath("LQ201103.DCD"), crlfLines({lq("05", "1.00")})));
    QVERIFY(writeBytes(dir.filePath("NP201103.DCD"), crlfLines({np("05", "2.00")})));
    QVERIFY(writeBytes(dir.filePath("BD201103.BAL"),
                       crlfLines({bd("05", "0.00", "0.00", "0.00", "0.00")})));
    QStringList entryIds;
    for (const CrossDifference& d : explainDifferences(
             crossCheck(dir.path(), "201103", [](const QString&) { return true; }), {}, {}))
        entryIds << crossCheckEntry(d).id;
    QCOMPARE(entryIds, (QStringList{"LQ201103.DCD x BD201103.BAL ÓRGÃO: 01 UNIDADE: 05",
                                    "NP201103.DCD x BD201103.BAL ÓRGÃO: 01 UNIDADE: 05"}));
}

// Totals are exact or not given: a sum past what cents can hold makes the
// file unreadable for the comparison instead of wrapping around.
void TestCrossCheck::sumTooLargeIsNotCompared() {
    QTemporaryDir dir;
    // The first amount is the largest qint64 in cents, so adding 0.01 cannot be held and must make
    // NE unreadable.
    QVERIFY(writeBytes(dir.filePath("NE201103.DCD"),
                       crlfLines({ne("01", "92233720368547758.07"), ne("01", "0.01")})));
    QVERIFY(writeBytes(dir.filePath("BD201103.BAL"),
                       crlfLines({bd("01", "0.00", "0.00", "0.00", "0.00")})));
    // The existence predicate leaves AE, LQ and NP out; with NE unreadable no pair remains.
    const CrossCheckResult result = crossCheck(dir.path(), "201103", [&](const QString& name) {
        return QFile::exists(dir.filePath(name));
    });
    QCOMPARE(result.unreadable.size(), 1);
    QVERIFY2(result.unreadable[0].startsWith(QStringLiteral("NE201103.DCD: ")),
             qPrintable(result.unreadable[0]));
    QVERIFY(result.pairs.isEmpty());
}

// The second argument of readAmount is the number of decimals required: exactly two, after a dot,
// with at least one digit before it.
void TestCrossCheck::amountsReadExactly_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("cents");
    QTest::newRow("plain") << QByteArray("1234.56") << true << qint64(123456);
    QTest::newRow("negative") << QByteArray("-0.05") << true << qint64(-5);
    QTest::newRow("zero") << QByteArray("0.00") << true << qint64(0);
    // 9223372036854775807 cents is the largest qint64, so one more cent is refused rather than
    // wrapped.
    QTest::newRow("large") << QByteArray("92233720368547758.07") << true
                           << qint64(9223372036854775807);
    QTest::newRow("too large for cents")
        << QByteArray("92233720368547758.08") << false << qint64(0);
    QTest::newRow("no decimals") << QByteArray("1234") << false << qint64(0);
    QTest::newRow("one decimal") << QByteArray("1.5") << false << qint64(0);
    QTest::newRow("comma") << QByteArray("1,50") << false << qint64(0);
    QTest::newRow("empty") << QByteArray() << false << qint64(0);
    QTest::newRow("sign only") << QByteArray("-.50") << false << qint64(0);
}

void TestCrossCheck::amountsReadExactly() {
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QFETCH(qint64, cents);
    qint64 read = 0;
    QCOMPARE(readAmount(text, 2, &read), valid);
    if (valid)
        QCOMPARE(read, cents);
    // Valid text must round-trip through centsText unchanged; for refused rows the test only
    // checks that 0 prints as "0.00".
    QCOMPARE(centsText(cents), valid ? QString::fromLatin1(text) : QStringLiteral("0.00"));
}

QTEST_GUILESS_MAIN(TestCrossCheck)
#include "tst_cross_check.moc"
