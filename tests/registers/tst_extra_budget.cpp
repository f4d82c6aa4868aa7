/*
 * Tests how revenue and expense sheets are linked to the court's extra-budget codes, each slot on
 * a fresh GeneratorFixture that init loads with kBase and cleanup drops. CourtCodes writes its
 * default table to an XML file when that file is missing and reads it back, matching codes by
 * their digits alone. ExtraSheets reads one side's sheets in batches and keeps edits pending until
 * save, and save stores either every pending row or none. The RX and DX files written afterwards
 * carry the stored codes.
 */
#include "GeneratorFixture.h"
#include "TestFiles.h"

#include "data/Connection.h"
#include "data/Query.h"
#include "data/VeltSettings.h"
#include "export/files/FileGroups.h"
#include "registers/ExtraBudget.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace kavra;
using kavra::test::crlfLines;
using kavra::test::GeneratorFixture;

namespace {
// Organ 01 of municipality 35 with entities 1 and 9. Revenue sheets 301 (coded,
// not sent), 302 and 303 (no code) with March receipts; expense sheets 401
// (coded) and 402 (no code) of the same BALCO with March payments.
const char* const kBase[] = {
    "INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, CODIGO_MUN_ORG) VALUES ('01', 35)",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODIGO_ORG) VALUES (1, 'PREFEITURA', '01')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODIGO_ORG) VALUES (9, 'FUNDO', '01')",
    "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('9.1.1.1.01.00', 'INSS RETIDO')",
    "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA, BALCO, BALCO_TCE, EXP_TCE)"
    " VALUES (301, '9.1.1.1.01.00', 1, 'S', '212101', '100030000', 'N')",
    "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA, BALCO) VALUES (302, '9.1.1.1.01.00', 9,"
    " 'S', '212101')",
    "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA, BALCO) VALUES (303, '9.1.1.1.01.00', 1,"
    " 'S', '212201')",
    "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA) VALUES (304, '9.1.1.1.01.00', 1, 'N')",
    "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (301, '10.03.2011', 80)",
    "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (302, '10.03.2011', 20)",
    "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME) VALUES ('01', '099', '01',"
    " '0109901', 'RETENCOES')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO, BALCO, BALCO_TCE, EXP_TCE)"
    " VALUES (401, 1, 'S', '0109901', '212101', '100030000', 'S')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO, BALCO) VALUES (402, 9, 'S', '0109901',"
    " '212101')",
    "INSERT INTO DESPES (PKEMP, FICHA, VADEM, DATAE) VALUES (1, 401, 1000, '01.03.2011')",
    "INSERT INTO DESPES (PKEMP, FICHA, VADEM, DATAE) VALUES (2, 402, 1000, '01.03.2011')",
    "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (1, 1, '31.03.2011', 100)",
    "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (2, 1, '31.03.2011', 50)",
};

// Returns the first value of the query as text, so counts are compared as strings such as "0".
QString scalar(const QString& sql) {
    return firstValue(Connection::database(), Sql(sql)).toString();
}

// Grid rows are ordered by BALCO, not by FICHA, so tests look a sheet up by its FICHA; the result
// is -1 when the sheet is absent.
int rowOf(const ExtraSheets& s, int ficha) {
    for (int i = 0; i < s.rowCount(); ++i)
        if (s.row(i).asRead.value("FICHA").toInt() == ficha)
            return i;
    return -1;
}
} // namespace

class TestExtraBudget : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { f.reset(); }
    void defaultCourtTableIsWrittenAndReadBack();
    void codesAreComparedByTheirDigits();
    void sheetsAreReadInBatches();
    void relationshipReachesTheFiles();
    void duplicationFillsOnlyUncodedSheetsOfTheSameBalco();
    void refusedSaveStoresNothingAndKeepsTheEdits_data();
    void refusedSaveStoresNothingAndKeepsTheEdits();

private:
    std::unique_ptr<GeneratorFixture> f;
};

// A fresh fixture for each slot keeps one slot's saves and inserts out of the next.
void TestExtraBudget::init() {
    f = std::make_unique<GeneratorFixture>();
    QVERIFY(f->ready());
    QVERIFY(f->load(kBase));
}

