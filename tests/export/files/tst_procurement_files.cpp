#include "GeneratorFixture.h"
#include "TestFiles.h"

#include "export/files/FileGroups.h"

#include <QTest>

using namespace kavra;
using kavra::test::crlfLines;
using kavra::test::field;
using kavra::test::GeneratorFixture;
using kavra::test::records;
using kavra::test::sortedLines;

namespace {

// Commission 1 (permanent) with three members; commission 2 (special) with
// roles typed in every way the users do. Processes of March: PP001 (commission
// 1), TP002 with a modality, criterion and publication the court's tables do
// not know (commission 2), CC001 without a commission, CV003 homologated
// without adjudication. TP009 belongs to April. The managers: an expense
// orderer registered before the procurement manager.
const char* const kFixture[] = {
    "INSERT INTO KAVRA_GEST (CODIGO, CPF, NOME, TIPO) VALUES (1, '999.999.999-99', 'ORDENADOR', "
    "'1')",
    "INSERT INTO KAVRA_GEST (CODIGO, CPF, NOME, TIPO) VALUES (2, '123.456.789-09', 'Lúcia "
    "Gestora', '3')",
    "INSERT INTO COMISSAO (CODCOMISS, DATA, PORTARIA, TIPO, DT_INI_PI, DT_FIM_PI) VALUES (1, "
    "'03.01.2011', 'PORT. 2/2011', 'P', '03.01.2011', '31.12.2011')",
    "INSERT INTO COMISSAO (CODCOMISS, DATA, PORTARIA, TIPO, DT_INI_PI, DT_FIM_PI) VALUES (2, "
    "'14.02.2011', 'PORT. 31/2011', 'E', '14.02.2011', NULL)",
    "INSERT INTO MEMBROS (CODCOMISS, CPF, NOME, ENDERECO, TELEFONE, CARGO) VALUES (1, "
    "'111.222.333-96', 'Ana', 'Rua A, 1', '(19) 3456-7890', 'Presidente')",
    "INSERT INTO MEMBROS (CODCOMISS, CPF, NOME, CARGO) VALUES (1, '22233344405', 'Carlos', "
    "'membro')",
    "INSERT INTO MEMBROS (CODCOMISS, CPF, NOME, CARGO) VALUES (1, '3334445551', 'Juliana', "
    "'SuPlEnTe')",
    "INSERT INTO MEMBROS (CODCOMISS, CPF, NOME, CARGO) VALUES (2, '44455566623', 'Roberto', "
    "'PRES')",
    "INSERT INTO MEMBROS (CODCOMISS, CPF, NOME, CARGO) VALUES (2, '55566677732', 'Fernanda', "
    "'Presidente da Comissão')",
    "INSERT INTO MEMBROS (CODCOMISS, CPF, NOME, CARGO) VALUES (2, '66677788841', 'Marcos', 'E')",
    "INSERT INTO MEMBROS (CODCOMISS, CPF, NOME, CARGO) VALUES (2, '77788899950', 'Rita', '')",
    "INSERT INTO CADLIC (NUMLIC, MODLIC, DISCR7, DISCR, VALOR, DATAE, HORABE, DTENV, DTADJ, "
    "DTHOM, TIPOPUBL, NOMPUBL, DTPUB) VALUES ('PP001/2011', 'PP01', 'Menor Preco Unitario', "
    "'Material de expediente', 1234.5, '05.03.2011', '09:30', NULL, '10.03.2011', '15.03.2011', "
    "'Diário Oficial do Estado', 'D.O.E.', '07.03.2011')",
    "INSERT INTO CADLIC (NUMLIC, MODLIC, DISCR7, DISCR, VALOR, DATAE, HORABE, DTENV, DTADJ, "
    "DTHOM, TIPOPUBL, NOMPUBL, DTPUB) VALUES ('TP002/2011', 'pp01', 'Menor preço', 'Reforma', "
    "90000, '01.03.2011', NULL, '02.03.2011', '20.03.2011', '31.03.2011', 'Internet', 'Sítio', "
    "NULL)",
    "INSERT INTO CADLIC (NUMLIC, MODLIC, DISCR7, DISCR, VALOR, DATAE, HORABE, DTADJ, DTHOM, "
    "TIPOPUBL, NOMPUBL, DTPUB) VALUES ('CC001/2011', 'CON4', 'Tecnica e Preco', 'Creche', "
    "1250000, '10.02.2011', '14:05', '18.03.2011', '01.03.2011', 'Jornal Regional', 'Gazeta', "
    "'11.02.2011')",
    "INSERT INTO CADLIC (NUMLIC, MODLIC, DATAE, DTADJ, DTHOM) VALUES ('CV003/2011', 'CCO5', "
    "'02.03.2011', NULL, '28.03.2011')",
    "INSERT INTO CADLIC (NUMLIC, MODLIC, DATAE, DTADJ, DTHOM) VALUES ('TP009/2011', 'TOM6', "
    "'15.03.2011', '11.04.2011', '12.04.2011')",
    "INSERT INTO LICITCOMISS (NUMLIC, CODCOMISS) VALUES ('PP001/2011', 1)",
    "INSERT INTO LICITCOMISS (NUMLIC, CODCOMISS) VALUES ('TP002/2011', 2)",
    "INSERT INTO LICITCOMISS (NUMLIC, CODCOMISS) VALUES ('TP009/2011', 2)",
};

// Suppliers whose kind of person is stored as a digit, a padded digit, empty,
// a letter and not at all; bidders and quotations of the processes above.
const char* const kBidders[] = {
    "INSERT INTO DESFOR (CODIF, NOME, INSMF, TIPO_EMPRESA, CODTIP, ENDER, TELEF, CEP, CEPCI, "
    "UF) VALUES (1, 'ALFA', '11.222.333/0001-81', '1', '01', 'Rua B, 2', '1934', "
    "'13480-000', 'Limeira', 'SP')",
    "INSERT INTO DESFOR (CODIF, NOME, INSMF, TIPO_EMPRESA, CODTIP) VALUES (2, 'BETA', "
    "'123.456.789-09', '', '')",
    "INSERT INTO DESFOR (CODIF, NOME, INSMF, TIPO_EMPRESA, CODTIP) VALUES (3, 'GAMA', "
    "'44555666000142', 'J', 'X')",
    "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (4, 'DELTA', '98765432100')",
    "INSERT INTO PROLIC (NUMLIC, CODIF, NOME) VALUES ('PP001/2011', 1, 'Alfa Ltda')",
    "INSERT INTO PROLIC (NUMLIC, CODIF, NOME) VALUES ('PP001/2011', 2, 'Beta')",
    "INSERT INTO PROLIC (NUMLIC, CODIF, NOME) VALUES ('CV003/2011', 3, 'Gama S/A')",
    "INSERT INTO PROLIC (NUMLIC, CODIF, NOME) VALUES ('CV003/2011', 4, 'Delta')",
    "INSERT INTO PROLIC (NUMLIC, CODIF, NOME) VALUES ('TP009/2011', 1, 'Alfa Ltda')",
    "INSERT INTO CADEST (CADPRO, DISC1, UNID1) VALUES ('M1', 'Papel A4', 'CX')",
    "INSERT INTO CADEST (CADPRO, DISC1, UNID1) VALUES ('M2', 'Toner', 'UN')",
    "INSERT INTO CADPRO (NUMLIC, ITEM, CADPRO, CODIF, QUAN1, VAUN1, VATO1, SUBEM, FICHA) VALUES "
    "('PP001/2011', 1, 'M1', 1, 400, 62.5, 25000, 1, 1)",
    "INSERT INTO CADPRO (NUMLIC, ITEM, CADPRO, CODIF, QUAN1, VAUN1, VATO1, SUBEM, FICHA) VALUES "
    "('PP001/2011', 1, 'M1', 2, 400, 64, 25600, 0, 1)",
    "INSERT INTO CADPRO (NUMLIC, ITEM, CADPRO, CODIF, QUAN1, VAUN1, VATO1, SUBEM, FICHA) VALUES "
    "('PP001/2011', 2, 'M2', 2, 3, NULL, 450, 1, 1)",
    "INSERT INTO CADPRO (NUMLIC, ITEM, CADPRO, CODIF, QUAN1, VAUN1, VATO1, SUBEM, FICHA) VALUES "
    "('CV003/2011', 1, 'M2', 3, 1, 10, 10, 1, 1)",
    "INSERT INTO CADPRO (NUMLIC, ITEM, CADPRO, CODIF, QUAN1, VAUN1, VATO1, SUBEM, FICHA) VALUES "
    "('TP009/2011', 1, 'M1', 1, 10, 5, 50, 1, 2)",
};

// Fichas: 1 of entity 1, 2 of entity 9 (both of the municipality), 3 of the
// other municipality's entity 20, 4 with a project the host does not list.
const char* const kAllocations[] = {
    "INSERT INTO TABPROJATIV (PROJATIV) VALUES ('2001')",
    "INSERT INTO TABPROJATIV (PROJATIV) VALUES ('1004')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC) "
    "VALUES (1, 1, '4', '122', '2', '2001', '7', '3.3.90.30.00')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC) "
    "VALUES (2, 9, '12', '361', '0003', '1004', '0004', '4.4.90.52.00')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC) "
    "VALUES (3, 20, '4', '122', '2', '2001', '7', '3.3.90.30.00')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC) "
    "VALUES (4, 1, '4', '122', '2', '9999', '7', '3.3.90.30.00')",
    "INSERT INTO CADPRO (NUMLIC, ITEM, CADPRO, CODIF, VATO1, SUBEM, FICHA) VALUES "
    "('CC001/2011', 1, 'M1', 3, 700, 1, 3)",
    "INSERT INTO CADPRO (NUMLIC, ITEM, CADPRO, CODIF, VATO1, SUBEM, FICHA) VALUES "
    "('CC001/2011', 2, 'M1', 3, 800, 1, 4)",
};

// Fields 11 to 24 of LI after the member's CPF, for a commission and a process.
QString liTail(const QString& commission, const QString& process) {
    return commission + QStringLiteral(R"(,"12345678909","LUCIA GESTORA",)") + process +
           QStringLiteral(R"(,0.00,"","","","")");
}

} // namespace

