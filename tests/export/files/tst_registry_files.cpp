/*
 * Checks the registry files that ARQUIVOS_BASICOS writes for a March run (GE, CB, XC, UG and OD)
 * against exact bytes or sorted line sets. Each slot builds its own GeneratorFixture, checks
 * ready(), loads the municipality rows and then its own table rows, calls prepare(inputs) and
 * reads back files under "03/" along with the recorder's finished names and statuses. The helper
 * functions return bool, so QVERIFY fails the slot on the first insert that does not succeed. The
 * slots share no state, so each can run alone.
 */
#include "GeneratorFixture.h"
#include "TestFiles.h"

#include "export/files/FileGroups.h"

#include <QDir>
#include <QTest>
#include <utility>

using namespace kavra;
using test::GeneratorFixture;
using test::sortedLines;

namespace {

// Organ 01 of the run's municipality (35) with entities 1 and 2; organ 09 of
// another municipality with entity 9, whose rows must never show.
bool municipality(GeneratorFixture& f) {
    // The && chain stops at the first failed exec and returns false. Municipality 35 is the run's
    // own, written as "035" in every expected record.
    return f.exec("INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, CODIGO_MUN_ORG, TIPO_ORG, NOME_ORG) "
                  "VALUES ('01', 35, '00', 'PREFEITURA')") &&
           f.exec("INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, CODIGO_MUN_ORG, TIPO_ORG, NOME_ORG) "
                  "VALUES ('09', 99, '00', 'OUTRA')") &&
           f.exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODIGO_ORG) VALUES (1, 'PREFEITURA', "
                  "'01')") &&
           f.exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODIGO_ORG) VALUES (2, 'FUNDO', '01')") &&
           f.exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODIGO_ORG) VALUES (9, 'OUTRA', '09')");
}

// Units 1/001/01 and 1/001/02 differ only in their keys; 1/001/03 has another
// managing-unit code and no law; 1/099/01 holds an extra-budget ficha only.
bool unitsAndManagers(GeneratorFixture& f) {
    // Entity 9's ficha 6 and its manager, code 3, give rows that must not appear anywhere. Unit
    // 1/099/01, with CODAUDESP 6, is named only by the extra-budget ficha 4, and code 6 is absent
    // from the UG output.
    return f.load({
        "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME, CODAUDESP, LEI_NUMERO, DT_LEI) "
        "VALUES ('1', '001', '01', 'GABINETE', 7, 1050, '10.03.1993')",
        "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME, CODAUDESP, LEI_NUMERO, DT_LEI) "
        "VALUES ('1', '001', '02', 'GABINETE', 7, 1050, '10.03.1993')",
        "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME, CODAUDESP) "
        "VALUES ('1', '001', '03', 'Finanças', 8)",
        "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME, CODAUDESP) "
        "VALUES ('1', '099', '01', 'RETENÇÕES', 6)",
        "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME, CODAUDESP, LEI_NUMERO, DT_LEI) "
        "VALUES ('2', '001', '01', 'FUNDO', 9, 12, '01.02.2005')",
        "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME, CODAUDESP) "
        "VALUES ('3', '001', '01', 'OUTRA', 5)",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE) VALUES (1, 1, 'N', '1', "
        "'001', '01')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE) VALUES (2, 1, 'N', '1', "
        "'001', '02')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE) VALUES (3, 1, 'N', '1', "
        "'001', '03')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE) VALUES (4, 1, 'S', '1', "
        "'099', '01')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE) VALUES (5, 2, 'N', '2', "
        "'001', '01')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE) VALUES (6, 9, 'N', '3', "
        "'001', '01')",
        "INSERT INTO KAVRA_GEST (CODIGO, EMPRESA, CPF, INGRESSO, VINCULO, NOMEACAO, DT_INICIO, "
        "DT_FIM, NOME, CARGO, TIPO) VALUES (1, 1, '123.456.789-09', 'E', 'L', 'TP 01/2009', "
        "'01.01.2009', '31.12.2012', 'João da Silva', '5', '1')",
        // No dates: "0" for the date and "00" for its year and month.
        "INSERT INTO KAVRA_GEST (CODIGO, EMPRESA, CPF, INGRESSO, VINCULO, NOMEACAO, NOME, CARGO, "
        "TIPO) VALUES (2, 2, '1234567', 'C', 'J', 'PORT 10/09', 'MARIA D''ÁVILA', '32', '2')",
        "INSERT INTO KAVRA_GEST (CODIGO, EMPRESA, CPF, NOME, DT_INICIO, TIPO) "
        "VALUES (3, 9, '99999999999', 'OUTRO', '01.01.2011', '1')",
    });
}

} // namespace

