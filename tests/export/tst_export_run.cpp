/*
 * Tests the export run driver on a fresh database for each test: init() makes a program fixture
 * with a connection and one organ for municipality 35, plus an empty temporary root, and cleanup()
 * removes them in reverse order. Most tests start from inputs() (March of 2011, municipality 035,
 * entity 1), change one thing, drive an ExportRun with a RunRecorder as its observer, and then
 * check the RunResult, the messages shown, the status lines, the files under the root, and the
 * settings and error log files. Tests that must act in the middle of a run set ui.onEvents, which
 * is called when the run lets pending events through, to cancel, post rows from another connection
 * or throw. balanceSpec() prepares a run without starting it, so single files can be written
 * directly through writeFile().
 */
#include "RunRecorder.h"
#include "ScopedState.h"
#include "TestDatabase.h"
#include "TestFiles.h"

#include "data/Connection.h"
#include "data/ExportParams.h"
#include "data/IniFile.h"
#include "export/ErrorLog.h"
#include "export/ExportError.h"
#include "export/ExportRun.h"
#include "export/FolderLock.h"
#include "export/check/Layouts.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QSqlQuery>
#include <QTest>
#include <limits>

using namespace kavra;
using test::exec;
using test::readAll;
using test::writeBytes;

// The run driver on a fresh database: its checks, order, cancelling and closing
// messages, and the files it writes itself.
class TestExportRun : public QObject {
    Q_OBJECT
private slots:
    // Called before each test slot, so every slot gets its own database, organ row and root; a
    // failed QVERIFY here fails that slot.
    void init();
    void cleanup();
    void refusesBadInputsWritingNothing_data();
    void refusesBadInputsWritingNothing();
    void writesResponsiblesExactly();
    void listsPayrollFilesWithoutTouchingThem();
    void optionalGroupsInTheirPlaces_data();
    void optionalGroupsInTheirPlaces();
    void nothingToExportWhenDriverFilesAreEmpty();
    void cancelEndsTheRunAfterTheCurrentFileWithOneMessage();
    void remembersInputsInKavraParam();
    void storedTextsStayOnTheirLine_data();
    void storedTextsStayOnTheirLine();
    void rootWithAControlCharacterIsRefused_data();
    void rootWithAControlCharacterIsRefused();
    void reportsAFileThatCannotBeWritten();
    void rootFolderMustExist_data();
    void rootFolderMustExist();
    void databaseErrorInALaterRowIsNeverASuccess();
    void nonFiniteAmountIsLoggedAndLeftOut();
    void secondRunIntoTheSameFolderIsRefused();
    void staleLockOfADeadProcessIsTakenOver();
    void refusedRunDoesNotRewriteThePreviousLog();
    void unexpectedErrorStillCleansUp();
    void progressMaximumIsTheFilesOfTheRun_data();
    void progressMaximumIsTheFilesOfTheRun();
    void runReadsOneStateOfTheData();
    void logErrorsEndTheRunWithErrorsAndAreSaved();
    void unwritableSettingsOrLogEndTheRun_data();
    void unwritableSettingsOrLogEndTheRun();

private:
    // The baseline of valid inputs; tests change one field to see its effect alone.
    ExportInputs inputs() const;
    FileDefinition balanceSpec(ExportRun& run) const;
    // Both are held by unique_ptr so that cleanup() can destroy them in a chosen order instead of
    // member order.
    std::unique_ptr<test::ProgramFixture> m_program;
    std::unique_ptr<QTemporaryDir> m_root;
};

void TestExportRun::init() {
    m_program = std::make_unique<test::ProgramFixture>();
    QVERIFY(m_program->withConnection());
    // A run refuses a municipality without organ: 35 has one, with no entity.
    QVERIFY(exec(QStringLiteral(
        "INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, CODIGO_MUN_ORG) VALUES ('01', 35)")));
    // A new temporary folder each time, so the checks that the root is empty after a refused run
    // hold.
    m_root = std::make_unique<QTemporaryDir>();
}

// The fixtures go in the reverse order of init(), so that the program folder
// the fixture set is put back before the next test makes its own.
void TestExportRun::cleanup() {
    // The connection is closed before the root and program fixtures are reset.
    Connection::close();
    m_root.reset();
    m_program.reset();
}

// With year "2011" passed to run(), month 3 gives file names such as RC + 2011 + 03 + .CTR =
// RC201103.CTR, written in the "03" folder under the root.
ExportInputs TestExportRun::inputs() const {
    ExportInputs in;
    in.month = 3;
    // The root ends in a slash, so the run can append "03/" directly.
    in.root = m_root->path() + QLatin1Char('/');
    in.municipio = QStringLiteral("035");
    in.empresa = QStringLiteral("1");
    in.nomeEmpresa = QStringLiteral("1 - PREFEITURA");
    return in;
}