// The seven procurement files, byte for byte, on a small fixture.
class TestProcurementFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void processesOnePerCommissionMember();
    void withoutManagerTheFieldsAreEmpty();
    void publicationsNumberedAcrossTheFile();
    void hundredthPublicationKeepsTwoCharacters();
    void commissionsAndMembersEveryMonth();
    void biddersAndItemsWhateverTheStoredKind();
    void allocationsOfTheMunicipalityWithoutMonth();
    void monthWithoutProcesses();

private:
    void runMonth(int month = 3);
    std::unique_ptr<GeneratorFixture> f;
};

void TestProcurementFiles::init() {
    f = std::make_unique<GeneratorFixture>();
    QVERIFY(f->ready());
    QVERIFY(f->loadTwoOrgans());
    QVERIFY(f->load(kFixture));
}

void TestProcurementFiles::cleanup() {
    f.reset();
}

void TestProcurementFiles::runMonth(int month) {
    ARQUIVOS_LICITACOES(f->prepare(f->inputs(month)));
}

// One record per member of the linked commission, equal but for the member's
// CPF; a process without a commission, or homologated without adjudication, or
// in another month, gives none. Codes the tables do not know stay empty in the
// record that has them, whatever the record before held.
void TestProcurementFiles::processesOnePerCommissionMember() {
    runMonth();
    const QString pp001 = QStringLiteral(R"("501","035",0,"PP001 2011","1","MATERIAL DE )"
                                         R"(EXPEDIENTE",1234.50,"12345678909","LUCIA GESTORA",)");
    const QString pp001Tail = liTail(QStringLiteral(R"(20110103,"01")"),
                                     QStringLiteral(R"(20110315,"0930",20110305,"6","1")"));
    const QString tp002 = QStringLiteral(R"("501","035",20110302,"TP002 2011","1","REFORMA",)"
                                         R"(90000.00,"12345678909","LUCIA GESTORA",)");
    const QString tp002Tail =
        liTail(QStringLiteral(R"(20110214,"02")"), QStringLiteral(R"(20110331,"",20110301,"","")"));
    QCOMPARE(sortedLines(f->file("03/LI201103.LCO")), sortedLines(crlfLines({
                                                          pp001 + R"("11122233396",)" + pp001Tail,
                                                          pp001 + R"("22233344405",)" + pp001Tail,
                                                          pp001 + R"("03334445551",)" + pp001Tail,
                                                          tp002 + R"("44455566623",)" + tp002Tail,
                                                          tp002 + R"("55566677732",)" + tp002Tail,
                                                          tp002 + R"("66677788841",)" + tp002Tail,
                                                          tp002 + R"("77788899950",)" + tp002Tail,
                                                      })));
}

