/*
 * Checks, byte for byte, the budget files that ARQUIVOS_ORCAMENTO writes into a given folder,
 * using rows loaded into the test database through GeneratorFixture. Helpers in the anonymous
 * namespace load shared fixtures: organs and entities, the approved budget, and the month's
 * credits. Each test builds a fresh fixture, loads what it needs and prepares an ExportRun from
 * the fixture's inputs. It then runs the group and reads back the files, the recorder's finished
 * status lines and the run's error log. Most tests also load rows of another municipality, so the
 * same assertions prove those rows stay out, and lines whose order is not under test are compared
 * through sortedLines.
 */
#include "GeneratorFixture.h"
#include "TestFiles.h"

#include "export/files/FileGroups.h"

#include <QDir>
#include <QTest>

using namespace kavra;
using test::crlfLines;
using test::GeneratorFixture;
using test::sortedLines;

namespace {

// Organ 01 of the run's municipality with entities 1 and 2; organ 09 of
// another municipality with entity 9, whose rows must never show.
bool municipality(GeneratorFixture& f) {
    // Callers wrap this in QVERIFY, so a failed insert stops the test before any export runs.
    return f.load(
        {"INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, CODIGO_MUN_ORG, TIPO_ORG, NOME_ORG, CNPJ_ORG, "
         "ENDERECO_ORG, CEP_ORG, FONE_ORG, FAX_ORG, EMAIL_ORG) VALUES ('01', 35, '0', "
         "'Prefeitura Municipal de Vila Nova do Araçá', '12.345.678/0001-90', "
         "'Praça da Matriz, 100 - Centro', '13480000', '1934561000', NULL, "
         "'contato_pm@vila.sp.gov.br')",
         "INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, CODIGO_MUN_ORG, TIPO_ORG, NOME_ORG) "
         "VALUES ('09', 99, '05', 'OUTRA')",
         "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODIGO_ORG, ADM) VALUES (1, 'Prefeitura', '01', "
         "'D')",
         "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODIGO_ORG, ADM) VALUES (2, 'Fundo de Saúde', "
         "'01', 'D')",
         "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODIGO_ORG, ADM) VALUES (9, 'Outra', '09', 'I')"});
}

// Holds 21 + 12 × 10 = 141 characters. The PA record expects it cut to 120 as the project name and
// kept whole as the indicator, which is empty and so falls back to the name.
const QString kLongProject =
    QStringLiteral("Pavimentação de vias ") + QStringLiteral("ABCDEFGHIJ").repeated(12);
// Holds 10 + 30 × 10 = 310 characters, so the indicator field keeps only the first 255 once
// uppercased.
const QString kLongIndicator =
    QStringLiteral("Indicador ") + QStringLiteral("0123456789").repeated(30);
// Holds 9 + 15 × 10 = 159 characters; the PG record expects the uppercased first 120.
const QString kLongProgramme =
    QStringLiteral("Programa ") + QStringLiteral("KLMNOPQRST").repeated(15);

// The approved budget: three projects (2001 without indicator, 1002 with an
// empty one and a long name, 2003 with a long indicator), revenue and programmes.
bool approvedBudget(GeneratorFixture& f) {
    // Each argument list fills the nine columns in order, ending in ESFERA and the DOTAC amount
    // that the budget files sum.
    const QString desorc = QStringLiteral(
        "INSERT INTO DESORC (EMPRESA, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC, ESFERA, "
        "DOTAC) VALUES (%1)");
    // For entity 1 the DOTAC values give 1000 + 500 + 100 = 1600 under 3.3.90.30.00 and 250 + 800
    // = 1050 under 4.4.90.51.00. By project they give 1750 for 2001, 800 for 1002 and 100 for
    // 2003. Entity 9's 7 and its revenue of 5 belong to organ 09 and must appear in no file.
    return f.load(
        {"INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.3.90.30.00', 'Material de Consumo')",
            "INSERT INTO TABCATEC (CATEC, NOME) VALUES ('4.4.90.51.00', 'Obras e Instalações')",
            "INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('2001', 'Manutenção das Atividades "
            "Legislativas')",
            QStringLiteral(
                "INSERT INTO TABPROJATIV (PROJATIV, NOME, INDICADOR) VALUES ('1002', '%1', '')")
                .arg(kLongProject),
            QStringLiteral("INSERT INTO TABPROJATIV (PROJATIV, NOME, INDICADOR) VALUES ('2003', "
                           "'Serviços', '%1')")
                .arg(kLongIndicator),
            desorc.arg("1, '4', '122', '2', '2001', '3', '3.3.90.30.00', 10, 1000"),
            desorc.arg("1, '4', '122', '2', '2001', '3', '3.3.90.30.00', 10, 500"),
            desorc.arg("1, '4', '122', '2', '2001', '3', '4.4.90.51.00', 10, 250"),
            desorc.arg("1, '15', '451', '6', '1002', '6', '4.4.90.51.00', 30, 800"),
            desorc.arg("1, '4', '122', '2', '2003', '4', '3.3.90.30.00', 20, 100"),
            desorc.arg("9, '4', '122', '2', '2001', '3', '3.3.90.30.00', 10, 7"),
            "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1.1.1.2.02.00', 'Imposto Predial - IPTU')",
            "INSERT INTO RECORC (CODRE, EMPRESA, TOTOR) VALUES ('1.1.1.2.02.00', 1, 300000)",
            "INSERT INTO RECORC (CODRE, EMPRESA, TOTOR) VALUES ('1.1.1.2.02.00', 1, 150000)",
            "INSERT INTO RECORC (CODRE, EMPRESA, TOTOR) VALUES ('1.1.1.2.02.00', 9, 5)",
            "INSERT INTO TABPROGRAMA (PROGRAMA, NOME) VALUES ('2', 'Gestão Administrativa')",
            QStringLiteral("INSERT INTO TABPROGRAMA (PROGRAMA, NOME) VALUES ('6', '%1')")
                .arg(kLongProgramme),
            "INSERT INTO PARAMORC (LEI, PERCE, DTLEI, DTPUBLICACAO) VALUES ('1.234/10', 10, "
            "'15.12.2010', '20.12.2010')"});
}

// Special (ES) and extraordinary (EX) credits of March, with changes that
// must stay out: another month, an ordinary ficha, another municipality.
bool monthCredits(GeneratorFixture& f) {
    // CREDITO holds the ficha's credit kind; the month's EP file is expected to count the ES and
    // EX fichas and to leave the OR one out.
    const QString desdis = QStringLiteral(
        "INSERT INTO DESDIS (FICHA, EMPRESA, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC, "
        "CREDITO) VALUES (%1)");
    // Dates are day.month.year. For March, ficha 10 sums 9800 + 200 = 10000 and ficha 12 keeps
    // 30000, while its February 5 falls outside the month.
    const QString desald = QStringLiteral("INSERT INTO DESALD (FICHA, DTLAN, VALOR) VALUES (%1)");
    return f.load({desdis.arg("10, 1, '4', '126', '8', '1005', '7', '4.4.90.52.00', 'ES'"),
                       desdis.arg("12, 1, '6', '182', '7', '2007', '8', '3.3.90.30.00', 'EX'"),
                       desdis.arg("13, 1, '6', '182', '7', '2007', '8', '3.3.90.30.00', 'OR'"),
                       desdis.arg("14, 9, '6', '182', '7', '2007', '8', '3.3.90.30.00', 'ES'"),
                       desald.arg("10, '05.03.2011', 9800"), desald.arg("10, '20.03.2011', 200"),
                       desald.arg("12, '31.03.2011', 30000"), desald.arg("12, '28.02.2011', 5"),
                       desald.arg("13, '10.03.2011', 100"), desald.arg("14, '10.03.2011', 7")});
}

// Scans the recorder's finished lines in order and returns the first match's status. A file the
// group never reported gets the fallback below, which differs from every status these tests
// expect.
FileStatus statusOf(const GeneratorFixture& f, const QString& name) {
    for (const auto& line : f.recorder.finished)
        if (line.name == name)
            return line.status;
    return FileStatus::SendoPreenchido; // never finished
}

} // namespace