// Each row names the input to break, the bad value, the exact single message expected and the
// inputs the form is sent back to; "payment" and "opening" use no value but insert rows in the
// test body.
void TestExportRun::refusesBadInputsWritingNothing_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QList<InputField>>("focus"); // the input the form is sent back to
    const QList<InputField> none, month{InputField::Month}, entity{InputField::Empresa},
        municipality{InputField::Municipio};
    // %1 is filled with the rejected value as typed, so each row also checks that the message
    // repeats the input unchanged.
    const QString municipio =
        QStringLiteral("O Código do Município (%1) não é Válido!\nInforme somente números, no máximo três.");
    const QString empresa =
        QStringLiteral("A Entidade Contábil (%1) não é Válida!\nInforme somente números.");
    QTest::newRow("no month") << "month" << "" << "Escolha o Mês de Referência !" << month;
    QTest::newRow("empty entity") << "empresa" << "  " << "Entidade Contábil,\nNão Pode Ficar Vázio!" << entity;
    // A value with spaces and letters is not digits only and is refused with the entity message.
    QTest::newRow("entity not digits") << "empresa" << "1 OR 1=1" << empresa.arg("1 OR 1=1") << entity;
    // Twenty digits are all digits yet still refused, with the same message as text that is not
    // digits.
    QTest::newRow("entity too long") << "empresa" << "12345678901234567890"
                                     << empresa.arg("12345678901234567890") << entity;
    QTest::newRow("municipality not digits") << "municipio" << "35 OR 1=1" << municipio.arg("35 OR 1=1") << municipality;
    // Longer codes would be cut to three characters in the records while the
    // statements select another municipality (or wrap to it when bound).
    QTest::newRow("municipality of four digits") << "municipio" << "0035" << municipio.arg("0035") << municipality;
    // 4294967331 is 4294967296 + 35, so cut to 32 bits it would become the fixture's municipality
    // 35.
    QTest::newRow("municipality that wraps") << "municipio" << "4294967331" << municipio.arg("4294967331") << municipality;
    // Every file filters by the municipality's organs: the run would say it
    // had succeeded with files of nothing.
    QTest::newRow("municipality without organ")
        << "municipio" << "999"
        << "Nenhum Órgão Cadastrado para o Município (999)!\nCadastre o órgão no menu "
           "\"Cadastros\" - \"Arquivo \"OR....BAS\" - Cadastro de Orgãos\" ou informe outro "
           "município." << municipality;
    // Year rows send focus nowhere, hence the empty list.
    QTest::newRow("year of three digits") << "year" << "201" << "O Exercício (201) não é Válido!" << none;
    // Four characters are not enough: a leading zero is refused too.
    QTest::newRow("year with a leading zero") << "year" << "0201" << "O Exercício (0201) não é Válido!" << none;
    QTest::newRow("year before 1900") << "year" << "1899" << "O Exercício (1899) não é Válido!" << none;
    // Triggered by the ORDPAG and RATEIO_PAGAMENTO rows the test body inserts for "payment".
    QTest::newRow("unallocated payment")
        << "payment" << ""
        << "Foram encontrados alguns pagamentos sem especificação do empenho!\nEntre no módulo "
           "contas, no menu \"Conta Corrente\" - \"6-Ordem de pagamento\" - \"6-Efetuar Rateio "
           "dos cheques p/ empenhos\"" << none;
    // Triggered by the CONDIA row the test body inserts for "opening".
    QTest::newRow("opening entries")
        << "opening" << ""
        << "Lançamento de Abertura do Balanço Patrimonial no Módulo Diário Razão não foi "
           "Efetuado,!\nIsto pode Interferir na Analise de Alguns Arquivos como:\n          "
           "\"CONTAS ESTRA-ORÇAMENTÁRIAS\"" << none;
}

// After any refusal nothing may exist: no status line, no file or folder under the root and no
// saved settings, so every check runs before the run writes anything.
void TestExportRun::refusesBadInputsWritingNothing() {
    QFETCH(QString, what);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(QList<InputField>, focus);
    ExportInputs in = inputs();
    QString year = QStringLiteral("2011");
    if (what == QLatin1String("month"))
        in.month = 0;
    else if (what == QLatin1String("empresa"))
        in.empresa = value;
    else if (what == QLatin1String("municipio"))
        in.municipio = value;
    else if (what == QLatin1String("year"))
        year = value;
    else if (what == QLatin1String("payment")) {
        // The payment date falls in March 2011, the month and year the run is given.
        QVERIFY(exec(QStringLiteral("INSERT INTO ORDPAG (ORDPG, COMP, DTPAG) VALUES (1, 'S', '15.03.2011')")));
        QVERIFY(exec(QStringLiteral("INSERT INTO RATEIO_PAGAMENTO (ORDPG) VALUES (1)")));
    } else if (what == QLatin1String("opening")) {
        QVERIFY(exec(QStringLiteral("INSERT INTO CONDIA (IE, BALCO) VALUES (2, '311100')")));
    }
    test::RunRecorder ui;
    ExportRun run(ui, Connection::database());
    QCOMPARE(run.run(in, year), RunResult::Refused);
    // Exactly one message, word for word; a second message or a change of text fails the row.
    QCOMPARE(ui.texts(), QStringList{message});
    QCOMPARE(ui.focused, focus);
    QVERIFY(ui.finished.isEmpty());
    QVERIFY(QDir(m_root->path()).isEmpty());
    // The inputs are remembered only by a run that got past its checks.
    QVERIFY(!QFile::exists(ExportParams::filePath()));
}

// The expected bytes show how a record is built: every field in quotes, fields joined by commas, a
// CR LF at the end, accents removed and letters upper-cased, punctuation in the tax numbers
// dropped to digits, an apostrophe or hyphen turned into a space, and the CRC field cut to eleven
// characters ("1SP-123456/O-7" becomes "1SP-123456/").
void TestExportRun::writesResponsiblesExactly() {
    QVERIFY(exec(QStringLiteral(
        "INSERT INTO KAVRA_RESP (CODIGO, GESTOR_CPF, GESTOR_NOME, GESTOR_CARGO, CONT_CPF, CONT_CRC, "
        "CONT_NOME, EMP_CNPJ, EMP_NOME, INF_CPF, INF_NOME, INF_CNPJ, INF_EMPRESA) VALUES (1, "
        "'123.456.789-09', 'José da Conceição', '01', '987.654.321-00', '1SP-123456/O-7', "
        "'Maria D''Ávila', '12.345.678/0001-90', 'Contábil Açaí - Ltda.', '111.222.333-44', "
        "'Pedro Informática', '98.765.432/0001-10', 'Sistemas Públicos S/A')")));
    test::RunRecorder ui;
    ExportRun run(ui, Connection::database());
    ExportInputs in = inputs();
    // The payroll group is switched off for this run.
    in.pessoal = false;
    QCOMPARE(run.run(in, QStringLiteral("2011")), RunResult::Success);
    QCOMPARE(ui.texts(), QStringList{QStringLiteral("Arquivos Gerados Com Sucesso!")});
    const QString path = m_root->path() + QStringLiteral("/03/RC201103.CTR");
    QCOMPARE(readAll(path),
             QByteArray("\"999\",\"12345678909\",\"JOSE DA CONCEICAO\",\"01\",\"98765432100\","
                        "\"1SP-123456/\",\"MARIA D AVILA\",\"12345678000190\",\"CONTABIL ACAI  "
                        "LTDA\",\"11122233344\",\"PEDRO INFORMATICA\",\"98765432000110\","
                        "\"SISTEMAS PUBLICOS S A\"\r\n"));
    // RC201103.CTR is the last file reported, and its line count is given as text.
    QCOMPARE(ui.finished.last().name, QStringLiteral("RC201103.CTR"));
    QCOMPARE(ui.finished.last().status, FileStatus::ComSucesso);
    QCOMPARE(ui.finished.last().lines, QStringLiteral("1"));
    // The error log is written to the program folder even when the run succeeds.
    QVERIFY(QFile::exists(m_program->folder() + QStringLiteral("/LOG_ERROS.XML")));
}