void TestProcurementFiles::withoutManagerTheFieldsAreEmpty() {
    QVERIFY(f->exec(QStringLiteral("DELETE FROM KAVRA_GEST WHERE TIPO = '3'")));
    runMonth();
    const QList<QByteArray> li = records(f->file("03/LI201103.LCO"));
    QCOMPARE(li.size(), 7);
    for (const QByteArray& record : li) {
        QCOMPARE(field(record, 8), QByteArray(R"("00000000000")"));
        QCOMPARE(field(record, 9), QByteArray(R"("")"));
        QCOMPARE(field(record, 13), QByteArray(R"("00000000000")"));
        QCOMPARE(field(record, 14), QByteArray(R"("")"));
    }
}

// The count runs over the file, by process date; "Jornal Regional" shares the
// municipal gazette's code; an unknown vehicle gets no code.
void TestProcurementFiles::publicationsNumberedAcrossTheFile() {
    runMonth();
    QCOMPARE(f->file("03/PE201103.LCO"),
             crlfLines({
                 R"("502","035",20110210,"CC001 2011","01","3","GAZETA",20110211)",
                 R"("502","035",20110301,"TP002 2011","02","","SITIO",0)",
                 R"("502","035",20110305,"PP001 2011","03","2","DOE",20110307)",
             }));
}

