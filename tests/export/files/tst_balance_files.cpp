/*
 * Checks the balance files that BALANCETES writes for March 2011, byte for byte: revenue (BR),
 * expense (BD), extra-budget revenue (RX) and extra-budget expense (DX). init creates two organs,
 * one in municipality 35 and one in 99, with their entities. Each test then loads its own rows and
 * calls runMarch. Expected lines print municipality 35 as "035" and hold only organ 01's entities.
 * The recorder lists the files in the order BR, BD, RX, DX, and the tests index into that list by
 * position.
 */
#include "GeneratorFixture.h"
#include "TestFiles.h"

#include "export/files/FileGroups.h"

#include <QTest>

using namespace kavra;
using kavra::test::GeneratorFixture;
using kavra::test::crlfLines;

namespace {
// Organ 01 belongs to the municipality 35 with entities 1, 9 and 10; organ 02
// to another municipality with entity 20.
const char* const kEntities[] = {
    "INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, CODIGO_MUN_ORG) VALUES ('01', 35)",
    "INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, CODIGO_MUN_ORG) VALUES ('02', 99)",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODIGO_ORG) VALUES (1, 'PREFEITURA', '01')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODIGO_ORG) VALUES (9, 'FUNDO', '01')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODIGO_ORG) VALUES (10, 'INSTITUTO', '01')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODIGO_ORG) VALUES (20, 'OUTRO', '02')",
};
} // namespace

// The four balance files of a month, byte for byte, on small fixtures.
class TestBalanceFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void revenueBalanceSplitsPositiveAndNegativeFichas();
    void expenseBalanceRecordFromTheBuilderTable();
    void expenseBalanceLogsTheFichasItLeavesOut();
    void extraBudgetRevenueBalance();
    void extraBudgetExpenseBalance();
    void monthWithoutDataLeavesNoFiles();

private:
    void runMarch();
    std::unique_ptr<GeneratorFixture> f;
};

void TestBalanceFiles::init() {
    f = std::make_unique<GeneratorFixture>();
    QVERIFY(f->ready());
    for (const char* sql : kEntities)
        QVERIFY(f->exec(QString::fromLatin1(sql)));
}

void TestBalanceFiles::cleanup() {
    f.reset();
}

// Every test exports month 3. The April rows in the fixtures show that later movements are cut
// off.
void TestBalanceFiles::runMarch() {
    ExportRun& run = f->prepare(f->inputs(3));
    BALANCETES(run);
}

void TestBalanceFiles::revenueBalanceSplitsPositiveAndNegativeFichas() {
    // Revenue codes are reduced to their digits. Fichas of the same entity and code share a line
    // for amounts, while the estimate from RECORC gets a line of its own.
    QVERIFY(f->load({
        "INSERT INTO RECTAB (CODRE) VALUES ('1.1.1.2.02.00')",
        "INSERT INTO RECTAB (CODRE) VALUES ('1.1.1.3.05.00')",
        "INSERT INTO RECTAB (CODRE) VALUES ('1.7.2.1010203')",
        "INSERT INTO RECTAB (CODRE) VALUES ('1721010203456')",
        "INSERT INTO RECTAB (CODRE) VALUES ('9.1.1.1.01.00')",
        // 101 (the code's estimate) has only an annulment in March, 102 receipts.
        "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA) VALUES (101, '1.1.1.2.02.00', 1, 'N')",
        "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA) VALUES (102, '1.1.1.2.02.00', 1, 'N')",
        "INSERT INTO RECORC (CODRE, EMPRESA, TOTOR) VALUES ('1.1.1.2.02.00', 1, 1000)",
        "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (101, '10.03.2011', -50)",
        "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (102, '15.02.2011', 250)",
        "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (102, '11.03.2011', 100.25)",
        "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (102, '31.03.2011', 49.75)",
        "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (102, '01.04.2011', 999)",
        // An estimate and earlier receipts but nothing in March: no line at all.
        "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA) VALUES (103, '1.1.1.3.05.00', 1, 'N')",
        "INSERT INTO RECORC (CODRE, EMPRESA, TOTOR) VALUES ('1.1.1.3.05.00', 1, 500)",
        "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (103, '15.02.2011', 80)",
        // Ten digits become twelve with "00"; thirteen are cut to twelve; the
        // amount up to the month is negative.
        "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA) VALUES (104, '1.7.2.1010203', 9, 'N')",
        "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (104, '20.01.2011', -500)",
        "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (104, '20.03.2011', 100)",
        "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA) VALUES (105, '1721010203456', 10, 'N')",
        "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (105, '02.03.2011', 7)",
        // Another municipality's entity and an extra-budget ficha stay out.
        "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA) VALUES (106, '1.1.1.2.02.00', 20, 'N')",
        "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (106, '02.03.2011', 70)",
        "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA) VALUES (107, '9.1.1.1.01.00', 1, 'S')",
        "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (107, '02.03.2011', 30)",
    }));
    runMarch();
    // Ficha 102 gives 100.25 + 49.75 = 150.00 for March and, with February's 250, 400.00 up to
    // March; April's 999 is left out. Ficha 104 gives 100.00 for the month and -500 + 100 =
    // -400.00 accumulated. Its ten digits 1721010203 gain "00", while 105's thirteen are cut to
    // 172101020345. The estimate 1000 of code 1.1.1.2.02.00 comes last, with every amount zero.
    QCOMPARE(f->file("03/BR201103.BAL"),
             crlfLines({
                 R"("301","035",201100,"01","01","1112020000",201101,"C",0.00,0.00,0.00,150.00,400.00)",
                 R"("301","035",201100,"01","09","172101020300",201101,"C",0.00,0.00,0.00,100.00,-400.00)",
                 R"("301","035",201100,"01","10","172101020345",201101,"C",0.00,0.00,0.00,7.00,7.00)",
                 R"("301","035",201100,"01","01","1112020000",201101,"C",1000.00,0.00,0.00,0.00,0.00)",
             }));
    // BR is the first file finished.
    QCOMPARE(f->recorder.finished.first().status, FileStatus::ComSucesso);
}

