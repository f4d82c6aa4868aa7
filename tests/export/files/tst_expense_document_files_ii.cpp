/*
 * Checks byte for byte the eight monthly files listed in kFiles, from annulments (AE) through
 * extra-budget reversals (XE), that DOCUMENTOS_DESPESA_II writes from small hand-built databases.
 * Each slot gets a fresh GeneratorFixture in init, holding two organs and the shared kFixture
 * rows. The slot then loads its own rows through the commitment, allocation and payment helpers
 * and calls runMonth. runMonth prepares an ExportRun, runs the generator and keeps the run so
 * missingSupplierIds can read its error log. Output is read back through file() and compared with
 * crlfLines of the expected records, while the fixture's recorder exposes each file's finish
 * status and the wait window's calls.
 */
#include "GeneratorFixture.h"
#include "TestFiles.h"

#include "export/ExportError.h"
#include "export/files/FileGroups.h"

#include <QHash>
#include <QTest>

using namespace kavra;
using kavra::test::crlfLines;
using kavra::test::GeneratorFixture;
using kavra::test::records;

namespace {

// Organ 01 of the municipality 35 with entities 1 and 9; organ 02 of another
// municipality with entity 20. Accounts 1 and 2 are bank accounts, 5 the cash
// (ledger 3111..), 20 another municipality's. The first expense orderer by
// code is number 2. Budget fichas 1 (source 1), 2 (source 9), 3 (another
// municipality) and 4 (no source); extra-budget fichas 90 (dotted court code),
// 91 (short code) and 92 (another municipality).
const char* const kFixture[] = {
    "INSERT INTO KAVRA_GEST (CODIGO, EMPRESA, CPF, NOME, TIPO) VALUES (1, 1, '1', 'GESTOR DO "
    "PATRIMONIO', '2')",
    "INSERT INTO KAVRA_GEST (CODIGO, EMPRESA, CPF, NOME, TIPO) VALUES (2, 1, '2', 'JOÃO D''ÁVILA', "
    "'1')",
    "INSERT INTO KAVRA_GEST (CODIGO, EMPRESA, CPF, NOME, TIPO) VALUES (5, 9, '5', 'OUTRO "
    "ORDENADOR', '1')",
    "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO)"
    " VALUES (1, 1, '104', ' 0321-X ', '12.345-6', '311201')",
    "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO)"
    " VALUES (2, 1, '1', '1234-5', '99.888-7', '311202')",
    "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO) VALUES (5, 1, '000', '311101')",
    "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO)"
    " VALUES (20, 20, '237', '1122-3', '45.678-9', '311201')",
    "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (1, 'PAPELARIA', '12.345.678/0001-90')",
    "INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC, TIPO, FONCODIGOTCE) VALUES ('01', 'TESOURO', "
    "'T', '1')",
    "INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC, TIPO, FONCODIGOTCE) VALUES ('09', 'OUTRAS', "
    "'V', '9')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FONCODIGO) VALUES (1, 1, 'N', '01')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FONCODIGO) VALUES (2, 9, 'N', '09')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FONCODIGO) VALUES (3, 20, 'N', '01')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA) VALUES (4, 1, 'N')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO_TCE) VALUES (90, 1, 'S', '1.0006.0000')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO_TCE) VALUES (91, 9, 'S', '10007')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO_TCE) VALUES (92, 20, 'S', '100030000')",
};

// DESPES rows: key, number, date, ficha, amount, annulled commitment, description.
QString commitment(int pkemp, int nempg, const char* datae, int ficha, const char* vadem,
                   const char* pkempa = "NULL", const char* produ = "",
                   const char* satua = "NULL") {
    // Amount, annulled-commitment key and SATUA go into the SQL unquoted, so callers pass SQL
    // text: "NULL" for none, or an expression such as "0.1e0 + 0.2e0". DATAE and PRODU are quoted.
    // CODIF is always 1, the PAPELARIA supplier, unless a test updates the row afterwards, as the
    // missing-supplier cases do.
    return QStringLiteral("INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA, CODIF, VADEM, PKEMPA,"
                          " PRODU, SATUA) VALUES (%1, %2, '%3', %4, 1, %5, %6, '%7', %8)")
        .arg(pkemp)
        .arg(nempg)
        .arg(QLatin1String(datae))
        .arg(ficha)
        .arg(QLatin1String(vadem), QLatin1String(pkempa), QString::fromUtf8(produ),
             QLatin1String(satua));
}

// RATEIO_PAGAMENTO rows: identifier, commitment, parcel, date, account, cheque, amount.
QString allocation(const char* id, int pkemp, int numsub, const char* dtlan, int conta,
                   const char* cheqn, const char* valor) {
    // ID and CHEQN are inserted unquoted, so callers pass "NULL" or a quoted literal such as
    // "'123'". That is how the tests tell a missing cheque from an empty text "''" or a word like
    // "'Desconto'".
    return QStringLiteral("INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, CONTA, CHEQN,"
                          " VALOR) VALUES (%1, %2, %3, '%4', %5, %6, %7)")
        .arg(QLatin1String(id))
        .arg(pkemp)
        .arg(numsub)
        .arg(QLatin1String(dtlan))
        .arg(conta)
        .arg(QLatin1String(cheqn), QLatin1String(valor));
}

// One DESSUB row: parcel NUMSUB of commitment PKEMP paid on DTPAG for VADEM, which goes in
// unquoted like the other amounts.
QString payment(int pkemp, int numsub, const char* dtpag, const char* vadem) {
    return QStringLiteral(
               "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (%1, %2, '%3', %4)")
        .arg(pkemp)
        .arg(numsub)
        .arg(QLatin1String(dtpag), QLatin1String(vadem));
}

// Splits on every comma, inside quotes too, so an index counts raw comma-separated pieces. This
// works because the expected records carry no comma inside a text: "REPASSE, \"DUODÉCIMO\"" comes
// out as "REPASSE  DUODECIMO".
QStringList fields(const QByteArray& line) {
    return QString::fromLatin1(line).split(QLatin1Char(','));
}

// Listed in the order the recorder sees the files finish. monthWithoutDataLeavesNoFiles compares
// this list whole, and the indexes 4 (EL) and 5 (EG) used by other slots follow the same order.
const QStringList kFiles{"AE201103.DCD", "EF201103.DCD", "RP201103.DCD", "DP201103.DCD",
                         "EL201103.DCD", "EG201103.DCD", "XD201103.DCD", "XE201103.DCD"};

} // namespace