// A payroll file put in the month folder before the run must be listed but keep its bytes.
void TestExportRun::listsPayrollFilesWithoutTouchingThem() {
    QVERIFY(QDir().mkpath(m_root->path() + QStringLiteral("/03")));
    const QString existing = m_root->path() + QStringLiteral("/03/FP201103.CPF");
    QVERIFY(writeBytes(existing, "folha\r\n"));

    test::RunRecorder ui;
    ExportRun run(ui, Connection::database());
    // The result is not checked here; only the listing and the files matter.
    run.run(inputs(), QStringLiteral("2011"));
    const QStringList names = ui.finishedNames();
    // The nine payroll names must follow one another from AP to AF, each with NaoGerado.
    const qsizetype first = names.indexOf(QStringLiteral("AP201103.CPF"));
    QVERIFY(first >= 0);
    QCOMPARE(names.mid(first, 9),
             (QStringList{QStringLiteral("AP201103.CPF"), QStringLiteral("DS201103.CPF"),
                          QStringLiteral("RA201103.CPF"), QStringLiteral("IR201103.CPF"),
                          QStringLiteral("ER201103.CPF"), QStringLiteral("CR201103.CPF"),
                          QStringLiteral("SR201103.CPF"), QStringLiteral("FP201103.CPF"),
                          QStringLiteral("AF201103.CPF")}));
    for (qsizetype i = first; i < first + 9; ++i)
        QCOMPARE(ui.finished[i].status, FileStatus::NaoGerado);
    // The existing FP201103.CPF is not rewritten or removed by the run.
    QCOMPARE(readAll(existing), QByteArray("folha\r\n"));
    // Besides it, only the organ of the fixture's municipality.
    QCOMPARE(QDir(m_root->path() + QStringLiteral("/03")).entryList(QDir::Files),
             (QStringList{QStringLiteral("FP201103.CPF"), QStringLiteral("OR201103.BAS")}));
}

void TestExportRun::optionalGroupsInTheirPlaces_data() {
    // One flag switches procurement, contracts, works and assets on or off together.
    QTest::addColumn<bool>("ticked");
    QTest::newRow("ticked") << true;
    QTest::newRow("not ticked") << false;
}

// Procurement and contracts between the receipts and the expense documents,
// works after the other monthly files, assets after the payroll listing;
// unticked, not even a status line or a file.
void TestExportRun::optionalGroupsInTheirPlaces() {
    QFETCH(bool, ticked);
    // A committee with one member gives CL201103.LCO rows, so it is written when ticked and its
    // file can be checked below.
    QVERIFY(exec(QStringLiteral("INSERT INTO COMISSAO (CODCOMISS, TIPO) VALUES (1, 'P')")));
    QVERIFY(exec(QStringLiteral("INSERT INTO MEMBROS (CODCOMISS, CPF) VALUES (1, '1')")));
    ExportInputs in = inputs();
    in.licitacao = in.contratos = in.obras = in.patrimonio = ticked;
    test::RunRecorder ui;
    ExportRun run(ui, Connection::database());
    run.run(in, QStringLiteral("2011"));
    const QStringList names = ui.finishedNames();
    // Returns the count names that follow the given one; if the name is missing, indexOf gives -1
    // and mid starts at 0, so the comparison fails instead of crashing. Example: for {"AX", "LI",
    // "PE"}, after("AX", 2) takes mid(1, 2) = {"LI", "PE"}.
    const auto after = [&names](const char* name, int count) {
        return names.mid(names.indexOf(QLatin1String(name)) + 1, count);
    };
    const QStringList procurement{"LI201103.LCO", "PE201103.LCO", "CL201103.LCO", "MC201103.LCO",
                                  "LT201103.LCO", "TL201103.LCO", "DL201103.LCO"};
    const QStringList contracts{QStringLiteral("CO201103.LCO"), QStringLiteral("CT201103.LCO")};
    const QStringList works{QStringLiteral("OS201103.OSE")};
    const QStringList assets{QStringLiteral("BP201103.PAT"), QStringLiteral("BO201103.PAT"),
                             QStringLiteral("RB201103.PAT"), QStringLiteral("BN201103.PAT")};
    const QStringList none;
    // Each expected list ends with the file that always follows the group, so the check proves
    // both that the group is right after its anchor and that nothing else is between.
    const QStringList afterReceipts =
        (ticked ? procurement + contracts : none) + QStringList{QStringLiteral("NE201103.DCD")};
    const QStringList afterOthers =
        (ticked ? works : none) + QStringList{QStringLiteral("AP201103.CPF")};
    const QStringList afterPayroll =
        (ticked ? assets : none) + QStringList{QStringLiteral("RC201103.CTR")};
    QCOMPARE(after("AX201103.DCR", int(afterReceipts.size())), afterReceipts);
    QCOMPARE(after("VI201103.OUT", int(afterOthers.size())), afterOthers);
    QCOMPARE(after("AF201103.CPF", int(afterPayroll.size())), afterPayroll);
    // The progress maximum equals the lines reported, so unticked groups add no step either.
    QCOMPARE(ui.todosMaximum, int(names.size()));
    QCOMPARE(QFile::exists(m_root->path() + QStringLiteral("/03/CL201103.LCO")), ticked);
}