void TestBalanceFiles::expenseBalanceRecordFromTheBuilderTable() {
    // The tables hold the category and project codes used, so every ficha gets a BD line.
    // Function, program and action are given unpadded for ficha 1 and padded for ficha 2, and both
    // appear padded in the file.
    QVERIFY(f->load({
        "INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.3.90.30.00', 'MATERIAL')",
        "INSERT INTO TABPROJATIV (PROJATIV) VALUES ('2001')",
        "INSERT INTO DESFOR (CODIF) VALUES (1)",
        // Entity 10 comes first in the database, after 9 in the file.
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO,"
        " CATEC, DOTAC) VALUES (1, 10, 'N', '4', '122', '2', '2001', '7', '3.3.90.30.00', 1500.5)",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO,"
        " CATEC, DOTAC) VALUES (2, 9, 'N', '04', '122', '0002', '2001', '0007', '3.3.90.30.00', 100)",
        // Paid beyond what was committed: the amount to be paid goes negative.
        "INSERT INTO DESPES (PKEMP, FICHA, CODIF, VADEM, DATAE) VALUES (1, 2, 1, 100, '05.03.2011')",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (1, 1, '06.03.2011', 300)",
        "INSERT INTO DESALD (FICHA, DTLAN, IE, VALOR) VALUES (2, '07.02.2011', 8, -40)",
    }));
    runMarch();
    // Lines are ordered by entity: 09 before 10. For ficha 2, the dotation 100 less the 40 from
    // DESALD gives 60.00, and 100 committed less 300 paid gives -200.00. Project 2001 is split
    // into "2","001" and category 3.3.90.30.00 into 33903000.
    QCOMPARE(f->file("03/BD201103.BAL"),
             crlfLines({
                 R"("302","035",201100,"01","09","04","122","0002","2","001","0007","33903000",201103,"C",)"
                 R"(100.00,0.00,0.00,0.00,0.00,0.00,40.00,0.00,0.00,60.00,100.00,100.00,0.00,0.00,)"
                 R"(-200.00,0.00,0.00,0.00,0.00,300.00,300.00,0.00,0.00)",
                 R"("302","035",201100,"01","10","04","122","0002","2","001","0007","33903000",201103,"C",)"
                 R"(1500.50,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,1500.50,0.00,0.00,0.00,0.00,)"
                 R"(0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00)",
             }));
    // BD is the second file finished. With every ficha covered by the tables, its status is
    // ComSucesso.
    QCOMPARE(f->recorder.finished.at(1).status, FileStatus::ComSucesso);
}