// The second half of the expense documents, byte for byte, on small fixtures.
class TestExpenseDocumentFilesII : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void annulmentsTotalOrPartial();
    void transfersNumberedPerDay();
    void transferTextsWiderThanTheirFieldsAreCut();
    void fundSourcesDescribeOnlySourceNine();
    void deductionsOncePerCommitmentWithTheirPayment();
    void waitWindowAroundTheDeductions();
    void waitWindowClosedWhenTheRunIsCancelledOrFails();
    void liquidationReversalsWithTheReversedLiquidation();
    void paymentReversalsOfAnnulments();
    void extraBudgetPaymentsAccountsAndDocuments();
    void extraBudgetReversalsNameTheAllocationAsThePayments();
    void monthWithoutDataLeavesNoFiles();

private:
    // Defaults to March, the month every fixture is built around. Each call prepares a run from
    // that month's inputs and repoints m_lastRun at it, so a second call replaces the run whose
    // log missingSupplierIds reads.
    void runMonth(int month = 3);
    // The log's missing-supplier entries of the last run: ID and the code named.
    QStringList missingSupplierIds() const;
    // Prefixes the two-digit month folder: month 3 and "AE201103.DCD" give "03/AE201103.DCD", and
    // month 2 gives "02/...".
    QByteArray file(const QString& name, int month = 3) const {
        return f->file(QStringLiteral("%1/").arg(month, 2, 10, QLatin1Char('0')) + name);
    }
    // Recreated in init and reset in cleanup, so no slot sees another's rows, files, recorder
    // events or wait-window calls.
    std::unique_ptr<GeneratorFixture> f;
    // Set by runMonth and read by missingSupplierIds; null until the first runMonth.
    const ExportRun* m_lastRun = nullptr;
};

// The fixture must report ready before anything is loaded, and kFixture goes in after the two
// organs. A failing QVERIFY ends the slot before its own rows are touched.
void TestExpenseDocumentFilesII::init() {
    f = std::make_unique<GeneratorFixture>();
    QVERIFY(f->ready());
    QVERIFY(f->loadTwoOrgans());
    QVERIFY(f->load(kFixture));
}

void TestExpenseDocumentFilesII::cleanup() {
    f.reset();
}

// The generator is called directly on the prepared run, so any exception it throws reaches the
// calling slot before m_lastRun is updated.
void TestExpenseDocumentFilesII::runMonth(int month) {
    ExportRun& run = f->prepare(f->inputs(month));
    DOCUMENTOS_DESPESA_II(run);
    m_lastRun = &run;
}

