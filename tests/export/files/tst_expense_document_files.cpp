/*
 * Tests the expense document generator DOCUMENTOS_DESPESA by comparing the seven files it writes
 * against expected text, byte for byte, plus the recorder's statuses and the run's error log. init
 * gives every test except the demo one a fresh GeneratorFixture seeded from kBase. Each test then
 * loads its own rows, calls runMarch, and reads the results back through the fixture. cleanup
 * drops the fixture so no rows leak between tests. The data-driven demo test skips the fixture,
 * opens the program's own connection, and checks NP against a direct query.
 */
#include "GeneratorFixture.h"
#include "TestFiles.h"

#include "data/Connection.h"
#include "data/Query.h"
#include "export/RecordHelpers.h"
#include "export/files/FileGroups.h"

#include <QMap>
#include <QTest>

using namespace kavra;
using kavra::test::crlfLines;
using kavra::test::GeneratorFixture;
using kavra::test::sortedLines;

namespace {

// Organ 01 of the municipality 35 with entity 1; organ 09 of another
// municipality with entity 9. Fichas: 1 material, 2 payroll, 3 extra-budget,
// 4 of entity 9. The first manager by code has a letter as its role; the
// expense orderer is the lowest code of role "1".
const char* const kBase[] = {
    "INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, CODIGO_MUN_ORG) VALUES ('01', 35)",
    "INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, CODIGO_MUN_ORG) VALUES ('09', 99)",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODIGO_ORG, CPF_ORDENA) VALUES (1, 'PREFEITURA', '01',"
    " '222.333.444-05')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODIGO_ORG) VALUES (9, 'OUTRA', '09')",
    "INSERT INTO KAVRA_GEST (CODIGO, EMPRESA, CPF, NOME, TIPO) VALUES (1, 1, '999.999.999-99',"
    " 'PAPEL SEM NUMERO', 'A')",
    "INSERT INTO KAVRA_GEST (CODIGO, EMPRESA, CPF, NOME, TIPO) VALUES (2, 1, '111.444.777-35',"
    " 'João da Silva', '1')",
    "INSERT INTO KAVRA_GEST (CODIGO, EMPRESA, CPF, NOME, TIPO) VALUES (3, 9, '555.555.555-55',"
    " 'SEGUNDO', '1')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC)"
    " VALUES (1, 1, 'N', '4', '122', '2', '2001', '7', '3.3.90.30.00')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC)"
    " VALUES (2, 1, 'N', '04', '122', '0002', '2001', '0007', '3.1.90.11.00')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA) VALUES (3, 1, 'S')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA) VALUES (4, 9, 'N')",
    "INSERT INTO DESFOR (CODIF, NOME) VALUES (1, 'Oficina do Zé')",
    "INSERT INTO DESFOR (CODIF, NOME, INSMF, UF) VALUES (2, 'EMPRESA', '12.345.678/0001-90', 'SP')",
    "INSERT INTO DESFOR (CODIF, NOME, INSMF, TIPO_EMPRESA) VALUES (3, 'PESSOA', '123.456.789-09', "
    "'')",
    "INSERT INTO DESFOR (CODIF, NOME, INSMF, TIPO_EMPRESA) VALUES (4, 'LETRA', '123.456.789-09', "
    "'J')",
    "INSERT INTO DESFOR (CODIF, NOME, INSMF, TIPO_EMPRESA) VALUES (5, 'DECLARADA', "
    "'123.456.789-09',"
    " '1')",
    "INSERT INTO KAVRA_FOLHA (CATEC, TIPO) VALUES ('3.1.90.11.00', 'AN')",
};

// Column order for a DESPES row; %1 receives all thirteen SQL literals verbatim, so every caller
// must supply exactly thirteen values in this order, with dates written as 'dd.mm.yyyy'.
const char* const kCommitment =
    "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA, CODIF, CATEC, TPEM, PRODU, VADEM, SATUA,"
    " LICIT, KAVRA_TIPOFOLHA, PKEMPA) VALUES (%1)";

// Builds the INSERT through QLatin1String, so the values must stay ASCII; the accented base rows
// go through fromUtf8 in init instead.
QString commitment(const char* values) {
    return QString::fromLatin1(kCommitment).arg(QLatin1String(values));
}

} // namespace

// The expense document files NE, LQ, NF, IF, NP, PF and CP, byte for byte, on
// small fixtures; NP also against the statement it replaces, on the demo.
class TestExpenseDocumentFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void commitments();
    void liquidationsPayrollBlock();
    void invoicesAndTheirItems();
    void paymentOrdersAndCheques();
    void payrollPaymentOrders();
    void commitmentsWhoseSupplierDoesNotExist();
    void monthWithoutDataLeavesNoFiles();
    // Supplies the month column, so the demo comparison runs once for January and once for March.
    void paymentOrdersEqualTheProcedureJoinedRowByRow_data();
    void paymentOrdersEqualTheProcedureJoinedRowByRow();