// A ficha outside the category or project table has no BD line, but its
// movements are in the documents: the log names it and BD is marked; the
// lines BD can write are unchanged.
void TestBalanceFiles::expenseBalanceLogsTheFichasItLeavesOut() {
    QVERIFY(f->load({
        "INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.3.90.30.00', 'MATERIAL')",
        "INSERT INTO TABPROJATIV (PROJATIV) VALUES ('2001')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO,"
        " CATEC, DOTAC) VALUES (1, 1, 'N', '04', '122', '0002', '2001', '0007', '3.3.90.30.00', 10)",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO,"
        " CATEC, DOTAC) VALUES (7, 1, 'N', '04', '122', '0002', '2001', '0007', '3.3.90.93.00', 50)",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO,"
        " CATEC, DOTAC) VALUES (8, 9, 'N', '04', '122', '0002', '1999', '0007', '3.3.90.30.00', 60)",
        // Both codes unknown, each as wide as the host keeps it.
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO,"
        " CATEC, DOTAC) VALUES (9, 1, 'N', '04', '122', '0002', '1998', '0007', '3.3.90.93.01', 70)",
        "INSERT INTO DESPES (PKEMP, FICHA, CODIF, VADEM, DATAE) VALUES (1, 7, 1, 20, '05.03.2011')",
        "INSERT INTO DESALD (FICHA, DTLAN, IE, VALOR) VALUES (8, '07.02.2011', 1, 5)",
        "INSERT INTO DESALD (FICHA, DTLAN, IE, VALOR) VALUES (9, '31.03.2011', 1, 5)",
    }));
    ExportRun& run = f->prepare(f->inputs(3));
    BALANCETES(run);
    // Only ficha 1 has both codes in the tables. Fichas 7, 8 and 9 are missing from BD even though
    // each has a DESPES or DESALD row.
    QCOMPARE(f->file("03/BD201103.BAL"),
             crlfLines({
                 R"("302","035",201100,"01","01","04","122","0002","2","001","0007","33903000",201103,"C",)"
                 R"(10.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,10.00,0.00,0.00,0.00,0.00,)"
                 R"(0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00)",
             }));
    QCOMPARE(f->recorder.finished.at(1).name, QString("BD201103.BAL"));
    // The fichas left out turn BD's status to DadosIncorretos, even though the file is still
    // written with the lines it can build.
    QCOMPARE(f->recorder.finished.at(1).status, FileStatus::DadosIncorretos);

    // The shared ending of each error message. The tests build the expected text from these pieces
    // so that the per-ficha part stays visible.
    const QString tail = ": O BALANCETE DE DESPESAS (BD) DEIXA A FICHA DE FORA, COM DOTAÇÃO E "
                         "MOVIMENTOS, QUE OS DEMAIS ARQUIVOS INFORMAM";
    const QString catecSolution = "INCLUA A CLASSIFICAÇÃO NA TABELA DE CATEGORIAS ECONÔMICAS OU "
                                  "CORRIJA A CLASSIFICAÇÃO DA FICHA NO MODULO \"ORÇAMENTO\"";
    const QString projativSolution = "INCLUA O PROJETO/ATIVIDADE NA TABELA DE PROJETOS E "
                                     "ATIVIDADES OU CORRIJA O PROJETO/ATIVIDADE DA FICHA NO "
                                     "MODULO \"ORÇAMENTO\"";
    QList<QStringList> entries;
    for (const ErrorLogEntry& e : run.errorLog().entries())
        entries << QStringList{QString::number(e.seq), e.tipo, e.id, e.erro, e.solucao};
    // One entry per ficha, in ficha order, each with seq 302 and type BALANCETE. Ficha 9 lacks
    // both codes, so its error joins the two causes with "E" and its solution joins the two
    // solutions with "; ".
    QCOMPARE(entries,
             (QList<QStringList>{
                 {"302", "BALANCETE", "FICHA: 7",
                  "CLASSIFICAÇÃO 3.3.90.93.00 NÃO CADASTRADA NA TABELA DE CATEGORIAS" + tail,
                  catecSolution},
                 {"302", "BALANCETE", "FICHA: 8",
                  "PROJETO/ATIVIDADE 1999 NÃO CADASTRADO NA TABELA DE PROJETOS E ATIVIDADES" +
                      tail,
                  projativSolution},
                 {"302", "BALANCETE", "FICHA: 9",
                  "CLASSIFICAÇÃO 3.3.90.93.01 NÃO CADASTRADA NA TABELA DE CATEGORIAS E "
                  "PROJETO/ATIVIDADE 1998 NÃO CADASTRADO NA TABELA DE PROJETOS E ATIVIDADES" +
                      tail,
                  catecSolution + "; " + projativSolution},
             }));
}

