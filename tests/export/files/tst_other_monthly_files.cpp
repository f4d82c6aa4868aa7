/*
 * Tests the CF, DA and VI files by loading SQL fixtures into a GeneratorFixture, running the
 * month-3 export and comparing each written file with a list of CRLF-ended lines. Each test
 * function gets a fresh fixture with two organs loaded in init, and drops it in cleanup. runMonth
 * copies the fixture's inputs, sets the opening-budget flag and entity kind, prepares a run and
 * hands it to OUTROS_MENSAIS. The fixture's recorder keeps each finished file's name and status,
 * which tests check alongside whether the file exists.
 */
#include "GeneratorFixture.h"
#include "TestFiles.h"

#include "export/files/FileGroups.h"

#include <QSet>
#include <QTest>

using namespace kavra;
using kavra::test::crlfLines;
using kavra::test::field;
using kavra::test::GeneratorFixture;
using kavra::test::records;

namespace {

// Agreements: the parties' bank data written as codes; one dated in April,
// one in February, one whose party is missing.
const char* const kAgreements[] = {
    "INSERT INTO DESFOR (CODIF, NOME, BANCO, AGENC, CONTA)"
    " VALUES (13, 'Secretaria de Estado da Saúde', '1', '1.234-5', '12.345-6')",
    "INSERT INTO DESFOR (CODIF, NOME, CONTA) VALUES (20, 'FUNDAÇÃO \"X\", LTDA', '123456789012')",
    "INSERT INTO CADCONV (CONVENIO, NUMCONV, CODIF, DATA, ESPECIF, DTPUB, DTVENC, VALOR)"
    " VALUES (1, '012/2011', 13, '01.03.2011', 'Objeto, com vírgula', '05.03.2011', '31.12.2011', "
    "120000)",
    "INSERT INTO CADCONV (CONVENIO, NUMCONV, CODIF, DATA) VALUES (2, 'ABC-7', 20, '31.03.2011')",
    "INSERT INTO CADCONV (CONVENIO, NUMCONV, CODIF, DATA, VALOR) VALUES (3, '9', 13, '01.04.2011', "
    "1)",
    "INSERT INTO CADCONV (CONVENIO, NUMCONV, CODIF, DATA, VALOR) VALUES (4, '8', 13, '28.02.2011', "
    "1)",
    "INSERT INTO CADCONV (CONVENIO, NUMCONV, CODIF, DATA, VALOR) VALUES (5, '7', 999, "
    "'10.03.2011', 1)",
};

// Per-diems of commitments 501 (ficha of entity 1, liquidated in March and
// April), 502 (extra-budget ficha), 503 (another municipality) and 504
// (entity 9, a grant with hardly anything filled in).
const char* const kPerDiems[] = {
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA) VALUES (1, 1, 'N')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA) VALUES (2, 1, 'S')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA) VALUES (3, 20, 'N')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA) VALUES (4, 9, 'N')",
    "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA) VALUES (501, 17, '25.02.2011', 1)",
    "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA) VALUES (502, 18, '01.03.2011', 2)",
    "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA) VALUES (503, 19, '01.03.2011', 3)",
    "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA) VALUES (504, 5, '02.03.2011', 4)",
    "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (501, 1, '01.03.2011', 450)",
    "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (501, 2, '05.04.2011', 100)",
    "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (502, 1, '03.03.2011', 10)",
    "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (503, 1, '03.03.2011', 10)",
    "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (504, 12, '31.03.2011', 90)",
    "INSERT INTO KAVRA_DIARIA (PKEMP, NUMSUB, CPF, PORTARIA, DT_PORTARIA, MOTIVO, CIDADE, UF,"
    " DT_SAIDA, DT_CHEGADA, QTD, VLR_UNI, VLR_TOTAL) VALUES (501, 1, '234.567.890-92',"
    " 'Portaria nº 15/2011', '01.03.2011', 'Reunião, na \"capital\"', 'São Paulo', 'SP',"
    " '02.03.2011', '04.03.2011', 2.5, 180, 450)",
    "INSERT INTO KAVRA_DIARIA (PKEMP, NUMSUB, CPF, QTD, VLR_TOTAL) VALUES (501, 2, '1', 1, 100)",
    "INSERT INTO KAVRA_DIARIA (PKEMP, NUMSUB, CPF, QTD, VLR_TOTAL) VALUES (502, 1, '2', 1, 10)",
    "INSERT INTO KAVRA_DIARIA (PKEMP, NUMSUB, CPF, QTD, VLR_TOTAL) VALUES (503, 1, '3', 1, 10)",
    "INSERT INTO KAVRA_DIARIA (PKEMP, NUMSUB, CIDADE, QTD, VLR_UNI, VLR_TOTAL)"
    " VALUES (504, 12, 'x', 1, 90, 90)",
};