void TestExtraBudget::defaultCourtTableIsWrittenAndReadBack() {
    QTemporaryDir dir;
    const QString path = dir.filePath("TABDEF/KAVRA_RECEITA_EXT2009.XML");
    QString error;
    // The result tests as true on success; on failure, error holds the reason.
    const auto created = CourtCodes::readOrCreate(path, &error);
    QVERIFY2(created, qPrintable(error));
    // Written in the table's order: the executive's column, then the legislative's.
    const auto packet = readDataPacket(path);
    QVERIFY(packet);
    QCOMPARE(packet->rows.size(), 28);
    QCOMPARE(packet->fields.at(0).name, "CODIGO");
    QCOMPARE(packet->fields.at(1).width, 256);
    QCOMPARE(packet->rows.at(0), QStringList({"100002004", "Restos a Pagar 2004"}));
    // The file keeps the table's own order, so this code sits at row 6 ahead of the lower code at
    // row 14.
    QCOMPARE(packet->rows.at(6), QStringList({"199999999", "Repasse do Duodecimo da Camara"}));
    QCOMPARE(packet->rows.at(14), QStringList({"100080000", "ARO"}));
    QCOMPARE(packet->rows.at(15), QStringList({"200002004", "Restos a Pagar 2004"}));
    QCOMPARE(packet->rows.at(27), QStringList({"200070000", "IRRF"}));
    // Read again as it is, and listed by code.
    const auto again = CourtCodes::readOrCreate(path, &error);
    // present is true because the file now exists; the last check shows that a missing file reads
    // as not present.
    QVERIFY(again && again->present());
    QCOMPARE(again->rows().size(), 28);
    QCOMPARE(again->rows().first().first(), "100002004");
    // Read back and sorted by code, row 6 now holds 100010000, not the code that was written
    // there.
    QCOMPARE(again->rows().at(6).first(), "100010000");
    QCOMPARE(again->rows().last().first(), "200070000");
    QVERIFY(!CourtCodes::read(dir.filePath("NONE.XML")).present());
}

void TestExtraBudget::codesAreComparedByTheirDigits() {
    QTemporaryDir dir;
    const QString path = dir.filePath("codes.xml");
    QVERIFY(CourtCodes::readOrCreate(path, nullptr));
    const CourtCodes codes = CourtCodes::read(path);
    // describe compares digits only, so "1.0006.0000" and " 10006 0000 " both reduce to 100060000.
    QCOMPARE(codes.describe("1.0006.0000").value_or("-"), "ISS");
    QCOMPARE(codes.describe(" 10006 0000 ").value_or("-"), "ISS");
    // An unknown code and an empty text both give no description.
    QVERIFY(!codes.describe("100060001"));
    QVERIFY(!codes.describe(""));
    // panelText is 17 spaces, the code's digits, two spaces and the description, and it is empty
    // for an unknown code.
    QCOMPARE(codes.panelText("1.0007.0000"), QString(17, ' ') + "100070000  IRRF");
    QCOMPARE(codes.panelText("999"), QString());
}

// A large table opens with its first batch; the rest comes as asked.
void TestExtraBudget::sheetsAreReadInBatches() {
    QVERIFY(f->exec("EXECUTE BLOCK AS DECLARE I INTEGER = 1000; BEGIN WHILE (I < 1600) DO BEGIN "
                    "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA, BALCO) VALUES (:I, "
                    "'9.1.1.1.01.00', 1, 'S', '3' || :I); I = I + 1; END END"));
    ExtraSheets s(Connection::database(), ExtraSide::Revenue);
    s.open();
    // Only the first batch of 256 rows is read on open.
    QCOMPARE(s.rowCount(), 256);
    QVERIFY(s.canFetchMore());
    s.fetchAll();
    // 603 = the 600 added sheets plus 301, 302 and 303; 304 is not extra and is never listed.
    QCOMPARE(s.rowCount(), 603);
    QVERIFY(!s.canFetchMore());
    // Ordered by BALCO; the entity written with two digits after it.
    QCOMPARE(s.row(0).balcoEmp, "21210101");
    QCOMPARE(s.row(1).balcoEmp, "21210109");
    QCOMPARE(s.row(2).balcoEmp, "21220101");
    // Row 3 is the first added sheet, because '31000' sorts after '212201'.
    QCOMPARE(s.row(3).asRead.value("FICHA").toInt(), 1000);
}

// Marked and coded on the grid: nothing stored until saved, then RX and DX show it.
void TestExtraBudget::relationshipReachesTheFiles() {
    ExtraSheets revenue(Connection::database(), ExtraSide::Revenue);
    revenue.open();
    QCOMPARE(revenue.rowCount(), 3);
    QCOMPARE(revenue.row(0).asRead.value("NOMRE").toString(), "INSS RETIDO");
    // All three rows are marked, and 302 also gets a code, so three rows are pending, yet nothing
    // is stored yet.
    revenue.markAll(true);
    revenue.setBalcoTce(rowOf(revenue, 302), "1.0004.0000");
    QCOMPARE(revenue.pendingCount(), 3);
    QCOMPARE(scalar("SELECT COUNT(*) FROM RECDIS WHERE EXP_TCE = 'S'"), "0");

    // Generated before the save, there is no RX file, since no stored revenue sheet is marked for
    // export.
    BALANCETES(f->prepare(f->inputs(3)));
    QVERIFY(!f->exists("03/RX201103.BAL"));

    // save returns an empty optional on success, and otherwise a refusal carrying its messages.
    const auto refusal = revenue.save();
    QVERIFY2(!refusal, qPrintable(refusal ? refusal->messages.value(0).text : QString()));
    QCOMPARE(revenue.pendingCount(), 0);
    QCOMPARE(scalar("SELECT COUNT(*) FROM RECDIS WHERE EXP_TCE = 'S'"), "3");
    ExtraSheets expense(Connection::database(), ExtraSide::Expense);
    expense.open();
    QCOMPARE(expense.row(0).asRead.value("NOME").toString(), "RETENCOES");
    // 401 is already coded and marked in kBase, so only 402 needs a code here.
    expense.setBalcoTce(rowOf(expense, 402), "200050000");
    QCOMPARE(expense.save(), std::nullopt);

    BALANCETES(f->prepare(f->inputs(3)));
    // 301 carries its receipt of 80 under entity 01 and 302 carries 20 under entity 09 with its
    // new code. 303 has neither a code nor a receipt and has no line.
    QCOMPARE(f->file("03/RX201103.BAL"),
             crlfLines({
                 R"("303","035",201100,"01","01",100030000,201101,"C",0.00,0.00,80.00,80.00)",
                 R"("303","035",201100,"01","09",100040000,201101,"C",0.00,0.00,20.00,20.00)",
             }));
    // The amounts are the March payments from DESSUB, 100 and 50, not the committed 1000 in
    // DESPES.
    QCOMPARE(f->file("03/DX201103.BAL"),
             crlfLines({
                 R"("304","035",201100,"01","01",100030000,201101,"C",0.00,0.00,100.00,100.00)",
                 R"("304","035",201100,"01","09",200050000,201101,"C",0.00,0.00,50.00,50.00)",
             }));
}

