#include "GeneratorFixture.h"
#include "TestFiles.h"

#include "export/files/FileGroups.h"

#include <QTest>

using namespace kavra;
using kavra::test::crlfLines;
using kavra::test::GeneratorFixture;
using kavra::test::sortedLines;

namespace {

// Organ 01 of the municipality 35 with entities 1 and 9; organ 02 of another
// municipality with entity 20. Account 1 is a bank account, 5 the cash
// (ledger 3111..). Payers: a CNPJ, a CPF, twelve digits, no document digit,
// none at all. Commitments 500 and 501 name suppliers 1 and 6; 502 one that
// is missing.
const char* const kFixture[] = {
    "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO)"
    " VALUES (1, 1, '104', ' 0321-X ', '12.345-6', '311201')",
    "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO) VALUES (5, 1, '000', '311101')",
    "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (1, 'PAPELARIA BOA VISTA LTDA', "
    "'12.345.678/0001-90')",
    "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (2, 'JOSÉ DOS SANTOS', '123.456.789-09')",
    "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (3, 'CONTRIBUINTES DIVERSOS', '123456789012')",
    "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (4, 'OFICINA DO ZÉ', ' - ')",
    "INSERT INTO DESFOR (CODIF, NOME) VALUES (6, 'FOLHA DE PAGAMENTO')",
    "INSERT INTO DESPES (PKEMP, CODIF) VALUES (500, 1)",
    "INSERT INTO DESPES (PKEMP, CODIF) VALUES (501, 6)",
    "INSERT INTO DESPES (PKEMP, CODIF) VALUES (502, 999)",
    "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA) VALUES (101, '1.1.1.2.02.00', 1, 'N')",
    "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA) VALUES (102, '1.7.2.1.01.02', 9, 'N')",
    "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA) VALUES (103, '1.1.1.2.02.00', 20, 'N')",
    // The extra-budget fichas' own ledger codes are not the account's.
    "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA, BALCO, BALCO_TCE)"
    " VALUES (190, '9.1.1.1.01.00', 1, 'S', '212101', '1.0003.0000')",
    "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA, BALCO, BALCO_TCE)"
    " VALUES (191, '9.1.1.1.04.00', 9, 'S', '212104', '10007')",
};

// RECEIT rows: ficha, entry, entry date, receipt date, history, amount,
// account, cheque, payer, commitment.
QString entry(int ficha, int nlanc, const char* dtlan, const char* dtrec, const char* histo,
              const char* varec, const char* conta, const char* cheque, const char* codif,
              const char* pkemp = "NULL") {
    return QStringLiteral(
               "INSERT INTO RECEIT (FICHA, NLANC, DTLAN, DTREC, HISTO, VAREC, CONTA,"
               " CHEQUE, CODIF, PKEMP) VALUES (%1, %2, '%3', '%4', '%5', %6, %7, %8, %9, %10)")
        .arg(ficha)
        .arg(nlanc)
        .arg(QLatin1String(dtlan), QLatin1String(dtrec), QString::fromUtf8(histo),
             QLatin1String(varec), QLatin1String(conta), QLatin1String(cheque),
             QLatin1String(codif), QLatin1String(pkemp));
}

} // namespace

// The revenue receipts and annulments of a month, byte for byte.
class TestReceiptFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void budgetReceiptsBankChequeAndPayer();
    void annulmentsWrittenPositive();
    void extraBudgetReceiptsNameTheCommitmentSupplier();
    void monthWithoutEntriesLeavesNoFiles();

private:
    void runMonth(int month = 3);
    QList<QByteArray> lines(const QString& name) const {
        return sortedLines(f->file(QStringLiteral("03/") + name));
    }
    std::unique_ptr<GeneratorFixture> f;
};

void TestReceiptFiles::init() {
    f = std::make_unique<GeneratorFixture>();
    QVERIFY(f->ready());
    QVERIFY(f->loadTwoOrgans());
    QVERIFY(f->load(kFixture));
}

void TestReceiptFiles::cleanup() {
    f.reset();
}

void TestReceiptFiles::runMonth(int month) {
    ExportRun& run = f->prepare(f->inputs(month));
    TALOES_RECEITA(run);
}