void TestExportRun::nothingToExportWhenDriverFilesAreEmpty() {
    // A group file with rows (PG) does not count: only the run's own files do.
    QVERIFY(exec(QStringLiteral("INSERT INTO TABPROGRAMA (PROGRAMA, NOME) VALUES ('0001', 'GESTAO')")));
    test::RunRecorder ui;
    ExportRun run(ui, Connection::database());
    QCOMPARE(run.run(inputs(), QStringLiteral("2011")), RunResult::NothingExported);
    QVERIFY(QFile::exists(m_root->path() + QStringLiteral("/03/PG201103.ORC")));
    QCOMPARE(ui.texts(), QStringList{QStringLiteral("Nenhum Arquivo para Ser Exportado....!")});
    // The run's own RC file is reported as NenhumaInformacao and, having no rows, is not written.
    QCOMPARE(ui.finished.last().name, QStringLiteral("RC201103.CTR"));
    QCOMPARE(ui.finished.last().status, FileStatus::NenhumaInformacao);
    QVERIFY(!QFile::exists(m_root->path() + QStringLiteral("/03/RC201103.CTR")));
    // Nothing was logged, so the errors view stays hidden.
    QVERIFY(!run.visualizarErrosVisible());
}

void TestExportRun::cancelEndsTheRunAfterTheCurrentFileWithOneMessage() {
    // One responsible makes RC201103.CTR worth writing, so its absence later shows that the cancel
    // stopped the run before it.
    QVERIFY(exec(QStringLiteral("INSERT INTO KAVRA_RESP (CODIGO, GESTOR_NOME) VALUES (1, 'A')")));
    test::RunRecorder ui;
    ExportRun run(ui, Connection::database());
    // Cancel while the first file is being written: it is finished and reported,
    // then the run stops with one message and writes nothing more.
    ui.onEvents = [&] {
        // A cancel is requested as soon as one status line exists, that is while the first file is
        // still being worked on.
        if (!run.statusList().lines().isEmpty())
            run.requestCancel();
    };
    QCOMPARE(run.run(inputs(), QStringLiteral("2011")), RunResult::Cancelled);
    QCOMPARE(ui.texts(), QStringList{QStringLiteral("Operação Cancelada!!")});
    // The status list itself: the first file, finished, and nothing after it.
    const QList<StatusLine>& lines = run.statusList().lines();
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0].name, QStringLiteral("OR201103.BAS"));
    QCOMPARE(lines[0].status, FileStatus::ComSucesso); // the fixture's organ
    QVERIFY(!QFile::exists(m_root->path() + QStringLiteral("/03/RC201103.CTR")));
    // After the cancel the progress is reset: overall value 0 and an empty label.
    QCOMPARE(ui.last.todosValue, 0);
    QVERIFY(ui.last.label.isEmpty());
}

void TestExportRun::remembersInputsInKavraParam() {
    {
        // A key the run does not write is placed in the KAVRA section first, to check that saving
        // the inputs keeps it.
        IniFile ini(ExportParams::filePath());
        ini.setValue(QStringLiteral("KAVRA"), QStringLiteral("BLOCO_NOTAS"), QStringLiteral("/usr/bin/ed"));
        QVERIFY(ini.save());
    }
    ExportInputs in = inputs();
    in.tipoEntidade = 2;
    in.licitacao = false;
    in.obras = false;
    test::RunRecorder ui;
    ExportRun run(ui, Connection::database());
    // Only what the run saved is checked, not its result.
    run.run(in, QStringLiteral("2011"));

    const IniFile ini(ExportParams::filePath());
    // Month 3 is stored as "03 - Março"; flags are stored as "True" or "False".
    QCOMPARE(ini.value(QStringLiteral("KAVRA"), QStringLiteral("REFERENCIA")), QStringLiteral("03 - Março"));
    QCOMPARE(ini.value(QStringLiteral("KAVRA"), QStringLiteral("LICITACAO")), QStringLiteral("False"));
    // contratos, left at its ExportInputs default, is stored as True.
    QCOMPARE(ini.value(QStringLiteral("KAVRA"), QStringLiteral("CONTRATOS")), QStringLiteral("True"));
    QCOMPARE(ini.value(QStringLiteral("KAVRA"), QStringLiteral("BLOCO_NOTAS")), QStringLiteral("/usr/bin/ed"));

    ExportInputs back;
    // Loaded into a fresh ExportInputs so every value checked comes from the file.
    ExportParams::load(back);
    QCOMPARE(back.root, in.root);
    QCOMPARE(back.municipio, in.municipio);
    QCOMPARE(back.empresa, in.empresa);
    QCOMPARE(back.nomeEmpresa, in.nomeEmpresa);
    QCOMPARE(back.tipoEntidade, 2);
    QCOMPARE(back.licitacao, false);
    QCOMPARE(back.obras, false);
    QCOMPARE(back.contratos, true);
    // REFERENCIA was written above, but load() leaves month at 0.
    QCOMPARE(back.month, 0); // the month is not read back
}