void TestExtraBudget::duplicationFillsOnlyUncodedSheetsOfTheSameBalco() {
    QVERIFY(f->exec("UPDATE RECDIS SET BALCO_TCE = '100070000' WHERE FICHA = 303"));
    QVERIFY(f->exec("INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA, BALCO, BALCO_TCE) VALUES "
                    "(305, '9.1.1.1.01.00', 9, 'S', '212101', ' ')"));
    ExtraSheets s(Connection::database(), ExtraSide::Revenue);
    s.open();
    // Built from 301: its code, and its BALCO as the prefix to match.
    const auto d = s.duplicationFrom(rowOf(s, 301));
    QVERIFY(d);
    QCOMPARE(d->code, "100030000");
    QCOMPARE(d->prefix, "212101");
    QCOMPARE(ExtraSheets::duplicationQuestion(*d),
             "Deseja Duplicar o Relacionamento do Codigo \"100030000\" para todos as Contas com o "
             "Campo BALCO començando com \"212101%\" ?");
    QCOMPARE(s.duplicate(*d), 2); // 302 and the blank 305; 303 keeps its own
    QCOMPARE(s.save(), std::nullopt);
    // LIST joins the rows in FICHA order, so one string shows every sheet's stored code.
    QCOMPARE(scalar("SELECT LIST(FICHA || '=' || BALCO_TCE, ' ') FROM (SELECT FICHA, BALCO_TCE "
                    "FROM RECDIS WHERE EXTRA = 'S' ORDER BY FICHA)"),
             "301=100030000 302=100030000 303=100070000 305=100030000");
}

void TestExtraBudget::refusedSaveStoresNothingAndKeepsTheEdits_data() {
    QTest::addColumn<QString>("elsewhere");
    QTest::addColumn<QString>("message");
    // A save is refused in two ways: the database carries a lock flag, or a row changed since it
    // was read.
    QTest::newRow("locked database") << "UPDATE CADCLI SET BLOQBANCO = 'S', BLOQNOME = 'ADM'"
                                     << "bloqueado para manutenção!";
    QTest::newRow("row changed by another user")
        << "UPDATE RECDIS SET BALCO_TCE = '100040000' WHERE FICHA = 303"
        << "alterado ou excluído por outro usuário";
}

// One refused row refuses the whole save: the other rows are not stored either.
void TestExtraBudget::refusedSaveStoresNothingAndKeepsTheEdits() {
    QFETCH(QString, elsewhere);
    QFETCH(QString, message);
    ExtraSheets s(Connection::database(), ExtraSide::Revenue);
    s.open();
    // Two edits are left pending on the grid before the other connection acts.
    s.setBalcoTce(rowOf(s, 302), "100050000");
    s.setBalcoTce(rowOf(s, 303), "100060000");
    {
        QString error;
        // A second connection makes the change behind the grid's back and is closed before the
        // save, so only the stored data differs.
        QSqlDatabase other = Connection::open("other", Connection::database().databaseName(),
                                              VeltSettings::read(), &error);
        QVERIFY2(other.isOpen(), qPrintable(error));
        QVERIFY(QSqlQuery(other).exec(elsewhere));
        other.close();
    }
    // Removed after the block, once the local handle no longer exists.
    QSqlDatabase::removeDatabase("other");
    const auto refusal = s.save();
    QVERIFY(refusal && !refusal->messages.isEmpty());
    QVERIFY2(refusal->messages.first().text.contains(message),
             qPrintable(refusal->messages.first().text));
    QCOMPARE(scalar("SELECT COUNT(*) FROM RECDIS WHERE BALCO_TCE IN ('100050000', '100060000')"),
             "0");
    // After the refusal, both edits are still pending and the grid still shows the new code.
    QCOMPARE(s.pendingCount(), 2);
    QCOMPARE(s.row(rowOf(s, 302)).balcoTce, "100050000");
}

QTEST_GUILESS_MAIN(TestExtraBudget)
#include "tst_extra_budget.moc"
