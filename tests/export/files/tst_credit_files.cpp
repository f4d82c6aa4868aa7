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

// Organ 01 of the municipality 35 with entities 1 and 9; organ 02 of another
// municipality with entity 20. Fichas: 1 an ordinary allocation, 2 a special
// credit (no appropriation), 3 an extraordinary one without project, action
// or economic code, 4 of the other municipality, 5 the allocation that gives.
// Decree 11's law has no date; 12's law number carries a comma and a quote.
const char* const kFixture[] = {
    "INSERT INTO DESDIS (FICHA, EMPRESA, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC, DOTAC)"
    " VALUES (1, 1, '4', '122', '2', '2001', '7', '3.3.90.30.00', 1000)",
    "INSERT INTO DESDIS (FICHA, EMPRESA, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC, DOTAC,"
    " CREDITO) VALUES (2, 9, '12', '361', '0003', '1004', '0004', '4.4.90.52.00', 0, 'ES')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, FUNCAO, SUBFUNCAO, PROGRAMA, DOTAC, CREDITO)"
    " VALUES (3, 1, '6', '182', '7', 0, 'EX')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC, DOTAC)"
    " VALUES (4, 20, '4', '122', '2', '2001', '7', '3.3.90.30.00', 1000)",
    "INSERT INTO DESDIS (FICHA, EMPRESA, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC, DOTAC)"
    " VALUES (5, 1, '04', '122', '0002', '2002', '0008', '3.3.90.39.00', 500)",
    "INSERT INTO CADDECRETO (DECRETO, LEI, DTLEI) VALUES (10, '1.300', '20.12.2010')",
    "INSERT INTO CADDECRETO (DECRETO, LEI, DTLEI) VALUES (11, '1.301', NULL)",
    "INSERT INTO CADDECRETO (DECRETO, LEI, DTLEI) VALUES (12, 'L,\"9', '30.12.2010')",
};

QString change(int ficha, const char* dtlan, int ie, int decreto, const char* valor) {
    return QStringLiteral("INSERT INTO DESALD (FICHA, DTLAN, IE, DECRETO, VALOR) VALUES (%1, '%2', "
                          "%3, %4, %5)")
        .arg(ficha)
        .arg(QLatin1String(dtlan))
        .arg(ie)
        .arg(decreto)
        .arg(QLatin1String(valor));
}

// The changes of March and around it. On 15.03 a supplement funded by an
// annulment (decree 10), a credit operation, and a reallocation of decree 12
// whose destination is read right after the credit operation; on 16.03
// another reallocation.
QStringList marchChanges() {
    return {
        change(1, "08.03.2011", 3, 10, "100"),
        change(2, "08.03.2011", 2, 10, "200.5"),
        change(3, "08.03.2011", 5, 11, "300"),
        change(1, "15.03.2011", 1, 10, "150"),
        change(5, "15.03.2011", 1, 10, "-150"),
        change(1, "15.03.2011", 4, 10, "400"),
        change(1, "15.03.2011", 8, 12, "450"),
        change(5, "15.03.2011", 8, 12, "-450"),
        change(2, "16.03.2011", 9, 12, "75"),
        change(5, "16.03.2011", 9, 12, "-75"),
        change(1, "31.03.2011", 2, 12, "12.5"),
        // In none of the files: nothing changed, another municipality, a
        // decree never registered, outside the month.
        change(1, "20.03.2011", 3, 10, "0"),
        change(1, "20.03.2011", 8, 12, "0"),
        change(4, "20.03.2011", 3, 10, "999"),
        change(4, "20.03.2011", 8, 12, "-999"),
        change(1, "20.03.2011", 3, 99, "999"),
        change(5, "20.03.2011", 1, 99, "-999"),
        change(1, "28.02.2011", 3, 10, "999"),
        change(1, "01.04.2011", 9, 12, "999"),
    };
}

const QString kBlock1 =
    QStringLiteral(R"("01","01","04","122","0002","2","001","0007","33903000")");