// The registry files: managers, bank accounts, extra-budget accounts, managing
// units and expense orderers, each from a small fixture on a fresh database.
class TestRegistryFiles : public QObject {
    Q_OBJECT
private slots:
    void managersAndUnitsOncePerDistinctUnit();
    void bankAccountsKindAndTypeCode();
    // Qt Test runs extraBudgetAccounts once for each row added here, pairing the two through the
    // _data suffix.
    void extraBudgetAccounts_data();
    void extraBudgetAccounts();
    void extraBudgetCodeSharedByAccounts();
    void institutesWriteOnlyBankAccounts();
};

// GE gets one line per distinct CODAUDESP of an entity's units, not one per unit. Units 01 and 02
// share code 7 and give a single line, so manager 1 of entity 1 appears under codes 7 and 8, and
// manager 2 of entity 2 appears under code 9.
void TestRegistryFiles::managersAndUnitsOncePerDistinctUnit() {
    GeneratorFixture f;
    QVERIFY(f.ready());
    QVERIFY(municipality(f));
    QVERIFY(unitsAndManagers(f));
    // inputs() with no month gives the March run here, as the 03/ paths and the 201103 names show.
    ARQUIVOS_BASICOS(f.prepare(f.inputs()));

    // The CPF loses its punctuation, and NOMEACAO keeps only its digits ("TP 01/2009" becomes
    // "012009"). Names are uppercased with their accents dropped, and the apostrophe in D'ÁVILA
    // becomes a space. CARGO '5' is padded to "05". TIPO '1' ends the line with 1, while TIPO '2'
    // ends it with 0.
    QCOMPARE(
        f.file("03/GE201103.BAS"),
        QByteArray("\"101\",\"035\",201100,7,\"01\",\"01\",\"12345678909\",\"E\",\"L\",\"012009\","
                   "20090101,200901,\"JOAO DA SILVA\",20121231,\"05\",1\r\n"
                   "\"101\",\"035\",201100,8,\"01\",\"01\",\"12345678909\",\"E\",\"L\",\"012009\","
                   "20090101,200901,\"JOAO DA SILVA\",20121231,\"05\",1\r\n"
                   "\"101\",\"035\",201100,9,\"01\",\"02\",\"1234567\",\"C\",\"J\",\"1009\",0,00,"
                   "\"MARIA D AVILA\",0,\"32\",0\r\n"));
    // OD lists only the TIPO '1' manager. Each line carries the start date 20090101 once more,
    // right after the unit fields.
    QCOMPARE(
        f.file("03/OD201103.BAS"),
        QByteArray("\"109\",\"035\",201100,7,\"01\",\"01\",20090101,\"12345678909\",\"E\",\"L\","
                   "\"012009\",20090101,200901,\"JOAO DA SILVA\",20121231,\"05\"\r\n"
                   "\"109\",\"035\",201100,8,\"01\",\"01\",20090101,\"12345678909\",\"E\",\"L\","
                   "\"012009\",20090101,200901,\"JOAO DA SILVA\",20121231,\"05\"\r\n"));
    // The law field is LEI_NUMERO and the year of DT_LEI ("1050 1993"), or empty when there is no
    // law. The dates 20110101 and 201101 do not come from TABUNIDADE, which holds no such dates.
    // "Finanças" is written "FINANCAS".
    QCOMPARE(
        f.file("03/UG201103.BAS"),
        QByteArray("\"108\",\"035\",201100,7,\"01\",\"01\",20110101,201101,\"GABINETE\",20110101,"
                   "\"1050 1993\"\r\n"
                   "\"108\",\"035\",201100,8,\"01\",\"01\",20110101,201101,\"FINANCAS\",20110101,"
                   "\"\"\r\n"
                   "\"108\",\"035\",201100,9,\"01\",\"02\",20110101,201101,\"FUNDO\",20110101,"
                   "\"12 2005\"\r\n"));
    // No bank or extra-budget account: reported empty, no file left.
    QCOMPARE(f.recorder.finishedNames(),
             (QStringList{"GE201103.BAS", "CB201103.BAS", "XC201103.BAS", "UG201103.BAS",
                          "OD201103.BAS"}));
    // Statuses are collected in the recorder's order, so each one lines up with the name at the
    // same index of finishedNames.
    QList<FileStatus> statuses;
    for (const auto& line : f.recorder.finished)
        statuses << line.status;
    using S = FileStatus;
    // CB and XC are reported as NenhumaInformacao because this fixture has no DESCON row and no
    // extra-budget account with entries.
    QCOMPARE(statuses, (QList<FileStatus>{S::ComSucesso, S::NenhumaInformacao, S::NenhumaInformacao,
                                          S::ComSucesso, S::ComSucesso}));
    // A file with nothing to write is reported but not left on disk.
    QVERIFY(!f.exists("03/CB201103.BAS"));
    // A successful run records no messages.
    QVERIFY(f.recorder.messages.isEmpty());
}