// Keeps only entries of type EMPENHO whose error starts with the missing-supplier prefix and whose
// solution names the CONTAS module. Each kept entry becomes its ID, a space and the error text
// after the prefix, giving strings such as "EMPENHO: 23 ENT: 1 CÓDIGO: 999".
QStringList TestExpenseDocumentFilesII::missingSupplierIds() const {
    QStringList ids;
    const QString prefix = QStringLiteral("FORNECEDOR NÃO CADASTRADO, ");
    for (const ErrorLogEntry& e : m_lastRun->errorLog().entries())
        if (e.tipo == QLatin1String("EMPENHO") && e.erro.startsWith(prefix) &&
            e.solucao == QLatin1String("CORRIJA NO MODULO \"CONTAS\" O FORNECEDOR DO EMPENHO"))
            ids << e.id + QLatin1Char(' ') + e.erro.mid(prefix.size());
    return ids;
}

// In the expected AE lines, an annulment of -500 against a commitment of 500 is "T" and -200
// against 500 is "P". Each line carries the annulled commitment's date and number before the
// annulment's own, and ends with SATUA as loaded: 1500.00, 400.00, or 0.00 when it is NULL.
void TestExpenseDocumentFilesII::annulmentsTotalOrPartial() {
    QVERIFY(f->load({
        commitment(10, 5, "10.02.2011", 1, "500"),
        commitment(11, 7, "15.03.2011", 1, "-500", "10", "ANULAÇÃO TOTAL", "1500"),
        commitment(12, 6, "01.03.2011", 2, "500"),
        commitment(13, 8, "20.03.2011", 2, "-200", "12", "ANULAÇÃO PARCIAL", "400"),
        // Stored apart, the two amounts miss a sum of 0 by a binary digit:
        // still the whole commitment.
        commitment(15, 9, "02.03.2011", 1, "0.1e0 + 0.2e0"),
        commitment(16, 10, "31.03.2011", 1, "-0.3", "15", "TOTAL"),
        // Left out: an extra-budget ficha, an annulled commitment that does not
        // exist, April, another municipality, a positive row.
        commitment(17, 11, "10.03.2011", 90, "-50", "10"),
        commitment(18, 12, "10.03.2011", 1, "-50", "99999"),
        commitment(19, 13, "01.04.2011", 1, "-50", "10"),
        commitment(20, 14, "01.03.2011", 3, "900"),
        commitment(21, 15, "10.03.2011", 3, "-900", "20"),
    }));
    runMonth();
    QCOMPARE(file("AE201103.DCD"),
             crlfLines({
                 R"("606","035",201100,"01","01",20110210,"5","7",201103,20110315,"T",)"
                 R"("ANULACAO TOTAL",1000.00,-500.00,1500.00)",
                 R"("606","035",201100,"01","09",20110301,"6","8",201103,20110320,"P",)"
                 R"("ANULACAO PARCIAL",200.00,-200.00,400.00)",
                 R"("606","035",201100,"01","01",20110302,"9","10",201103,20110331,"T","TOTAL",)"
                 R"(-0.30,-0.30,0.00)",
             }));
    // Only the first file to finish, AE, is checked here, and it must end ComSucesso.
    QCOMPARE(f->recorder.finished.first().status, FileStatus::ComSucesso);
}