// Account 212101 of entity 1 is named by two fichas with the same dotted
// court code; 212102 of entity 9 by one; 212199 by none.
const char* const kAccounts[] = {
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, BALCO_TCE) VALUES (90, 1, 'S', '212101', "
    "'1.0003.0000')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, BALCO_TCE) VALUES (91, 1, 'S', '212101', "
    "'1.0003.0000')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, BALCO_TCE) VALUES (92, 9, 'S', '212102', "
    "'10007')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, BALCO_TCE) VALUES (93, 20, 'S', '212101', "
    "'100030000')",
};

// Debit and credit go into the SQL unquoted, so a caller can pass "NULL" or a negative number as
// written.
QString posting(const char* date, int empresa, const char* balco, int ie, const char* debit,
                const char* credit) {
    // %3 appears twice; QString::arg replaces every occurrence of the lowest marker, so one call
    // fills both BALCO and TITCO, and the last two-argument call fills %5 and %6 in one pass.
    return QStringLiteral("INSERT INTO CONDIA (DATAE, EMPRESA, BALCO, TITCO, IE, DEBIT, CREDI)"
                          " VALUES ('%1', %2, '%3', 'CONTA %3', %4, %5, %6)")
        .arg(QLatin1String(date))
        .arg(empresa)
        .arg(QLatin1String(balco))
        .arg(ie)
        .arg(QLatin1String(debit), QLatin1String(credit));
}

} // namespace

// CF, DA and VI, byte for byte, on small fixtures.
class TestOtherMonthlyFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void agreementsOfTheMonth();
    void agreementsNotAskedWithOpeningBudget();
    void perDiemsInTheMonthOfTheirLiquidation();
    void variationValueByCreditAndDebit();
    void variationOnceWhateverTheFichasOfItsAccount();
    void variationAccountAsTheAccountRegister();
    // QtTest calls this before groupReportsThreeFiles and runs that test once per row added here.
    void groupReportsThreeFiles_data();
    void groupReportsThreeFiles();

private:
    // The defaults run an ordinary month for entity kind 0.
    void runMonth(bool inicial = false, int tipo = 0);
    // A new fixture is created for every test, so rows inserted by one test never reach another.
    std::unique_ptr<GeneratorFixture> f;
};

void TestOtherMonthlyFiles::init() {
    f = std::make_unique<GeneratorFixture>();
    // A failing QVERIFY in init makes QtTest skip the test function that follows.
    QVERIFY(f->ready());
    QVERIFY(f->loadTwoOrgans());
}

void TestOtherMonthlyFiles::cleanup() {
    f.reset();
}

void TestOtherMonthlyFiles::runMonth(bool inicial, int tipo) {
    // Month 3 is why every file checked here lives under "03/" and ends in 201103.
    ExportInputs in = f->inputs(3);
    in.inicial = inicial;
    in.tipoEntidade = tipo;
    OUTROS_MENSAIS(f->prepare(in));
}

// Only agreements 1 and 2 fall in March with a known party; 3 is April, 4 is February and 5 names
// party 999, which DESFOR lacks. The expected text is upper-cased, with accents dropped and
// commas, quotes, slashes and hyphens removed or blanked. For example, '012/2011' gives "012 2011"
// and 'ABC-7' gives "ABC7". Bank data keeps only digits, zero-padded: '1.234-5' gives "012345".
// Empty dates become 0, and an empty value becomes 0.00.
void TestOtherMonthlyFiles::agreementsOfTheMonth() {
    for (const char* sql : kAgreements)
        QVERIFY(f->exec(QString::fromUtf8(sql)));
    runMonth();
    QCOMPARE(
        f->file("03/CF201103.OUT"),
        crlfLines({
            R"("802","035",20110301,1,201103,"SECRETARIA DE ESTADO DA SAUDE","012 2011",)"
            R"("OBJETO COM VIRGULA",20110305,20111231,120000.00,"0001","012345","0000123456",120000.00)",
            R"("802","035",20110331,2,201103,"FUNDACAO  X  LTDA","ABC7","",0,0,0.00,"0000",)"
            R"("000000","1234567890",0.00)",
        }));
    // Two agreements were written, so the first finished file, CF, reports success.
    QCOMPARE(f->recorder.finished.first().status, FileStatus::ComSucesso);
}

