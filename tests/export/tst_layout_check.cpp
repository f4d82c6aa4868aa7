/*
 * Tests LayoutCheck by writing bytes into a temporary directory, running checkFile for
 * municipality 035 and month 201103, and collecting each reported fault through a callback. The
 * data-driven rows break one field of a known good record and surround it with good lines, so
 * exactly one fault is expected at a known line and field. Other tests cover lines split across
 * read chunks, a line too long to hold, the catalogue a file name maps to, and Layouts::fromRows
 * refusing malformed rows.
 */
#include "TestFiles.h"

#include "export/check/LayoutCheck.h"

#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <stdexcept>

using namespace kavra;
using test::writeBytes;

namespace {
// Two bank accounts as the run writes them for March 2011, municipality 035.
const QByteArray kAccount1 =
    "\"106\",\"035\",201100,\"AA\",\"01\",\"0001\",\"012345\",\"0000123456\",201103,20080102,"
    "152340.55,1,09,\"BANCO DO BRASIL  MOVIMENTO GERAL\"";
// Fourteen comma-separated fields, counted from 1 by the tests: field 2 is the municipality, 9 the
// reference month, 10 a date, 11 the amount and 14 the quoted bank name.
const QByteArray kAccount2 =
    "\"106\",\"035\",201100,\"AA\",\"01\",\"0001\",\"012345\",\"0000234567\",201103,20070210,"
    "84210.00,1,12,\"BANCO DO BRASIL  FUNDEB\"";

// Field n (1-based) of a record replaced.
QByteArray withField(const QByteArray& record, int n, const QByteArray& value) {
    // Splits on every comma, quoted or not; the fixture texts hold no comma, so the field numbers
    // stay true.
    QList<QByteArray> fields = record.split(',');
    fields[n - 1] = value;
    return fields.join(',');
}

// Later fields shift down by one, so kAccount2 without field 9 has 13 fields.
QByteArray withoutField(const QByteArray& record, int n) {
    QList<QByteArray> fields = record.split(',');
    fields.removeAt(n - 1);
    return fields.join(',');
}
} // namespace

// The check of a written file against the record layouts: each kind of fault
// is found at its line and field, and only there.
class TestLayoutCheck : public QObject {
    Q_OBJECT
private slots:
    void faultsAtTheirLineAndField_data();
    void faultsAtTheirLineAndField();
    void wholeFileWithoutFaultIsSilent();
    void codesHeldToTheirWidths_data();
    void codesHeldToTheirWidths();
    void linesAcrossReadChunksKeepTheirNumbers();
    void overlongLineIsSkippedAndReadingGoesOn();
    void namesOfExportFiles_data();
    void namesOfExportFiles();
    void unreadableLayoutRowIsRefused();

private:
    QList<LayoutFault> check(const QByteArray& bytes, const QString& name = "CB201103.BAS");
    QTemporaryDir m_dir;
};

// Every call uses the same temporary directory. A failed write, or a returned count that differs
// from the faults passed to the callback, aborts the whole run with qFatal instead of failing one
// row.
QList<LayoutFault> TestLayoutCheck::check(const QByteArray& bytes, const QString& name) {
    const QString path = m_dir.filePath(name);
    if (!writeBytes(path, bytes))
        qFatal("cannot write %s", qPrintable(path));
    QList<LayoutFault> faults;
    // 035 and 201103 match fields 2 and 9 of the fixtures, so only deliberately changed values are
    // reported.
    const qint64 count =
        LayoutCheck().checkFile(path, "035", "201103", [&](const LayoutFault& f) { faults << f; });
    if (count != faults.size())
        qFatal("count %lld for %lld faults", count, qlonglong(faults.size()));
    return faults;
}

