/*
 * Tests the payroll comparison utility. It covers amount parsing into a Currency held in
 * ten-thousandths, the month's comparison period, and reading a payroll system's CPF file line by
 * line with its limits and named faults. It also covers the month check made before a copy, the
 * copy that replaces a file only when whole, the liquidations read from the database, and the form
 * that sets the two totals side by side. Database tests load kFixture through GeneratorFixture.
 * Tests that show messages install RecordingDialogs, and a scope guard restores the default so a
 * failed check cannot leave the recorder installed.
 */
#include "GeneratorFixture.h"
#include "RecordingDialogs.h"
#include "SmallDisk.h"
#include "TestFiles.h"

#include "data/Connection.h"
#include "data/DataPacket.h"
#include "data/ExportParams.h"
#include "data/ProgramFolder.h"
#include "export/files/FileGroups.h"
#include "utilities/CopyFileForm.h"
#include "utilities/FileCopy.h"
#include "utilities/MergeLauncher.h"
#include "utilities/PayrollComparisonForm.h"
#include "utilities/PayrollFile.h"
#include "utilities/PayrollLiquidations.h"
#include "widgets/Dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace kavra;
using kavra::test::GeneratorFixture;
using kavra::test::readAll;
using kavra::test::RecordingDialogs;
using kavra::test::writeBytes;

namespace {

// January 2011, municipality 35: payroll classification 3.1.90.11.00 with type
// "AN". Commitment 20 is payroll (liquidated on the 1st, left out, and on the
// 2nd and the 31st); 21 has a type not configured; 22 belongs to another
// municipality's entity.
const char* const kFixture[] = {
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CATEC) VALUES (2, 1, 'N', '3.1.90.11.00')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CATEC) VALUES (4, 20, 'N', '3.1.90.11.00')",
    "INSERT INTO DESFOR (CODIF, NOME) VALUES (1, 'FOLHA')",
    "INSERT INTO KAVRA_FOLHA (CATEC, TIPO) VALUES ('3.1.90.11.00', 'AN')",
    "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA, CODIF, CATEC, VADEM, KAVRA_TIPOFOLHA)"
    " VALUES (20, 7, '01.01.2011', 2, 1, '3.1.90.11.00', 9000, 'AN - NORMAL')",
    "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA, CODIF, CATEC, VADEM, KAVRA_TIPOFOLHA)"
    " VALUES (21, 8, '01.01.2011', 2, 1, '3.1.90.11.00', 9000, 'AD')",
    "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA, CODIF, CATEC, VADEM, KAVRA_TIPOFOLHA)"
    " VALUES (22, 9, '01.01.2011', 4, 1, '3.1.90.11.00', 9000, 'AN')",
    "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (20, 1, '01.01.2011', 1000)",
    "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (20, 2, '02.01.2011', 1234.56)",
    "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (20, 3, '31.01.2011', 0.1)",
    "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (21, 1, '10.01.2011', 300)",
    "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (22, 1, '10.01.2011', 400)",
};

// A payroll system's FP record with the given date and value fields.
QByteArray fpLine(const char* date, const char* value) {
    // Eleven fields: the sixth, 201101, is the reference month read back as 01/2011, the seventh
    // the type, the eighth the date and the tenth the value; tests replace ",201101," to move a
    // record to another month.
    return QByteArray(R"("958","035",201100,"01","01",201101,"AN",)") + date + ",1," + value +
           ",\"X\"\r\n";
}

} // namespace

// QTest runs each slot in declaration order, and each _data slot feeds its rows to the slot of the
// same name without the suffix.
class TestPayrollComparison : public QObject {
    Q_OBJECT
private slots:
    void amounts_data();
    void amounts();
    void periodOfTheMonth();
    void readsTheFileLineByLine();
    void faultyLinesAreNamed_data();
    void faultyLinesAreNamed();
    void limitsThatHold();
    void otherMonthsAreRefused_data();
    void otherMonthsAreRefused();
    void copyFormAsksTheCheckFirst();
    void copyOnAFullDiskFails_data();
    void copyOnAFullDiskFails();
    void liquidationsAreTheLiquidationFilesPayroll();
    void copyReplacesOnlyWhenWhole();
    void formComparesToTheCent();
    void mergeProgramMessageSaysWhereItGoes();
};

