/*
 * Checks the four asset files that ARQUIVOS_PATRIMONIO writes for a month (BP, BO, RB and BN) byte
 * for byte, against expected lines that crlfLines joins with CRLF. init gives each test a fresh
 * GeneratorFixture loaded with two organs and the rows of fixture(). runMonth then builds that
 * month's inputs and runs the group. The expected lines count fields from 1, write an empty text
 * field as a pair of quotes, and take the recorder's file list in the order the group finishes the
 * files.
 */
#include "GeneratorFixture.h"
#include "TestFiles.h"

#include "export/files/FileGroups.h"

#include <QTest>

using namespace kavra;
using kavra::test::crlfLines;
using kavra::test::field;
using kavra::test::GeneratorFixture;
using kavra::test::records;

namespace {

// Builds one PT_MOVBEM insert. The date is dd.mm.yyyy text and the value is spliced in as a bare
// SQL number, so "100.5" is stored as a number and later printed as 100.50.
QString movement(int asset, const char* date, char kind, const char* value,
                 const char* history = "") {
    return QStringLiteral("INSERT INTO PT_MOVBEM (CODIGO_PAT_MOV, DATA_MOV, TIPO_MOV, VALOR_MOV,"
                          " HISTORICO_MOV) VALUES (%1, '%2', '%3', %4, '%5')")
        .arg(asset)
        .arg(QLatin1String(date))
        .arg(QLatin1Char(kind))
        .arg(QLatin1String(value), QString::fromUtf8(history));
}

// The asset manager (type 2, after an orderer) typed a short CPF with dots.
// Assets 1001 and 1002 belong to entities of the municipality, 1003 to the
// other one. 1001 was registered twice with the same movement in March.
QStringList fixture() {
    // The CPF '123.456.7' keeps only its digits, 1234567, and 'PORT 10/09' becomes 1009, both as
    // kManager expects. The two identical 16.03 rows of 1001 are there to check that duplicates
    // collapse into one record.
    return {
        QStringLiteral(
            "INSERT INTO KAVRA_GEST (CODIGO, EMPRESA, CPF, TIPO) VALUES (1, 1, '111', '1')"),
        QStringLiteral("INSERT INTO KAVRA_GEST (CODIGO, EMPRESA, CPF, INGRESSO, VINCULO, NOMEACAO,"
                       " TIPO) VALUES (2, 1, '123.456.7', 'C', 'J', 'PORT 10/09', '2')"),
        QStringLiteral(
            "INSERT INTO PT_CADPAT (CODIGO_PAT, DISCR_PAT, CODIGO_TIP_PAT, EMPRESA_PAT,"
            " NEMPG_PAT) VALUES (1001, 'Microcomputador, \"3 GHz\"', 2, 1, '2011/00017')"),
        QStringLiteral("INSERT INTO PT_CADPAT (CODIGO_PAT, DISCR_PAT, EMPRESA_PAT)"
                       " VALUES (1002, 'Veículo', 9)"),
        QStringLiteral("INSERT INTO PT_CADPAT (CODIGO_PAT, EMPRESA_PAT) VALUES (1003, 20)"),
        movement(1002, "15.12.2010", 'A', "58000"),
        movement(1002, "28.02.2011", 'A', "1"),
        movement(1001, "31.03.2011", 'A', "100.5"),
        movement(1001, "16.03.2011", 'A', "9800"),
        movement(1001, "16.03.2011", 'A', "9800"),
        movement(1002, "20.03.2011", 'R', "61000", "Reavaliação, laudo"),
        movement(1001, "28.03.2011", 'B', "380", "Baixa - termo 02/2011"),
        movement(1003, "10.03.2011", 'A', "5"),
        movement(1001, "01.04.2011", 'A', "7"),
    };
}

// Asset codes are written quoted and zero-padded to twenty digits, so 1001 becomes sixteen zeros
// followed by 1001.
const QString kAsset1001 = QStringLiteral(R"("00000000000000001001")");
const QString kAsset1002 = QStringLiteral(R"("00000000000000001002")");
// The manager block shared by every record: CPF digits, INGRESSO, VINCULO and the digits of
// NOMEACAO, all taken from the type 2 row.
const QString kManager = QStringLiteral(R"("1234567","C","J","1009")");

} // namespace

// The asset files, byte for byte, on a small fixture.
class TestAssetFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void movementsOfMarch();
    void januaryCarriesEarlierYears();
    void openingBudgetLeavesThemEmpty();
    void noManagerLeavesItsFieldsEmpty();

private:
    void runMonth(int month, bool inicial = false);
    std::unique_ptr<GeneratorFixture> f;
};

void TestAssetFiles::init() {
    f = std::make_unique<GeneratorFixture>();
    QVERIFY(f->ready());
    QVERIFY(f->loadTwoOrgans());
    QVERIFY(f->load(fixture()));
}

void TestAssetFiles::cleanup() {
    f.reset();
}

// inicial must be set on the inputs before prepare receives them; prepare's result is what the
// group runs on.
void TestAssetFiles::runMonth(int month, bool inicial) {
    ExportInputs in = f->inputs(month);
    in.inicial = inicial;
    ARQUIVOS_PATRIMONIO(f->prepare(in));
}