private:
    // Returns a reference to the run held by the fixture; it stays valid until cleanup resets f.
    ExportRun& runMarch();
    // Null during the demo test, which never creates a fixture.
    std::unique_ptr<GeneratorFixture> f;
};

void TestExpenseDocumentFiles::init() {
    // The prefix must match the demo test's name; if that test is renamed, init builds a fixture
    // it does not use and the demo run gets no skip.
    if (QByteArray(QTest::currentTestFunction()).startsWith("paymentOrdersEqual"))
        return; // the demo database, not a fixture
    // A new fixture per test, so the rows each test loads start from kBase alone; a failing
    // QVERIFY here aborts only the current test.
    f = std::make_unique<GeneratorFixture>();
    QVERIFY(f->ready());
    // fromUtf8 keeps the accented names ('João', 'Zé') intact, so the files can show them
    // upper-cased without accents.
    for (const char* sql : kBase)
        QVERIFY(f->exec(QString::fromUtf8(sql)));
}

void TestExpenseDocumentFiles::cleanup() {
    // Destroying the fixture discards its database; resetting an already null pointer after the
    // demo test does nothing.
    f.reset();
}

ExportRun& TestExpenseDocumentFiles::runMarch() {
    // inputs(3) selects March, so every date test expects 2011 03, and the file names carry 201103
    // under the folder "03/".
    ExportRun& run = f->prepare(f->inputs(3));
    // Writes NE, LQ, NF, IF, NP, PF and CP in that order, which is the order the recorder's
    // finished list follows.
    DOCUMENTOS_DESPESA(run);
    return run;
}

// Field trace for commitment 10: FUNCAO '4' becomes "04", PROGRAMA '2' becomes "0002", PROJATIV
// '2001' splits into "2","001", ACAO '7' becomes "0007", and CATEC '3.3.90.30.00' gives its first
// eight digits, "33903000". The amounts 1000.00,100.00,900.00 come from VADEM 100 plus SATUA 900,
// VADEM itself and SATUA. LICIT NULL and CONVITE both give "N", DISPENSA gives "D" and INEXIGIVEL
// gives "I". The field after NEMPG is the export month, 201103.
void TestExpenseDocumentFiles::commitments() {
    QVERIFY(f->load({
        // No document, no payroll classification: written, and logged.
        commitment("10, 1, '05.03.2011', 1, 1, '3.3.90.30.00', 'OR', 'Papel A4', 100, 900, NULL,"
                   " NULL, NULL"),
        // Payroll classification: the payroll creditor, no message.
        commitment("11, 2, '01.03.2011', 2, 1, '3.1.90.11.00', 'ES', 'FOLHA', 5000, 0, NULL, 'AN',"
                   " NULL"),
        // Kind of person empty: taken from the document's length (14 and 11
        // digits); a letter there neither counts nor stops the statement; a
        // digit given is kept.
        commitment("12, 3, '07.03.2011', 1, 2, '3.3.90.30.00', 'GL', 'X', 10, 0, 'DISPENSA', NULL,"
                   " NULL"),
        commitment("13, 4, '08.03.2011', 1, 3, '3.3.90.30.00', 'XX', 'X', 10, 0, 'INEXIGIVEL',"
                   " NULL, NULL"),
        commitment("14, 5, '09.03.2011', 1, 4, '3.3.90.30.00', NULL, 'X', 10, 0, NULL, NULL, NULL"),
        commitment("15, 6, '10.03.2011', 1, 5, '3.3.90.30.00', 'OR', 'X', 10, 0, 'CONVITE', NULL,"
                   " NULL"),
        // Out: an annulment, an extra-budget ficha, another municipality, April.
        commitment("16, 7, '11.03.2011', 1, 2, '3.3.90.30.00', 'OR', 'X', -10, 0, NULL, NULL, 12"),
        commitment("17, 8, '11.03.2011', 3, 2, NULL, 'OR', 'X', 10, 0, NULL, NULL, NULL"),
        commitment("18, 9, '11.03.2011', 4, 2, NULL, 'OR', 'X', 10, 0, NULL, NULL, NULL"),
        commitment("19, 10, '01.04.2011', 1, 2, NULL, 'OR', 'X', 10, 0, NULL, NULL, NULL"),
    }));
    // Kept so the error log can be read after the files are written.
    const ExportRun& run = runMarch();

    // Shared ending for lines whose supplier has no UF; the fifth field is the UF, as commitment
    // 12's "SP" shows, and the final digits are the entity's CPF_ORDENA without punctuation.
    const QString tail = R"("","","","","",0,"O","0000","22233344405")";
    QCOMPARE(
        f->file("03/NE201103.DCD"),
        crlfLines({
            R"("601","035",201100,"01","01",20110305,"1",201103,"04","122","0002","2","001","0007",)"
            R"("33903000","O","PAPEL A4",1000.00,100.00,900.00,"11144477735","",0,"",0,"N","1","",)"
            R"("OFICINA DO ZE",)" +
                tail,
            R"("601","035",201100,"01","01",20110301,"2",201103,"04","122","0002","2","001","0007",)"
            R"("31901100","E","FOLHA",5000.00,5000.00,0.00,"11144477735","",0,"",0,"N","6",)"
            R"("66666666666","OFICINA DO ZE",)" +
                tail,
            R"("601","035",201100,"01","01",20110307,"3",201103,"04","122","0002","2","001","0007",)"
            R"("33903000","G","X",10.00,10.00,0.00,"11144477735","",0,"",0,"D","1",)"
            R"("12345678000190","EMPRESA","","","","","SP",0,"O","0000","22233344405")",
            R"("601","035",201100,"01","01",20110308,"4",201103,"04","122","0002","2","001","0007",)"
            R"("33903000","","X",10.00,10.00,0.00,"11144477735","",0,"",0,"I","2","12345678909",)"
            R"("PESSOA",)" +
                tail,
            R"("601","035",201100,"01","01",20110309,"5",201103,"04","122","0002","2","001","0007",)"
            R"("33903000","","X",10.00,10.00,0.00,"11144477735","",0,"",0,"N","2","12345678909",)"
            R"("LETRA",)" +
                tail,
            R"("601","035",201100,"01","01",20110310,"6",201103,"04","122","0002","2","001","0007",)"
            R"("33903000","O","X",10.00,10.00,0.00,"11144477735","",0,"",0,"N","1","12345678909",)"
            R"("DECLARADA",)" +
                tail,
        }));
    // NE is the first file finished; it carries the incorrect-data status because the run logged
    // entries for it, while its lines are still written.
    QCOMPARE(f->recorder.finished.first().name, QStringLiteral("NE201103.DCD"));
    QCOMPARE(f->recorder.finished.first().status, FileStatus::DadosIncorretos);

    // seq 28 marks a supplier without CNPJ/CPF and 29 an unknown commitment kind. The id uses
    // NEMPG ("EMPENHO: 1"), not PKEMP. Commitment 11 also names supplier 1, which has no document,
    // yet it is not logged, because its payroll creditor replaces the supplier. A NULL TPEM is
    // reported with an empty quoted kind.
    QList<QStringList> entries;
    for (const ErrorLogEntry& e : run.errorLog().entries())
        entries << QStringList{QString::number(e.seq), e.status, e.tipo, e.id, e.erro, e.solucao};
    const QString kindSolution = "INFORME NO MODULO \"CONTAS\" CADASTRO DE EMPENHO O TIPO DO "
                                 "EMPENHO: ORDINÁRIO (OR), GLOBAL (GL) OU ESTIMATIVO (ES)";
    QCOMPARE(entries,
             (QList<QStringList>{
                 {"28", "E", "EMPENHO", "EMPENHO: 1 ENT: 1",
                  "CNPJ/CPF DO FORNECEDOR NÃO INFORMADO, CÓDIGO:1",
                  "INFORME NO MODULO \"CONTAS\" CADASTRO DE FORNECEDOR"},
                 {"29", "E", "EMPENHO", "EMPENHO: 4 ENT: 1",
                  "TIPO DE EMPENHO DESCONHECIDO: \"XX\", DEVE SER OR, GL OU ES", kindSolution},
                 {"29", "E", "EMPENHO", "EMPENHO: 5 ENT: 1",
                  "TIPO DE EMPENHO DESCONHECIDO: \"\", DEVE SER OR, GL OU ES", kindSolution},
             }));
}