// Bank numbers are zero-padded to 4 digits, agency digits to 6 and account digits to 10. For
// example, '104', '1234-5' and '12.345-6' become "0104", "012345" and "0000123456".
void TestRegistryFiles::bankAccountsKindAndTypeCode() {
    GeneratorFixture f;
    QVERIFY(f.ready());
    QVERIFY(municipality(f));
    // Each TIPO maps to the type code written last but one. A NULL TIPO gives "00", the same as
    // CC.
    const QList<std::pair<const char*, const char*>> types{
        {"ED", "12"}, {"EA", "12"}, {"FU", "12"}, {"FA", "12"},   {"QE", "12"},
        {"CE", "12"}, {"DD", "12"}, {"TE", "12"}, {"SD", "10"},   {"SA", "10"},
        {"PR", "09"}, {"AA", "09"}, {"CC", "00"}, {nullptr, "00"}};
    // Expected bytes are built in insertion order, but they are compared only as a sorted set.
    QByteArray expected;
    int conta = 0;
    for (const auto& [tipo, code] : types) {
        // Account numbers run from 1 to 14 and also serve as CONTAC, so each line shows its own
        // number padded to 10 digits.
        ++conta;
        QVERIFY(f.exec(QStringLiteral("INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, "
                                      "TIPO, BALCO) VALUES (%1, 1, '1', '1', '%1', %2, '311101')")
                           .arg(conta)
                           .arg(tipo ? QStringLiteral("'%1'").arg(QLatin1String(tipo))
                                     : QStringLiteral("NULL"))));
        // With no DTLAN or SALDOINICIAL the record carries 0 and 0.00, kind 1, the mapped type
        // code and an empty description.
        expected +=
            QStringLiteral("\"106\",\"035\",201100,\"01\",\"01\",\"0001\",\"000001\",\"%1\","
                           "201103,0,0.00,1,%2,\"\"\r\n")
                .arg(conta, 10, 10, QLatin1Char('0'))
                .arg(QLatin1String(code))
                .toLatin1();
    }
    // Punctuated agency and account, a description to clean.
    QVERIFY(
        f.exec("INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, DTLAN, SALDOINICIAL, "
               "TIPO, BALCO, RECUR) VALUES (20, 2, '104', '1234-5', '12.345-6', '02.01.2008', "
               "-1500.456, 'SA', '311102', 'Caixa Econômica - Convênios')"));
    // DTLAN 02.01.2008 becomes 20080102, and -1500.456 is rounded to -1500.46. Entity 2 goes out
    // as "02". RECUR is uppercased with accents dropped, and the hyphen is removed, which leaves
    // two spaces.
    expected += "\"106\",\"035\",201100,\"01\",\"02\",\"0104\",\"012345\",\"0000123456\",201103,"
                "20080102,-1500.46,1,10,\"CAIXA ECONOMICA  CONVENIOS\"\r\n";
    // An investment account: kind 2 and no type, whatever its TIPO.
    QVERIFY(
        f.exec("INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, DTLAN, SALDOINICIAL, "
               "TIPO, BALCO, RECUR) VALUES (21, 1, '001', '0001', '99', '01.01.2011', 500000, "
               "'ED', '312101', 'BB CDB')"));
    // A two-digit CONTAC "99" is still padded to ten digits, and the balance 500000 is written
    // with two decimals. The type field is empty rather than "00".
    expected += "\"106\",\"035\",201100,\"01\",\"01\",\"0001\",\"000001\",\"0000000099\",201103,"
                "20110101,500000.00,2,,\"BB CDB\"\r\n";
    // The cash account (bank 000) and another municipality's account stay out.
    QVERIFY(f.exec("INSERT INTO DESCON (CONTA, EMPRESA, BANCO, TIPO, BALCO) VALUES (22, 1, '000', "
                   "'ED', '311100')"));
    // Entity 9 belongs to organ 09 of municipality 99, so this account is excluded even though its
    // bank is not 000.
    QVERIFY(f.exec("INSERT INTO DESCON (CONTA, EMPRESA, BANCO, TIPO, BALCO) VALUES (23, 9, '001', "
                   "'ED', '311101')"));

    ARQUIVOS_BASICOS(f.prepare(f.inputs()));
    // The statement has no order: the lines are compared as a set.
    QCOMPARE(sortedLines(f.file("03/CB201103.BAS")), sortedLines(expected));
    // The finished list follows the fixed file order GE, CB, XC, UG, OD, so CB is at index 1.
    QCOMPARE(f.recorder.finished.at(1).name, QStringLiteral("CB201103.BAS"));
    QCOMPARE(f.recorder.finished.at(1).status, FileStatus::ComSucesso);
}