void TestReceiptFiles::budgetReceiptsBankChequeAndPayer() {
    QVERIFY(f->load({
        // Cash account without cheque: bank 9999, form 9.
        entry(101, 10, "10.03.2011", "11.03.2011", "IPTU - À VISTA", "100", "5", "NULL", "1"),
        // Cash account with a cheque: the cheque wins, form 1, check digit 6.
        entry(101, 11, "10.03.2011", "10.03.2011", "IPTU EM CHEQUE", "20", "5", "'123'", "2"),
        // Not a number: written as stored (cleaned), form 2.
        entry(101, 12, "12.03.2011", "12.03.2011", "TAXA", "5", "1", "'CH-10'", "3"),
        // Beyond any integer type, still a cheque; payer without a document digit.
        entry(101, 13, "13.03.2011", "13.03.2011", "TAXA", "6", "1", "'9999999999999999999'", "4"),
        // Zero is no cheque; no payer at all.
        entry(101, 14, "14.03.2011", "14.03.2011", "TAXA", "7", "1", "'000'", "NULL"),
        // Two rows of one entry, cheque padded with spaces: one line.
        entry(101, 15, "15.03.2011", "16.03.2011", "ISS", "30.10", "1", "' 77 '", "2"),
        entry(101, 15, "15.03.2011", "16.03.2011", "ISS", "19.90", "1", "' 77 '", "2"),
        entry(102, 16, "31.03.2011", "31.03.2011", "FPM", "7.5", "1", "NULL", "2"),
        // Left out: an annulment, another municipality, April, February, no
        // account, an extra-budget ficha.
        entry(101, 17, "05.03.2011", "05.03.2011", "ESTORNO", "-40", "1", "NULL", "1"),
        entry(103, 18, "05.03.2011", "05.03.2011", "OUTRO", "1", "1", "NULL", "1"),
        entry(101, 19, "01.04.2011", "01.04.2011", "ABRIL", "1", "1", "NULL", "1"),
        entry(101, 24, "28.02.2011", "28.02.2011", "FEVEREIRO", "1", "1", "NULL", "1"),
        entry(101, 20, "05.03.2011", "05.03.2011", "SEM CONTA", "1", "NULL", "NULL", "1"),
        entry(190, 21, "05.03.2011", "05.03.2011", "EXTRA", "1", "1", "NULL", "1"),
    }));
    runMonth();
    const QString h = QStringLiteral(R"("401","035",201100,"01","01","1112020000",)");
    QCOMPARE(lines("TR201103.DCR"),
             sortedLines(crlfLines({
                 h + R"("10",20110310,201101,100.00,"IPTU  A VISTA","1","12345678000190",)"
                     R"("PAPELARIA BOA VISTA LTDA","9999","","0000000000","",20110311,9)",
                 h + R"("11",20110310,201101,20.00,"IPTU EM CHEQUE","2","12345678909",)"
                     R"("JOSE DOS SANTOS","9999","","0000000000","1236",20110310,1)",
                 h + R"("12",20110312,201101,5.00,"TAXA","7","123456789012",)"
                     R"("CONTRIBUINTES DIVERSOS","0104","0321X","0000123456","CH10",20110312,2)",
                 h + R"("13",20110313,201101,6.00,"TAXA","7","LANCMENTO 13","OFICINA DO ZE",)"
                     R"("0104","0321X","0000123456","99999999999999999990",20110313,1)",
                 h + R"("14",20110314,201101,7.00,"TAXA","7","LANCMENTO 14","",)"
                     R"("0104","0321X","0000123456","000",20110314,2)",
                 h + R"("15",20110315,201101,50.00,"ISS","2","12345678909","JOSE DOS SANTOS",)"
                     R"("0104","0321X","0000123456","779",20110316,1)",
                 R"("401","035",201100,"01","09","1721010200","16",20110331,201101,7.50,"FPM",)"
                 R"("2","12345678909","JOSE DOS SANTOS","0104","0321X","0000123456","",20110331,2)",
             })));
    QCOMPARE(f->recorder.finished.first().status, FileStatus::ComSucesso);
}

void TestReceiptFiles::annulmentsWrittenPositive() {
    QVERIFY(f->load({
        entry(101, 17, "05.03.2011", "06.03.2011", "ESTORNO - IPTU", "-40", "1", "NULL", "1"),
        entry(101, 22, "25.03.2011", "25.03.2011", "CHEQUE DEVOLVIDO", "-30", "1", "'12'", "2"),
        entry(101, 22, "25.03.2011", "25.03.2011", "CHEQUE DEVOLVIDO", "-50", "1", "'12'", "2"),
        entry(190, 35, "29.03.2011", "30.03.2011", "ESTORNO INSS", "-25", "5", "NULL", "NULL"),
        entry(191, 36, "29.03.2011", "29.03.2011", "ESTORNO", "-12.5", "1", "NULL", "NULL", "500"),
        // Receipts, another municipality and an annulment without account stay out.
        entry(101, 10, "10.03.2011", "10.03.2011", "IPTU", "100", "1", "NULL", "1"),
        entry(190, 30, "10.03.2011", "10.03.2011", "INSS", "100", "1", "NULL", "1"),
        entry(103, 18, "05.03.2011", "05.03.2011", "OUTRO", "-1", "1", "NULL", "1"),
        entry(101, 23, "05.03.2011", "05.03.2011", "SEM CONTA", "-1", "NULL", "NULL", "1"),
    }));
    runMonth();
    QCOMPARE(
        lines("AT201103.DCR"),
        sortedLines(crlfLines({
            R"("402","035",201100,"01","01","1112020000","17",20110305,20110306,201101,"T",40.00,"ESTORNO  IPTU")",
            R"("402","035",201100,"01","01","1112020000","22",20110325,20110325,201101,"T",80.00,"CHEQUE DEVOLVIDO")",
        })));
    // The court code is quoted and not padded here.
    QCOMPARE(
        lines("AX201103.DCR"),
        sortedLines(crlfLines({
            R"("404","035",201100,"01","01","100030000","35",20110329,20110330,201101,"T",25.00,"ESTORNO INSS")",
            R"("404","035",201100,"01","09","10007","36",20110329,20110329,201101,"T",12.50,"ESTORNO")",
        })));
}