void TestPayrollComparison::amounts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("expected"); // -1: no amount
    // Amounts are integers in ten-thousandths: 1234.56 becomes 12345600, and 0.0001, the smallest
    // step, becomes 1.
    QTest::newRow("point") << "1234.56" << qint64(12345600);
    QTest::newRow("whole") << "7" << qint64(70000);
    QTest::newRow("negative") << "-0.5" << qint64(-5000);
    QTest::newRow("four decimals") << "0.0001" << qint64(1);
    // A fifth decimal cannot be held in ten-thousandths, and the expected result is no amount at
    // all.
    QTest::newRow("five decimals") << "0.00001" << qint64(-1);
    // Only a point separates decimals in the file; a comma, as the display uses, gives no amount.
    QTest::newRow("comma") << "1,5" << qint64(-1);
    QTest::newRow("letters") << "12a" << qint64(-1);
    QTest::newRow("empty") << "" << qint64(-1);
    // Fifteen whole digits pass the column's limit of 99.999.999.999.999,9999, named in
    // faultyLinesAreNamed, and give no amount.
    QTest::newRow("too many digits") << "123456789012345" << qint64(-1);
}

void TestPayrollComparison::amounts() {
    QFETCH(QString, text);
    QFETCH(qint64, expected);
    const std::optional<Currency> value = parseCurrency(text);
    // A row expecting -1 must give no value; any other row must give exactly the listed integer.
    QCOMPARE(value.has_value(), expected != -1);
    if (value)
        QCOMPARE(*value, expected);
}

void TestPayrollComparison::periodOfTheMonth() {
    using Period = std::pair<QDate, QDate>;
    // January's period starts on the 2nd, so kFixture's liquidation of the 1st falls outside it;
    // the other months run from the 1st to their last day, the 29th in a leap February.
    QCOMPARE(comparisonPeriod(1, 2011), Period(QDate(2011, 1, 2), QDate(2011, 1, 31)));
    QCOMPARE(comparisonPeriod(2, 2012), Period(QDate(2012, 2, 1), QDate(2012, 2, 29)));
    QCOMPARE(comparisonPeriod(12, 2011), Period(QDate(2011, 12, 1), QDate(2011, 12, 31)));
}

void TestPayrollComparison::readsTheFileLineByLine() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("FP201101.CPF"));
    // The middle line is a bare CR LF.
    QVERIFY(writeBytes(path, fpLine("20110131", "1234.56") + "\r\n" + fpLine("20110115", "0.01")));
    const PayrollFile file = readPayrollFile(path);
    QVERIFY2(file.ok(), qPrintable(file.error));
    QCOMPARE(file.size(), 3); // the blank line is a row without values
    const PayrollFileRow r = file.row(0);
    QCOMPARE(QStringList({r.arq, r.mun, r.orgao, r.unid, r.ref, r.tipo}),
             QStringList({"958", "035", "01", "01", "01/2011", "AN"}));
    QCOMPARE(r.data, QDate(2011, 1, 31));
    // The display uses a decimal comma and two places.
    QCOMPARE(currencyText(*r.valor), QStringLiteral("1234,56"));
    QVERIFY(!file.row(1).valor);
    // The blank line has no fields, so its reference is empty as well.
    QCOMPARE(file.row(1).ref, QString());
    // The valueless row is skipped in the total: 1234.56 + 0.01 = 1234.57, which is 12345700 in
    // ten-thousandths.
    QCOMPARE(*file.total(), Currency(12345700));

    // The work file holds the same rows, read back as a data packet.
    const QString work = dir.filePath(QStringLiteral("KAVRA_FOLHA.XML"));
    QString error;
    // The packet stores values with a point and four places, so 0.01 reads back as 0.0100, and
    // keeps dates as the file wrote them, 20110131.
    QVERIFY2(savePayrollWorkFile(work, file, &error), qPrintable(error));
    const std::optional<DataPacket> packet = readDataPacket(work, &error);
    QVERIFY2(packet, qPrintable(error));
    QCOMPARE(packet->rows.size(), 3);
    QCOMPARE(packet->rows.at(2).at(packet->fieldIndex(QStringLiteral("VALOR"))),
             QStringLiteral("0.0100"));
    QCOMPARE(packet->rows.at(0).at(packet->fieldIndex(QStringLiteral("DATA"))),
             QStringLiteral("20110131"));
}

