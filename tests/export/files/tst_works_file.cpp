#include "GeneratorFixture.h"
#include "TestFiles.h"

#include "export/files/FileGroups.h"

#include <QTest>

using namespace kavra;
using kavra::test::crlfLines;
using kavra::test::GeneratorFixture;
using kavra::test::sortedLines;

namespace {

QString works(const QString& columns, const QString& values) {
    return QStringLiteral("INSERT INTO KAVRA_OBRA (CODIGO_OBR, %1) VALUES (%2)")
        .arg(columns, values);
}

// Organ 01 (entity 1 is numbered like it) carries works 1 and 12345 rendered
// in March and works 3 rendered in April. Works 4 is rendered in March by
// another municipality's organ.
QStringList fixture() {
    return {
        works(QStringLiteral(
                  "DATA_INI_OBR, TIPO_OBR, NUMERO_OBR, UNI_ORCAMENTARIA_OBR, DESCRICAO_OBR,"
                  " TIPO_EXEC_OBR, VALOR_OBR, REGISTRO_OBR, REG_ENGENHEIRO_OBR,"
                  " NOME_ENGENHEIRO_OBR, CPF_ENGENHEIRO_OBR, DATA_INI_ENGENHEIRO_OBR,"
                  " CNPJ_EMP_ENGENHEIRO_OBR, NOME_EMP_ENGENHEIRO_OBR, REG_EMP_OBR, FONE_EMP_OBR,"
                  " ENDERECO_EMP_OBR, CEP_EMP_OBR, CIDADE_EMP_OBR, UF_EMP_OBR, ORGAO_OBR,"
                  " DATA_PRESTACAO_OBR"),
              QStringLiteral("1, '01.02.2011', 'O', 7, 2, 'Reforma, ampliação do \"Plenário\"',"
                             " 'I', 185000.5, '9222-122/2011', 'CREA 506', 'Carlos Nogueira',"
                             " '123.456.789', '01.02.2011', '23.456.789/0001-01',"
                             " 'Construtora Ávila', '0612345', '(19)3411-77',"
                             " 'Rodovia SP-191, km 42', '13482-30', 'Rio Claro', 'SP', '01',"
                             " '15.03.2011'")),
        works(QStringLiteral("DATA_INI_OBR, TIPO_OBR, DESCRICAO_OBR, TIPO_EXEC_OBR,"
                             " DATA_TERMINO_OBR, ORGAO_OBR, DATA_PRESTACAO_OBR"),
              QStringLiteral("12345, '05.01.2010', 'S', 'Laudo', 'D', '30.04.2011', '01',"
                             " '31.03.2011'")),
        works(QStringLiteral("ORGAO_OBR, DATA_PRESTACAO_OBR"),
              QStringLiteral("3, '01', '01.04.2011'")),
        works(QStringLiteral("ORGAO_OBR, DATA_PRESTACAO_OBR"),
              QStringLiteral("4, '02', '01.03.2011'")),
    };
}

} // namespace

// The works file, byte for byte, on a small fixture.
class TestWorksFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void worksRenderedInTheMonth();
    void organWithoutANumberedEntityIsLeftOut_data();
    void organWithoutANumberedEntityIsLeftOut();

private:
    std::unique_ptr<GeneratorFixture> f;
};

void TestWorksFile::init() {
    f = std::make_unique<GeneratorFixture>();
    QVERIFY(f->ready());
    QVERIFY(f->loadTwoOrgans());
}

void TestWorksFile::cleanup() {
    f.reset();
}

// Written in the month of rendering whatever the start and end; codes cut to
// four characters; documents cleaned but not padded; no end date is 0.
void TestWorksFile::worksRenderedInTheMonth() {
    QVERIFY(f->load(fixture()));
    ARQUIVOS_OBRAS_ENGENHARIA(f->prepare(f->inputs(3)));
    QCOMPARE(sortedLines(f->file("03/OS201103.OSE")),
             sortedLines(crlfLines({
                 R"("901","035",20110201,"O","0001",201100,"01","01",)"
                 R"("REFORMA AMPLIACAO DO  PLENARIO","I",0,185000.50,"9222122 2011","CREA 506",)"
                 R"("CARLOS NOGUEIRA","123456789",20110201,"23456789 000101",)"
                 R"("CONSTRUTORA AVILA","0612345","(19)341177","RODOVIA SP191 KM 42",)"
                 R"("1348230","RIO CLARO","SP")",
                 R"("901","035",20100105,"S","1234",201100,"01","01","LAUDO","D",20110430,0.00,)"
                 R"("","","","",0,"","","","","","","","")",
             })));
    QCOMPARE(f->recorder.finished.size(), 1);
    QCOMPARE(f->recorder.finished.first().status, FileStatus::ComSucesso);
    QCOMPARE(f->recorder.last.label,
             QStringLiteral("901. OBRAS MUNICIPAIS OU SERVIÇOS DE ENGENHARIA"));
}

// An organ code that is not a number (the town hall's "AA", an empty code) or
// no organ at all names no entity: the works are left out, and the run goes on
// where comparing the code to the entity number used to fail it.
void TestWorksFile::organWithoutANumberedEntityIsLeftOut_data() {
    QTest::addColumn<QString>("organ"); // SQL literal
    QTest::newRow("letters") << "'AA'";
    QTest::newRow("empty") << "''";
    QTest::newRow("a letter after a digit") << "'1A'";
    QTest::newRow("none") << "NULL";
}

void TestWorksFile::organWithoutANumberedEntityIsLeftOut() {
    QFETCH(QString, organ);
    QVERIFY(f->load({
        QStringLiteral("INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, CODIGO_MUN_ORG) VALUES (%1, 35)")
            .arg(organ == QLatin1String("NULL") ? QStringLiteral("'XX'") : organ),
        QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODIGO_ORG) VALUES (5, 'X', %1)")
            .arg(organ),
        works(QStringLiteral("ORGAO_OBR, DATA_PRESTACAO_OBR"),
              QStringLiteral("9, %1, '10.03.2011'").arg(organ)),
        // The entity numbered like organ 01 is still found.
        works(QStringLiteral("ORGAO_OBR, DATA_PRESTACAO_OBR"),
              QStringLiteral("8, '01', '10.03.2011'")),
    }));
    ARQUIVOS_OBRAS_ENGENHARIA(f->prepare(f->inputs(3)));
    QCOMPARE(f->file("03/OS201103.OSE"),
             crlfLines({R"("901","035",0,"O","0008",201100,"01","01","","",0,0.00,"","","","",0,)"
                        R"("","","","","","","","")"}));
    QCOMPARE(f->recorder.finished.first().status, FileStatus::ComSucesso);
}

QTEST_GUILESS_MAIN(TestWorksFile)
#include "tst_works_file.moc"