// The expected EF lines are numbered from 1 within each day across both transfer tables, in
// booking-time order. On the 15th, transfer 2 at 09:00 is 1, transfer 1 at 10:00 is 2, and the
// between-entities transfer at 11:00 is 3; the 16th and the 31st each restart at 1.
void TestExpenseDocumentFilesII::transfersNumberedPerDay() {
    const QString transfer = QStringLiteral(
        "INSERT INTO TRANSFERENCIA (NTRANSF, DTLAN, CONTAORIGEM, CONTADESTINO, CHEQN, VALOR, NOME)"
        " VALUES (%1, '%2', %3, %4, %5, %6, '%7')");
    const QString betweenEntities = QStringLiteral(
        "INSERT INTO TRANSFENTIDADE (TRANSFENTIDADE, DTLAN, CONTAORIGEM, CONTADESTINO, CHEQUE,"
        " VALOR, HISTO) VALUES (%1, '%2', %3, %4, %5, %6, '%7')");
    QVERIFY(f->load({
        // Three on the 15th in the order booked, over both tables; the second
        // goes back the way the first came.
        transfer.arg("1", "15.03.2011 10:00", "1", "2", "'123'", "1000.5", "APLICAÇÃO"),
        transfer.arg("2", "15.03.2011 09:00", "2", "1", "NULL", "200", "RESGATE"),
        betweenEntities.arg("1", "15.03.2011 11:00", "1", "20", "' 0042 '", "55000",
                            "REPASSE, \"DUODÉCIMO\""),
        // Zero is no cheque; nor is a text.
        transfer.arg("3", "16.03.2011", "1", "5", "'0'", "300", ""),
        // Booked in the afternoon of the last day: still March.
        transfer.arg("4", "31.03.2011 14:30", "1", "2", "'12A'", "400", "FIM DO MES"),
        // Left out: April, February, an origin of another municipality.
        transfer.arg("5", "01.04.2011 00:00", "1", "2", "NULL", "1", "ABRIL"),
        transfer.arg("6", "28.02.2011 23:59", "1", "2", "NULL", "1", "FEVEREIRO"),
        transfer.arg("7", "15.03.2011 08:00", "20", "1", "NULL", "1", "OUTRO"),
    }));
    runMonth();
    const QByteArray bytes = file("EF201103.DCD");
    // A usable cheque fills the document field and the record ends with form 1. A NULL, '0' or
    // '12A' cheque falls back to the transfer number with form 2, as "2", "3" and "4" show. Bank,
    // agency and account keep their digits, left-padded to 4, 6 and 10: ' 0321-X ' gives "000321",
    // and the cash account, which has neither agency nor account, gives zeros.
    QCOMPARE(bytes, crlfLines({
                        R"("607","035",20110315,1,"T","0001","012345","0000998887","2",)"
                        R"("0104","000321","0000123456",200.00,"RESGATE",2)",
                        R"("607","035",20110315,2,"T","0104","000321","0000123456","1236",)"
                        R"("0001","012345","0000998887",1000.50,"APLICACAO",1)",
                        R"("607","035",20110315,3,"T","0104","000321","0000123456","00426",)"
                        R"("0237","011223","0000456789",55000.00,"REPASSE  DUODECIMO",1)",
                        R"("607","035",20110316,1,"T","0104","000321","0000123456","3",)"
                        R"("0000","000000","0000000000",300.00,"",2)",
                        R"("607","035",20110331,1,"T","0104","000321","0000123456","4",)"
                        R"("0001","012345","0000998887",400.00,"FIM DO MES",2)",
                    }));
    // One account, written alike as origin and as destination.
    const QList<QByteArray> lines = records(bytes);
    // Transfers 1 and 2 swap accounts 1 and 2, so one line's origin fields (5 to 7) must equal the
    // other's destination fields (9 to 11).
    QCOMPARE(fields(lines.at(0)).mid(5, 3), fields(lines.at(1)).mid(9, 3));
    QCOMPARE(fields(lines.at(0)).mid(9, 3), fields(lines.at(1)).mid(5, 3));
}

// The ALTERs run in their own load, before the rows that need the wider columns. The expected
// record keeps the first four characters of '0010400' and 255 of the 300 'A's. With no cheque it
// falls back to transfer number "1" and form 2.
void TestExpenseDocumentFilesII::transferTextsWiderThanTheirFieldsAreCut() {
    // A host whose columns are wider than the record's fields.
    QVERIFY(f->load({
        "ALTER TABLE DESCON ALTER COLUMN BANCO TYPE VARCHAR(10)",
        "ALTER TABLE TRANSFERENCIA ALTER COLUMN NOME TYPE VARCHAR(400)",
    }));
    QVERIFY(f->load({
        "UPDATE DESCON SET BANCO = '0010400' WHERE CONTA = 1",
        QStringLiteral(
            "INSERT INTO TRANSFERENCIA (NTRANSF, DTLAN, CONTAORIGEM, CONTADESTINO, VALOR,"
            " NOME) VALUES (1, '15.03.2011', 1, 2, 10, '%1')")
            .arg(QString(300, QLatin1Char('A'))),
    }));
    runMonth();
    QCOMPARE(file("EF201103.DCD"),
             crlfLines({QStringLiteral(R"("607","035",20110315,1,"T","0010","000321","0000123456",)"
                                       R"("1","0001","012345","0000998887",10.00,"%1",2)")
                            .arg(QString(255, QLatin1Char('A')))}));
}

// Commitment 20 uses registered agreement 7 and gets its date 20110201 and number 7; commitment
// 21's unregistered agreement 8 gives 0,0. Only the source-09 commitment keeps its PRODU, with the
// colon dropped, while the source-01 "MATERIAL" goes out empty.
void TestExpenseDocumentFilesII::fundSourcesDescribeOnlySourceNine() {
    QVERIFY(f->load({
        "INSERT INTO CADCONV (CONVENIO, DATA) VALUES (7, '01.02.2011')",
        commitment(20, 3, "02.03.2011", 1, "100", "NULL", "MATERIAL"),
        commitment(21, 4, "03.03.2011", 2, "250.75", "NULL", "OUTRAS FONTES: OBRA"),
        "UPDATE DESPES SET CONVENIO = 7 WHERE PKEMP = 20",
        // An agreement that is not registered.
        "UPDATE DESPES SET CONVENIO = 8 WHERE PKEMP = 21",
        // Left out: a ficha without source, an annulment, an extra-budget ficha,
        // another municipality, April.
        commitment(22, 5, "04.03.2011", 4, "10"),
        commitment(23, 6, "05.03.2011", 1, "-10", "20"),
        commitment(24, 7, "05.03.2011", 90, "10"),
        commitment(25, 8, "05.03.2011", 3, "10"),
        commitment(26, 9, "01.04.2011", 1, "10"),
    }));
    runMonth();
    QCOMPARE(
        file("RP201103.DCD"),
        crlfLines({
            R"("608","035",201100,"01","01",20110302,"3","1","01",20110201,7,100.00,"")",
            R"("608","035",201100,"01","09",20110303,"4","9","01",0,0,250.75,"OUTRAS FONTES OBRA")",
        }));
}