// The month's movements only, one record for identical rows, by asset and date.
void TestAssetFiles::movementsOfMarch() {
    // Only 1001 has incorporations in March. 1002's fall in December and February, 1003 belongs to
    // entity 20, and the 01.04 row lies past the month. The description comes out uppercased,
    // without its comma and quotes.
    runMonth(3);
    QCOMPARE(f->file("03/BP201103.PAT"), crlfLines({
                                             R"("980","035",)" + kAsset1001 +
                                                 R"(,201103,20110316,"MICROCOMPUTADOR  3 GHZ",)"
                                                 R"(2,1,201100,"01","01",)" +
                                                 kManager + ",9800.00",
                                             R"("980","035",)" + kAsset1001 +
                                                 R"(,201103,20110331,"MICROCOMPUTADOR  3 GHZ",)"
                                                 R"(2,1,201100,"01","01",)" +
                                                 kManager + ",100.50",
                                         }));
    QCOMPARE(
        f->file("03/BO201103.PAT"),
        crlfLines({
            R"("981","035",)" + kAsset1001 + R"(,20110316,201103,201100,"01","01",)" + kManager,
            R"("981","035",)" + kAsset1001 + R"(,20110331,201103,201100,"01","01",)" + kManager,
        }));
    // RB holds the write-off (B) and the revaluation (R), ordered by asset. 1001's write-off
    // carries 2 and 1002's revaluation carries 1, and each history is uppercased with accents and
    // punctuation dropped, so 'Baixa - termo 02/2011' becomes "BAIXA  TERMO 02 2011".
    QCOMPARE(f->file("03/RB201103.PAT"),
             crlfLines({
                 R"("982","035",)" + kAsset1001 + R"(,20110328,201103,201100,"01","01",)" +
                     kManager + R"(,2,380.00,"BAIXA  TERMO 02 2011")",
                 R"("982","035",)" + kAsset1002 + R"(,20110320,201103,201100,"01","09",)" +
                     kManager + R"(,1,61000.00,"REAVALIACAO LAUDO")",
             }));
    // The commitment '2011/00017' of 1001 shows as "20110001"; both BN records repeat it, one for
    // each incorporation date.
    QCOMPARE(f->file("03/BN201103.PAT"),
             crlfLines({
                 R"("983","035",)" + kAsset1001 + R"(,201100,"01","01",20110316,"20110001",201103)",
                 R"("983","035",)" + kAsset1001 + R"(,201100,"01","01",20110331,"20110001",201103)",
             }));
    // The files finish in the order BP, BO, RB, BN, so the last label the recorder holds is BN's.
    QCOMPARE(f->recorder.finishedNames(),
             (QStringList{"BP201103.PAT", "BO201103.PAT", "RB201103.PAT", "BN201103.PAT"}));
    QCOMPARE(f->recorder.last.label, QStringLiteral("983. CONTROLE DE BENS POR NOTAS DE EMPENHOS"));
}

// January writes every incorporation up to its end, a previous year's too,
// with that movement's own competence.
void TestAssetFiles::januaryCarriesEarlierYears() {
    runMonth(1);
    // 1002's incorporation of 15.12.2010 reaches January with its own competence, 201012. Because
    // 1002 has no NEMPG_PAT, its note field is an empty quoted string.
    QCOMPARE(f->file("01/BN201101.PAT"), crlfLines({R"("983","035",)" + kAsset1002 +
                                                    R"(,201100,"01","09",20101215,"",201012)"}));
    const QList<QByteArray> bp = records(f->file("01/BP201101.PAT"));
    QCOMPARE(bp.size(), 1);
    // Field 4 is the competence. Field 7 is the asset type, which is bare and empty because 1002
    // has no CODIGO_TIP_PAT.
    QCOMPARE(field(bp.first(), 4), QByteArray("201012"));
    QCOMPARE(field(bp.first(), 7), QByteArray(""));
    QCOMPARE(records(f->file("01/BO201101.PAT")).size(), 1);
    // No write-off or revaluation falls in January, so no RB file is created.
    QVERIFY(!f->exists("01/RB201101.PAT"));
}

void TestAssetFiles::openingBudgetLeavesThemEmpty() {
    // With inicial set, all four files are still listed, each with NenhumaInformacao and none
    // written to disk.
    runMonth(3, true);
    QCOMPARE(f->recorder.finishedNames(),
             (QStringList{"BP201103.PAT", "BO201103.PAT", "RB201103.PAT", "BN201103.PAT"}));
    for (const auto& line : f->recorder.finished) {
        QCOMPARE(line.status, FileStatus::NenhumaInformacao);
        QVERIFY(!f->exists(QStringLiteral("03/") + line.name));
    }
}

void TestAssetFiles::noManagerLeavesItsFieldsEmpty() {
    // Only the type 2 manager is deleted. The type 1 row stays and is not used in its place, so BP
    // fields 12 to 15 and RB fields 9 to 12 come out as empty quoted strings.
    QVERIFY(f->exec(QStringLiteral("DELETE FROM KAVRA_GEST WHERE TIPO = '2'")));
    runMonth(3);
    const QByteArray bp = records(f->file("03/BP201103.PAT")).value(0);
    const QByteArray rb = records(f->file("03/RB201103.PAT")).value(0);
    for (int n = 12; n <= 15; ++n)
        QCOMPARE(field(bp, n), QByteArray("\"\""));
    for (int n = 9; n <= 12; ++n)
        QCOMPARE(field(rb, n), QByteArray("\"\""));
}

QTEST_GUILESS_MAIN(TestAssetFiles)
#include "tst_asset_files.moc"