void TestRegistryFiles::extraBudgetAccounts_data() {
    // The month of the run. It selects both the output folder and the name stamp.
    QTest::addColumn<int>("month");
    // The whole XC file expected for that month, byte for byte.
    QTest::addColumn<QByteArray>("expected");
    // January: accounts moved in January that have no entry before it, expense
    // fichas only, balance 0. The dotted court code goes out as its digits, as
    // DX writes it; 212105 and 212106 share code and title: one record.
    QTest::newRow("january")
        << 1
        << QByteArray("\"107\",\"035\",201100,100050000,201101,\"IRRF  RETIDO\",0.00\r\n"
                      "\"107\",\"035\",201100,100030000,201101,\"INSS RETIDO\",0.00\r\n"
                      "\"107\",\"035\",201100,300000000,201101,\"RETENCAO\",0.00\r\n");
    // March: opening balances, then accounts first moved after 2 January, by
    // court code; 212101 is linked by both kinds of ficha and listed once;
    // 212102 has two expense fichas and its balance is counted once; the two
    // accounts of equal code and title are one record with both balances.
    QTest::newRow("march")
        << 3
        << QByteArray("\"107\",\"035\",201100,100050000,201103,\"IRRF  RETIDO\",200.00\r\n"
                      "\"107\",\"035\",201100,100030000,201103,\"INSS RETIDO\",9000.00\r\n"
                      "\"107\",\"035\",201100,000010007,201103,\"ISS RETIDO\",0.00\r\n"
                      "\"107\",\"035\",201100,200010000,201103,\"CONSIGNACOES\",0.00\r\n"
                      "\"107\",\"035\",201100,300000000,201103,\"RETENCAO\",200.00\r\n");
}