void TestLayoutCheck::faultsAtTheirLineAndField_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");

    const auto file = [](const QByteArray& second, const QByteArray& end = "\r\n") {
        return kAccount1 + "\r\n" + second + end + kAccount1 + "\r\n";
    };
    QTest::newRow("text too wide")
        << file(withField(kAccount2, 14, '"' + QByteArray(256, 'A') + '"')) << 2 << 14
        << "256 caracteres";
    QTest::newRow("code too wide")
        << file(withField(kAccount2, 7, "\"0123456\"")) << 2 << 7 << "exatamente 6";
    QTest::newRow("lower case in a text")
        << file(withField(kAccount2, 14, "\"Fundeb\"")) << 2 << 14 << "'u'";
    QTest::newRow("letter in an amount")
        << file(withField(kAccount2, 11, "84210.0O")) << 2 << 11 << "84210.0O";
    QTest::newRow("amount with one decimal")
        << file(withField(kAccount2, 11, "84210.0")) << 2 << 11 << "2 casas";
    QTest::newRow("31 February") << file(withField(kAccount2, 10, "20110231")) << 2 << 10
                                 << "20110231";
    QTest::newRow("date in quotes")
        << file(withField(kAccount2, 10, "\"20070210\"")) << 2 << 10 << "inválida";
    QTest::newRow("unquoted text")
        << file(withField(kAccount2, 14, "FUNDEB")) << 2 << 14 << "sem aspas";
    QTest::newRow("value the layout does not offer")
        << file(withField(kAccount2, 13, "11")) << 2 << 13 << "11";
    // Without field 9 the record has 13 fields, and the fault is placed at field 14, the first one
    // the layout expects but does not find.
    QTest::newRow("missing field")
        << file(withoutField(kAccount2, 9)) << 2 << 14 << "13 campos, o leiaute tem 14";
    QTest::newRow("field too many")
        << file(kAccount2 + ",\"X\"") << 2 << 15 << "15 campos, o leiaute tem 14";
    // Faults about the line as a whole, not one field, carry field 0.
    QTest::newRow("LF without CR") << file(kAccount2, "\n") << 2 << 0 << "sem CR";
    QTest::newRow("last line without CR LF")
        << kAccount1 + "\r\n" + kAccount2 << 2 << 0 << "última linha";
    QTest::newRow("undefined byte 0x81")
        << file(withField(kAccount2, 14, "\"FUND\x81\x42\"")) << 2 << 14 << "0x81";
    QTest::newRow("tab inside a text")
        << file(withField(kAccount2, 14, "\"FUN\tDEB\"")) << 2 << 14 << "0x09";
    QTest::newRow("CR inside the line")
        << file(withField(kAccount2, 12, "1\r")) << 2 << 12 << "0x0D";
    QTest::newRow("another municipality")
        << file(withField(kAccount2, 2, "\"036\"")) << 2 << 2 << "036";
    QTest::newRow("another reference month")
        << file(withField(kAccount2, 9, "201104")) << 2 << 9 << "201104";
    QTest::newRow("another budget year")
        << file(withField(kAccount2, 3, "201000")) << 2 << 3 << "201000";
    QTest::newRow("unknown record type")
        << file(withField(kAccount2, 1, "\"199\"")) << 2 << 1 << "199 desconhecido";
    // A 107 record is placed in a CB file; the text must name XCBAS rather than the file's own
    // catalogue.
    QTest::newRow("record of another file")
        << file("\"107\",\"035\",201100,100060000,201103,\"ISS RETIDO A RECOLHER\",320.00") << 2
        << 1 << "XCBAS";
    QTest::newRow("empty line") << file("") << 2 << 1 << "tipo de registro inválido";
}

// One fault, where the record breaks, and none for the good lines around it.
void TestLayoutCheck::faultsAtTheirLineAndField() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(int, field);
    QFETCH(QString, text);
    const QList<LayoutFault> faults = check(bytes);
    QCOMPARE(faults.size(), 1);
    QCOMPARE(faults[0].file, QStringLiteral("CB201103.BAS"));
    QCOMPARE(faults[0].line, line);
    QCOMPARE(faults[0].field, field);
    QVERIFY2(faults[0].text.contains(text), qPrintable(faults[0].text));
}

void TestLayoutCheck::wholeFileWithoutFaultIsSilent() {
    QVERIFY(check(kAccount1 + "\r\n" + kAccount2 + "\r\n").isEmpty());
    // An empty file has no last line, so it gets no fault for a missing CR LF either.
    QVERIFY(check({}).isEmpty());
}

// Each row gives a file name, a record, the position of a code field, a good value different from
// the record's, and broken forms that must each give one fault at that field.
void TestLayoutCheck::codesHeldToTheirWidths_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<int>("field");
    QTest::addColumn<QByteArray>("good");
    QTest::addColumn<QList<QByteArray>>("broken");

    // The receipts' bank account: ten digits, quoted.
    const QByteArray receipt = ",\"1234\",20110305,201101,150.00,\"ISS\",\"7\",\"LANCMENTO 1234\","
                               "\"\",\"0001\",\"12345\",\"0000456789\",\"1234\",20110305,2";
    // Broken forms: nine digits, punctuation, empty quotes, and the right ten digits without
    // quotes.
    QTest::newRow("TR account")
        << "TR201103.DCR"
        << "\"401\",\"035\",201100,\"AA\",\"01\",\"111202000000\"" + receipt << 17
        << QByteArray("\"0000456789\"")
        << QList<QByteArray>{"\"000456789\"", "\"45.678-9\"", "\"\"", "0000456789"};
    QTest::newRow("TX account") << "TX201103.DCR"
                                << "\"403\",\"035\",201100,\"AA\",\"01\",100030000" + receipt
                                << 17 << QByteArray("\"0000456789\"")
                                << QList<QByteArray>{"\"000456789\"", "\"00004567890\""};
    // The deductions' extra-budget item: nine digits, bare, as XD, XE, VI and XC.
    QTest::newRow("DP item")
        << "DP201103.DCD"
        << QByteArray("\"609\",\"035\",201100,\"AA\",\"01\",20110305,\"22\",\"001\",\"24\","
                      "100080000,201103,225.55,\"E\"")
        << 10 << QByteArray("000010007")
        << QList<QByteArray>{"1.0008.0000", "10007", "", "\"100080000\"", "1000800001"};
}