const QString kBlock2 =
    QStringLiteral(R"("01","09","12","361","0003","1","004","0004","44905200")");
const QString kBlock3 = QStringLiteral(R"("01","01","06","182","0007","","000","0000","")");
const QString kBlock5 =
    QStringLiteral(R"("01","01","04","122","0002","2","002","0008","33903900")");

} // namespace

// The four credit files, byte for byte, on a small fixture.
class TestCreditFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void creditsBySourceAndKind();
    void annulmentsPositiveReallocationsAsStored();
    void creditAndReallocationAgree();
    void filesByKindOfEntity_data();
    void filesByKindOfEntity();

private:
    void runMonth(int tipoEntidade = 0);
    std::unique_ptr<GeneratorFixture> f;
};

void TestCreditFiles::init() {
    f = std::make_unique<GeneratorFixture>();
    QVERIFY(f->ready());
    QVERIFY(f->loadTwoOrgans());
    QVERIFY(f->load(kFixture));
}

void TestCreditFiles::cleanup() {
    f.reset();
}

void TestCreditFiles::runMonth(int tipoEntidade) {
    ExportInputs in = f->inputs(3);
    in.tipoEntidade = tipoEntidade;
    CREDITOS_ADICIONAIS(f->prepare(in));
}

// Each source in its own amount field; a change that names no source (a
// reallocation received) writes no code and no amount, also right after a
// credit operation; rows of one date numbered in order.
void TestCreditFiles::creditsBySourceAndKind() {
    QVERIFY(f->load(marchChanges()));
    runMonth();
    const QString head = QStringLiteral(R"("701","035",201100,)");
    QCOMPARE(f->file("03/CA201103.CRD"),
             crlfLines({
                 head + "20110308,1," + kBlock1 +
                     R"(,201103,"1300 10","10 11","S","S",100.00,0.00,0.00,0.00)",
                 head + "20110308,2," + kBlock2 +
                     R"(,201103,"1300 10","10 11","E","E",0.00,200.50,0.00,0.00)",
                 head + "20110308,3," + kBlock3 +
                     R"(,201103,"1301 0","11 11","X","S",300.00,0.00,0.00,0.00)",
                 head + "20110315,1," + kBlock1 +
                     R"(,201103,"1300 10","10 11","S","A",0.00,0.00,0.00,150.00)",
                 head + "20110315,2," + kBlock1 +
                     R"(,201103,"1300 10","10 11","S","O",0.00,0.00,400.00,0.00)",
                 head + "20110315,3," + kBlock1 +
                     R"(,201103,"L 9 10","12 11","S","",0.00,0.00,0.00,0.00)",
                 head + "20110316,1," + kBlock2 +
                     R"(,201103,"L 9 10","12 11","E","",0.00,0.00,0.00,0.00)",
                 head + "20110331,1," + kBlock1 +
                     R"(,201103,"L 9 10","12 11","S","E",0.00,12.50,0.00,0.00)",
             }));
    QCOMPARE(f->recorder.finished.first().status, FileStatus::ComSucesso);
}

// FA turns the annulments positive; RT keeps what reallocations take as
// stored; each file numbers its dates from 1 again.
void TestCreditFiles::annulmentsPositiveReallocationsAsStored() {
    QVERIFY(f->load(marchChanges()));
    runMonth();
    QCOMPARE(f->file("03/FA201103.CRD"),
             crlfLines({R"("702","035",201100,20110315,1,)" + kBlock5 + ",150.00"}));
    QCOMPARE(f->file("03/RT201103.CRD"),
             crlfLines({
                 R"("703","035",201100,20110315,1,)" + kBlock5 + R"(,201103,"L 9 10","R",-450.00)",
                 R"("703","035",201100,20110316,1,)" + kBlock5 + R"(,201103,"L 9 10","R",-75.00)",
             }));
    QCOMPARE(f->file("03/DT201103.CRD"),
             crlfLines({
                 R"("704","035",201100,20110315,1,)" + kBlock1 + ",201103,450.00",
                 R"("704","035",201100,20110316,1,)" + kBlock2 + ",201103,75.00",
             }));
}