void TestRegistryFiles::extraBudgetAccounts() {
    QFETCH(int, month);
    QFETCH(QByteArray, expected);
    GeneratorFixture f;
    QVERIFY(f.ready());
    QVERIFY(municipality(f));
    // 212103 and 212104 are first moved on 15 January and 15 February, so March writes them with
    // 0.00. The court code '10007' of ficha 192 is padded to 000010007.
    QVERIFY(f.load({
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, BALCO_TCE) VALUES (90, 1, 'S', "
        "'212101', '100030000')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, BALCO_TCE) VALUES (91, 1, 'S', "
        "'212102', '1.0005.0000')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, BALCO_TCE) VALUES (95, 1, 'S', "
        "'212102', '1.0005.0000')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, BALCO_TCE) VALUES (94, 1, 'S', "
        "'212104', '200010000')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, BALCO_TCE) VALUES (96, 1, 'S', "
        "'212105', '300000000')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, BALCO_TCE) VALUES (97, 1, 'S', "
        "'212106', '300000000')",
        "INSERT INTO CONDIA (DATAE, EMPRESA, BALCO, TITCO, IE, DEBIT, CREDI) VALUES ('01.01.2011', "
        "1, '212105', 'RETENÇÃO', 1, 0, 100)",
        "INSERT INTO CONDIA (DATAE, EMPRESA, BALCO, TITCO, IE, DEBIT, CREDI) VALUES ('01.01.2011', "
        "1, '212106', 'RETENÇÃO', 1, 0, 100)",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, BALCO_TCE) VALUES (99, 9, 'S', "
        "'212101', '900000000')",
        "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA, BALCO, BALCO_TCE) VALUES (190, '9.1', "
        "1, 'S', '212101', '100030000')",
        "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA, BALCO, BALCO_TCE) VALUES (192, '9.2', "
        "1, 'S', '212103', '10007')",
        "INSERT INTO CONDIA (DATAE, EMPRESA, BALCO, TITCO, IE, DEBIT, CREDI) VALUES ('01.01.2011', "
        "1, '212101', 'INSS RETIDO', 1, 0, 8500)",
        "INSERT INTO CONDIA (DATAE, EMPRESA, BALCO, TITCO, IE, DEBIT, CREDI) VALUES ('01.01.2011', "
        "1, '212101', 'INSS RETIDO', 2, 0, 500)",
        "INSERT INTO CONDIA (DATAE, EMPRESA, BALCO, TITCO, IE, DEBIT, CREDI) VALUES ('01.01.2011', "
        "1, '212102', 'IRRF - RETIDO', 3, 100, 300)",
        "INSERT INTO CONDIA (DATAE, EMPRESA, BALCO, TITCO, IE, DEBIT, CREDI) VALUES ('12.01.2011', "
        "1, '212101', 'INSS RETIDO', 0, 8500, 0)",
        "INSERT INTO CONDIA (DATAE, EMPRESA, BALCO, TITCO, IE, DEBIT, CREDI) VALUES ('15.01.2011', "
        "1, '212103', 'ISS RETIDO', 0, 0, 50)",
        "INSERT INTO CONDIA (DATAE, EMPRESA, BALCO, TITCO, IE, DEBIT, CREDI) VALUES ('15.02.2011', "
        "1, '212104', 'CONSIGNAÇÕES', 0, 0, 2350)",
        "INSERT INTO CONDIA (DATAE, EMPRESA, BALCO, TITCO, IE, DEBIT, CREDI) VALUES ('10.03.2011', "
        "1, '212101', 'INSS RETIDO', 0, 100, 0)",
        "INSERT INTO CONDIA (DATAE, EMPRESA, BALCO, TITCO, IE, DEBIT, CREDI) VALUES ('10.03.2011', "
        "1, '212104', 'CONSIGNAÇÕES', 0, 10, 0)",
        "INSERT INTO CONDIA (DATAE, EMPRESA, BALCO, TITCO, IE, DEBIT, CREDI) VALUES ('20.03.2011', "
        "1, '212103', 'ISS RETIDO', 0, 0, 70)",
        "INSERT INTO CONDIA (DATAE, EMPRESA, BALCO, TITCO, IE, DEBIT, CREDI) VALUES ('01.01.2011', "
        "9, '212101', 'INSS', 1, 0, 700)",
        "INSERT INTO CONDIA (DATAE, EMPRESA, BALCO, TITCO, IE, DEBIT, CREDI) VALUES ('10.03.2011', "
        "9, '212101', 'INSS', 0, 100, 0)",
        "INSERT INTO CONDIA (DATAE, EMPRESA, BALCO, TITCO, IE, DEBIT, CREDI) VALUES ('12.01.2011', "
        "9, '212101', 'INSS', 0, 100, 0)",
    }));
    ARQUIVOS_BASICOS(f.prepare(f.inputs(month)));
    // The stamp is the year followed by the month padded to two digits, so month 1 gives "201101".
    const QString stamp = QStringLiteral("2011%1").arg(month, 2, 10, QLatin1Char('0'));
    // right(2) of the stamp is the folder, so January is read from "01/XC201101.BAS".
    QCOMPARE(f.file(QStringLiteral("%1/XC%2.BAS").arg(stamp.right(2), stamp)), expected);
}