// Commitment 20 has 40 and 60.5 on the 10th, which make one line of 100.50; the -40 reversal and
// the April parcel are absent. Commitment 21's 'AN - NORMAL' matches KAVRA_FOLHA's 'AN' on its
// first two characters and gets the payroll block 201103,"AN",20110331,400.00. Commitment 22's
// 'AD' gets the empty block 0,"",0,0.00. The name is the orderer, "JOAO DA SILVA", upper-cased
// with its accent dropped.
void TestExpenseDocumentFiles::liquidationsPayrollBlock() {
    QVERIFY(f->load({
        commitment(
            "20, 7, '02.03.2011', 1, 2, '3.3.90.30.00', 'OR', 'X', 500, 0, NULL, NULL, NULL"),
        // The host keeps more than the type in the column: its first two characters count.
        commitment("21, 8, '01.03.2011', 2, 1, '3.1.90.11.00', 'ES', 'X', 500, 0, NULL,"
                   " 'AN - NORMAL', NULL"),
        // A payroll type not configured for the classification: not payroll.
        commitment("22, 9, '01.03.2011', 2, 1, '3.1.90.11.00', 'ES', 'X', 500, 0, NULL, 'AD',"
                   " NULL"),
        // Two parcels on one day are one line; a reversal and April stay out.
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (20, 1, '10.03.2011', 40)",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (20, 2, '10.03.2011', 60.5)",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM) VALUES (20, 3, 1, '12.03.2011', "
        "-40)",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (20, 4, '01.04.2011', 5)",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (21, 1, '31.03.2011', 400)",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (22, 1, '31.03.2011', 300)",
    }));
    runMarch();
    // sortedLines makes the comparison ignore line order, which this file does not fix.
    QCOMPARE(sortedLines(f->file("03/LQ201103.DCD")),
             sortedLines(crlfLines({
                 R"("612","035",201100,"01","01",20110302,"7",20110310,201103,"11144477735",)"
                 R"("JOAO DA SILVA","000",100.50,0,"",0,0.00)",
                 R"("612","035",201100,"01","01",20110301,"8",20110331,201103,"11144477735",)"
                 R"("JOAO DA SILVA","000",400.00,201103,"AN",20110331,400.00)",
                 R"("612","035",201100,"01","01",20110301,"9",20110331,201103,"11144477735",)"
                 R"("JOAO DA SILVA","000",300.00,0,"",0,0.00)",
             })));
    // The second finished file is LQ; nothing was logged for it, so it ends with success.
    QCOMPARE(f->recorder.finished.at(1).status, FileStatus::ComSucesso);
}