// The budget set: organs, units and the approved budget, for the opening
// folder "00" and for the month.
class TestBudgetFiles : public QObject {
    Q_OBJECT
private slots:
    void organsAndUnits();
    // Each _data slot supplies the rows, and the test slot of the same name runs once per row.
    void budgetData_data();
    void budgetData();
    void approvedBudgetByCategoryAndProject();
    void monthElementsAreTheCreditsOfTheMonth();
    void filesByFolderAndKindOfEntity_data();
    void filesByFolderAndKindOfEntity();
};

// Runs the group for folder 03 on organs and entities alone. The OR file must hold organ 01 only
// and the UO file one line per entity of that organ, so organ 09 and entity 9 check the
// municipality filter.
void TestBudgetFiles::organsAndUnits() {
    GeneratorFixture f;
    QVERIFY(f.ready());
    QVERIFY(municipality(f));
    // The second argument names the folder the files go into, as the paths read back below show.
    ARQUIVOS_ORCAMENTO(f.prepare(f.inputs()), "03");
    // The CNPJ keeps its slash as a space and is cut to 14; the e-mail loses its dots.
    QCOMPARE(
        f.file("03/OR201103.BAS"),
        QByteArray("\"103\",\"035\",201100,\"01\",\"00\",\"PREFEITURA MUNICIPAL DE VILA NOVA DO "
                   "ARACA\",\"12345678 00019\",\"PRACA DA MATRIZ 100  CENTRO\",\"13480000\","
                   "\"1934561000\",\"\",\"CONTATO_PM@VILASPGOVBR\"\r\n"));
    // Unit order is not asserted, so both sides are sorted; text comes out uppercased with accents
    // dropped, as in FUNDO DE SAUDE.
    QCOMPARE(
        sortedLines(f.file("03/UO201103.BAS")),
        sortedLines("\"104\",\"035\",201100,\"01\",\"01\",\"00\",\"PREFEITURA\",\"D\"\r\n"
                    "\"104\",\"035\",201100,\"01\",\"02\",\"00\",\"FUNDO DE SAUDE\",\"D\"\r\n"));
    // Both files must also report success, not just exist with the right bytes.
    QCOMPARE(statusOf(f, "OR201103.BAS"), FileStatus::ComSucesso);
    QCOMPARE(statusOf(f, "UO201103.BAS"), FileStatus::ComSucesso);
}