// The court's XC record has no entity: one record per code and title, its
// balance summed over the accounts that carry them, each account once.
void TestRegistryFiles::extraBudgetCodeSharedByAccounts() {
    GeneratorFixture f;
    QVERIFY(f.ready());
    QVERIFY(municipality(f));
    // Entity 9's 700 is excluded. Counting it would raise the first balance to 10657.00.
    QVERIFY(f.load({
        // Entity 1's 210000, named by an expense and a revenue ficha.
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, BALCO_TCE) VALUES (80, 1, 'S', "
        "'210000', '210000000')",
        "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA, BALCO, BALCO_TCE) VALUES (180, '9.1', "
        "1, 'S', '210000', '210000000')",
        "INSERT INTO CONDIA (DATAE, EMPRESA, BALCO, TITCO, IE, DEBIT, CREDI) VALUES ('01.01.2011', "
        "1, '210000', 'CONTA 210000', 1, 0, 4961)",
        // Entity 2 keeps the same ledger account and code, named by two fichas.
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, BALCO_TCE) VALUES (81, 2, 'S', "
        "'210000', '210000000')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, BALCO_TCE) VALUES (82, 2, 'S', "
        "'210000', '210000000')",
        "INSERT INTO CONDIA (DATAE, EMPRESA, BALCO, TITCO, IE, DEBIT, CREDI) VALUES ('01.01.2011', "
        "2, '210000', 'CONTA 210000', 1, 0, 5000)",
        "INSERT INTO CONDIA (DATAE, EMPRESA, BALCO, TITCO, IE, DEBIT, CREDI) VALUES ('01.01.2011', "
        "2, '210000', 'CONTA 210000', 2, 14, 0)",
        // The same code typed with dots on a revenue ficha of another account.
        "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA, BALCO, BALCO_TCE) VALUES (181, '9.2', "
        "2, 'S', '210001', '2.1000.0000')",
        "INSERT INTO CONDIA (DATAE, EMPRESA, BALCO, TITCO, IE, DEBIT, CREDI) VALUES ('01.01.2011', "
        "2, '210001', 'Conta 210000', 1, 0, 10)",
        // An account first moved in March: balance 0, same record.
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, BALCO_TCE) VALUES (83, 2, 'S', "
        "'210002', '210000000')",
        "INSERT INTO CONDIA (DATAE, EMPRESA, BALCO, TITCO, IE, DEBIT, CREDI) VALUES ('15.03.2011', "
        "2, '210002', 'CONTA 210000', 0, 0, 99)",
        // Same code, another title: a record of its own.
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, BALCO_TCE) VALUES (84, 1, 'S', "
        "'210003', '210000000')",
        "INSERT INTO CONDIA (DATAE, EMPRESA, BALCO, TITCO, IE, DEBIT, CREDI) VALUES ('01.01.2011', "
        "1, '210003', 'OUTRA CONTA', 1, 0, 1.5)",
        // Another municipality's account of that code stays out.
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, BALCO_TCE) VALUES (89, 9, 'S', "
        "'210000', '210000000')",
        "INSERT INTO CONDIA (DATAE, EMPRESA, BALCO, TITCO, IE, DEBIT, CREDI) VALUES ('01.01.2011', "
        "9, '210000', 'CONTA 210000', 1, 0, 700)",
    }));
    // The run is for March, so ficha 83's account, first moved on 15 March, adds 0.00 and not its
    // 99 credit.
    ARQUIVOS_BASICOS(f.prepare(f.inputs(3)));
    // 4961.00 + (5000.00 - 14.00) + 10.00 + 0.00; the dotted code sorts first
    // and gives the title.
    QCOMPARE(f.file("03/XC201103.BAS"),
             QByteArray("\"107\",\"035\",201100,210000000,201103,\"CONTA 210000\",9957.00\r\n"
                        "\"107\",\"035\",201100,210000000,201103,\"OUTRA CONTA\",1.50\r\n"));
}