void TestPayrollComparison::faultyLinesAreNamed_data() {
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QString>("named");
    QTest::newRow("too few fields") << QByteArray("\"958\",\"035\",201100\r\n") << "tem 3 campos";
    // February has no 31st, so the date is named as faulty.
    QTest::newRow("date") << fpLine("20110231", "1.00") << "a data \"20110231\"";
    QTest::newRow("amount") << fpLine("20110131", "1.2.3") << "o valor \"1.2.3\"";
    QTest::newRow("over-long field")
        << QByteArray(R"("958","035",201100,"01","01",201101,"ANUAL",20110131,1,5.00)") << "TIPO";
    // Control bytes, a zero among them, make the line be reported as binary.
    QTest::newRow("binary") << QByteArray("\x01\x00\x02", 3) << "binários";
    QTest::newRow("reference month")
        << QByteArray(R"("958","035",201100,"01","01",201113,"AN",20110131,1,5.00)") << "201113";
    // One byte over the limit, line break included: refused at its own number,
    // not read as a record and a second line.
    QTest::newRow("line one byte too long")
        << fpLine("20110131", "1.00").insert(
               0, QByteArray(kMaxPayrollLineBytes + 1 - fpLine("20110131", "1.00").size(), ' '))
        << "longa demais";
    // 70 KB with no line break in it is refused as too long instead of being split or read as a
    // record.
    QTest::newRow("line of 70 KB") << QByteArray(70 * 1024, 'x') + "\r\n" << "longa demais";
    // Each value fits the column; their sum does not, and is never wrapped around.
    QTest::newRow("total beyond the column")
        << fpLine("20110131", "99999999999999.9999")
        << "a soma dos valores passa de 99.999.999.999.999,9999";
}

void TestPayrollComparison::faultyLinesAreNamed() {
    QFETCH(QByteArray, second);
    QFETCH(QString, named);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("FP.CPF"));
    QVERIFY(writeBytes(path, fpLine("20110131", "10.00") + second + fpLine("20110131", "1.00")));
    const PayrollFile file = readPayrollFile(path);
    QVERIFY(!file.ok());
    QVERIFY2(file.error.startsWith(QStringLiteral("Linha 2 ")), qPrintable(file.error));
    QVERIFY2(file.error.contains(named), qPrintable(file.error));
    QCOMPARE(file.size(), 1); // the line before stays listed
}