// NF trace for invoice 'NF 1.001': the date is its DTLAN, "10" is NEMPG, 20110315 is the payment
// date from RATEIO_PAGAMENTO, the number keeps only its digits ("1001"), and the supplier's CNPJ
// and UF follow. Invoice 'S/N 77' of commitment 31 has no payment row, so that date is 0; its
// supplier has a CPF and no UF.
void TestExpenseDocumentFiles::invoicesAndTheirItems() {
    QVERIFY(f->load({
        commitment(
            "30, 10, '01.03.2011', 1, 2, '3.3.90.30.00', 'OR', 'X', 100, 0, NULL, NULL, NULL"),
        commitment(
            "31, 11, '01.03.2011', 1, 3, '3.3.90.30.00', 'OR', 'X', 100, 0, NULL, NULL, NULL"),
        "INSERT INTO DESPESITEM (PKEMP, ITEM, DESCR, UND, QTD, VLUNIT, VLTOTAL)"
        " VALUES (30, 1, 'Resma de papel', 'RS', 10, 5.5, 55)",
        "INSERT INTO DESPESITEM (PKEMP, ITEM, DESCR, UND, QTD, VLUNIT, VLTOTAL)"
        " VALUES (30, 2, 'Caneta', 'CX', 3, 15, 45)",
        "INSERT INTO DESPESITEM (PKEMP, ITEM, DESCR, UND, QTD, VLUNIT, VLTOTAL)"
        " VALUES (31, 1, 'Conserto', 'SV', 1, 100, 100)",
        // Three invoices of one parcel, paid by a cheque and a part withheld.
        "INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, SERIE_SELO, DTLAN, VALOR) VALUES (30, 1, 'NF "
        "1.001', 'A1', '09.03.2011', 40)",
        "INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, SERIE_SELO, DTLAN, VALOR) VALUES (30, 1, 'NF "
        "1.002', 'A1', '10.03.2011', 30)",
        "INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, SERIE_SELO, DTLAN, VALOR) VALUES (30, 1, 'NF "
        "1.003', 'A1', '11.03.2011', 30)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, CONTA, CHEQN, VALOR) VALUES (1, "
        "30, 1, '15.03.2011', 1, '123', 90)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, CONTA, CHEQN, VALOR) VALUES (2, "
        "30, 1, '15.03.2011', 1, 'DESCONTO', 10)",
        // Not paid yet: payment date 0.
        "INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, DTLAN, VALOR) VALUES (31, 1, 'S/N 77', "
        "'20.03.2011', 100)",
        // Out: April, and an invoice without value.
        "INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, DTLAN, VALOR) VALUES (31, 1, '78', '01.04.2011', "
        "100)",
        "INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, DTLAN, VALOR) VALUES (31, 1, '79', '21.03.2011', "
        "0)",
    }));
    runMarch();
    // Fields between the series and the supplier's document, identical on every NF line here.
    const QString zeros = R"("","","",0,)";
    // Trailing value fields, identical on every NF line here; the invoice value itself comes just
    // before them.
    const QString amounts = R"(,0.00,0.00,0.00,0.00,"2",0,0)";
    QCOMPARE(sortedLines(f->file("03/NF201103.DCD")),
             sortedLines(crlfLines({
                 R"("602","035",201100,"01","01",20110309,"10",20110315,"X","1001",201103,"A1",)" +
                     zeros + R"("12345678000190","SP",20110309,40.00)" + amounts,
                 R"("602","035",201100,"01","01",20110310,"10",20110315,"X","1002",201103,"A1",)" +
                     zeros + R"("12345678000190","SP",20110310,30.00)" + amounts,
                 R"("602","035",201100,"01","01",20110311,"10",20110315,"X","1003",201103,"A1",)" +
                     zeros + R"("12345678000190","SP",20110311,30.00)" + amounts,
                 R"("602","035",201100,"01","01",20110320,"11",0,"X","77",201103,"",)" + zeros +
                     R"("12345678909","",20110320,100.00)" + amounts,
             })));
    // Every item of the commitment once per invoice: two items, three invoices.
    QCOMPARE(
        sortedLines(f->file("03/IF201103.DCD")),
        sortedLines(crlfLines({
            R"("603","035",201100,"01","01",20110309,"10",20110315,"X","1001","001","RESMA DE PAPEL","RS",10.00,5.50,55.00)",
            R"("603","035",201100,"01","01",20110309,"10",20110315,"X","1001","002","CANETA","CX",3.00,15.00,45.00)",
            R"("603","035",201100,"01","01",20110310,"10",20110315,"X","1002","001","RESMA DE PAPEL","RS",10.00,5.50,55.00)",
            R"("603","035",201100,"01","01",20110310,"10",20110315,"X","1002","002","CANETA","CX",3.00,15.00,45.00)",
            R"("603","035",201100,"01","01",20110311,"10",20110315,"X","1003","001","RESMA DE PAPEL","RS",10.00,5.50,55.00)",
            R"("603","035",201100,"01","01",20110311,"10",20110315,"X","1003","002","CANETA","CX",3.00,15.00,45.00)",
            R"("603","035",201100,"01","01",20110320,"11",0,"X","77","001","CONSERTO","SV",1.00,100.00,100.00)",
        })));
}