// With tipoEntidade 2 only CB is reported and written. This holds even though units, managers and
// an extra-budget account with an entry are loaded.
void TestRegistryFiles::institutesWriteOnlyBankAccounts() {
    GeneratorFixture f;
    QVERIFY(f.ready());
    QVERIFY(municipality(f));
    QVERIFY(unitsAndManagers(f));
    // A bank row with no AGENCIA or CONTAC gives "000000" and "0000000000", and TIPO 'ED' gives
    // type code 12.
    QVERIFY(f.exec("INSERT INTO DESCON (CONTA, EMPRESA, BANCO, TIPO, BALCO) VALUES (1, 1, '1', "
                   "'ED', '311101')"));
    QVERIFY(f.exec("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, BALCO_TCE) VALUES (90, 1, "
                   "'S', '212101', '100030000')"));
    QVERIFY(f.exec("INSERT INTO CONDIA (DATAE, EMPRESA, BALCO, TITCO, IE, CREDI) VALUES "
                   "('01.01.2011', 1, '212101', 'INSS', 1, 10)"));
    // The inputs are copied and changed before prepare, since prepare takes the finished inputs.
    ExportInputs in = f.inputs();
    in.tipoEntidade = 2;
    ARQUIVOS_BASICOS(f.prepare(in));
    QCOMPARE(f.recorder.finishedNames(), QStringList{"CB201103.BAS"});
    QCOMPARE(
        f.file("03/CB201103.BAS"),
        QByteArray("\"106\",\"035\",201100,\"01\",\"01\",\"0001\",\"000000\",\"0000000000\",201103,"
                   "0,0.00,1,12,\"\"\r\n"));
    // Listing the folder shows that no other file was created, not even an empty one.
    QCOMPARE(QDir(f.root() + "03").entryList(QDir::Files), QStringList{"CB201103.BAS"});
}

// QTEST_GUILESS_MAIN runs the suite without a GUI application. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestRegistryFiles)
#include "tst_registry_files.moc"