void TestPayrollComparison::limitsThatHold() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("FP.CPF"));
    // A line of exactly the limit, line break included, is a record.
    QByteArray longest = fpLine("20110131", "1.00");
    // Padding goes just before the CR LF, bringing the line to exactly kMaxPayrollLineBytes with
    // its break, one byte under the line refused in faultyLinesAreNamed.
    longest.insert(longest.size() - 2, QByteArray(kMaxPayrollLineBytes - longest.size(), 'y'));
    QCOMPARE(longest.size(), kMaxPayrollLineBytes);
    // The largest total the column holds, reached, and amounts of both signs
    // kept exact beyond what a double holds.
    QVERIFY(writeBytes(path, longest + fpLine("20110131", "99999999999998.9999") +
                                 fpLine("20110131", "-0.0001") + fpLine("20110131", "0.0001")));
    const PayrollFile file = readPayrollFile(path);
    QVERIFY2(file.ok(), qPrintable(file.error));
    QCOMPARE(file.size(), 4);
    // The four values are 1.00, 99999999999998.9999, -0.0001 and 0.0001; they add up to
    // 99999999999999.9999, which must equal kMaxCurrency exactly, with no rounding on the way.
    QCOMPARE(*file.total(), kMaxCurrency);
    // The grouped display rounds to two places, so the largest total shows as
    // 100.000.000.000.000,00.
    QCOMPARE(currencyGrouped(*file.total()), QStringLiteral("100.000.000.000.000,00"));
}

void TestPayrollComparison::otherMonthsAreRefused_data() {
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("refusal"); // empty: the copy goes ahead
    // Every row is checked against March 2011, the month and year passed to payrollCopyRefusal
    // below.
    const QByteArray march = QByteArray(R"("958","035",201100,"01","01",201103,"AN",20110331,1,2.00)") + "\r\n";
    const QByteArray april = QByteArray(R"("958","035",201100,"01","01",201104,"AN",20110430,1,2.00)") + "\r\n";
    // A blank line between March records does not refuse the copy.
    QTest::newRow("march") << march + "\r\n" + march << "FP201103.CPF" << QString();
    // A file named outside the FP pattern is accepted when its records are March's.
    QTest::newRow("renamed march file") << march << "folha.cpf" << QString();
    QTest::newRow("april") << april << "FP201104.CPF" << "Competência 04/2011";
    QTest::newRow("april under march's name") << april << "FP201103.CPF" << "Competência 04/2011";
    // One April record among March's is enough to refuse the copy.
    QTest::newRow("mixed") << march + april << "FP201103.CPF" << "Competência 04/2011";
    // The records are right but the name belongs to another month, so the refusal names the file.
    QTest::newRow("march under april's name") << march << "FP201104.CPF" << "FP201104.CPF";
    // A file that cannot be read as payroll is refused with its first faulty line.
    QTest::newRow("not a payroll file") << QByteArray("x,y\r\n") << "FP201103.CPF" << "Linha 1";
}

void TestPayrollComparison::otherMonthsAreRefused() {
    QFETCH(QByteArray, lines);
    QFETCH(QString, name);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QVERIFY(writeBytes(path, lines));
    // An empty result means the copy may go ahead; any other text is the reason shown to the user.
    const QString found = payrollCopyRefusal(path, 3, 2011);
    if (refusal.isEmpty())
        QVERIFY2(found.isEmpty(), qPrintable(found));
    else
        QVERIFY2(found.contains(refusal), qPrintable(found));
}

// "Copiar Arquivo" checks the source in the field when pressed: April's file
// never reaches March's folder, March's does.
void TestPayrollComparison::copyFormAsksTheCheckFirst() {
    RecordingDialogs dialogs;
    app::Dialogs::install(&dialogs);
    const auto restore = qScopeGuard([] { app::Dialogs::install(nullptr); });
    QTemporaryDir dir;
    const QString april = dir.filePath(QStringLiteral("FP201104.CPF"));
    const QString march = dir.filePath(QStringLiteral("FP201103.CPF"));
    // The reference 201101 in fpLine is replaced, giving one file of April records and one of
    // March records.
    QVERIFY(writeBytes(april, fpLine("20110430", "2.00").replace(",201101,", ",201104,")));
    QVERIFY(writeBytes(march, fpLine("20110331", "2.00").replace(",201101,", ",201103,")));
    const QString folder = dir.filePath(QStringLiteral("export/03"));
    QVERIFY(QDir().mkpath(folder));

    // The last argument is the check run when Copiar is pressed; a non-empty result is shown as a
    // message and no file is written.
    app::CopyFileForm form(april, folder + QStringLiteral("/FP201104.CPF"), nullptr,
                           [](const QString& source) { return payrollCopyRefusal(source, 3, 2011); });
    form.copiar();
    QCOMPARE(dialogs.messages.size(), 1);
    QVERIFY2(dialogs.messages[0].contains(QStringLiteral("Competência 04/2011")),
             qPrintable(dialogs.messages[0]));
    // The month folder stays empty after the refusal.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());

    dialogs.messages.clear();
    // The same form is reused with its fields edited, as a user would do it.
    form.edOrigem->setText(march);
    form.edDestino->setText(folder + QStringLiteral("/FP201103.CPF"));
    form.copiar();
    QCOMPARE(dialogs.messages, QStringList{QStringLiteral("Arquivo Copiado Com Sucesso!")});
    QCOMPARE(readAll(folder + QStringLiteral("/FP201103.CPF")), readAll(march));
}