// Commitment 40 is the one with an NP line for parcel 2: March's 300.00 paid and 420.00 still
// owed, traced as 1000 - 100 - 200 - 300 + 20. The April 50 falls after the month's last day and
// is not subtracted. Commitment 41 is an annulment (VADEM -100), and its -20 parcel gives no NP
// line. Fully paid commitments 42 to 44 show 0.00 owed.
void TestExpenseDocumentFiles::paymentOrdersAndCheques() {
    QVERIFY(f->load({
        "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO)"
        " VALUES (1, 1, '1', '1234-5', '12.345-6', '311201')",
        "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO) VALUES (2, 1, '000', '311101')",
        // 1000 committed, 100 annulled, 200 paid in February and 300 in March,
        // 20 given back on the annulment, 50 paid in April: 420 still to pay.
        commitment(
            "40, 12, '10.02.2011', 1, 2, '3.3.90.30.00', 'OR', 'X', 1000, 0, NULL, NULL, NULL"),
        commitment(
            "41, 13, '20.02.2011', 1, 2, '3.3.90.30.00', 'OR', 'X', -100, 0, NULL, NULL, 40"),
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (40, 1, '25.02.2011', 200)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (40, 2, '10.03.2011', 300)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (40, 3, '05.04.2011', 50)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (41, 1, '15.03.2011', -20)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, CONTA, CHEQN, VALOR) VALUES (1, "
        "40, 2, '10.03.2011', 1, '123', 280)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, CONTA, CHEQN, VALOR) VALUES (2, "
        "40, 2, '10.03.2011', 1, 'DESCONTO', 20)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, CONTA, CHEQN, VALOR) VALUES (3, "
        "41, 1, '15.03.2011', 1, '124', -20)",
        // Paid from the cash; by a document that is not a cheque number; by a
        // transfer without cheque number.
        commitment(
            "42, 14, '01.03.2011', 1, 2, '3.3.90.30.00', 'OR', 'X', 50, 0, NULL, NULL, NULL"),
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (42, 1, '12.03.2011', 50)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, CONTA, CHEQN, VALOR) VALUES (4, "
        "42, 1, '12.03.2011', 2, '125', 50)",
        commitment(
            "43, 15, '01.03.2011', 1, 2, '3.3.90.30.00', 'OR', 'X', 70, 0, NULL, NULL, NULL"),
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (43, 1, '14.03.2011', 70)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, CONTA, CHEQN, VALOR) VALUES (5, "
        "43, 1, '14.03.2011', 1, 'CH-77', 70)",
        commitment(
            "44, 16, '01.03.2011', 1, 2, '3.3.90.30.00', 'OR', 'X', 80, 0, NULL, NULL, NULL"),
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (44, 1, '16.03.2011', 80)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, CONTA, CHEQN, VALOR) VALUES (6, "
        "44, 1, '16.03.2011', 1, '', 80)",
    }));
    // Only the files are checked here, so the run reference is not kept.
    runMarch();
    // Manager 2, the lowest code with role "1"; manager 1 is passed over because its role is a
    // letter. Its CPF is given as digits and its name upper-cased without the accent.
    const QString orderer = R"("11144477735","JOAO DA SILVA")";
    // Compared without sorting, so NP's line order, ascending by commitment date and number here,
    // is part of the contract.
    QCOMPARE(
        f->file("03/NP201103.DCD"),
        crlfLines({
            R"("604","035",201100,"01","01",20110210,"12","002","40",201103,"40",20110310,300.00,420.00,)" +
                orderer,
            R"("604","035",201100,"01","01",20110301,"14","001","42",201103,"42",20110312,50.00,0.00,)" +
                orderer,
            R"("604","035",201100,"01","01",20110301,"15","001","43",201103,"43",20110314,70.00,0.00,)" +
                orderer,
            R"("604","035",201100,"01","01",20110301,"16","001","44",201103,"44",20110316,80.00,0.00,)" +
                orderer,
        }));
    // Only cheques: no cash, no withheld part, no other document, no annulment.
    QCOMPARE(
        sortedLines(f->file("03/CP201103.DCD")),
        sortedLines(crlfLines({
            R"("605","035",201100,"01","01",20110210,"12","002","40","0001","012345","0000123456","1236",201103,20110310,280.00,1)",
            R"("605","035",201100,"01","01",20110301,"16","001","44","0001","012345","0000123456","0",201103,20110316,80.00,1)",
        })));
}