// In the stored value each line break, control character or separator becomes one space, and a CR
// LF pair becomes a single space; the text after the break only looks like keys and must stay
// inside the value.
void TestExportRun::storedTextsStayOnTheirLine_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");
    // %1 is the break put between the two texts shaped like keys.
    const QString keys = QStringLiteral("CAMINHO = /x/evil/%1UNIDADE = 999");
    QTest::newRow("line feed") << "PREFEITURA\n" + keys.arg('\n')
                               << "PREFEITURA CAMINHO = /x/evil/ UNIDADE = 999";
    QTest::newRow("carriage return") << "PREFEITURA\r" + keys.arg('\r')
                                     << "PREFEITURA CAMINHO = /x/evil/ UNIDADE = 999";
    QTest::newRow("CR LF") << "PREFEITURA\r\n" + keys.arg("\r\n")
                           << "PREFEITURA CAMINHO = /x/evil/ UNIDADE = 999";
    // U+0085, a line break in the C1 range, is handled like LF.
    QTest::newRow("next line (C1)") << QString("PREFEITURA") + QChar(0x85) + keys.arg(QChar(0x85))
                                    << "PREFEITURA CAMINHO = /x/evil/ UNIDADE = 999";
    QTest::newRow("line separator") << QString("PREFEITURA") + QChar(0x2028) + keys.arg(QChar(0x2028))
                                    << "PREFEITURA CAMINHO = /x/evil/ UNIDADE = 999";
    // ESC and TAB each become one space; the printable "[2J" that followed ESC is kept.
    QTest::newRow("escape and tab") << "PREFEITURA\x1b[2J\tMUNICIPAL" << "PREFEITURA [2J MUNICIPAL";
    QTest::newRow("plain") << "1 - PREFEITURA MUNICIPAL" << "1 - PREFEITURA MUNICIPAL";
}

// A database text stored with the inputs never writes keys of its own: the
// next run, taking the remembered root and municipality, goes where the user said.
void TestExportRun::storedTextsStayOnTheirLine() {
    QFETCH(QString, name);
    QFETCH(QString, stored);
    ExportInputs in = inputs();
    in.nomeEmpresa = name;
    // The inputs are saved directly, without a run.
    QVERIFY(ExportParams::save(in));

    const IniFile ini(ExportParams::filePath());
    QCOMPARE(ini.value(QStringLiteral("KAVRA"), QStringLiteral("NEMPRESA")), stored);
    ExportInputs back;
    ExportParams::load(back);
    QCOMPARE(back.root, in.root);
    QCOMPARE(back.municipio, in.municipio);
    QCOMPARE(back.nomeEmpresa, stored);
    const QByteArray text = test::readAll(ExportParams::filePath());
    // The file holds its own CAMINHO key once plus the text inside the name, so a count of one
    // more than the name's shows no extra key line was made.
    QCOMPARE(text.count("CAMINHO"), name.count("CAMINHO") + 1);
    // The text shaped like a path is never followed by a line break in the file.
    QVERIFY(!text.contains("/x/evil/\r") && !text.contains("/x/evil/\n"));
}

void TestExportRun::rootWithAControlCharacterIsRefused_data() {
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QString>("shown"); // how the message writes it
    QTest::newRow("line feed") << "\nUNIDADE = 999" << "\\nUNIDADE = 999";
    QTest::newRow("carriage return") << "x\ry" << "x\\ry";
    QTest::newRow("tab") << "a\tb" << "a\\tb";
    QTest::newRow("escape") << "\x1b[31m" << "\\x1b[31m";
    QTest::newRow("line separator") << QString(QChar(0x2028)) << "\\u2028";
}

void TestExportRun::rootWithAControlCharacterIsRefused() {
    QFETCH(QString, tail);
    QFETCH(QString, shown);
    ExportInputs in = inputs();
    // The bad root is kept under the temporary root, so its emptiness check covers any folder it
    // could have made.
    in.root = m_root->path() + QLatin1Char('/') + tail;
    test::RunRecorder ui;
    ExportRun run(ui, Connection::database());
    QCOMPARE(run.run(in, QStringLiteral("2011")), RunResult::Refused);
    QCOMPARE(ui.texts().size(), 1);
    const QString text = ui.texts().constFirst();
    QVERIFY2(text.startsWith(QStringLiteral("A Pasta de Exportação (")) &&
                 text.contains(QStringLiteral("não é Válida!\nO nome tem quebra de linha ou "
                                              "outro caractere de controle")),
             qPrintable(text));
    // The message holds the escaped form and never the raw characters, so it cannot break lines or
    // carry a control sequence.
    QVERIFY2(text.contains(shown) && !text.contains(tail), qPrintable(text));
    QVERIFY(ui.finished.isEmpty());
    QVERIFY(QDir(m_root->path()).isEmpty());
    QVERIFY(!QFile::exists(ExportParams::filePath()));
}

void TestExportRun::reportsAFileThatCannotBeWritten() {
    QVERIFY(exec(QStringLiteral("INSERT INTO KAVRA_RESP (CODIGO, GESTOR_NOME) VALUES (1, 'A')")));
    // A folder in the place of the file: cannot be replaced, even by root.
    QVERIFY(QDir().mkpath(m_root->path() + QStringLiteral("/03/RC201103.CTR/x")));
    test::RunRecorder ui;
    ExportRun run(ui, Connection::database());
    // The run fails with one error message that names the file.
    QCOMPARE(run.run(inputs(), QStringLiteral("2011")), RunResult::Failed);
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages[0].icon, MessageIcon::Error);
    QVERIFY2(ui.messages[0].text.contains(QStringLiteral("RC201103.CTR")), qPrintable(ui.messages[0].text));
    // The files before it stay reported; RC never reaches a final status.
    QVERIFY(!ui.finishedNames().contains(QStringLiteral("RC201103.CTR")));
    // The status list still ends with RC201103.CTR, stuck at SendoPreenchido.
    QCOMPARE(run.statusList().lines().last().name, QStringLiteral("RC201103.CTR"));
    QCOMPARE(run.statusList().lines().last().status, FileStatus::SendoPreenchido);
}

void TestExportRun::rootFolderMustExist_data() {
    // Rows give a root that does not exist and an empty root.
    QTest::addColumn<QString>("root");
    QTest::newRow("missing") << "/nao/existe";
    // An empty root must not put the month folder into the working directory.
    QTest::newRow("empty") << "";
}