// With the opening budget the agreements are not even asked for: the table
// may be gone and the run still goes on to DA and VI.
void TestOtherMonthlyFiles::agreementsNotAskedWithOpeningBudget() {
    // Accounts and the posting on 212101 are loaded so that VI has data even though CADCONV is
    // dropped below.
    for (const char* sql : kAgreements)
        QVERIFY(f->exec(QString::fromUtf8(sql)));
    for (const char* sql : kAccounts)
        QVERIFY(f->exec(QString::fromUtf8(sql)));
    QVERIFY(f->exec(posting("10.03.2011", 1, "212101", 10, "5", "0")));
    QVERIFY(f->exec(QStringLiteral("DROP TABLE CADCONV")));
    // With the opening budget set, reading the dropped table would throw; the run must finish
    // without an exception.
    QVERIFY_THROWS_NO_EXCEPTION(runMonth(true));
    QCOMPARE(f->recorder.finishedNames(),
             QStringList({"CF201103.OUT", "DA201103.OUT", "VI201103.OUT"}));
    // CF still appears in the recorder, but as having no information, and no file is left on disk.
    QCOMPARE(f->recorder.finished.at(0).status, FileStatus::NenhumaInformacao);
    QVERIFY(!f->exists("03/CF201103.OUT"));
    QCOMPARE(f->recorder.finished.at(2).status, FileStatus::ComSucesso);
}

// Only liquidations dated in March count: 501's first sub and 504's sub 12. 501's April sub, 502
// on an extra-budget ficha and 503 on entity 20's ficha are left out. Digits alone are kept from
// the CPF and the portaria: 'Portaria nº 15/2011' gives "152011". NUMSUB 12 is padded to "012".
void TestOtherMonthlyFiles::perDiemsInTheMonthOfTheirLiquidation() {
    for (const char* sql : kPerDiems)
        QVERIFY(f->exec(QString::fromUtf8(sql)));
    runMonth();
    QCOMPARE(f->file("03/DA201103.OUT"),
             crlfLines({
                 R"("805","035",201100,"01","01","23456789092","152011",20110301,201103,)"
                 R"("REUNIAO NA  CAPITAL","SAO PAULO","SP",20110302,20110304,2.5,180.00,450.00,)"
                 R"(20110225,"17","001","501")",
                 R"("805","035",201100,"01","09","","",0,201103,"","X","",0,0,1.0,90.00,90.00,)"
                 R"(20110302,"5","012","504")",
             }));
}

// Debit below zero, credit below zero, debit above, credit above: the first
// that holds gives the value, always positive. Neither gives 0.00, also right
// after a posting that had a value.
void TestOtherMonthlyFiles::variationValueByCreditAndDebit() {
    for (const char* sql : kAccounts)
        QVERIFY(f->exec(QString::fromUtf8(sql)));
    QVERIFY(f->load({
        posting("01.03.2011", 1, "212101", 10, "250.5", "0"),
        posting("02.03.2011", 1, "212101", 10, "0", "-80"),
        posting("03.03.2011", 1, "212101", 10, "30", "-80"),
        posting("04.03.2011", 1, "212101", 10, "-20", "100"),
        posting("04.03.2011", 1, "212101", 10, "-20", "-80"),
        posting("05.03.2011", 1, "212101", 10, "0", "40"),
        posting("06.03.2011", 1, "212101", 10, "0", "0"),
        posting("07.03.2011", 9, "212102", 10, "NULL", "12.3"),
    }));
    runMonth();
    // The court code '1.0003.0000' of account 212101 is written without dots as 100030000; entity
    // 9's '10007' is padded to nine digits as 000010007.
    const QString head = QStringLiteral(R"("806","035",201100,"01","01",100030000,)");
    // Traced through the rule: on 03.03, debit 30 and credit -80 give 80.00 from the negative
    // credit. On 04.03, a debit of -20 wins over either credit, giving 20.00. On 06.03, zero on
    // both sides gives 0.00 even after the 40.00 of the day before.
    QCOMPARE(f->file("03/VI201103.OUT"),
             crlfLines({
                 head + "20110301,201103,250.50",
                 head + "20110302,201103,80.00",
                 head + "20110303,201103,80.00",
                 head + "20110304,201103,20.00",
                 head + "20110304,201103,20.00",
                 head + "20110305,201103,40.00",
                 head + "20110306,201103,0.00",
                 R"("806","035",201100,"01","09",000010007,20110307,201103,12.30)",
             }));
}