// budgetData inserts 600 + 400 = 1000 of appropriation for every row, so a percentage p gives 1000
// × (1 + p / 100). For example, 10 gives 1100.00, 2.5 gives 1025.00 and 20 gives 1200.00.
void TestBudgetFiles::budgetData_data() {
    QTest::addColumn<QString>("paramorc");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QString>("erro"); // the one log entry, or empty for none

    const QString insert = "INSERT INTO PARAMORC (LEI, PERCE, DTLEI, DTPUBLICACAO) VALUES (%1)";
    // Law 1.234/10 is written as 1234 10, with the dot dropped and the slash turned into a space.
    // The law date appears twice, before the publication date.
    QTest::newRow("ten percent")
        << insert.arg("'1.234/10', 10, '15.12.2010', '20.12.2010'")
        << QByteArray("\"200\",\"035\",201100,\"1234 10\",1000.00,10.00,1100.00,20101215,20101215,"
                      "20101220\r\n")
        << QString();
    // A NULL percentage is logged as not informed and adds nothing: 0.00 and a total of 1000.00.
    QTest::newRow("no percentage")
        << insert.arg("'1.234/10', NULL, '15.12.2010', '20.12.2010'")
        << QByteArray("\"200\",\"035\",201100,\"1234 10\",1000.00,0.00,1000.00,20101215,20101215,"
                      "20101220\r\n")
        << "VALOR DO PERCENTUAL DE SUPLEMENTAÇÃO NÃO INFORMADO";
    // A zero percentage is treated like a missing one, with the same message and the same totals.
    QTest::newRow("zero percentage")
        << insert.arg("'1', 0, '15.12.2010', '20.12.2010'")
        << QByteArray(
               "\"200\",\"035\",201100,\"1\",1000.00,0.00,1000.00,20101215,20101215,20101220\r\n")
        << "VALOR DO PERCENTUAL DE SUPLEMENTAÇÃO NÃO INFORMADO";
    // A missing date is written as 0 in each place it goes, here both law-date fields.
    QTest::newRow("no law date")
        << insert.arg("'1', 2.5, NULL, '20.12.2010'")
        << QByteArray("\"200\",\"035\",201100,\"1\",1000.00,2.50,1025.00,0,0,20101220\r\n")
        << "DATA DA LEI NÃO PREENCHIDA";
    QTest::newRow("no publication date")
        << insert.arg("'1', 20, '15.12.2010', NULL")
        << QByteArray("\"200\",\"035\",201100,\"1\",1000.00,20.00,1200.00,20101215,20101215,0\r\n")
        << "DATA DA PUBLICAÇÃO NÃO PREENCHIDA";
    // Three problems, one entry: they share TIPO and the empty ID.
    QTest::newRow("nothing filled")
        << insert.arg("NULL, NULL, NULL, NULL")
        << QByteArray("\"200\",\"035\",201100,\"\",1000.00,0.00,1000.00,0,0,0\r\n")
        << "VALOR DO PERCENTUAL DE SUPLEMENTAÇÃO NÃO INFORMADO";
    // Without any PARAMORC row, the line and the log entry match the all-NULL row exactly.
    QTest::newRow("no parameters row")
        << QString() << QByteArray("\"200\",\"035\",201100,\"\",1000.00,0.00,1000.00,0,0,0\r\n")
        << "VALOR DO PERCENTUAL DE SUPLEMENTAÇÃO NÃO INFORMADO";
}

