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

// The expense orderer is the first manager of type 1 (code 2), not the asset
// manager before it nor the orderer after it. Suppliers: 1 a company, 2 with
// the kind of person left empty, 3 with a letter there. Contract 001 builds
// works 1; 1234567890123/11 has a number longer than the field and no works;
// C-3 names a works item the host does not know and no supplier; 004 is of
// the other municipality.
const char* const kFixture[] = {
    "INSERT INTO KAVRA_GEST (CODIGO, EMPRESA, CPF, TIPO) VALUES (1, 1, '999.999.999-99', '2')",
    "INSERT INTO KAVRA_GEST (CODIGO, EMPRESA, CPF, TIPO) VALUES (2, 9, '111.444.777-35', '1')",
    "INSERT INTO KAVRA_GEST (CODIGO, EMPRESA, CPF, TIPO) VALUES (3, 1, '222.333.444-05', '1')",
    "INSERT INTO DESFOR (CODIF, NOME, INSMF, TIPO_EMPRESA, ENDER, TELEF, CEP, CEPCI, UF)"
    " VALUES (1, 'Papelaria Boa Vista, Ltda', '12.345.678/0001-90', '1', 'Rua Sete, 455 - Centro',"
    " '(19) 3456-1122', '13480-000', 'Vila Nova do Araçá', 'SP')",
    "INSERT INTO DESFOR (CODIF, NOME, INSMF, TIPO_EMPRESA) VALUES (2, 'José', '123.456.789-09', "
    "'')",
    "INSERT INTO DESFOR (CODIF, NOME, TIPO_EMPRESA) VALUES (3, 'Outro', 'J')",
    "INSERT INTO CADOBRA (SEQUENCIAL, DATAINI, DATACON) VALUES (1, '14.03.2011', '10.09.2011')",
    "INSERT INTO CONTRATOS (CODIGO, EMPRESA, CODIF, DTASSI, TIPOCO, VIGENI, VIGENF, OBJETO,"
    " VALCON, NUMOBRA) VALUES ('001/2011', 1, 1, '11.03.2011', 'O1', '14.03.2011', '10.09.2011',"
    " 'Pavimentação, \"asfáltica\"', 1500, 1)",
    "INSERT INTO CONTRATOS (CODIGO, EMPRESA, CODIF, DTASSI, TIPOCO, VALCON)"
    " VALUES ('1234567890123/11', 9, 2, '03.01.2010', '', 2500.5)",
    "INSERT INTO CONTRATOS (CODIGO, EMPRESA, DTASSI, TIPOCO, NUMOBRA)"
    " VALUES ('C-3', 9, '22.03.2011', 'XX', 77)",
    "INSERT INTO CONTRATOS (CODIGO, EMPRESA, CODIF, TIPOCO) VALUES ('004', 20, 3, 'O1')",
    "INSERT INTO CONTRATOS (CODIGO, EMPRESA, CODIF, DTASSI) VALUES ('005', 1, 3, '01.02.2011')",
};

} // namespace

// The contract files, byte for byte, on a small fixture.
class TestContractFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void contractsOfTheMunicipalityEveryMonth();
    void partiesWhateverTheirKindOfPerson();
    void noOrdererGivesZeros();
    void municipalityWithoutOrgansWritesNothing();

private:
    void runMonth(int month = 3, const QString& municipio = QStringLiteral("035"));
    std::unique_ptr<GeneratorFixture> f;
};

void TestContractFiles::init() {
    f = std::make_unique<GeneratorFixture>();
    QVERIFY(f->ready());
    QVERIFY(f->loadTwoOrgans());
    QVERIFY(f->load(kFixture));
}

void TestContractFiles::cleanup() {
    f.reset();
}

void TestContractFiles::runMonth(int month, const QString& municipio) {
    ExportInputs in = f->inputs(month);
    in.municipio = municipio;
    ARQUIVOS_CONTRATOS(f->prepare(in));
}

// Every contract whatever its date; "E" for works contracts only; the number's
// digits cut to twelve; the works dates and number when the works is known.
void TestContractFiles::contractsOfTheMunicipalityEveryMonth() {
    const QList<QByteArray> expected = sortedLines(crlfLines({
        R"("511","035","11144477735","0012011",20110311,"E","OR","0012011",20110311,20110314,)"
        R"(20110910,"PAVIMENTACAO  ASFALTICA",1500.00,20110314,"O","0001",20110910)",
        R"("511","035","11144477735","123456789012",20100103,"O","OR","123456789012",20100103,)"
        R"(0,0,"",2500.50,0,"O","0000",0)",
        R"("511","035","11144477735","3",20110322,"O","OR","3",20110322,0,0,"",0.00,0,"O",)"
        R"("0077",0)",
        R"("511","035","11144477735","005",20110201,"O","OR","005",20110201,0,0,"",0.00,0,"O",)"
        R"("0000",0)",
    }));
    for (int month : {3, 12}) {
        runMonth(month);
        const QString name = QStringLiteral("%1/CO2011%1.LCO").arg(month, 2, 10, QLatin1Char('0'));
        QCOMPARE(sortedLines(f->file(name)), expected);
        QCOMPARE(f->recorder.finished.first().status, FileStatus::ComSucesso);
        QCOMPARE(f->recorder.last.label, QStringLiteral("513. CONTRATADOS"));
        f->recorder.finished.clear();
    }
}

// One line per contract with a supplier. The kind of person is its digits:
// an empty or lettered kind (which made the statement's conversion fail the
// run) goes out empty.
void TestContractFiles::partiesWhateverTheirKindOfPerson() {
    runMonth();
    QCOMPARE(sortedLines(f->file("03/CT201103.LCO")),
             sortedLines(crlfLines({
                 R"("513","035","11144477735","0012011",20110311,"1","12345678000190",)"
                 R"("PAPELARIA BOA VISTA LTDA","RUA SETE 455  CENTRO","(19) 345611",)"
                 R"("13480000","VILA NOVA DO ARACA","SP")",
                 R"("513","035","11144477735","123456789012",20100103,"","12345678909","JOSE",)"
                 R"("","","","","")",
                 R"("513","035","11144477735","005",20110201,"","","OUTRO","","","","","")",
             })));
    QCOMPARE(f->recorder.finished.size(), 2);
    QCOMPARE(f->recorder.finished.at(1).status, FileStatus::ComSucesso);
}

void TestContractFiles::noOrdererGivesZeros() {
    QVERIFY(f->exec(QStringLiteral("DELETE FROM KAVRA_GEST WHERE TIPO = '1'")));
    runMonth();
    for (const char* name : {"03/CO201103.LCO", "03/CT201103.LCO"}) {
        const QList<QByteArray> lines = records(f->file(QLatin1String(name)));
        QVERIFY(!lines.isEmpty());
        for (const QByteArray& line : lines)
            QCOMPARE(field(line, 3), QByteArray("\"00000000000\""));
    }
}

void TestContractFiles::municipalityWithoutOrgansWritesNothing() {
    runMonth(3, QStringLiteral("036"));
    QCOMPARE(f->recorder.finishedNames(),
             (QStringList{QStringLiteral("CO201103.LCO"), QStringLiteral("CT201103.LCO")}));
    for (const auto& line : f->recorder.finished)
        QCOMPARE(line.status, FileStatus::NenhumaInformacao);
    QVERIFY(!f->exists("03/CO201103.LCO"));
    QVERIFY(!f->exists("03/CT201103.LCO"));
}

QTEST_GUILESS_MAIN(TestContractFiles)
#include "tst_contract_files.moc"