// The good record passes, each broken form of the field is caught there.
void TestLayoutCheck::codesHeldToTheirWidths() {
    QFETCH(QString, name);
    QFETCH(QByteArray, record);
    QFETCH(int, field);
    QFETCH(QByteArray, good);
    QFETCH(QList<QByteArray>, broken);
    // The record as given and with the good value must both pass, so any fault in the loop comes
    // from the broken value alone.
    QVERIFY(check(record + "\r\n", name).isEmpty());
    QVERIFY(check(withField(record, field, good) + "\r\n", name).isEmpty());
    for (const QByteArray& value : broken) {
        const QList<LayoutFault> faults = check(withField(record, field, value) + "\r\n", name);
        QCOMPARE(faults.size(), 1);
        QCOMPARE(faults[0].field, field);
    }
}

// Lines are read in chunks: a line cut by a chunk's end is still one line.
void TestLayoutCheck::linesAcrossReadChunksKeepTheirNumbers() {
    QByteArray bytes;
    const int lines = 9000; // about 1 MB, several chunks
    // The last line is among the broken ones, so numbering through the final chunk is checked too.
    const int broken[] = {2345, 6789, lines};
    for (int i = 1; i <= lines; ++i) {
        const bool bad = std::find(std::begin(broken), std::end(broken), i) != std::end(broken);
        // 20110230 is no calendar date, which gives a fault at field 10.
        bytes += (bad ? withField(kAccount2, 10, "20110230") : kAccount2) + "\r\n";
    }
    const QList<LayoutFault> faults = check(bytes);
    QCOMPARE(faults.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Faults arrive in file order, matching the order of broken.
        QCOMPARE(faults[i].line, broken[i]);
        QCOMPARE(faults[i].field, 10);
    }
}

void TestLayoutCheck::overlongLineIsSkippedAndReadingGoesOn() {
    const QByteArray bytes = kAccount1 + "\r\n" + QByteArray(3 << 20, 'A') + "\r\n" +
                             withField(kAccount2, 2, "\"036\"") + "\r\n";
    const QList<LayoutFault> faults = check(bytes);
    QCOMPARE(faults.size(), 2);
    QCOMPARE(faults[0].line, 2);
    QCOMPARE(faults[0].field, 0);
    QCOMPARE(faults[1].line, 3);
    QCOMPARE(faults[1].field, 2);
}

void TestLayoutCheck::namesOfExportFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("catalogue");
    QTest::newRow("budget") << "DO201101.ORC"
                            << "DOORC";
    QTest::newRow("lower case") << "ne201103.dcd"
                                << "NEDCD";
    QTest::newRow("responsibles") << "RC201112.CTR"
                                  << "RCCTR";
    QTest::newRow("payroll, written elsewhere") << "AP201103.CPF"
                                                << "";
    QTest::newRow("temporary") << "NE201103.DCD.tmp"
                               << "";
    QTest::newRow("short stamp") << "NE20113.DCD"
                                 << "";
    QTest::newRow("code of another extension") << "NE201103.BAS"
                                               << "";
    QTest::newRow("log") << "LOG_ERROS.XML"
                         << "";
}

void TestLayoutCheck::namesOfExportFiles() {
    QFETCH(QString, name);
    QFETCH(QString, catalogue);
    QCOMPARE(LayoutCheck().catalogueOf(name), catalogue);
}

void TestLayoutCheck::unreadableLayoutRowIsRefused() {
    // Each row must make fromRows throw std::invalid_argument rather than yield a partial layout.
    const char* const bad[] = {"M B X3", "M Q", "M T5", "M B Z2 Zx"};
    for (const char* fields : bad)
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 Layouts::fromRows({{"106", "CBBAS", fields}}));
    // The accepted row gives five fields with the fifth of width 4, and a record type absent from
    // the rows is not found.
    const Layouts own = Layouts::fromRows({{"106", "CBBAS", "M B N? =1|2 A4"}});
    QCOMPARE(own.find("106")->fields.size(), 5);
    QCOMPARE(own.find("106")->fields[4].width, 4);
    QVERIFY(!own.find("107"));
}

// The Q_OBJECT class lives in this file, so its moc output is included here; the test runs without
// a GUI application.
QTEST_GUILESS_MAIN(TestLayoutCheck)
#include "tst_layout_check.moc"