void TestExpenseDocumentFilesII::deductionsOncePerCommitmentWithTheirPayment() {
    QVERIFY(f->load({
        "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA, BALCO_TCE) VALUES (190, '9.1', 1, 'S', "
        "'1.0003.0000')",
        // A code that would split the record.
        "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA, BALCO_TCE) VALUES (191, '9.2', 9, 'S', "
        "'10,007\"')",
        "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA) VALUES (192, '1.1', 1, 'N')",
        "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA) VALUES (193, '9.3', 20, 'S')",
        // Paid in two parcels in March: each deduction once, with parcel 1.
        commitment(30, 12, "01.03.2011", 1, "1000"),
        payment(30, 1, "10.03.2011", "600"),
        payment(30, 2, "25.03.2011", "400"),
        "INSERT INTO DESCSUB (PKEMP, FICHA, VALOR) VALUES (30, 190, 60)",
        "INSERT INTO DESCSUB (PKEMP, FICHA, VALOR) VALUES (30, 191, 25.5)",
        // A budget revenue ficha and another municipality's stay out.
        "INSERT INTO DESCSUB (PKEMP, FICHA, VALOR) VALUES (30, 192, 9)",
        "INSERT INTO DESCSUB (PKEMP, FICHA, VALOR) VALUES (30, 193, 5)",
        // First paid in February: its deduction went out then, not again in March.
        commitment(31, 13, "10.02.2011", 1, "500"),
        payment(31, 1, "20.02.2011", "300"),
        payment(31, 2, "15.03.2011", "200"),
        "INSERT INTO DESCSUB (PKEMP, FICHA, VALOR) VALUES (31, 190, 30)",
    }));
    // Commitment 30 was paid in two parcels, yet each of its two deductions appears once, naming
    // parcel "001". BALCO_TCE keeps only digits, left-padded to nine: '1.0003.0000' gives
    // 100030000 and '10,007"' gives 000010007. The revenue ficha 192, entity 20's ficha 193 and
    // commitment 31 are absent.
    runMonth(3);
    const QByteArray march = file("DP201103.DCD");
    QCOMPARE(
        march,
        crlfLines({
            R"("609","035",201100,"01","01",20110301,"12","001","30",100030000,201103,60.00,"E")",
            R"("609","035",201100,"01","09",20110301,"12","001","30",000010007,201103,25.50,"E")",
        }));
    // In February, commitment 31's first parcel was paid, so its deduction appears there with
    // competence 201102 and parcel "001".
    runMonth(2);
    QCOMPARE(
        file("DP201102.DCD", 2),
        crlfLines({
            R"("609","035",201100,"01","01",20110210,"13","001","31",100030000,201102,30.00,"E")",
        }));

    // Each deduction names a payment order of the month: parcel, key and
    // competence of an NP line.
    ExportRun& run = f->prepare(f->inputs(3));
    // Runs the first-half generator on March only to produce its NP file of payment orders, whose
    // fields 7, 8 and 9 are compared with DP fields 7, 8 and 10: parcel, commitment key and
    // competence.
    DOCUMENTOS_DESPESA(run);
    QSet<QStringList> orders;
    for (const QByteArray& line : records(file("NP201103.DCD")))
        orders << QStringList{fields(line).at(7), fields(line).at(8), fields(line).at(9)};
    QCOMPARE(orders.size(), 3); // parcels 1 and 2 of 30, parcel 2 of 31
    // Every deduction line must match one of the three orders; QVERIFY2 prints the line that does
    // not.
    for (const QByteArray& line : records(march)) {
        const QStringList d = fields(line);
        QVERIFY2(orders.contains({d.at(7), d.at(8), d.at(10)}), line.constData());
    }
}