void TestPayrollComparison::copyOnAFullDiskFails_data() {
    QTest::addColumn<int>("bytes");
    // 10000 bytes fit in QFile's write buffer, so the full disk shows only when the buffer is
    // flushed; 300 KB runs out while still writing.
    QTest::newRow("inside Qt's write buffer") << 10000;
    QTest::newRow("beyond it") << 300 * 1024;
}

// The copy is done only when every byte is on the disk: a full disk leaves
// nothing under the file's name and says why.
void TestPayrollComparison::copyOnAFullDiskFails() {
    QFETCH(int, bytes);
    test::SmallDisk disk(512);
    // The test is skipped, with the fixture's own reason, where the small disk is not available.
    if (!disk.available())
        QSKIP(qPrintable(disk.skipReason()));
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("FP201103.CPF"));
    QVERIFY(writeBytes(source, QByteArray(bytes, 'x')));
    const QString destination = disk.path() + QStringLiteral("/03/FP201103.CPF");
    QVERIFY(QDir().mkdir(disk.path() + QStringLiteral("/03")));
    QVERIFY(disk.fill(4096));
    const CopyOutcome outcome = copyReplacing(source, destination);
    QCOMPARE(outcome.kind, CopyOutcome::Failed);
    // The reason carries the system's error text and the destination path, so the user sees both
    // what failed and where.
    QVERIFY2(outcome.reason.contains(QStringLiteral("No space left on device")),
             qPrintable(outcome.reason));
    QVERIFY2(outcome.reason.contains(destination), qPrintable(outcome.reason));
    // Hidden files are listed too, so a partial or temporary file left by the copy would also fail
    // the test.
    QCOMPARE(QDir(disk.path() + QStringLiteral("/03")).entryList(QDir::Files | QDir::Hidden),
             QStringList());
}

void TestPayrollComparison::liquidationsAreTheLiquidationFilesPayroll() {
    GeneratorFixture f;
    QVERIFY(f.ready());
    QVERIFY(f.loadTwoOrgans());
    QVERIFY(f.load(kFixture));
    // For month 1 of 2011 and municipality 35, commitment 21 (type AD, not configured) and 22
    // (another municipality's entity) are left out. Commitment 20's liquidation of the 1st falls
    // before the period, which leaves two rows.
    const QList<PayrollLiquidation> rows = payrollLiquidations(Connection::database(), 1, 2011, 35);
    QCOMPARE(rows.size(), 2);
    // 1234.56 + 0.10 = 1234.66, which is 12346600 in ten-thousandths.
    QCOMPARE(*liquidationsTotal(rows), Currency(12346600));
    for (const PayrollLiquidation& l : rows) {
        QCOMPARE(l.nempg, QStringLiteral("7"));
        QCOMPARE(l.tipo, QStringLiteral("AN"));
        QVERIFY(l.dtliq >= QDate(2011, 1, 2));
    }

    // The liquidation file's payroll block carries the same amounts, plus the 1st.
    ExportRun& run = f.prepare(f.inputs(1));
    // Runs the expense documents export, which writes the liquidation file LQ201101.DCD in folder
    // 01.
    DOCUMENTOS_DESPESA(run);
    const QByteArray lq = f.file(QStringLiteral("01/LQ201101.DCD"));
    QVERIFY(lq.contains(",201101,\"AN\",20110102,1234.56\r\n"));
    QVERIFY(lq.contains(",201101,\"AN\",20110131,0.10\r\n"));
    // The file keeps the liquidation of the 1st, which the comparison period leaves out.
    QVERIFY(lq.contains(",201101,\"AN\",20110101,1000.00\r\n"));
}