void TestExportRun::rootFolderMustExist() {
    QFETCH(QString, root);
    ExportInputs in = inputs();
    // A non-empty row value is appended to the temporary root; an empty one is passed as is.
    in.root = root.isEmpty() ? root : m_root->path() + root;
    // The working directory is the temporary root, so a month folder made relative to it would
    // make the isEmpty check at the end fail.
    const test::ScopedCurrentDir cwd(m_root->path());
    QVERIFY(cwd.ok());
    test::RunRecorder ui;
    ExportRun run(ui, Connection::database());
    QCOMPARE(run.run(in, QStringLiteral("2011")), RunResult::Failed);
    QCOMPARE(ui.messages.size(), 1);
    // For an empty root the message shows just "03/"; otherwise the root, a slash and "03/", e.g.
    // "<tmp>/nao/existe/03/".
    QCOMPARE(ui.messages[0].text,
             QStringLiteral("Operação Cancelada Diretório (%1), não Encontradado!")
                 .arg((in.root.isEmpty() ? QString() : in.root + QLatin1Char('/')) +
                      QStringLiteral("03/")));
    // A missing folder is a warning, not an error, even though the result is Failed.
    QCOMPARE(ui.messages[0].icon, MessageIcon::Warning);
    QVERIFY(QDir(m_root->path()).isEmpty());
    QVERIFY(!QFile::exists(ExportParams::filePath()));
}

// BR201103.BAL written on its own, with the run fields of March set.
FileDefinition TestExportRun::balanceSpec(ExportRun& run) const {
    // prepare() checks the inputs and sets the run's month and year fields without starting a run;
    // qFatal ends the whole test program because this function returns a value and cannot use
    // QVERIFY.
    if (!run.prepare(inputs(), QStringLiteral("2011")))
        qFatal("inputs refused");
    // Creates the "03" month folder, so writeFile has a place to write.
    run.ensureFolder({});
    FileDefinition definition;
    // Code BR, the run's year and month, and .BAL give BR201103.BAL.
    definition.code = QStringLiteral("BR");
    definition.extension = QStringLiteral(".BAL");
    definition.label = QStringLiteral("301. TESTE");
    return definition;
}

// The error comes from the engine while rows are read, after one row has been written, and must
// not leave a file or a success status behind.
void TestExportRun::databaseErrorInALaterRowIsNeverASuccess() {
    test::RunRecorder ui;
    ExportRun run(ui, Connection::database());
    FileDefinition definition = balanceSpec(run);
    // The second row cannot be converted: the engine fails after a first good row.
    definition.statement = QStringLiteral(
        "SELECT CAST(V AS INTEGER) AS N FROM (SELECT '1' AS V FROM RDB$DATABASE UNION ALL "
        "SELECT 'x' FROM RDB$DATABASE UNION ALL SELECT '3' FROM RDB$DATABASE)");
    // The file is marked as a driver file, one of the run's own files.
    definition.driverFile = true;
    // Each row writes column N as one plain field.
    definition.writeRow = [](const Row& r, FileWriter& out) {
        out.write(Record().plain(r.plain(QStringLiteral("N"))));
    };
    QString error;
    // If writeFile throws nothing, error stays empty and both contains checks below fail.
    try {
        run.writeFile(definition);
    } catch (const ExportError& e) {
        error = e.text();
    }
    // The error text names the file and carries the engine's conversion error.
    QVERIFY2(error.contains(QStringLiteral("BR201103.BAL")), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("conversion error"), Qt::CaseInsensitive), qPrintable(error));
    const QString path = m_root->path() + QStringLiteral("/03/BR201103.BAL");
    QVERIFY(!QFile::exists(path));
    // Neither the final file nor its temporary name is left.
    QVERIFY(!QFile::exists(path + QStringLiteral(".tmp")));
    QVERIFY(ui.finished.isEmpty());
    QCOMPARE(run.statusList().lines().last().status, FileStatus::SendoPreenchido);
}

void TestExportRun::nonFiniteAmountIsLoggedAndLeftOut() {
    test::RunRecorder ui;
    ExportRun run(ui, Connection::database());
    const FileDefinition definition = balanceSpec(run);
    // The records here are amounts only: their file is checked against that.
    const Layouts amountsOnly = Layouts::fromRows({{"301", "BRBAL", "A A"}});
    // The run keeps a pointer to amountsOnly, a local that lives until this test ends and so
    // outlives the writeFile call.
    run.setLayouts(&amountsOnly);
    // Four records, with non-finite amounts at indexes 1 and 2: records 2 and 3 are logged and
    // left out, and the file keeps records 1 and 4.
    const double amounts[] = {1.5, std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN(), 2.25};
    // This overload takes a record count (4) and a writer called with each index from 0.
    run.writeFile(
        definition, [] { return 4; },
        [&](int i, FileWriter& out) {
            // The record is "301" in a field of three, amount 0, then the tested amount; amounts
            // are written with two decimals, as in 1.5 becoming 1.50. The non-finite amount is
            // field 3.
            out.write(Record().text(QStringLiteral("301"), 3).amount(0).amount(amounts[i]));
        });
    QCOMPARE(readAll(m_root->path() + QStringLiteral("/03/BR201103.BAL")),
             QByteArray("\"301\",0.00,1.50\r\n\"301\",0.00,2.25\r\n"));
    // Records were left out, so the file ends as DadosIncorretos with 2 lines.
    QCOMPARE(ui.finished.last().status, FileStatus::DadosIncorretos);
    QCOMPARE(ui.finished.last().lines, QStringLiteral("2"));
    const auto& entries = run.errorLog().entries();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0].tipo, QStringLiteral("VALOR INVÁLIDO"));
    // REGISTRO counts records from 1: index 1 is record 2.
    QCOMPARE(entries[0].id, QStringLiteral("ARQUIVO: BR201103.BAL REGISTRO: 2"));
    QVERIFY2(entries[0].erro.contains(QStringLiteral("campo 3")), qPrintable(entries[0].erro));
    QCOMPARE(entries[1].id, QStringLiteral("ARQUIVO: BR201103.BAL REGISTRO: 3"));
    // Saved at the file's end: a run stopped after it keeps what it found.
    ErrorLog onDisk;
    QVERIFY(onDisk.load(ErrorLog::filePath()));
    QCOMPARE(onDisk.entries().size(), 2);
}