// The DESORC rows carry only entity and DOTAC, enough for the total. The parameters row is
// inserted only when the column is not empty, so the last data row runs with none.
void TestBudgetFiles::budgetData() {
    QFETCH(QString, paramorc);
    QFETCH(QByteArray, expected);
    QFETCH(QString, erro);
    GeneratorFixture f;
    QVERIFY(f.ready());
    QVERIFY(f.exec("INSERT INTO DESORC (EMPRESA, DOTAC) VALUES (1, 600)"));
    QVERIFY(f.exec("INSERT INTO DESORC (EMPRESA, DOTAC) VALUES (1, 400)"));
    if (!paramorc.isEmpty())
        QVERIFY(f.exec(paramorc));
    // The run is kept so that its error log can be read after the group returns.
    ExportRun& run = f.prepare(f.inputs());
    ARQUIVOS_ORCAMENTO(run, "00");

    QCOMPARE(f.file("00/DO201103.ORC"), expected);
    // A logged problem still writes the line but marks the file DadosIncorretos instead of
    // ComSucesso.
    QCOMPARE(statusOf(f, "DO201103.ORC"),
             erro.isEmpty() ? FileStatus::ComSucesso : FileStatus::DadosIncorretos);
    const auto& entries = run.errorLog().entries();
    // There is exactly one entry when a message is expected and none otherwise, which checks that
    // the three problems of the nothing-filled row collapse into one.
    QCOMPARE(entries.size(), erro.isEmpty() ? 0 : 1);
    if (!erro.isEmpty()) {
        QCOMPARE(entries[0].seq, 200);
        QCOMPARE(entries[0].tipo, QStringLiteral("OÇAMENTO"));
        QCOMPARE(entries[0].id, QString());
        QCOMPARE(entries[0].erro, erro);
        QCOMPARE(entries[0].solucao,
                 QStringLiteral("INFORME NO MODULO \"ORÇAMENTO\"> PARÂMETROS> ORÇAMENTÁRIO"));
    }
}