// Two fichas on one account: one record per posting. Postings of another
// kind, on an account no ficha names, of another municipality or month: none.
void TestOtherMonthlyFiles::variationOnceWhateverTheFichasOfItsAccount() {
    // Fichas 90 and 91 both name 212101 for entity 1, yet only one record is expected for the
    // single posting that qualifies.
    for (const char* sql : kAccounts)
        QVERIFY(f->exec(QString::fromUtf8(sql)));
    // Only the first posting qualifies. The others have IE 0, an account no ficha names, entity
    // 20, an April date or a February date.
    QVERIFY(f->load({
        posting("10.03.2011", 1, "212101", 10, "5", "0"),
        posting("10.03.2011", 1, "212101", 0, "6", "0"),
        posting("10.03.2011", 1, "212199", 10, "7", "0"),
        posting("10.03.2011", 20, "212101", 10, "8", "0"),
        posting("01.04.2011", 1, "212101", 10, "9", "0"),
        posting("28.02.2011", 1, "212101", 10, "10", "0"),
    }));
    runMonth();
    QCOMPARE(f->file("03/VI201103.OUT"),
             crlfLines({R"("806","035",201100,"01","01",100030000,20110310,201103,5.00)"}));
}

// VI names an account by the code the extra-budget account register (XC)
// gives it.
void TestOtherMonthlyFiles::variationAccountAsTheAccountRegister() {
    for (const char* sql : kAccounts)
        QVERIFY(f->exec(QString::fromUtf8(sql)));
    QVERIFY(f->load({
        posting("01.01.2011", 1, "212101", 1, "0", "500"),
        posting("01.01.2011", 9, "212102", 1, "0", "70"),
        posting("10.03.2011", 1, "212101", 10, "5", "0"),
        posting("11.03.2011", 9, "212102", 10, "6", "0"),
    }));
    // Both groups run on the same prepared run, so XC and VI are built from the same inputs and
    // can be compared.
    ExportRun& run = f->prepare(f->inputs(3));
    ARQUIVOS_BASICOS(run);
    OUTROS_MENSAIS(run);
    const QList<QByteArray> xc = records(f->file("03/XC201103.BAS"));
    const QList<QByteArray> vi = records(f->file("03/VI201103.OUT"));
    // Two accounts are named by fichas, so two register records; there are two March postings, so
    // two VI records.
    QCOMPARE(xc.size(), 2);
    QCOMPARE(vi.size(), 2);
    // Fields are counted from 1: field 6 of a VI record is the account code, as in the head string
    // above.
    QSet<QByteArray> registered{field(xc[0], 4), field(xc[1], 4)};
    QCOMPARE(registered, QSet<QByteArray>({"100030000", "000010007"}));
    QVERIFY(registered.contains(field(vi[0], 6)));
    QVERIFY(registered.contains(field(vi[1], 6)));
    // The two VI records must use different codes, so each account is matched to its own register
    // entry.
    QVERIFY(field(vi[0], 6) != field(vi[1], 6));
}

void TestOtherMonthlyFiles::groupReportsThreeFiles_data() {
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("inicial");
    // The second row also turns on the opening budget, which skips the agreements query.
    QTest::newRow("prefeitura") << 0 << false;
    QTest::newRow("câmara, opening budget") << 1 << true;
    QTest::newRow("institutos e outros") << 2 << false;
}

// Every kind of entity gets the three files; an empty month leaves none.
void TestOtherMonthlyFiles::groupReportsThreeFiles() {
    // Nothing beyond the two organs is loaded here, so every file has no information.
    QFETCH(int, tipo);
    QFETCH(bool, inicial);
    runMonth(inicial, tipo);
    QCOMPARE(f->recorder.finishedNames(),
             QStringList({"CF201103.OUT", "DA201103.OUT", "VI201103.OUT"}));
    for (const StatusLine& line : f->recorder.finished) {
        QCOMPARE(line.status, FileStatus::NenhumaInformacao);
        // A file with no information is removed, not left empty.
        QVERIFY(!f->exists("03/" + line.name));
    }
    ExportInputs in = f->inputs(3);
    in.tipoEntidade = tipo;
    in.inicial = inicial;
    // files() must report three for every entity kind, matching the three names the recorder
    // listed.
    QCOMPARE(otherMonthlyGroup().files(in), 3);
}

// Builds a main without a GUI application; the moc include is needed because the Q_OBJECT class is
// declared in this source file.
QTEST_GUILESS_MAIN(TestOtherMonthlyFiles)
#include "tst_other_monthly_files.moc"