void TestProcurementFiles::hundredthPublicationKeepsTwoCharacters() {
    QStringList processes;
    for (int i = 1; i <= 101; ++i)
        processes << QStringLiteral("INSERT INTO CADLIC (NUMLIC, DATAE, DTADJ, DTHOM, TIPOPUBL) "
                                    "VALUES ('X%1', '01.01.2011', '01.03.2011', '02.03.2011', "
                                    "'Outros')")
                         .arg(i, 3, 10, QLatin1Char('0'));
    QVERIFY(f->exec(QStringLiteral("DELETE FROM LICITCOMISS")));
    QVERIFY(f->exec(QStringLiteral("DELETE FROM CADLIC")));
    QVERIFY(f->load(processes));
    runMonth();
    const QList<QByteArray> pe = records(f->file("03/PE201103.LCO"));
    QCOMPARE(pe.size(), 101);
    QCOMPARE(pe[8], QByteArray(R"("502","035",20110101,"X009","09","9","",0)"));
    QCOMPARE(field(pe[98], 5), QByteArray(R"("99")"));
    QCOMPARE(field(pe[99], 5), QByteArray(R"("10")"));
    QCOMPARE(field(pe[100], 5), QByteArray(R"("10")"));
}

// No month and no municipality: every commission, once per member. The role is
// the word the typed text is a piece of, in any case; the last word wins ("E"
// is a piece of all three); a longer text or an empty one names none.
void TestProcurementFiles::commissionsAndMembersEveryMonth() {
    runMonth();
    const QString cl1 =
        QStringLiteral(R"(,20110103,"01","PORT 2 2011","1",20111231,"PORT 2 2011")");
    const QString cl2 = QStringLiteral(R"(,20110214,"02","PORT 31 2011","2",0,"PORT 31 2011")");
    QCOMPARE(sortedLines(f->file("03/CL201103.LCO")), sortedLines(crlfLines({
                                                          R"("503","035","11122233396")" + cl1,
                                                          R"("503","035","22233344405")" + cl1,
                                                          R"("503","035","03334445551")" + cl1,
                                                          R"("503","035","44455566623")" + cl2,
                                                          R"("503","035","55566677732")" + cl2,
                                                          R"("503","035","66677788841")" + cl2,
                                                          R"("503","035","77788899950")" + cl2,
                                                      })));
    QCOMPARE(sortedLines(f->file("03/MC201103.LCO")),
             sortedLines(crlfLines({
                 R"("504","035","11122233396",20110103,"01","11122233396","ANA","RUA A 1",)"
                 R"("(19) 345678","1",20110103,20111231)",
                 R"("504","035","22233344405",20110103,"01","22233344405","CARLOS","","","2",)"
                 R"(20110103,20111231)",
                 R"("504","035","03334445551",20110103,"01","03334445551","JULIANA","","","3",)"
                 R"(20110103,20111231)",
                 R"("504","035","44455566623",20110214,"02","44455566623","ROBERTO","","","1",)"
                 R"(20110214,0)",
                 R"("504","035","55566677732",20110214,"02","55566677732","FERNANDA","","","",)"
                 R"(20110214,0)",
                 R"("504","035","66677788841",20110214,"02","66677788841","MARCOS","","","3",)"
                 R"(20110214,0)",
                 R"("504","035","77788899950",20110214,"02","77788899950","RITA","","","",)"
                 R"(20110214,0)",
             })));
}