// Loads the organs and the approved budget and runs the opening folder 00. Each file is checked
// for both its sums and the way it writes codes and names.
void TestBudgetFiles::approvedBudgetByCategoryAndProject() {
    GeneratorFixture f;
    QVERIFY(f.ready());
    QVERIFY(municipality(f));
    QVERIFY(approvedBudget(f));
    ARQUIVOS_ORCAMENTO(f.prepare(f.inputs()), "00");

    // Revenue is summed per code for entity 1 only: 300000 + 150000 = 450000. The code loses its
    // dots and is padded with zeros to ten digits, so 11120200 becomes 1112020000.
    QCOMPARE(
        f.file("00/RE201103.ORC"),
        QByteArray("\"201\",\"035\",201100,\"01\",\"01\",\"1112020000\",\"IMPOSTO PREDIAL  IPTU\","
                   "450000.00\r\n"));
    // The DE file sums DOTAC per economic category across projects and writes the category without
    // its dots.
    QCOMPARE(
        sortedLines(f.file("00/DE201103.ORC")),
        sortedLines(
            "\"202\",\"035\",201100,\"01\",\"01\",\"33903000\",\"MATERIAL DE CONSUMO\",1600.00\r\n"
            "\"202\",\"035\",201100,\"01\",\"01\",\"44905100\",\"OBRAS E "
            "INSTALACOES\",1050.00\r\n"));

    // Names and indicators cut to their widths; an indicator missing or empty
    // takes the project's name; project 2001 is kind 2, number 001.
    const QString longName = kLongProject.toUpper().replace("Ç", "C").replace("Ã", "A");
    // The indicator text has no accents, so uppercasing and cutting to 255 is all it needs, unlike
    // the project name above.
    const QString longIndicator = kLongIndicator.toUpper().left(255);
    // One PA line per project carries its DOTAC total: 2001 has 1000 + 500 + 250 = 1750, 1002 has
    // 800 and 2003 has 100. Function 4 and programme 2 are padded to 04 and 0002.
    QCOMPARE(sortedLines(f.file("00/PA201103.ORC")),
             sortedLines(crlfLines({"\"203\",\"035\",201100,\"01\",\"01\",\"04\",\"122\",\"0002\","
                                    "\"2\",\"001\",\"0003\",\"F\","
                                    "\"MANUTENCAO DAS ATIVIDADES LEGISLATIVAS\",\"MANUTENCAO DAS "
                                    "ATIVIDADES LEGISLATIVAS\","
                                    "1750.00",
                                    "\"203\",\"035\",201100,\"01\",\"01\",\"15\",\"451\",\"0006\","
                                    "\"1\",\"002\",\"0006\",\"S\",\"" +
                                        longName.left(120) + "\",\"" + longName + "\",800.00",
                                    "\"203\",\"035\",201100,\"01\",\"01\",\"04\",\"122\",\"0002\","
                                    "\"2\",\"003\",\"0004\",\"F\","
                                    "\"SERVICOS\",\"" +
                                        longIndicator + "\",100.00"})));
    // The EP file keeps project and category apart, so 2001 splits into 1500 under 33903000 and
    // 250 under 44905100.
    QCOMPARE(sortedLines(f.file("00/EP201103.ORC")),
             sortedLines("\"204\",\"035\",201100,\"01\",\"01\",\"04\",\"122\",\"0002\",\"2\","
                         "\"001\",\"0003\",\"33903000\",1500.00\r\n"
                         "\"204\",\"035\",201100,\"01\",\"01\",\"04\",\"122\",\"0002\",\"2\","
                         "\"001\",\"0003\",\"44905100\",250.00\r\n"
                         "\"204\",\"035\",201100,\"01\",\"01\",\"04\",\"122\",\"0002\",\"2\","
                         "\"003\",\"0004\",\"33903000\",100.00\r\n"
                         "\"204\",\"035\",201100,\"01\",\"01\",\"15\",\"451\",\"0006\",\"1\","
                         "\"002\",\"0006\",\"44905100\",800.00\r\n"));
    // Programmes are listed by code padded to four digits, with the long name uppercased and cut
    // to 120.
    QCOMPARE(sortedLines(f.file("00/PG201103.ORC")),
             sortedLines(crlfLines({"\"205\",\"035\",201100,\"0002\",\"GESTAO ADMINISTRATIVA\"",
                                    "\"205\",\"035\",201100,\"0006\",\"" +
                                        kLongProgramme.toUpper().left(120) + "\""})));
}