void TestExpenseDocumentFilesII::waitWindowAroundTheDeductions() {
    // The lambda runs on recorder events and files the wait-window calls seen so far under the
    // two-letter prefix of the last finished file. The expected values mean the window is not yet
    // shown when RP finishes, is open while DP finishes, and is closed by the time EL finishes,
    // with one show and one close over the run.
    QHash<QString, QStringList> atEnd; // the wait window's calls when each file ended
    f->recorder.onEvents = [&] {
        atEnd.insert(f->recorder.finished.last().name.left(2), f->recorder.waits);
    };
    runMonth();
    const QStringList shown{QStringLiteral("shown Aguarde...")};
    QCOMPARE(atEnd.value("RP"), QStringList());
    QCOMPARE(atEnd.value("DP"), shown);
    QCOMPARE(atEnd.value("EL"), shown + QStringList{"closed"});
    QCOMPARE(f->recorder.waits, shown + QStringList{"closed"});
}

void TestExpenseDocumentFilesII::waitWindowClosedWhenTheRunIsCancelledOrFails() {
    ExportRun& run = f->prepare(f->inputs(3));
    // Cancelling when DP finishes must throw RunCancelled, and the window still gets its "closed"
    // call before the exception leaves. DP stays the last file reported.
    f->recorder.onEvents = [&] {
        if (f->recorder.finished.last().name.startsWith(QLatin1String("DP")))
            run.requestCancel();
    };
    QVERIFY_THROWS_EXCEPTION(RunCancelled, DOCUMENTOS_DESPESA_II(run));
    QCOMPARE(f->recorder.waits, QStringList({"shown Aguarde...", "closed"}));
    QCOMPARE(f->recorder.finished.last().name, QStringLiteral("DP201103.DCD"));

    // The deductions' statement fails.
    f->recorder.onEvents = nullptr;
    f->recorder.waits.clear();
    QVERIFY(f->exec("DROP TABLE DESCSUB"));
    ExportRun& failing = f->prepare(f->inputs(3));
    QVERIFY_THROWS_EXCEPTION(ExportError, DOCUMENTOS_DESPESA_II(failing));
    QCOMPARE(f->recorder.waits, QStringList({"shown Aguarde...", "closed"}));
}

// Each negative DESLIQ row gives an EL line with the commitment's date and number, the reversed
// liquidation's date and the reversal's date. With NUMSUBA NULL the reversed date is 0, as for
// commitment 41. The orderer JOÃO D'ÁVILA is written "JOAO D AVILA".
void TestExpenseDocumentFilesII::liquidationReversalsWithTheReversedLiquidation() {
    const QString liquidation = QStringLiteral(
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM) VALUES (%1, %2, %3, '%4', %5)");
    QVERIFY(f->load({
        commitment(40, 20, "01.03.2011", 1, "1000"),
        liquidation.arg("40", "1", "NULL", "05.03.2011", "1000"),
        liquidation.arg("40", "2", "1", "20.03.2011", "-300"),
        // The reversal does not say which liquidation it reverses.
        commitment(41, 21, "15.02.2011", 2, "500"),
        liquidation.arg("41", "1", "NULL", "20.02.2011", "500"),
        liquidation.arg("41", "2", "NULL", "10.03.2011", "-100"),
        // Extra-budget fichas count too.
        commitment(42, 22, "02.03.2011", 90, "50"),
        liquidation.arg("42", "1", "NULL", "01.03.2011", "50"),
        liquidation.arg("42", "2", "1", "31.03.2011", "-50"),
        // A supplier that does not exist: kept, and logged.
        commitment(43, 23, "01.03.2011", 1, "70"),
        "UPDATE DESPES SET CODIF = 999 WHERE PKEMP = 43",
        liquidation.arg("43", "1", "NULL", "02.03.2011", "70"),
        liquidation.arg("43", "2", "1", "03.03.2011", "-70"),
        // Left out: April, another municipality.
        liquidation.arg("40", "3", "NULL", "01.04.2011", "-1"),
        commitment(44, 24, "01.03.2011", 3, "70"),
        liquidation.arg("44", "1", "NULL", "02.03.2011", "70"),
        liquidation.arg("44", "2", "1", "03.03.2011", "-70"),
    }));
    runMonth();
    const QString tail = QStringLiteral(R"(,201103,"JOAO D AVILA","ESTORNO DE LIQUIDACAO")");
    QCOMPARE(file("EL201103.DCD"),
             crlfLines({
                 R"("610","035",201100,"01","01",20110301,"20",20110305,20110320)" + tail,
                 R"("610","035",201100,"01","01",20110301,"23",20110302,20110303)" + tail,
                 R"("610","035",201100,"01","01",20110302,"22",20110301,20110331)" + tail,
                 R"("610","035",201100,"01","09",20110215,"21",0,20110310)" + tail,
             }));
    // EL is the fifth file to finish. It ends DadosIncorretos because commitment 23's supplier 999
    // is missing, yet that line is still written, and the log holds exactly that one entry.
    QCOMPARE(f->recorder.finished.at(4).name, QStringLiteral("EL201103.DCD"));
    QCOMPARE(f->recorder.finished.at(4).status, FileStatus::DadosIncorretos);
    QCOMPARE(missingSupplierIds(), QStringList({"EMPENHO: 23 ENT: 1 CÓDIGO: 999"}));
}