// KAVRA_FOLHA now lists 3.1.90.11.00 under both AN and AD, yet each parcel of commitment 50
// appears once, with its commitment's type AN. Commitment 52 has type AN and a classification
// configured for AN, but it lies outside 3.1 and is excluded. Commitment 51 has no type.
void TestExpenseDocumentFiles::payrollPaymentOrders() {
    QVERIFY(f->load({
        "INSERT INTO KAVRA_FOLHA (CATEC, TIPO) VALUES ('3.1.90.11.00', 'AD')",
        "INSERT INTO KAVRA_FOLHA (CATEC, TIPO) VALUES ('3.3.90.30.00', 'AN')",
        // A classification listed with two types: the payment is its commitment's type, once.
        commitment("50, 17, '01.03.2011', 2, 1, '3.1.90.11.00', 'ES', 'X', 1000, 0, NULL, 'AN',"
                   " NULL"),
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (50, 1, '31.03.2011', 600)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (50, 2, '31.03.2011', 400)",
        // No payroll type, and a classification outside 3.1: not payroll payments.
        commitment(
            "51, 18, '01.03.2011', 2, 1, '3.1.90.11.00', 'ES', 'X', 10, 0, NULL, NULL, NULL"),
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (51, 1, '31.03.2011', 10)",
        commitment(
            "52, 19, '01.03.2011', 1, 1, '3.3.90.30.00', 'OR', 'X', 10, 0, NULL, 'AN', NULL"),
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (52, 1, '31.03.2011', 10)",
    }));
    runMarch();
    QCOMPARE(
        sortedLines(f->file("03/PF201103.DCD")),
        sortedLines(crlfLines({
            R"("613","035",201100,"01","01",20110301,"17","001","50",201103,"AN",20110331,201103,600.00)",
            R"("613","035",201100,"01","01",20110301,"17","002","50",201103,"AN",20110331,201103,400.00)",
        })));
    // The three payments are payment orders all the same.
    QCOMPARE(f->file("03/NP201103.DCD").count('\n'), 4);
}