void TestPayrollComparison::copyReplacesOnlyWhenWhole() {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("FP201101.CPF"));
    QVERIFY(writeBytes(source, "novo"));
    // Month 1 becomes the two-digit folder 01 under the export folder, holding the source's own
    // file name.
    const QString destination = copyDestination(dir.filePath(QStringLiteral("export")), 1, source);
    QCOMPARE(destination, dir.filePath(QStringLiteral("export/01/FP201101.CPF")));

    // The month folder is made (one level); a second copy replaces the file.
    QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("export"))));
    // The export folder exists but 01 does not; the copy creates that one level.
    QCOMPARE(copyReplacing(source, destination).kind, CopyOutcome::Copied);
    QVERIFY(writeBytes(source, "mais novo"));
    // A second copy onto an existing destination replaces it.
    QCOMPARE(copyReplacing(source, destination).kind, CopyOutcome::Copied);
    QCOMPARE(readAll(destination), QByteArray("mais novo"));

    // A missing source gives SourceMissing instead of Failed.
    QCOMPARE(copyReplacing(dir.filePath(QStringLiteral("nada.CPF")), destination).kind,
             CopyOutcome::SourceMissing);
    // Two missing levels: a failure that says so, nothing reported as copied.
    const CopyOutcome failed =
        copyReplacing(source, dir.filePath(QStringLiteral("a/b/FP201101.CPF")));
    QCOMPARE(failed.kind, CopyOutcome::Failed);
    // The reason names the folder that could not be reached.
    QVERIFY2(failed.reason.contains(QStringLiteral("a/b")), qPrintable(failed.reason));
}