// A negative payment on an annulment gives an EG line with the annulment's date and number, parcel
// "001", the annulment's key and the payment date. The annulment's date, not the payment's,
// decides the month: commitment 53 is dropped though its payment is dated in March.
void TestExpenseDocumentFilesII::paymentReversalsOfAnnulments() {
    QVERIFY(f->load({
        commitment(50, 30, "01.02.2011", 1, "800"),
        payment(50, 1, "05.03.2011", "600"),
        // The payment that came back, booked on the annulment.
        commitment(51, 31, "10.03.2011", 1, "-200", "50"),
        payment(51, 1, "12.03.2011", "-200"),
        // Left out: an extra-budget ficha, an annulment dated after the month.
        commitment(52, 32, "10.03.2011", 90, "-10", "50"),
        payment(52, 1, "12.03.2011", "-10"),
        commitment(53, 33, "05.04.2011", 1, "-5", "50"),
        payment(53, 1, "31.03.2011", "-5"),
        // An annulment whose supplier does not exist: kept, and logged.
        commitment(54, 34, "11.03.2011", 1, "-100", "50"),
        "UPDATE DESPES SET CODIF = 998 WHERE PKEMP = 54",
        payment(54, 1, "13.03.2011", "-100"),
    }));
    runMonth();
    QCOMPARE(file("EG201103.DCD"),
             crlfLines({R"("611","035",201100,"01","01",20110310,"31","001","51",20110312,201103,)"
                        R"("JOAO D AVILA","ESTORNO DO PAGAMENTO")",
                        R"("611","035",201100,"01","01",20110311,"34","001","54",20110313,201103,)"
                        R"("JOAO D AVILA","ESTORNO DO PAGAMENTO")"}));
    // EG is the sixth file to finish. It ends DadosIncorretos for annulment 54's missing supplier
    // 998, and its line is still written.
    QCOMPARE(f->recorder.finished.at(5).name, QStringLiteral("EG201103.DCD"));
    QCOMPARE(f->recorder.finished.at(5).status, FileStatus::DadosIncorretos);
    QCOMPARE(missingSupplierIds(), QStringList({"EMPENHO: 34 ENT: 1 CÓDIGO: 998"}));
}

void TestExpenseDocumentFilesII::extraBudgetPaymentsAccountsAndDocuments() {
    QVERIFY(f->load({
        commitment(60, 40, "05.02.2011", 90, "1000"),
        allocation("701", 60, 1, "10.03.2011", 1, "'123'", "900"),
        allocation("702", 60, 1, "10.03.2011", 1, "'Desconto'", "100"),
        // The cash: 9999 and form 9, or form 1 with a cheque.
        allocation("703", 60, 1, "11.03.2011", 5, "NULL", "50"),
        allocation("704", 60, 1, "11.03.2011", 5, "'456'", "20"),
        allocation("705", 60, 1, "11.03.2011", 1, "'CH-10'", "10"),
        // Two payments alike but for their parcel are two; a row stored twice is one.
        allocation("NULL", 60, 2, "12.03.2011", 2, "NULL", "30"),
        allocation("NULL", 60, 3, "12.03.2011", 2, "NULL", "30"),
        allocation("NULL", 60, 2, "12.03.2011", 2, "NULL", "30"),
        commitment(61, 3, "01.03.2011", 91, "70"),
        allocation("710", 61, 1, "31.03.2011", 2, "''", "70"),
        // A reversal's allocation is negative.
        commitment(62, 41, "20.03.2011", 90, "-40", "60", "DEVOLUÇÃO"),
        allocation("720", 62, 1, "20.03.2011", 5, "'789'", "-40"),
        // Left out: a budget ficha, another municipality, April.
        commitment(64, 43, "01.03.2011", 1, "10"),
        allocation("730", 64, 1, "10.03.2011", 1, "NULL", "10"),
        commitment(65, 44, "01.03.2011", 92, "10"),
        allocation("731", 65, 1, "10.03.2011", 20, "NULL", "10"),
        allocation("732", 60, 4, "01.04.2011", 1, "NULL", "10"),
    }));
    runMonth();
    // In these expected XD lines, a numeric cheque gives the document with form 1 and "123"
    // becomes "1236". The cash account goes out as nines: with form 9 when it has no cheque, and
    // with form 1 when it has one. The 'Desconto' cheque moves its amount to the second value
    // column. A NULL ID leaves item and document empty; the parcel 2 and 3 rows both stay, while
    // the repeated parcel 2 row is written once.
    const QString h = QStringLiteral(R"("614","035",201100,"01","01",100060000,)");
    const QString bank = QStringLiteral(R"("0104","000321","0000123456",)");
    const QString cash = QStringLiteral(R"("9999","999999","9999999999",)");
    // Competence follows the commitment: 201102 for commitment 60 from February, 201103 for
    // reversal 62 and commitment 61. Ficha 91's '10007' pads to 000010007, and its empty cheque
    // falls back to item "710".
    QCOMPARE(file("XD201103.DCD"),
             crlfLines({
                 R"("614","035",201100,"01","09",000010007,"0001","012345","0000998887","710",)"
                 R"(201103,"710",20110331,70.00,0.00,2)",
                 h + R"("0001","012345","0000998887","",201102,"",20110312,30.00,0.00,2)",
                 h + R"("0001","012345","0000998887","",201102,"",20110312,30.00,0.00,2)",
                 h + bank + R"("1236",201102,"701",20110310,900.00,0.00,1)",
                 h + bank + R"("702",201102,"702",20110310,0.00,100.00,2)",
                 h + cash + R"("703",201102,"703",20110311,50.00,0.00,9)",
                 h + cash + R"("4561",201102,"704",20110311,20.00,0.00,1)",
                 h + bank + R"("705",201102,"705",20110311,10.00,0.00,2)",
                 h + cash + R"("7897",201103,"720",20110320,-40.00,0.00,1)",
             }));
}