// A commitment naming a supplier that is not in DESFOR stays in every file that
// selects it, with the supplier's fields empty; the log names it once and each
// such file ends "Dados incorretos". A commitment of a payroll classification
// keeps the payroll creditor; the missing document is not logged besides.
void TestExpenseDocumentFiles::commitmentsWhoseSupplierDoesNotExist() {
    // Commitment 60 names supplier 777 and commitment 61 names 778; neither exists in DESFOR.
    // Commitment 62 is the control with an existing supplier.
    QVERIFY(f->load({
        "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO)"
        " VALUES (1, 1, '1', '1234-5', '12.345-6', '311201')",
        commitment("60, 20, '02.03.2011', 1, 777, '3.3.90.30.00', 'OR', 'Sumiu', 100, 0, NULL,"
                   " NULL, NULL"),
        commitment("61, 21, '03.03.2011', 2, 778, '3.1.90.11.00', 'ES', 'FOLHA', 200, 0, NULL,"
                   " 'AN', NULL"),
        // Its supplier exists: the lines as ever.
        commitment("62, 22, '04.03.2011', 1, 2, '3.3.90.30.00', 'OR', 'X', 50, 0, NULL, NULL,"
                   " NULL"),
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (60, 1, '10.03.2011', 100)",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (61, 1, '31.03.2011', 200)",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (62, 1, '10.03.2011', 50)",
        "INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, DTLAN, VALOR) VALUES (60, 1, '500', '09.03.2011',"
        " 100)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (60, 1, '15.03.2011', 100)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (61, 1, '31.03.2011', 200)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (62, 1, '15.03.2011', 50)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, CONTA, CHEQN, VALOR) VALUES (1, "
        "60, 1, '15.03.2011', 1, '123', 100)",
    }));
    // Kept so the error log can be compared at the end.
    const ExportRun& run = runMarch();

    const QString tail = R"("","","","","",0,"O","0000","22233344405")";
    // Supplier 777's line keeps kind "1" with empty document and name. Payroll commitment 61 keeps
    // the creditor "6","66666666666" with an empty name.
    QCOMPARE(
        f->file("03/NE201103.DCD"),
        crlfLines({
            R"("601","035",201100,"01","01",20110302,"20",201103,"04","122","0002","2","001","0007",)"
            R"("33903000","O","SUMIU",100.00,100.00,0.00,"11144477735","",0,"",0,"N","1","","",)" +
                tail,
            R"("601","035",201100,"01","01",20110303,"21",201103,"04","122","0002","2","001","0007",)"
            R"("31901100","E","FOLHA",200.00,200.00,0.00,"11144477735","",0,"",0,"N","6",)"
            R"("66666666666","",)" +
                tail,
            R"("601","035",201100,"01","01",20110304,"22",201103,"04","122","0002","2","001","0007",)"
            R"("33903000","O","X",50.00,50.00,0.00,"11144477735","",0,"",0,"N","1",)"
            R"("12345678000190","EMPRESA","","","","","SP",0,"O","0000","22233344405")",
        }));
    const QString orderer = R"("11144477735","JOAO DA SILVA")";
    // LQ shows the orderer rather than the supplier, so these lines match the control commitment's
    // lines in form.
    QCOMPARE(sortedLines(f->file("03/LQ201103.DCD")),
             sortedLines(crlfLines({
                 R"("612","035",201100,"01","01",20110302,"20",20110310,201103,)" + orderer +
                     R"(,"000",100.00,0,"",0,0.00)",
                 R"("612","035",201100,"01","01",20110303,"21",20110331,201103,)" + orderer +
                     R"(,"000",200.00,201103,"AN",20110331,200.00)",
                 R"("612","035",201100,"01","01",20110304,"22",20110310,201103,)" + orderer +
                     R"(,"000",50.00,0,"",0,0.00)",
             })));
    // Supplier fields are empty, including the UF; the payment date 20110315 comes from payment 1
    // of commitment 60.
    QCOMPARE(f->file("03/NF201103.DCD"),
             crlfLines({R"("602","035",201100,"01","01",20110309,"20",20110315,"X","500",201103,)"
                        R"("","","","",0,"","",20110309,100.00,0.00,0.00,0.00,0.00,"2",0,0)"}));
    QCOMPARE(
        f->file("03/NP201103.DCD"),
        crlfLines({
            R"("604","035",201100,"01","01",20110302,"20","001","60",201103,"60",20110315,100.00,0.00,)" +
                orderer,
            R"("604","035",201100,"01","01",20110303,"21","001","61",201103,"61",20110331,200.00,0.00,)" +
                orderer,
            R"("604","035",201100,"01","01",20110304,"22","001","62",201103,"62",20110315,50.00,0.00,)" +
                orderer,
        }));
    // Only commitment 61 has a payroll type, so PF has one line.
    QCOMPARE(
        f->file("03/PF201103.DCD"),
        crlfLines({
            R"("613","035",201100,"01","01",20110303,"21","001","61",201103,"AN",20110331,201103,200.00)",
        }));
    // Only commitment 60 has a payment row with a cheque number, so CP has one line.
    QCOMPARE(
        f->file("03/CP201103.DCD"),
        crlfLines({
            R"("605","035",201100,"01","01",20110302,"20","001","60","0001","012345","0000123456","1236",201103,20110315,100.00,1)",
        }));

    // Pairs each file's two-letter prefix with its status as an integer, in finishing order. IF
    // has no item rows to write here, and its status differs from the other six files.
    QStringList statuses;
    for (const StatusLine& line : f->recorder.finished)
        statuses << line.name.left(2) + QLatin1Char(' ') + QString::number(int(line.status));
    QCOMPARE(statuses, QStringList({"NE 0", "LQ 0", "NF 0", "IF 3", "NP 0", "PF 0", "CP 0"}));

    QList<QStringList> entries;
    for (const ErrorLogEntry& e : run.errorLog().entries())
        entries << QStringList{QString::number(e.seq), e.tipo, e.id, e.erro, e.solucao};
    const QString solution = "CORRIJA NO MODULO \"CONTAS\" O FORNECEDOR DO EMPENHO";
    // seq 30 marks an unknown supplier. It appears once per commitment even though each commitment
    // reaches several files.
    QCOMPARE(entries, (QList<QStringList>{
                          {"30", "EMPENHO", "EMPENHO: 20 ENT: 1",
                           "FORNECEDOR NÃO CADASTRADO, CÓDIGO: 777", solution},
                          {"30", "EMPENHO", "EMPENHO: 21 ENT: 1",
                           "FORNECEDOR NÃO CADASTRADO, CÓDIGO: 778", solution},
                      }));
}

// No rows are loaded beyond kBase, which has no commitments, so every file finishes with no
// information and none is created on disk.
void TestExpenseDocumentFiles::monthWithoutDataLeavesNoFiles() {
    runMarch();
    QStringList names;
    for (const StatusLine& line : f->recorder.finished) {
        names << line.name;
        QCOMPARE(line.status, FileStatus::NenhumaInformacao);
        QVERIFY(!f->exists("03/" + line.name));
    }
    QCOMPARE(names, QStringList({"NE201103.DCD", "LQ201103.DCD", "NF201103.DCD", "IF201103.DCD",
                                 "NP201103.DCD", "PF201103.DCD", "CP201103.DCD"}));
    // The group's declared file count must equal the seven files actually finished, in the order
    // checked above.
    QCOMPARE(expenseDocumentGroup().files(f->inputs()), int(names.size()));
}