void TestReceiptFiles::extraBudgetReceiptsNameTheCommitmentSupplier() {
    QVERIFY(f->load({
        // Commitment of supplier 1 (a CNPJ) before the payer 2; the cheque is
        // not a number, so the entry number takes its place.
        entry(190, 30, "20.03.2011", "20.03.2011", "INSS RETIDO", "60", "1", "'DOC-1'", "2", "500"),
        // The supplier has no document: its own name goes with it, never the
        // payer's CPF.
        entry(190, 31, "20.03.2011", "21.03.2011", "INSS RETIDO", "61", "1", "NULL", "2", "501"),
        entry(190, 33, "22.03.2011", "22.03.2011", "INSS RETIDO", "63", "1", "''", "NULL"),
        // The commitment's supplier is missing: the payer is written. The
        // ledger code that counts is the account's (cash), not the ficha's.
        entry(191, 32, "23.03.2011", "23.03.2011", "CONSIGNACAO", "62", "5", "'456'", "2", "502"),
        entry(191, 34, "24.03.2011", "24.03.2011", "CONSIGNACAO", "64", "5", "NULL", "NULL"),
        entry(191, 34, "24.03.2011", "24.03.2011", "CONSIGNACAO", "1", "5", "NULL", "NULL"),
        // Left out: an annulment and a budget ficha.
        entry(190, 35, "20.03.2011", "20.03.2011", "ESTORNO", "-5", "1", "NULL", "2"),
        entry(101, 10, "20.03.2011", "20.03.2011", "IPTU", "5", "1", "NULL", "2"),
    }));
    runMonth();
    const QString h1 = QStringLiteral(R"("403","035",201100,"01","01",100030000,)");
    const QString h9 = QStringLiteral(R"("403","035",201100,"01","09",000010007,)");
    QCOMPARE(lines("TX201103.DCR"),
             sortedLines(crlfLines({
                 h1 + R"("30",20110320,201101,60.00,"INSS RETIDO","1","12345678000190",)"
                      R"("PAPELARIA BOA VISTA LTDA","0104","0321X","0000123456","30",20110320,2)",
                 h1 + R"("31",20110320,201101,61.00,"INSS RETIDO","7","LANCMENTO 31",)"
                      R"("FOLHA DE PAGAMENTO","0104","0321X","0000123456","31",20110321,2)",
                 h1 + R"("33",20110322,201101,63.00,"INSS RETIDO","7","LANCMENTO 33","",)"
                      R"("0104","0321X","0000123456","33",20110322,2)",
                 h9 + R"("32",20110323,201101,62.00,"CONSIGNACAO","2","12345678909",)"
                      R"("JOSE DOS SANTOS","9999","","0000000000","4561",20110323,1)",
                 h9 + R"("34",20110324,201101,65.00,"CONSIGNACAO","7","LANCMENTO 34","",)"
                      R"("9999","","0000000000","34",20110324,9)",
             })));
}

void TestReceiptFiles::monthWithoutEntriesLeavesNoFiles() {
    // Entries of other months and of another municipality only.
    QVERIFY(f->load({
        entry(101, 10, "28.02.2011", "28.02.2011", "IPTU", "100", "1", "NULL", "1"),
        entry(190, 11, "01.04.2011", "01.04.2011", "INSS", "-10", "1", "NULL", "1"),
        entry(103, 12, "10.03.2011", "10.03.2011", "OUTRO", "10", "1", "NULL", "1"),
    }));
    runMonth();
    QStringList names;
    for (const StatusLine& line : f->recorder.finished) {
        names << line.name;
        QCOMPARE(line.status, FileStatus::NenhumaInformacao);
    }
    QCOMPARE(names, QStringList({"TR201103.DCR", "AT201103.DCR", "TX201103.DCR", "AX201103.DCR"}));
    for (const QString& name : names)
        QVERIFY(!f->exists("03/" + name));
    QCOMPARE(f->recorder.last.label,
             QString("404. ANULAÇÕES DE TALÕES DE RECEITAS EXTRA-ORÇAMENTÁRIAS"));
}

QTEST_GUILESS_MAIN(TestReceiptFiles)
#include "tst_receipt_files.moc"