void TestExpenseDocumentFilesII::extraBudgetReversalsNameTheAllocationAsThePayments() {
    QVERIFY(f->load({
        commitment(60, 40, "05.02.2011", 90, "1000"),
        allocation("701", 60, 1, "10.02.2011", 1, "'123'", "1000"),
        commitment(62, 41, "20.03.2011", 90, "-40", "60", "DEVOLUÇÃO"),
        allocation("720", 62, 1, "20.03.2011", 5, "'789'", "-40"),
        commitment(63, 42, "25.03.2011", 90, "-5", "60", "ESTORNO"),
        allocation("721", 63, 1, "25.03.2011", 1, "'321'", "-5"),
        allocation("722", 63, 1, "25.03.2011", 1, "NULL", "-1"),
        // Left out: a budget ficha, April.
        commitment(64, 43, "01.03.2011", 1, "10"),
        commitment(66, 45, "20.03.2011", 1, "-10", "64"),
        allocation("740", 66, 1, "20.03.2011", 1, "NULL", "-10"),
        commitment(67, 46, "01.04.2011", 90, "-1", "60"),
        allocation("741", 67, 1, "01.04.2011", 1, "NULL", "-1"),
    }));
    runMonth();
    // Ficha 90's reversals become XE lines with account, document, reversal date, competence,
    // orderer and the PRODU text. Allocation 701 is from February, so the March XD run holds only
    // the three reversal allocations 720, 721 and 722.
    const QString h = QStringLiteral(R"("615","035",201100,"01","01",100060000,)");
    const QByteArray reversals = file("XE201103.DCD");
    QCOMPARE(
        reversals,
        crlfLines({
            h + R"("9999","999999","9999999999","7897",20110320,201103,"JOAO D AVILA","DEVOLUCAO")",
            h + R"("0104","000321","0000123456","3212",20110325,201103,"JOAO D AVILA","ESTORNO")",
            h + R"("0104","000321","0000123456","722",20110325,201103,"JOAO D AVILA","ESTORNO")",
        }));
    // The same allocations in XD: item code, bank, agency, account and document agree.
    const QList<QByteArray> payments = records(file("XD201103.DCD"));
    const QList<QByteArray> reversed = records(reversals);
    // Both files have to list these allocations in the same order, so line i of XE is compared
    // with line i of XD on fields 5 to 9.
    QCOMPARE(payments.size(), reversed.size());
    for (qsizetype i = 0; i < payments.size(); ++i)
        QCOMPARE(fields(reversed.at(i)).mid(5, 5), fields(payments.at(i)).mid(5, 5));
}

// An empty month still reports all eight files, in kFiles order, each with NenhumaInformacao. No
// file is left in the month folder, and the group's files() count must match kFiles.
void TestExpenseDocumentFilesII::monthWithoutDataLeavesNoFiles() {
    runMonth();
    QCOMPARE(f->recorder.finishedNames(), kFiles);
    for (const StatusLine& line : f->recorder.finished)
        QCOMPARE(line.status, FileStatus::NenhumaInformacao);
    for (const QString& name : kFiles)
        QVERIFY(!f->exists("03/" + name));
    QCOMPARE(expenseDocumentIIGroup().files(f->inputs()), int(kFiles.size()));
}

QTEST_GUILESS_MAIN(TestExpenseDocumentFilesII)
#include "tst_expense_document_files_ii.moc"