void TestBalanceFiles::extraBudgetRevenueBalance() {
    // For extra-budget revenue, BALCO_TCE is reduced to its digits. Fichas of the same entity and
    // code share a line, and only the accumulated amount obeys EXP_TCE.
    QVERIFY(f->load({
        "INSERT INTO RECTAB (CODRE) VALUES ('9.1.1.1.01.00')",
        "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA, BALCO_TCE, EXP_TCE)"
        " VALUES (301, '9.1.1.1.01.00', 1, 'S', '1.1.2.1.01', 'S')",
        "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (301, '15.02.2011', 30)",
        "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (301, '01.03.2011', 80)",
        "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (301, '01.04.2011', 999)",
        // Not sent to the court, but its month amount joins the item's (same
        // entity and code): only the accumulated amount tests the flag.
        "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA, BALCO_TCE, EXP_TCE)"
        " VALUES (302, '9.1.1.1.01.00', 1, 'S', '1.1.2.1.01', 'N')",
        "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (302, '31.03.2011', 5)",
        // A code without digits, moved only before the month.
        "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA, BALCO_TCE, EXP_TCE)"
        " VALUES (303, '9.1.1.1.01.00', 9, 'S', 'X', 'S')",
        "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (303, '10.01.2011', 25)",
        // Negative amounts.
        "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA, BALCO_TCE, EXP_TCE)"
        " VALUES (304, '9.1.1.1.01.00', 10, 'S', '2.2.2', 'S')",
        "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (304, '20.03.2011', -150)",
        // Another municipality.
        "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA, BALCO_TCE, EXP_TCE)"
        " VALUES (305, '9.1.1.1.01.00', 20, 'S', '1.1.2.1.01', 'S')",
        "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (305, '20.03.2011', 1)",
    }));
    runMarch();
    // Entity 01 has 80 + 5 = 85.00 for March, while its accumulated 30 + 80 = 110.00 leaves out
    // ficha 302 with EXP_TCE 'N'. Entity 09's 'X' has no digits, so its field is bare and empty,
    // and it carries 0.00 for the month and 25.00 from January. Entity 10's '2.2.2' becomes 222.
    // Ficha 305 of entity 20 is missing.
    QCOMPARE(f->file("03/RX201103.BAL"),
             crlfLines({
                 R"("303","035",201100,"01","01",112101,201101,"C",0.00,0.00,85.00,110.00)",
                 R"("303","035",201100,"01","09",,201101,"C",0.00,0.00,0.00,25.00)",
                 R"("303","035",201100,"01","10",222,201101,"C",0.00,0.00,-150.00,-150.00)",
             }));
}

void TestBalanceFiles::extraBudgetExpenseBalance() {
    // Only fichas with EXTRA 'S' in municipality 35 count, so 403 (entity 20) and 404 (EXTRA 'N')
    // add nothing. Each DESSUB row is dated by DTPAG.
    QVERIFY(f->load({
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO_TCE) VALUES (401, 1, 'S', '2.1.8.8.01')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO_TCE) VALUES (402, 9, 'S', '')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO_TCE) VALUES (403, 20, 'S', '2.1.8.8.01')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO_TCE) VALUES (404, 1, 'N', '2.1.8.8.01')",
        "INSERT INTO DESPES (PKEMP, FICHA, VADEM, DATAE) VALUES (1, 401, 1000, '01.01.2011')",
        "INSERT INTO DESPES (PKEMP, FICHA, VADEM, DATAE) VALUES (2, 402, 1000, '01.01.2011')",
        "INSERT INTO DESPES (PKEMP, FICHA, VADEM, DATAE) VALUES (3, 403, 1000, '01.01.2011')",
        "INSERT INTO DESPES (PKEMP, FICHA, VADEM, DATAE) VALUES (4, 404, 1000, '01.01.2011')",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (1, 1, '28.02.2011', 100)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (1, 2, '31.03.2011', 120.1)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (1, 3, '01.04.2011', 999)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (2, 1, '10.02.2011', 50)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (2, 2, '10.03.2011', -70)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (3, 1, '10.03.2011', 5)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (4, 1, '10.03.2011', 6)",
    }));
    runMarch();
    // Entity 01 has 120.10 paid in March and 100 + 120.10 = 220.10 accumulated, with April's 999
    // left out. Entity 09's empty BALCO_TCE gives a bare empty field, -70.00 for the month and 50
    // - 70 = -20.00 accumulated.
    QCOMPARE(f->file("03/DX201103.BAL"),
             crlfLines({
                 R"("304","035",201100,"01","01",218801,201101,"C",0.00,0.00,120.10,220.10)",
                 R"("304","035",201100,"01","09",,201101,"C",0.00,0.00,-70.00,-20.00)",
             }));
}

void TestBalanceFiles::monthWithoutDataLeavesNoFiles() {
    // With no rows beyond the entities, the four files are still listed, each with
    // NenhumaInformacao and none created.
    runMarch();
    QStringList names;
    for (const StatusLine& line : f->recorder.finished) {
        names << line.name;
        QCOMPARE(line.status, FileStatus::NenhumaInformacao);
    }
    QCOMPARE(names, QStringList({"BR201103.BAL", "BD201103.BAL", "RX201103.BAL", "DX201103.BAL"}));
    for (const QString& name : names)
        QVERIFY(!f->exists("03/" + name));
    // DX finishes last, so the recorder's last label is DX's.
    QCOMPARE(f->recorder.last.label, QString("304. BALANCETES DE DESPESA EXTRA-ORÇAMENTARIAS"));
}

QTEST_GUILESS_MAIN(TestBalanceFiles)
#include "tst_balance_files.moc"