void TestPayrollComparison::formComparesToTheCent() {
    GeneratorFixture f;
    QVERIFY(f.ready());
    QVERIFY(f.loadTwoOrgans());
    QVERIFY(f.load(kFixture));
    ExportInputs remembered = f.inputs(1);
    QVERIFY(ExportParams::save(remembered));
    RecordingDialogs dialogs;
    app::Dialogs::install(&dialogs);
    const auto restore = qScopeGuard([] { app::Dialogs::install(nullptr); });

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("FP201101.CPF"));
    app::PayrollComparisonForm form;
    form.cboMesDAK->setCurrentIndex(0);
    QSignalSpy searched(&form, &app::PayrollComparisonForm::searchFinished);
    // The search runs in the background: searching() is true right after the call, and
    // searchFinished is awaited for up to 20 seconds.
    form.pesquisar();
    QVERIFY(form.searching());
    QVERIFY(searched.wait(20000));
    QCOMPARE(form.gridLiquidacoes->model()->rowCount(), 2);

    const QString differ =
        QStringLiteral("Valores não Conferem - Analise com Atenção para Localizar as Diferênças\n");
    // Each case sets the second record's value and the reference month. The first record is always
    // 1234.56, so 0.10 makes the file total 1234.66, equal to the liquidations' total, and 0.11 or
    // 0.09 misses it by one cent.
    const struct {
        const char* second;
        QByteArray reference;
        QString result;
    } cases[] = {{"0.10", "201101", QStringLiteral("Os Valores Conferem")},
                 {"0.11", "201101", differ + "Diferença: 0,01 a mais no Arquivo da Folha"},
                 {"0.09", "201101", differ + "Diferença: 0,01 a menos no Arquivo da Folha"},
                 // The same total in another month's file proves nothing.
                 {"0.10", "201102",
                  differ + "O Arquivo da Folha é da Competência 02/2011, diferente do Mês de "
                           "Referência 01/2011!"}};
    for (const auto& c : cases) {
        QByteArray lines = fpLine("20110102", "1234.56") + fpLine("20110131", c.second);
        // Both records take the case's reference month.
        QVERIFY(writeBytes(path, lines.replace(",201101,", "," + c.reference + ",")));
        form.edArquivo->setText(path);
        dialogs.messages.clear();
        form.processar();
        // Processing succeeds in every case; the outcome of the comparison is found only in
        // pnlResultado.
        QCOMPARE(dialogs.messages, QStringList{QStringLiteral("Arquivo Processado Com Sucesso!")});
        QCOMPARE(form.pnlResultado->text(), c.result);
    }
    // Processing leaves the work file at its fixed path.
    QVERIFY(QFile::exists(payrollWorkFilePath()));
    // The file's amounts read as the liquidations' do, thousands grouped.
    QCOMPARE(form.gridArquivo->model()->index(0, 7).data().toString(),
             QStringLiteral("1.234,56"));
    // The 1234.56 liquidation of the 2nd is the first row, and both grids group thousands with a
    // point.
    QCOMPARE(form.gridLiquidacoes->model()->index(0, 10).data().toString(),
             QStringLiteral("1.234,56"));
    form.limpar();
    // limpar empties the result panel.
    QCOMPARE(form.pnlResultado->text(), QString());
    // Each grid has a title of its own.
    QStringList titles;
    for (QLabel* label : form.findChildren<QLabel*>())
        if (label->text().startsWith(QStringLiteral("Lista ")))
            titles << label->text();
    QCOMPARE(titles.size(), 2);
    QVERIFY(titles[0] != titles[1]);
}

void TestPayrollComparison::mergeProgramMessageSaysWhereItGoes() {
    const QString head = QStringLiteral(
        "O arquivo Necessário para Execução do Programa não foi Localizado\" !\r\rArquivo: "
        "\"JuntaFornec.exe\"\r");
    // With an address, the message points to the download; without one, it points to the program
    // folder written with native separators.
    QCOMPARE(app::mergeProgramMissingText(QStringLiteral("http://intranet/JuntaFornec.exe"),
                                          QStringLiteral("/opt/kavra")),
             head + QStringLiteral("Faça um Donwload do Arquivo em: "
                                   "\"http://intranet/JuntaFornec.exe\"!"));
    QCOMPARE(app::mergeProgramMissingText({}, QStringLiteral("/opt/kavra")),
             head + QStringLiteral("Copie o arquivo para a pasta do programa: \"") +
                 QDir::toNativeSeparators(QStringLiteral("/opt/kavra")) + QStringLiteral("\"!"));
    // The menu entry, with no address configured: no made-up site.
    RecordingDialogs dialogs;
    app::Dialogs::install(&dialogs);
    const auto restore = qScopeGuard([] { app::Dialogs::install(nullptr); });
    // The menu action, with no address configured, shows exactly one message, and that message
    // ends in the program folder.
    app::acertaCadastrosDuplicados();
    QCOMPARE(dialogs.messages.size(), 1);
    QVERIFY2(dialogs.messages[0].endsWith(QDir::toNativeSeparators(programFolder()) +
                                          QStringLiteral("\"!")),
             qPrintable(dialogs.messages[0]));
    // No placeholder site appears in the message.
    QVERIFY(!dialogs.messages[0].contains(QStringLiteral("example")));
}

// QTEST_MAIN creates the application object the forms need, then runs the slots.
QTEST_MAIN(TestPayrollComparison)
#include "tst_payroll_comparison.moc"