// The kind of person is stored as text: a digit is written as its number, an
// empty text, a letter or nothing follows the document (a CPF is "2"). None
// of them aborts the run. LT takes every homologated process, adjudicated or
// not; TL only the winning quotations of adjudicated ones.
void TestProcurementFiles::biddersAndItemsWhateverTheStoredKind() {
    QVERIFY(f->load(kBidders));
    runMonth();
    QCOMPARE(f->file("03/LT201103.LCO"),
             crlfLines({
                 R"("505","035",20110302,"CV003 2011","2","98765432100","DELTA","","","","","")",
                 R"("505","035",20110302,"CV003 2011","1","44555666000142","GAMA S A",)"
                 R"("","","","","")",
                 R"("505","035",20110305,"PP001 2011","1","11222333000181","ALFA LTDA",)"
                 R"("RUA B 2","1934","13480000","LIMEIRA","SP")",
                 R"("505","035",20110305,"PP001 2011","2","12345678909","BETA","","","","","")",
             }));
    QCOMPARE(f->file("03/TL201103.LCO"),
             crlfLines({
                 R"("506","035",20110305,"PP001 2011",1,"PAPEL A4","CX",400.00,62.50,25000.00,)"
                 R"("1","11222333000181")",
                 R"("506","035",20110305,"PP001 2011",2,"TONER","UN",3.00,0.00,0.00,"2",)"
                 R"("12345678909")",
             }));
}

// Every process's winning quotations summed per allocation, in any month, on
// the fichas of the municipality's entities whose project the host lists: a
// losing bid (PP001's second quotation of item 1) allocates nothing.
void TestProcurementFiles::allocationsOfTheMunicipalityWithoutMonth() {
    QVERIFY(f->load(kBidders));
    QVERIFY(f->load(kAllocations));
    runMonth();
    QCOMPARE(sortedLines(f->file("03/DL201103.LCO")),
             sortedLines(crlfLines({
                 R"("507","035",20110305,"PP001 2011",201100,"01","01","04","122","0002","2",)"
                 R"("001","0007","33903000",25450.00)",
                 R"("507","035",20110302,"CV003 2011",201100,"01","01","04","122","0002","2",)"
                 R"("001","0007","33903000",10.00)",
                 R"("507","035",20110315,"TP009 2011",201100,"01","09","12","361","0003","1",)"
                 R"("004","0004","44905200",50.00)",
             })));
}

// A month without homologated processes: the four files of the month's
// processes are empty and removed, the three without a month are still written.
void TestProcurementFiles::monthWithoutProcesses() {
    QVERIFY(f->load(kBidders));
    QVERIFY(f->load(kAllocations));
    runMonth(1);
    QCOMPARE(f->recorder.finishedNames(),
             QStringList({"LI201101.LCO", "PE201101.LCO", "CL201101.LCO", "MC201101.LCO",
                          "LT201101.LCO", "TL201101.LCO", "DL201101.LCO"}));
    for (const char* code : {"LI", "PE", "LT", "TL"})
        QVERIFY(!f->exists(QStringLiteral("01/%1201101.LCO").arg(QLatin1String(code))));
    QCOMPARE(records(f->file("01/CL201101.LCO")).size(), 7);
    QCOMPARE(records(f->file("01/MC201101.LCO")).size(), 7);
    QCOMPARE(records(f->file("01/DL201101.LCO")).size(), 3);
}

QTEST_GUILESS_MAIN(TestProcurementFiles)
#include "tst_procurement_files.moc"