void TestExportRun::secondRunIntoTheSameFolderIsRefused() {
    const QString month = m_root->path() + QStringLiteral("/03");
    QVERIFY(QDir().mkpath(month));
    // Another lock holds the month folder for the whole first run.
    FolderLock other;
    QCOMPARE(other.lock(month), FolderLock::Locked);
    test::RunRecorder ui;
    ExportRun run(ui, Connection::database());
    QCOMPARE(run.run(inputs(), QStringLiteral("2011")), RunResult::Refused);
    QCOMPARE(ui.messages.size(), 1);
    QVERIFY2(ui.messages[0].text.startsWith(
                 QStringLiteral("A pasta %1/ está sendo usada por outra geração de arquivos")
                     .arg(month)),
             qPrintable(ui.messages[0].text));
    // Nothing of the second run touched the folder, the settings or the log.
    QCOMPARE(QDir(month).entryList(QDir::Files), QStringList{FolderLock::kFileName});
    QVERIFY(!QFile::exists(ExportParams::filePath()));
    QVERIFY(!QFile::exists(ErrorLog::filePath()));
    // running is still set and then cleared, even though the run was refused.
    QCOMPARE(ui.running, (QList<bool>{true, false}));

    other.release();
    ui.messages.clear();
    // Once the lock is released the same run goes ahead, and it removes its own lock file when it
    // ends.
    QCOMPARE(run.run(inputs(), QStringLiteral("2011")), RunResult::NothingExported);
    QVERIFY(!QFile::exists(month + QLatin1Char('/') + FolderLock::kFileName));
}

void TestExportRun::staleLockOfADeadProcessIsTakenOver() {
    const QString month = m_root->path() + QStringLiteral("/03");
    QVERIFY(QDir().mkpath(month));
    // A lock left by a run that was killed: its process is gone.
    QProcess dead;
    // Starting and waiting for a process that exits at once yields the id of a process that is
    // gone; 999999 is used if no positive id was given.
    dead.start(QStringLiteral("true"), {});
    QVERIFY(dead.waitForFinished());
    const qint64 pid = dead.processId() > 0 ? dead.processId() : 999999;
    // A file it was writing stays under its temporary name until the next run.
    const QString leftOver = month + QStringLiteral("/DX201103.BAL.tmp");
    // An empty temporary file the killed run would have left.
    QVERIFY(writeBytes(leftOver, {}));
    const QString lock = month + QLatin1Char('/') + FolderLock::kFileName;
    // The lock file holds the id, a program line and this machine's host name, each ending in a
    // newline.
    QVERIFY(writeBytes(lock, QByteArray::number(pid == 0 ? 999999 : pid) + "\nkavra-export\n" +
                                 QSysInfo::machineHostName().toUtf8() + "\n"));
    test::RunRecorder ui;
    ExportRun run(ui, Connection::database());
    // The run takes the lock over and ends normally, removing both the lock and the leftover .tmp
    // file.
    QCOMPARE(run.run(inputs(), QStringLiteral("2011")), RunResult::NothingExported);
    QVERIFY(!QFile::exists(lock));
    QVERIFY(!QFile::exists(leftOver));
}

void TestExportRun::refusedRunDoesNotRewriteThePreviousLog() {
    test::RunRecorder ui;
    ExportRun run(ui, Connection::database());
    // Entries of an earlier run of the same form, already saved and then removed.
    run.logError(1, QStringLiteral("EMPENHO"), QStringLiteral("1"), QStringLiteral("e"), QStringLiteral("s"));
    QFile::remove(ErrorLog::filePath());
    ExportInputs in = inputs();
    in.month = 0;
    // Month 0 is refused by the input checks.
    QCOMPARE(run.run(in, QStringLiteral("2011")), RunResult::Refused);
    QVERIFY(!QFile::exists(ErrorLog::filePath()));
    // The earlier entry does not make the errors view visible after a refused run.
    QVERIFY(!run.visualizarErrosVisible());
}

void TestExportRun::unexpectedErrorStillCleansUp() {
    test::RunRecorder ui;
    ExportRun run(ui, Connection::database());
    // Any exception from the observer, not just ExportError, must end the run.
    ui.onEvents = [] { throw std::runtime_error("falha inesperada"); };
    QCOMPARE(run.run(inputs(), QStringLiteral("2011")), RunResult::Failed);
    // The exception's what() text is shown once, as an error.
    QCOMPARE(ui.texts(), QStringList{QStringLiteral("falha inesperada")});
    QCOMPARE(ui.messages[0].icon, MessageIcon::Error);
    QCOMPARE(ui.running, (QList<bool>{true, false}));
    // The month folder's lock file is removed even on this path.
    QVERIFY(!QFile::exists(m_root->path() + QStringLiteral("/03/") + FolderLock::kFileName));
}

void TestExportRun::progressMaximumIsTheFilesOfTheRun_data() {
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("inicial");
    QTest::addColumn<bool>("pessoal");
    QTest::addColumn<int>("month");
    // The four optional groups are switched together by this flag.
    QTest::addColumn<bool>("boxes"); // procurement, contracts, works and assets
    QTest::newRow("town hall") << 0 << false << true << 3 << true;
    QTest::newRow("chamber with opening budget") << 1 << true << true << 3 << true;
    QTest::newRow("institute with opening budget, no payroll") << 2 << true << false << 3 << true;
    QTest::newRow("institute") << 2 << false << true << 3 << true;
    // Some writers take another path in January or December; with every box
    // off only the files of every run are left.
    QTest::newRow("town hall, January with opening budget") << 0 << true << true << 1 << true;
    QTest::newRow("chamber, December") << 1 << false << true << 12 << true;
    QTest::newRow("institute, January, every box off") << 2 << true << false << 1 << false;
}