// The two sides of one transfer, and the credit and annulment of one decree,
// tell the same date, competence and amount; CA and RT name the decree's law alike.
void TestCreditFiles::creditAndReallocationAgree() {
    QVERIFY(f->load({
        change(1, "22.03.2011", 8, 12, "1500"),
        change(5, "22.03.2011", 8, 12, "-1500"),
        change(1, "23.03.2011", 1, 11, "700.25"),
        change(5, "23.03.2011", 1, 11, "-700.25"),
    }));
    runMonth();
    const QList<QByteArray> ca = records(f->file("03/CA201103.CRD"));
    const QList<QByteArray> fa = records(f->file("03/FA201103.CRD"));
    const QList<QByteArray> rt = records(f->file("03/RT201103.CRD"));
    const QList<QByteArray> dt = records(f->file("03/DT201103.CRD"));
    QCOMPARE(ca.size(), 2);
    QCOMPARE(fa.size(), 1);
    QCOMPARE(rt.size(), 1);
    QCOMPARE(dt.size(), 1);

    // Each file numbers its first date from 1, whatever the file before ended with.
    for (const QByteArray& first : {ca[0], fa[0], rt[0], dt[0]})
        QCOMPARE(field(first, 5), QByteArray("1"));
    // Origin (RT) and destination (DT) of the transfer.
    QCOMPARE(field(rt[0], 4), field(dt[0], 4));
    QCOMPARE(field(rt[0], 15), field(dt[0], 15));
    QCOMPARE(field(rt[0], 18), QByteArray("-1500.00"));
    QCOMPARE(field(dt[0], 16), QByteArray("1500.00"));
    // The destination is also a CA record, under the same law as in RT.
    QCOMPARE(field(ca[0], 4), field(rt[0], 4));
    QCOMPARE(field(ca[0], 16), field(rt[0], 16));
    QCOMPARE(field(ca[0], 16), QByteArray("\"L 9 10\""));
    // The credit funded by annulment (CA source A) and the annulment (FA).
    QCOMPARE(field(ca[1], 4), field(fa[0], 4));
    QCOMPARE(field(ca[1], 19), QByteArray("\"A\""));
    QCOMPARE(field(ca[1], 23), field(fa[0], 15));
    QCOMPARE(field(fa[0], 15), QByteArray("700.25"));
}

void TestCreditFiles::filesByKindOfEntity_data() {
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QStringList>("names");
    const QStringList all{"CA201103.CRD", "FA201103.CRD", "RT201103.CRD", "DT201103.CRD"};
    QTest::newRow("prefeitura") << 0 << all;
    QTest::newRow("câmara") << 1 << all;
    QTest::newRow("institutos e outros") << 2 << QStringList{"RT201103.CRD", "DT201103.CRD"};
}

// CA and FA belong to a town hall or a chamber only; the group reports as
// many files as it writes, so the run's bar ends full.
void TestCreditFiles::filesByKindOfEntity() {
    QFETCH(int, tipo);
    QFETCH(QStringList, names);
    QVERIFY(f->load(marchChanges()));
    runMonth(tipo);
    QCOMPARE(f->recorder.finishedNames(), names);
    for (const StatusLine& line : f->recorder.finished)
        QCOMPARE(line.status, FileStatus::ComSucesso);
    QCOMPARE(f->exists("03/CA201103.CRD"), tipo != 2);
    QCOMPARE(f->exists("03/FA201103.CRD"), tipo != 2);

    ExportInputs in = f->inputs(3);
    in.tipoEntidade = tipo;
    QCOMPARE(creditGroup().files(in), int(names.size()));
}

QTEST_GUILESS_MAIN(TestCreditFiles)
#include "tst_credit_files.moc"