void TestExpenseDocumentFiles::paymentOrdersEqualTheProcedureJoinedRowByRow_data() {
    QTest::addColumn<int>("month");
    QTest::newRow("January") << 1;
    QTest::newRow("March") << 3;
}

// NP matches SITUACAO to the grouped payments once; the statement it replaces
// joined the procedure to every payment row and summed APAGAR per group. On
// the demo both give the same amounts for the same parcels.
void TestExpenseDocumentFiles::paymentOrdersEqualTheProcedureJoinedRowByRow() {
    QFETCH(int, month);
    test::ProgramFixture program;
    QVERIFY(program.withConnection(true));
    QTemporaryDir root;
    QMap<QString, QString> written, expected;
    {
        ExportInputs in;
        in.month = month;
        in.root = root.path() + QLatin1Char('/');
        in.municipio = QStringLiteral("035");
        in.empresa = QStringLiteral("1");
        test::RunRecorder recorder;
        ExportRun run(recorder, Connection::database());
        QVERIFY(run.prepare(in, QStringLiteral("2011")));
        DOCUMENTOS_DESPESA(run);

        // The path is root/MM/NP2011MM.DCD, with the month zero-padded to two digits, for example
        // "03/NP201103.DCD".
        const QByteArray np = test::readAll(
            root.path() + QStringLiteral("/%1/NP2011%1.DCD").arg(month, 2, 10, QLatin1Char('0')));
        for (const QByteArray& line : np.split('\n')) {
            // trimmed removes the CR of each CRLF. Splitting on commas is enough because the
            // fields used, up to index 13, come before the orderer's name.
            const QList<QByteArray> fields = line.trimmed().split(',');
            // Skips the empty piece after the final newline and any line too short to hold the
            // amounts.
            if (fields.size() < 14)
                continue;
            // Key "PKEMP" "NUMSUB" payment date, taken from fields 8, 7 and 11, for example "40"
            // "002" 20110310; the value is the paid and still-owed amounts, fields 12 and 13.
            written.insert(QString::fromLatin1(fields[8] + ' ' + fields[7] + ' ' + fields[11]),
                           QString::fromLatin1(fields[12] + ' ' + fields[13]));
        }

        // The join repeats SITUACAO for every payment row and sums APAGAR per group. The query
        // keeps municipality 35, budget fichas only, and positive VADEM, which leaves out
        // annulments.
        QSqlQuery q = runStatement(
            Connection::database(),
            Sql("SELECT A.PKEMP, A.NUMSUB, A.DTPAG, SUM(A.VAPAG) AS VAPAG, SUM(S.APAGAR) AS PAGAR"
                " FROM VIEWVAPAG A INNER JOIN SITUACAO(") +
                run.lastDayParam() +
                Sql(") S ON S.PKEMP = A.PKEMP INNER JOIN DESPES B ON B.PKEMP = A.PKEMP"
                    " LEFT JOIN DESFOR D ON D.CODIF = B.CODIF INNER JOIN DESDIS C ON C.FICHA = "
                    "B.FICHA"
                    " INNER JOIN TABEMPRESA Z ON Z.EMPRESA = C.EMPRESA"
                    " INNER JOIN ORGAO_PRESTACAO O ON O.CODIGO_ORG = Z.CODIGO_ORG"
                    " WHERE A.DTPAG BETWEEN ") +
                run.firstDayParam() + Sql(" AND ") + run.lastDayParam() +
                Sql(" AND O.CODIGO_MUN_ORG = 35 AND C.EXTRA = 'N' AND B.VADEM > 0"
                    " GROUP BY Z.CODIGO_ORG, Z.EMPRESA, B.DATAE, B.NEMPG, A.NUMSUB, A.PKEMP, "
                    "A.DTPAG"));
        // Formats each row like the file: NUMSUB padded to three digits to match the quoted "002",
        // the date as FormataData gives it, and both amounts with two decimals.
        while (fetchNext(q))
            expected.insert(QStringLiteral("\"%1\" \"%2\" %3")
                                .arg(q.value(0).toString(), ZerosEsquerda(3, q.value(1).toString()),
                                     FormataData(q.value(2).toDate())),
                            FormataValor(2, q.value(3).toDouble()) + QLatin1Char(' ') +
                                FormataValor(2, q.value(4).toDouble()));
    }
    // Closes the program's connection so it does not outlive this data row.
    Connection::close();
    // Requires more than four parcels, so the equality below cannot pass on a nearly empty month.
    QVERIFY(expected.size() > 4);
    QCOMPARE(written, expected);
}

QTEST_GUILESS_MAIN(TestExpenseDocumentFiles)
#include "tst_expense_document_files.moc"