void TestExportRun::progressMaximumIsTheFilesOfTheRun() {
    QFETCH(int, tipo);
    QFETCH(bool, inicial);
    QFETCH(bool, pessoal);
    QFETCH(int, month);
    QFETCH(bool, boxes);
    ExportInputs in = inputs();
    in.tipoEntidade = tipo;
    in.inicial = inicial;
    in.pessoal = pessoal;
    in.month = month;
    in.licitacao = in.contratos = in.obras = in.patrimonio = boxes;
    test::RunRecorder ui;
    ExportRun run(ui, Connection::database());
    const RunResult result = run.run(in, QStringLiteral("2011"));
    // Success, WithErrors or NothingExported are all accepted; only the progress count matters.
    QVERIFY(result != RunResult::Refused && result != RunResult::Failed);
    // The bar ends at 100%: its maximum is the number of files the run reported.
    QCOMPARE(ui.todosMaximum, int(run.statusList().lines().size()));
    // The highest overall value reached equals the maximum, so the bar does reach its end.
    QCOMPARE(ui.peakTodos, ui.todosMaximum);
}

void TestExportRun::runReadsOneStateOfTheData() {
    // Another program posts a responsible while the run writes its first file.
    const QString other = QStringLiteral("outra conexao");
    {
        // A second connection with the same settings as the program's, under its own name.
        QSqlDatabase db = QSqlDatabase::cloneDatabase(Connection::database(), other);
        QVERIFY(db.open());
        test::RunRecorder ui;
        ExportRun run(ui, Connection::database());
        bool posted = false;
        // Runs once, at the first event, posting a responsible from the other connection while the
        // run is under way.
        ui.onEvents = [&] {
            if (posted)
                return;
            posted = true;
            QSqlQuery q(db);
            // Executed outside an explicit transaction, so the insert is committed at once and
            // visible to later transactions.
            QVERIFY(q.exec(QStringLiteral(
                "INSERT INTO KAVRA_RESP (CODIGO, GESTOR_NOME) VALUES (1, 'POSTED DURING THE RUN')")));
        };
        // The run still sees no responsible: it reads the data as it was when it started.
        QCOMPARE(run.run(inputs(), QStringLiteral("2011")), RunResult::NothingExported);
        QVERIFY(posted);
        QVERIFY(!QFile::exists(m_root->path() + QStringLiteral("/03/RC201103.CTR")));
        // The next run sees it.
        ui.onEvents = nullptr;
        // With the hook cleared, the next run starts after the commit and writes RC201103.CTR.
        QCOMPARE(run.run(inputs(), QStringLiteral("2011")), RunResult::Success);
        db.close();
    }
    // db is destroyed at the end of the block above, so no QSqlDatabase still refers to the named
    // connection when it is removed.
    QSqlDatabase::removeDatabase(other);
}

void TestExportRun::logErrorsEndTheRunWithErrorsAndAreSaved() {
    // The opening budget's law record of an empty database has no percentage,
    // law date or publication date: three entries.
    ExportInputs in = inputs();
    // With inicial set on an empty database, the opening budget's law record has missing values.
    in.inicial = true;
    test::RunRecorder ui;
    ExportRun run(ui, Connection::database());
    // Logged problems end the run as WithErrors, with a warning and the errors view shown.
    QCOMPARE(run.run(in, QStringLiteral("2011")), RunResult::WithErrors);
    QCOMPARE(ui.texts(),
             QStringList{QStringLiteral(
                 "Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!")});
    QCOMPARE(ui.messages[0].icon, MessageIcon::Warning);
    QVERIFY(run.visualizarErrosVisible());
    ErrorLog onDisk;
    QVERIFY(onDisk.load(ErrorLog::filePath()));
    QCOMPARE(onDisk.entries().size(), 1); // one TIPO, empty ID: the first problem only
    QCOMPARE(onDisk.entries()[0].erro,
             QStringLiteral("VALOR DO PERCENTUAL DE SUPLEMENTAÇÃO NÃO INFORMADO"));
}

void TestExportRun::unwritableSettingsOrLogEndTheRun_data() {
    // settings picks the path made unwritable.
    QTest::addColumn<bool>("settings"); // KAVRAPARAM.ini, else LOG_ERROS.XML
    QTest::newRow("KAVRAPARAM.ini") << true;
    QTest::newRow("LOG_ERROS.XML") << false;
}

void TestExportRun::unwritableSettingsOrLogEndTheRun() {
    QFETCH(bool, settings);
    // A folder in the file's place: it cannot be replaced, even by root.
    const QString path = settings ? ExportParams::filePath() : ErrorLog::filePath();
    // A folder in place of the file, with a child so it is not empty.
    QVERIFY(QDir().mkpath(path + QStringLiteral("/x")));
    // A responsible row so the run has a file with data to write.
    QVERIFY(exec(QStringLiteral("INSERT INTO KAVRA_RESP (CODIGO, GESTOR_NOME) VALUES (1, 'A')")));
    test::RunRecorder ui;
    ExportRun run(ui, Connection::database());
    QCOMPARE(run.run(inputs(), QStringLiteral("2011")), RunResult::Failed);
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages[0].icon, MessageIcon::Error);
    // The message names the file by its native path.
    QVERIFY2(ui.messages[0].text.startsWith(QStringLiteral("Não foi possível gravar o arquivo \"%1\"")
                                                .arg(QDir::toNativeSeparators(path))),
             qPrintable(ui.messages[0].text));
    // No file reached a final status before the run ended.
    QVERIFY(ui.finished.isEmpty());
    QCOMPARE(ui.running, (QList<bool>{true, false}));
}

// Runs the test object without a GUI application.
QTEST_GUILESS_MAIN(TestExportRun)
#include "tst_export_run.moc"