// The approved budget is loaded too, yet folder 03's EP file must list only the month's credits,
// summed from March's DESALD values.
void TestBudgetFiles::monthElementsAreTheCreditsOfTheMonth() {
    GeneratorFixture f;
    QVERIFY(f.ready());
    QVERIFY(municipality(f));
    QVERIFY(approvedBudget(f));
    QVERIFY(monthCredits(f));
    ARQUIVOS_ORCAMENTO(f.prepare(f.inputs()), "03");
    // Ficha 13 (OR), ficha 14 (entity 9) and ficha 12's February change add nothing, leaving 10000
    // and 30000. Project 1005 comes out as kind 1, number 005.
    QCOMPARE(sortedLines(f.file("03/EP201103.ORC")),
             sortedLines("\"204\",\"035\",201100,\"01\",\"01\",\"04\",\"126\",\"0008\",\"1\","
                         "\"005\",\"0007\",\"44905200\",10000.00\r\n"
                         "\"204\",\"035\",201100,\"01\",\"01\",\"06\",\"182\",\"0007\",\"2\","
                         "\"007\",\"0008\",\"33903000\",30000.00\r\n"));
}

// Each row sets the kind of entity and the folder and lists the expected files in the order they
// are reported.
void TestBudgetFiles::filesByFolderAndKindOfEntity_data() {
    QTest::addColumn<int>("tipoEntidade");
    QTest::addColumn<QString>("pasta");
    QTest::addColumn<QStringList>("files");
    const QStringList month{"OR201103.BAS", "UO201103.BAS", "RE201103.ORC", "DE201103.ORC",
                            "PA201103.ORC", "EP201103.ORC", "PG201103.ORC"};
    QStringList opening = month;
    // The opening folder adds DO right after OR and UO, so the town hall's list reads OR, UO, DO,
    // RE, DE, PA, EP, PG.
    opening.insert(2, "DO201103.ORC");
    QTest::newRow("town hall, opening budget") << 0 << "00" << opening;
    QTest::newRow("chamber, month") << 1 << "03" << month;
    // An institute writes only DO, and only in the opening folder; in a month it writes no file at
    // all.
    QTest::newRow("institute, opening budget") << 2 << "00" << QStringList{"DO201103.ORC"};
    QTest::newRow("institute, month") << 2 << "03" << QStringList();
}

void TestBudgetFiles::filesByFolderAndKindOfEntity() {
    QFETCH(int, tipoEntidade);
    QFETCH(QString, pasta);
    QFETCH(QStringList, files);
    GeneratorFixture f;
    QVERIFY(f.ready());
    QVERIFY(municipality(f));
    QVERIFY(approvedBudget(f));
    QVERIFY(monthCredits(f));
    ExportInputs in = f.inputs();
    // Only the kind of entity changes; every other input comes from the fixture's defaults.
    in.tipoEntidade = tipoEntidade;
    ARQUIVOS_ORCAMENTO(f.prepare(in), pasta);

    // Skipped files get no status line; the written ones all have rows.
    QCOMPARE(f.recorder.finishedNames(), files);
    // Each reported file must have succeeded and have been written inside the requested folder.
    for (const auto& line : f.recorder.finished) {
        QCOMPARE(line.status, FileStatus::ComSucesso);
        QVERIFY2(line.path.contains("/" + pasta + "/"), qPrintable(line.path));
    }
    // The directory listing is sorted by name, so the expected list is sorted too. A file that is
    // written but not reported, or reported but not written, makes the two checks disagree.
    QStringList sorted = files;
    sorted.sort();
    QCOMPARE(QDir(f.root() + pasta).entryList(QDir::Files, QDir::Name), sorted);
    // The recorder must have collected no messages in any of these runs.
    QVERIFY(f.recorder.messages.isEmpty());
}

// Runs the test slots without creating a GUI application object.
QTEST_GUILESS_MAIN(TestBudgetFiles)
#include "tst_budget_files.moc"
