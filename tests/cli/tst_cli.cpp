/*
 * Runs the kavra-export command-line program as a child process against a demo database set up by
 * ProgramFixture, and checks its exit status, its standard output and error, and the files it
 * leaves. run starts the binary with --program-dir set to the fixture's folder, or to a folder a
 * test gives, and collects everything once it ends; baseArgs supplies a valid March run for one
 * municipality and entity, which each test edits. The tests share that folder, so files kept
 * there, such as LOG_ERROS.XML and KAVRAPARAM.ini, carry over between tests unless a test removes
 * or restores them. Statuses seen here: 0 clean, 1 logged errors or findings, 2 nothing to export,
 * 3 refused input, 4 a database, folder or output that cannot be used, 5 cancelled, 64 a usage
 * error.
 */
#include "TestDatabase.h"
#include "TestFiles.h"

#include "data/Connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <csignal>
#include <unistd.h>

using namespace kavra;
using test::readAll;
using test::writeBytes;

namespace {
// What one finished run left: its exit code, or -1 when it did not exit normally, and both output
// streams decoded as UTF-8.
struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};
} // namespace

// kavra-export run as a user runs it, on a fresh demo database.
class TestCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void exportsMarch();
    void sameOutputOnEveryJobCount();
    void refusesBadInputs_data();
    void refusesBadInputs();
    void missingDatabase();
    void closedStandardOutputDoesNotStopTheRun();
    void januaryEndsWithItsLoggedEntry();
    void emptyDatabaseHasNothingToExport();
    void interruptCancelsAfterTheCurrentFile();
    void helpListsTheExitStatuses();
    void usageErrorsInPortuguese_data();
    void usageErrorsInPortuguese();
    void manualPageNamesEveryOption();
    void monthRangeWritesEachMonthInOrder();
    void monthRangeStopsAtARefusedMonth();
    void rangeAndCheckUsageErrors();
    void errorReportThatCannotBeWritten();
    void checkFolderFindsTheFileEditedByHand();
    void checkFolderFindsADifferenceBetweenFiles();
    void checkFolderReadsRegularFilesOnly();
    void databaseTextsReachTheTerminalEscaped();
    void checkFolderUsageAndUnreadableFolder_data();
    void checkFolderUsageAndUnreadableFolder();
    void checkDataTakesTheRunsInputs_data();
    void checkDataTakesTheRunsInputs();
    void checkDataExitStatusesAndReport_data();
    void checkDataExitStatusesAndReport();
    void packageThatCannotBeWrittenAfterARun();
    void earlierRunsFilesAreListedAfterTheRun();

private:
    // Starts the program and blocks until it ends; an empty programDir means the shared fixture's
    // folder.
    Result run(const QStringList& args, const QString& programDir = {}) const;
    QStringList baseArgs(const QString& root) const;
    // Created in initTestCase and kept for every test of the case; tests needing other data build
    // their own ProgramFixture.
    std::unique_ptr<test::ProgramFixture> m_program;
};

void TestCli::initTestCase() {
    m_program = std::make_unique<test::ProgramFixture>();
    // Every test that uses the shared folder needs the demo database this sets up, so a failure
    // here stops the case.
    QVERIFY(m_program->withDatabase(true));
}

Result TestCli::run(const QStringList& args, const QString& programDir) const {
    QProcess p;
    // --program-dir goes first and the test's own arguments follow it; the binary is taken from
    // the build directory.
    p.start(QStringLiteral(KAVRA_BINARY_DIR "/src/cli/kavra-export"),
            QStringList{QStringLiteral("--program-dir"),
                        programDir.isEmpty() ? m_program->folder() : programDir} +
                args);
    // Waits up to 300000 ms, five minutes, for the run to end.
    p.waitForFinished(300000);
    // A crash or kill gives -1, which matches none of the statuses the tests expect.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QStringList TestCli::baseArgs(const QString& root) const {
    // A complete valid run: month 03, the given root, municipality 035 and entity 1. Tests swap
    // one value by finding its option and writing at the next index, e.g. args[1] is the month
    // value.
    return {QStringLiteral("--month"),     QStringLiteral("03"),
            QStringLiteral("--root"),      root,
            QStringLiteral("--municipio"), QStringLiteral("035"),
            QStringLiteral("--empresa"),   QStringLiteral("1")};
}

// Every byte of every file, the log, the printed status list and the exit
// status of a run on several connections are those of a run on one.
void TestCli::sameOutputOnEveryJobCount() {
    struct Seen {
        Result result;
        QMap<QString, QByteArray> files;
        QByteArray log;
    };
    // Runs January to March with the given job count and gathers every file under the root's month
    // folders, keyed as folder/name, along with the shared error log.
    const auto exportWith = [this](const QString& jobs, const QString& root) {
        Seen seen;
        QStringList args = baseArgs(root);
        // Turns the single-month option into the range option by renaming it in place, then
        // overwrites the value after it with 01-03.
        args.replace(args.indexOf(QStringLiteral("--month")), QStringLiteral("--months"));
        args[args.indexOf(QStringLiteral("--months")) + 1] = QStringLiteral("01-03");
        seen.result = run(args << "--jobs" << jobs);
        const QDir dir(root);
        // Only one level of subfolders, the month folders, is read; files lying at the root itself
        // are not collected.
        for (const QString& folder : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QString& name : QDir(dir.filePath(folder)).entryList(QDir::Files))
                seen.files.insert(folder + QLatin1Char('/') + name,
                                  test::readAll(dir.filePath(folder + QLatin1Char('/') + name)));
        // LOG_ERROS.XML is kept in the shared program folder, not in the root, so it is read from
        // there.
        seen.log = test::readAll(m_program->folder() + QStringLiteral("/LOG_ERROS.XML"));
        // The lines name the root, and the day each file was written.
        seen.result.out.replace(root, QStringLiteral("RAIZ"));
        seen.result.out.replace(QRegularExpression(QStringLiteral("\\d\\d/\\d\\d/\\d{4}")),
                                QStringLiteral("DATA"));
        return seen;
    };
    QTemporaryDir one, several;
    // Each log is captured right after its run, before the next run can change it.
    const Seen a = exportWith(QStringLiteral("1"), one.path());
    const Seen b = exportWith(QStringLiteral("3"), several.path());
    QCOMPARE(a.result.exitCode, 1); // January and March log entries
    // More than 100 files keeps two runs that wrote nothing from comparing equal.
    QVERIFY2(a.files.size() > 100, qPrintable(QString::number(a.files.size())));
    QCOMPARE(b.result.exitCode, a.result.exitCode);
    // Output and error text must match exactly once masked, so the job count may not change the
    // order of the printed lines.
    QCOMPARE(b.result.out, a.result.out);
    QCOMPARE(b.result.err, a.result.err);
    QCOMPARE(b.files.keys(), a.files.keys());
    // Byte comparison per file, printing the file's key when one differs.
    for (auto it = a.files.cbegin(); it != a.files.cend(); ++it)
        QVERIFY2(b.files.value(it.key()) == it.value(), qPrintable(it.key()));
    QCOMPARE(b.log, a.log);
}

void TestCli::exportsMarch() {
    QTemporaryDir root;
    // Removes the log left by earlier tests, so the existence check further down proves this run
    // wrote it.
    QFile::remove(m_program->folder() + QStringLiteral("/LOG_ERROS.XML"));
    const QString pdf = root.filePath("erros.pdf");
    const Result r = run(baseArgs(root.path()) << "--error-report" << pdf);
    // March of the demo logs one commitment whose supplier has no document.
    QVERIFY2(r.exitCode == 1, qPrintable(r.out + r.err));
    // A PDF file starts with the %PDF signature, so this shows a real report was written.
    QVERIFY(readAll(pdf).startsWith("%PDF"));
    const QString month = root.path() + QStringLiteral("/03/");
    const QByteArray rc = readAll(month + QStringLiteral("RC201103.CTR"));
    // The whole file must match byte for byte, quoting, comma separators and CRLF line ending
    // included.
    QCOMPARE(rc, QByteArray(
                     "\"999\",\"11144477735\",\"JOAO BATISTA DE OLIVEIRA\",\"00\",\"39053344705\","
                     "\"1SP-123456/\",\"RENATA ALVES MOREIRA\",\"11222333000181\","
                     "\"ALVES MOREIRA CONTABILIDADE PUBLICA LTDA\",\"98765432100\","
                     "\"PAULO HENRIQUE TAVARES\",\"44555666000142\","
                     "\"TAVARES SISTEMAS E ASSESSORIA EM INFORMATICA PUBLICA LTDA\"\r\n"));
    // Each of these is listed in the output with a tab after its name but never written into the
    // month folder.
    for (const char* code : {"AP", "DS", "RA", "IR", "ER", "CR", "SR", "FP", "AF"}) {
        const QString name = QLatin1String(code) + QStringLiteral("201103.CPF");
        QVERIFY2(r.out.contains(name + QStringLiteral("\t")), qPrintable(name));
        QVERIFY(!QFile::exists(month + name));
    }
    QVERIFY(r.out.contains(QStringLiteral("\tNão Gerado por este Módulo")));
    QVERIFY(r.out.contains(QStringLiteral("RC201103.CTR\tRESPONSÁVEIS PELA GERAÇÃO E ENVIO DE "
                                          "CONTAS MENSAIS\tCom Sucesso\t1 linhas")));
    QVERIFY(r.out.contains(
        QStringLiteral("[Atenção] Arquivos Gerados Com Erro, Clique em Visualizar Erros")));
    QVERIFY2(
        r.out.contains(QStringLiteral("Erros registrados (1):\n  EMPENHO | EMPENHO: 15 ENT: 1 | "
                                      "CNPJ/CPF DO FORNECEDOR NÃO INFORMADO, CÓDIGO:7 | ")),
        qPrintable(r.out));
    QVERIFY(r.out.contains(QStringLiteral("NE201103.DCD\tNOTAS DE EMPENHOS\tDados incorretos")));
    QVERIFY(QFile::exists(m_program->folder() + QStringLiteral("/LOG_ERROS.XML")));
    QVERIFY(r.out.contains(QStringLiteral("LI201103.LCO\t")));
    QVERIFY(r.out.contains(QStringLiteral("BN201103.PAT\t")));
    QVERIFY(r.out.contains(
        QStringLiteral("TR201103.DCR\tTALÕES DE RECEITAS ORÇAMENTÁRIAS\tCom Sucesso")));
    // The group label for TR, AT, TX and AX must not appear in the output.
    QVERIFY(!r.out.contains(QStringLiteral("receitas (TR, AT, TX, AX)")));
}

void TestCli::refusesBadInputs_data() {
    QTest::addColumn<QStringList>("change"); // option, value
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // Each row: the option to change and its new value, the expected exit status, and text that
    // the output or error stream must contain.
    QTest::newRow("month 13") << QStringList{"--month", "13"} << 3
                              << "Escolha o Mês de Referência !";
    QTest::newRow("empty entity") << QStringList{"--empresa", ""} << 3 << "Entidade Contábil,";
    QTest::newRow("municipality not digits")
        << QStringList{"--municipio", "35'"} << 3 << "O Código do Município (35') não é Válido!";
    // 4294967331 wrapped to 35 when bound and wrote "429" in every record.
    QTest::newRow("municipality that wraps") << QStringList{"--municipio", "4294967331"} << 3
                                             << "O Código do Município (4294967331) não é Válido!";
    QTest::newRow("municipality without organ")
        << QStringList{"--municipio", "999"} << 3
        << "[Atenção] Nenhum Órgão Cadastrado para o Município (999)!";
    // Problems with the root exit with 4, while a bad month, entity or municipality exits with 3.
    QTest::newRow("empty root") << QStringList{"--root", ""} << 4
                                << "Operação Cancelada Diretório (03";
    QTest::newRow("root that is not a folder")
        << QStringList{"--root", "FILE"} << 4 << "Operação Cancelada Diretório (";
    // An option absent from baseArgs is appended; an unknown one is a usage error, 64, told in
    // Portuguese.
    QTest::newRow("unknown option") << QStringList{"--mes", "3"} << 64 << "opção desconhecida: mes";
}

void TestCli::refusesBadInputs() {
    QFETCH(QStringList, change);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("export"));
    QDir().mkpath(root);
    QStringList args = baseArgs(root);
    const qsizetype at = args.indexOf(change.at(0));
    QString value = change.at(1);
    // For the FILE row the root becomes the path of a new empty file, something that exists but is
    // not a folder.
    if (value == QLatin1String("FILE")) {
        value = dir.filePath(QStringLiteral("a-file"));
        QVERIFY(writeBytes(value, {}));
    }
    // indexOf gives -1 for an option not in baseArgs, which is then appended with its value.
    if (at >= 0)
        args[at + 1] = value;
    else
        args << change.at(0) << value;
    // What an earlier run remembered stays as it was.
    const QString params = m_program->dataFolder() + QStringLiteral("/KAVRAPARAM.ini");
    // A known KAVRAPARAM.ini is written before the run; comparing it byte for byte afterwards
    // shows that a refused run leaves it unchanged.
    QVERIFY(writeBytes(params, "[KAVRA]\r\nUNIDADE=035\r\n"));
    const Result r = run(args);
    // Status first, then the expected text in either stream, with both streams printed when it is
    // missing.
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2((r.out + r.err).contains(message), qPrintable(r.out + r.err));
    // Nothing may be created in the root when the run is refused, not even the month folder.
    QVERIFY(QDir(root).isEmpty());
    QCOMPARE(readAll(params), QByteArray("[KAVRA]\r\nUNIDADE=035\r\n"));
}

void TestCli::missingDatabase() {
    QTemporaryDir program;
    // A fresh program folder whose Velt.ini points the database at a folder that does not exist.
    QVERIFY(writeBytes(program.filePath(QStringLiteral("Velt.ini")),
                       QStringLiteral("[VELT]\nAno=2011\nCaminho_Base_Dados=%1/nada/\n")
                           .arg(program.path())
                           .toUtf8()));
    QTemporaryDir root;
    // The second argument makes the program read this folder's Velt.ini instead of the fixture's.
    const Result r = run(baseArgs(root.path()), program.path());
    QCOMPARE(r.exitCode, 4);
    QVERIFY2(
        r.err.contains(QStringLiteral("Motivo: o arquivo da base de dados não existe nesta "
                                      "pasta. Base de Dados do sistema não encontrada !!! O "
                                      "Sistema será finalizado. Mensagem da base de dados: ")),
        qPrintable(r.err));
    QVERIFY(QDir(root.path()).isEmpty());
    // With a Velt.ini present the missing-file text must not appear, so the two failures stay told
    // apart.
    QVERIFY(!r.err.contains(QStringLiteral("Velt.ini não foi encontrado")));

    // No Velt.ini at all: the message says where it was looked for.
    QTemporaryDir empty;
    // An empty temporary folder holds no Velt.ini; the message must name that very folder.
    const Result none = run(baseArgs(root.path()), empty.path());
    QCOMPARE(none.exitCode, 4);
    QVERIFY2(none.err.contains(QStringLiteral("O arquivo Velt.ini não foi encontrado na pasta do "
                                              "programa (%1).")
                                   .arg(empty.path())),
             qPrintable(none.err));
}

void TestCli::closedStandardOutputDoesNotStopTheRun() {
    QTemporaryDir root;
    // "kavra-export ... | head -1": the reader goes away after the first line.
    QProcess p;
    // bash runs the program piped into head -1, with the program path as $0 and its arguments as
    // $@; PIPESTATUS[0] makes the shell exit with the program's status instead of head's.
    p.start(QStringLiteral("bash"),
            QStringList{QStringLiteral("-c"),
                        QStringLiteral("\"$0\" \"$@\" | head -1 >/dev/null; exit ${PIPESTATUS[0]}"),
                        QStringLiteral(KAVRA_BINARY_DIR "/src/cli/kavra-export"),
                        QStringLiteral("--program-dir"), m_program->folder()} +
                baseArgs(root.path()));
    QVERIFY(p.waitForFinished(300000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // 0 or 1 are the statuses of a run that reached its end; any other status fails with the error
    // stream printed.
    QVERIFY2(p.exitCode() == 0 || p.exitCode() == 1, qPrintable(err));
    // Every file of the run is written, the last one included.
    QVERIFY(QFile::exists(root.path() + QStringLiteral("/03/RC201103.CTR")));
    // The failed write is reported on standard error while the run goes on to its last file.
    QVERIFY2(err.contains(QStringLiteral("não foi possível escrever na saída padrão")),
             qPrintable(err));
}

void TestCli::januaryEndsWithItsLoggedEntry() {
    QTemporaryDir root;
    QStringList args = baseArgs(root.path());
    // args[1] is the value after --month in baseArgs, set here to January.
    args[1] = QStringLiteral("01");
    const Result r = run(args);
    // January writes the opening budget, whose law has no publication date.
    QCOMPARE(r.exitCode, 1);
    QVERIFY(
        r.out.contains(QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros")));
    QVERIFY2(r.out.contains(QStringLiteral("Erros registrados (1):\n  OÇAMENTO |  | DATA DA "
                                           "PUBLICAÇÃO NÃO PREENCHIDA | ")),
             qPrintable(r.out));
    // January's opening budget is written into folder 00, not 01.
    QVERIFY(QFile::exists(root.path() + QStringLiteral("/00/DO201101.ORC")));
    // The same entry also reaches the error log in the shared program folder.
    QVERIFY(readAll(m_program->folder() + QStringLiteral("/LOG_ERROS.XML"))
                .contains("DATA DA PUBLICA"));
}

void TestCli::emptyDatabaseHasNothingToExport() {
    // A program fixture of its own, so this empty database never touches the shared demo one.
    test::ProgramFixture empty(QStringLiteral("vazio"));
    // Only the municipality's organ: without it the run is refused.
    QVERIFY(empty.withConnection(false));
    // Organ 01 for municipality 35 is the one row added, enough for the run to pass its input
    // checks and then find nothing to write.
    QVERIFY(test::exec(QStringLiteral(
        "INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, CODIGO_MUN_ORG) VALUES ('01', 35)")));
    // Closes the test's connection before the program opens the database file itself.
    Connection::close();
    QTemporaryDir root;
    const Result r = run(baseArgs(root.path()), empty.folder());
    // Status 2: the inputs are accepted but no file has data.
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.out.contains(QStringLiteral("Nenhum Arquivo para Ser Exportado....!")));
}

void TestCli::interruptCancelsAfterTheCurrentFile() {
    QTemporaryDir root;
    QProcess p;
    p.start(QStringLiteral(KAVRA_BINARY_DIR "/src/cli/kavra-export"),
            QStringList{QStringLiteral("--program-dir"), m_program->folder()} +
                baseArgs(root.path()));
    // Ctrl-C once the first file is reported: the run stops at the next file end.
    QVERIFY(p.waitForReadyRead(60000));
    ::kill(pid_t(p.processId()), SIGINT);
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    // Status 5 marks the cancelled run, reached through a normal exit, not by dying of the signal.
    QCOMPARE(p.exitCode(), 5);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY2(out.contains(QStringLiteral("Operação Cancelada!!")), qPrintable(out));
    // RC is the run's last file, so its absence shows the run stopped before the end.
    QVERIFY(!QFile::exists(root.path() + QStringLiteral("/03/RC201103.CTR")));
}

void TestCli::monthRangeWritesEachMonthInOrder() {
    QTemporaryDir root;
    QStringList args = baseArgs(root.path());
    args.replace(args.indexOf(QStringLiteral("--month")), QStringLiteral("--months"));
    args[args.indexOf(QStringLiteral("--months")) + 1] = QStringLiteral("02-03");
    // With a range, --error-report writes one report per month with a -MM suffix, e.g. erros.pdf
    // becomes erros-02.pdf and erros-03.pdf.
    const Result r = run(args << "--error-report" << root.filePath("erros.pdf") << "--package");
    // February is clean, March logs its commitment without supplier document.
    QVERIFY2(r.exitCode == 1, qPrintable(r.out + r.err));
    // Month headers come out in range order, February before March.
    QVERIFY(r.out.indexOf(QStringLiteral("=== Mês 02 ===")) <
            r.out.indexOf(QStringLiteral("=== Mês 03 ===")));
    QVERIFY2(r.out.contains(QStringLiteral("Resumo:\n  02  Arquivos Gerados Com Sucesso\n"
                                           "  03  Arquivos Gerados Com Erro\n")),
             qPrintable(r.out));
    QVERIFY(QFile::exists(root.filePath("02/NE201102.DCD")));
    QVERIFY(QFile::exists(root.filePath("03/NE201103.DCD")));
    // February is not a January: no opening budget unless asked for.
    QVERIFY(!QDir(root.filePath("00")).exists());
    QVERIFY(readAll(root.filePath("erros-02.pdf")).startsWith("%PDF"));
    QVERIFY(readAll(root.filePath("erros-03.pdf")).startsWith("%PDF"));
    // Each month its delivery package, the month's files and the manifest.
    for (const char* stamp : {"201102", "201103"}) {
        // Each package is named ENTREGA_ with the year-month stamp, written at the root and
        // announced in the output; a ZIP file starts with PK.
        const QString zip = root.filePath(QStringLiteral("ENTREGA_%1.zip").arg(stamp));
        QVERIFY2(r.out.contains(QStringLiteral("Pacote de entrega: ") + zip), qPrintable(r.out));
        QVERIFY(readAll(zip).startsWith("PK"));
    }
}

void TestCli::monthRangeStopsAtARefusedMonth() {
    QTemporaryDir root;
    QStringList args = baseArgs(root.path());
    args.replace(args.indexOf(QStringLiteral("--month")), QStringLiteral("--months"));
    args[args.indexOf(QStringLiteral("--months")) + 1] = QStringLiteral("01-03");
    // A municipality value that is refused, so the first month of the range already fails.
    args[args.indexOf(QStringLiteral("--municipio")) + 1] = QStringLiteral("35'");
    const Result r = run(args);
    QCOMPARE(r.exitCode, 3);
    // The refusal of January ends the range: the summary counts 2 months not generated and
    // February's header never appears.
    QVERIFY2(r.out.contains(QStringLiteral("  01  Geração recusada\n  Meses não gerados: 2")),
             qPrintable(r.out));
    QVERIFY(!r.out.contains(QStringLiteral("=== Mês 02 ===")));
}

void TestCli::rangeAndCheckUsageErrors() {
    QTemporaryDir root;
    // Each value is refused: a reversed range, month 0, month 13, a missing end, and no range at
    // all; the value is printed when a case fails.
    for (const char* range : {"12-01", "0-3", "1-13", "3-", "x"}) {
        const Result r = run({QStringLiteral("--months"), QString::fromLatin1(range)});
        QVERIFY2(r.exitCode == 64 && r.err.contains(QStringLiteral("--months recebe um intervalo")),
                 range);
    }
    // baseArgs already carries --month, so adding --months puts both on one command line.
    const Result both = run(baseArgs(root.path()) << "--months" << "01-02");
    QCOMPARE(both.exitCode, 64);
    QVERIFY(both.err.contains(QStringLiteral("--month e --months não podem ser usadas juntas")));
    // The checks run alone, never mixed with a run that writes.
    for (const QStringList& mixed : {QStringList{"--check-data", "--package"},
                                     QStringList{"--check-folder", root.path(), "--package"}}) {
        // Each check option, added to a full run's options together with --package, must be
        // refused as an option used alone.
        const Result r = run(baseArgs(root.path()) + mixed);
        QVERIFY2(r.exitCode == 64 && r.err.contains(QStringLiteral("é usada sozinha")),
                 qPrintable(mixed.join(' ') + ": " + r.err));
    }
}

void TestCli::helpListsTheExitStatuses() {
    // Help exits with 0 and prints on standard output.
    const Result r = run({QStringLiteral("--help")});
    QCOMPARE(r.exitCode, 0);
    // The usage line opens the help, followed by the options heading and the section on exit
    // statuses.
    QVERIFY2(r.out.startsWith(QStringLiteral("Uso: kavra-export [opções]\n")), qPrintable(r.out));
    QVERIFY(r.out.contains(QStringLiteral("\nOpções:\n  -h, --help ")));
    QVERIFY(r.out.contains(QStringLiteral("--municipio <N>")));
    QVERIFY(r.out.contains(QStringLiteral("Situação de saída:")));
    QVERIFY(r.out.contains(QStringLiteral(" 64  erro de uso das opções")));
    QVERIFY(r.out.contains(QStringLiteral("--check-folder <PASTA>")));
    QVERIFY(r.out.contains(QStringLiteral("--sem-obras ")));
    // Nothing of Qt's own English help is left.
    for (const char* english : {"Usage:", "Options:", "Displays", "Exit status"})
        QVERIFY2(!r.out.contains(QLatin1String(english)), english);
    // Every help line fits in 79 columns, checked one line at a time.
    for (const QString& line : r.out.split('\n'))
        QVERIFY2(line.size() <= 79, qPrintable(line));
}

// Usage errors, the parser's own included, are told in Portuguese.
void TestCli::usageErrorsInPortuguese_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    // Each row's text must come right after the program name prefix at the very start of standard
    // error and end that line.
    QTest::newRow("missing value") << QStringList{"--month"} << "falta o valor depois de --month";
    QTest::newRow("flag with a value")
        << QStringList{"--package=sim"} << "valor inesperado depois de --package";
    QTest::newRow("bad kind of entity")
        << QStringList{"--tipo-entidade", "7"} << "--tipo-entidade deve ser 0, 1 ou 2";
    QTest::newRow("both toggles")
        << QStringList{"--obras", "--sem-obras"} << "--obras e --sem-obras não podem ser usadas juntas";
    // Zero and a non-number share one message giving the allowed range, 1 to 32.
    QTest::newRow("no jobs") << QStringList{"--jobs", "0"} << "--jobs deve ser um número de 1 a 32";
    QTest::newRow("jobs not a number")
        << QStringList{"--jobs", "dois"} << "--jobs deve ser um número de 1 a 32";
}

void TestCli::usageErrorsInPortuguese() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const Result r = run(args);
    QCOMPARE(r.exitCode, 64);
    QVERIFY2(r.err.startsWith(QStringLiteral("kavra-export: ") + message + QStringLiteral("\n")),
             qPrintable(r.err));
    QVERIFY(r.err.contains(QStringLiteral("Use 'kavra-export --help' para ver as opções.")));
}

// The manual page documents every option that --help lists.
void TestCli::manualPageNamesEveryOption() {
    const Result r = run({QStringLiteral("--help")});
    // The manual page source is read from the source tree; roff writes hyphens as \-, so those
    // become plain hyphens before searching.
    QString page = QString::fromUtf8(test::readAll(KAVRA_SOURCE_DIR "/docs/kavra-export.1"));
    QVERIFY(!page.isEmpty());
    page.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    // Takes long options that start a line or follow a space or comma in the help, e.g. "  -h,
    // --help" yields --help.
    static const QRegularExpression option(QStringLiteral("(?:^|[ ,])(--[a-z-]+)"));
    QStringList options;
    for (auto m = option.globalMatch(r.out); m.hasNext();)
        options << m.next().captured(1);
    options.removeDuplicates();
    // More than 20 distinct options must be found, so a pattern that matched nothing cannot pass.
    QVERIFY(options.size() > 20);
    for (const QString& o : options)
        QVERIFY2(page.contains(o), qPrintable(o));
}

void TestCli::errorReportThatCannotBeWritten() {
    QTemporaryDir root;
    // The report path lies inside folders that do not exist, so the PDF cannot be written.
    const QString pdf = root.filePath(QStringLiteral("nao/existe/erros.pdf"));
    const Result r = run(baseArgs(root.path()) << QStringLiteral("--error-report") << pdf);
    // The unwritable report alone is enough to turn the status to 4.
    QCOMPARE(r.exitCode, 4);
    QVERIFY2(r.err.contains(QStringLiteral("Não foi possível gravar o arquivo \"%1\"").arg(pdf)),
             qPrintable(r.err));
    QVERIFY(!QFile::exists(pdf));
}

// A month folder written by the run, then one amount edited by hand: only that
// place is reported; files that are not export files are left alone.
void TestCli::checkFolderFindsTheFileEditedByHand() {
    QTemporaryDir root;
    QVERIFY(run(baseArgs(root.path())).exitCode == 1); // the demo's logged commitment
    const QString month = root.path() + QStringLiteral("/03");

    // A freshly written folder passes the check: status 0 and the summary as the only line.
    Result r = run({"--check-folder", month});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.endsWith(QStringLiteral(" arquivo(s) conferido(s), nenhum erro de leiaute.\n")),
             qPrintable(r.out));
    // A count of 1 newline means the summary is the whole output.
    QCOMPARE(r.out.count('\n'), 1);

    const QString tr = month + QStringLiteral("/TR201103.DCR");
    const QByteArray original = readAll(tr);
    // Field 10 of the second record, index 9 after the split, gets a letter O among its digits;
    // the check must name the file, record 2 and field 10.
    QList<QByteArray> lines = original.split('\n');
    QList<QByteArray> fields = lines[1].split(',');
    fields[9] = "4489O.13";
    lines[1] = fields.join(',');
    QVERIFY(writeBytes(tr, lines.join('\n')));
    // An AP file, which this run does not generate, and a plain text file are added with content
    // no layout accepts; neither may appear in the report.
    QVERIFY(writeBytes(month + QStringLiteral("/AP201103.CPF"), "not an export record\n"));
    QVERIFY(writeBytes(month + QStringLiteral("/notas.txt"), "anotações\n"));

    r = run({"--check-folder", month});
    QCOMPARE(r.exitCode, 1);
    const QStringList out = r.out.split('\n', Qt::SkipEmptyParts);
    // Exactly two lines: the single layout error and the summary counting it.
    QCOMPARE(out.size(), 2);
    QVERIFY2(out[0].startsWith(QStringLiteral("TR201103.DCR:2: campo 10: valor 4489O.13 ")),
             qPrintable(out[0]));
    QVERIFY2(out[1].endsWith(QStringLiteral(" arquivo(s) conferido(s), 1 erro(s) de leiaute.")),
             qPrintable(out[1]));

    // Another municipality than the one the files carry: every record says so.
    QVERIFY(writeBytes(tr, original));
    // Checked against 036 while the files were written for 035, every record carrying the
    // municipality is reported, e.g. record 1 of TR at field 2.
    r = run({"--check-folder", month, "--municipio", "036"});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.out.contains(QStringLiteral(
                 "TR201103.DCR:1: campo 2: município 035 diferente do município da geração (036)")),
             qPrintable(r.out));
    QVERIFY(!r.out.contains(QStringLiteral("RC201103.CTR:"))); // its records carry none
}

// A commitment's amount raised by hand: the layouts still hold, the
// commitments of its unit no longer match the expense balance.
void TestCli::checkFolderFindsADifferenceBetweenFiles() {
    QTemporaryDir root;
    QVERIFY(run(baseArgs(root.path())).exitCode == 1); // the demo's logged commitment
    const QString month = root.path() + QStringLiteral("/03");
    const QString ne = month + QStringLiteral("/NE201103.DCD");
    QList<QByteArray> lines = readAll(ne).split('\n');
    // Works on the first NE record: index 4 holds the unit behind a leading quote, which mid(1, 2)
    // below takes apart, and index 18 holds the amount.
    QList<QByteArray> fields = lines[0].split(',');
    const QByteArray unit = fields[4];
    const QByteArray before = fields[18];
    // Adds 12.5 and writes two decimals, e.g. 100.00 becomes 112.50; the check between files must
    // report a difference of exactly 12.50.
    fields[18] = QByteArray::number(before.toDouble() + 12.5, 'f', 2);
    lines[0] = fields.join(',');
    QVERIFY(writeBytes(ne, lines.join('\n')));

    const Result r = run({"--check-folder", month});
    QCOMPARE(r.exitCode, 1);
    const QStringList out = r.out.split('\n', Qt::SkipEmptyParts);
    // Three lines: the mismatch, the layout summary without errors, and the count of differences
    // between files.
    QCOMPARE(out.size(), 3);
    QVERIFY2(out[0].startsWith(QStringLiteral("NE201103.DCD x BD201103.BAL: ÓRGÃO ")),
             qPrintable(out[0]));
    QVERIFY2(out[0].contains(QStringLiteral(" UNIDADE %1: EMPENHOS DO MÊS: ")
                                 .arg(QString::fromLatin1(unit.mid(1, 2)))),
             qPrintable(out[0]));
    QVERIFY2(out[0].endsWith(QStringLiteral(", DIFERENÇA 12.50")), qPrintable(out[0]));
    QVERIFY2(out[1].endsWith(QStringLiteral(" arquivo(s) conferido(s), nenhum erro de leiaute.")),
             qPrintable(out[1]));
    QCOMPARE(out[2], QStringLiteral("1 diferença(s) entre arquivos."));
}

// A link to an endless device and a FIFO, named like export files: named in
// the output as not checked, never read.
void TestCli::checkFolderReadsRegularFilesOnly() {
    QTemporaryDir month;
    // BR links to an endless device and NE is a FIFO; reading the first never ends and opening the
    // second waits for a writer, so neither may be read.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), month.filePath(QStringLiteral("BR201103.BAL"))));
    QVERIFY(mkfifo(QFile::encodeName(month.filePath(QStringLiteral("NE201103.DCD"))).constData(),
                   0600) == 0);
    // NP links to the FIFO, covering a link to one of them.
    QVERIFY(QFile::link(month.filePath(QStringLiteral("NE201103.DCD")),
                        month.filePath(QStringLiteral("NP201103.DCD"))));
    // An empty RC file is the one regular file, so the summary counts 1 checked and 3 not checked.
    QVERIFY(writeBytes(month.filePath(QStringLiteral("RC201103.CTR")), {}));
    const Result r = run({"--check-folder", month.path()});
    // Files left unchecked make the status 1 even without a layout error.
    QCOMPARE(r.exitCode, 1);
    const QString notChecked = QStringLiteral(
        ": não é um arquivo comum (dispositivo, fila ou atalho para um deles); não foi conferido");
    // The whole output is compared: one line per unchecked file in name order, then the summary.
    QCOMPARE(r.out.split('\n', Qt::SkipEmptyParts),
             QStringList({"BR201103.BAL" + notChecked, "NE201103.DCD" + notChecked,
                          "NP201103.DCD" + notChecked,
                          "1 arquivo(s) conferido(s), nenhum erro de leiaute, 3 não conferido(s)."}));
}

// An entity named with an escape sequence and a line break: listed by
// --check-data with those bytes written out, never sent raw to the terminal.
void TestCli::databaseTextsReachTheTerminalEscaped() {
    test::ProgramFixture program(QStringLiteral("escapes"));
    QVERIFY(program.withConnection(true));
    // ASCII_CHAR builds a name holding an escape byte, a line feed and a bell; the program must
    // print them as \x1b, \n and \x07.
    QVERIFY(test::exec(QStringLiteral(
        "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (77, 'ENTIDADE' || ASCII_CHAR(27) || "
        "'[2J' || ASCII_CHAR(10) || 'FIM' || ASCII_CHAR(7))")));
    Connection::close(); // the command line opens the database file itself
    const Result r = run({"--check-data", "--month", "03", "--municipio", "035"},
                         program.folder());
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.out.contains(QStringLiteral("ENTIDADE\\x1b[2J\\nFIM\\x07")),
             qPrintable(r.out));
    // Neither control byte may appear raw anywhere in the output.
    for (const char control : {'\x1b', '\x07'})
        QVERIFY(!r.out.contains(QLatin1Char(control)));
}

void TestCli::checkFolderUsageAndUnreadableFolder_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // A folder that cannot be read gives 4; --check-folder without its value is a usage error, 64.
    QTest::newRow("missing folder")
        << QStringList{"--check-folder", "/nonexistent/03"} << 4 << "não pode ser lida";
    QTest::newRow("no folder given") << QStringList{"--check-folder"} << 64 << "--check-folder";
}

void TestCli::checkFolderUsageAndUnreadableFolder() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const Result r = run(args);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // In both cases nothing at all is printed on standard output.
    QVERIFY(r.out.isEmpty());
}



// --check-data refuses what the run refuses, with the run's message and exit
// status, and reads nothing for it; a municipality without organ is a finding.
void TestCli::checkDataTakesTheRunsInputs_data() {
    QTest::addColumn<QString>("year"); // Velt.ini's Ano
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected");
    // The message shared by the refused municipality rows, filled with the value given.
    const QString municipio = QStringLiteral("[Atenção] O Código do Município (%1) não é Válido!");
    QTest::newRow("month 13") << "2011" << QStringList{"--month", "13", "--municipio", "035"} << 3
                              << "[Atenção] Escolha o Mês de Referência !";
    // Bound as a 32-bit integer it listed municipality 35's findings.
    QTest::newRow("municipality that wraps")
        << "2011" << QStringList{"--month", "03", "--municipio", "4294967331"} << 3
        << municipio.arg("4294967331");
    QTest::newRow("municipality not digits")
        << "2011" << QStringList{"--month", "03", "--municipio", "35 OR 1=1"} << 3
        << municipio.arg("35 OR 1=1");
    // The check ran for year 201.
    QTest::newRow("year with a leading zero")
        << "0201" << QStringList{"--month", "03", "--municipio", "035"} << 3
        << "[Atenção] O Exercício (0201) não é Válido!";
    // It said to choose the month.
    QTest::newRow("year not a number")
        << "abcd" << QStringList{"--month", "03", "--municipio", "035"} << 3
        << "[Erro] 'abcd' não é um valor inteiro válido.";
    // A municipality without organ is not refused: --check-data lists it as a finding and exits
    // with 1.
    QTest::newRow("municipality without organ")
        << "2011" << QStringList{"--month", "03", "--municipio", "999"} << 1
        << "  MUNICÍPIO | MUNICIPIO: 999 | NENHUM ÓRGÃO CADASTRADO PARA O MUNICÍPIO";
}

void TestCli::checkDataTakesTheRunsInputs() {
    QFETCH(QString, year);
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);
    // The demo database in the year folder that Velt.ini names.
    QTemporaryDir program;
    // The demo database is copied to dados/ARQ plus the year, named VELT plus the year, e.g.
    // dados/ARQ2011/VELT2011.FDB, where Velt.ini's Ano and path point.
    const QString folder = program.filePath(QStringLiteral("dados/ARQ") + year);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::copy(m_program->databasePath(),
                        folder + QStringLiteral("/VELT") + year + QStringLiteral(".FDB")));
    QVERIFY(writeBytes(program.filePath(QStringLiteral("Velt.ini")),
                       QStringLiteral("[VELT]\nAno=%1\nCaminho_Base_Dados=%2/dados/\n")
                           .arg(year, program.path())
                           .toUtf8()));
    // --check-data comes first and the row's options follow, run against the folder holding this
    // Velt.ini.
    const Result r = run(QStringList{QStringLiteral("--check-data")} + args, program.path());
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2((r.out + r.err).contains(expected), qPrintable(r.out + r.err));
    // Refused inputs must stop before any check runs, so neither the findings heading nor the
    // all-clear text may appear.
    if (exitCode == 3)
        QVERIFY2(!r.out.contains(QStringLiteral("Pendências")) &&
                     !r.out.contains(QStringLiteral("Nenhuma pendência")),
                 qPrintable(r.out));
}

// --check-data as a user runs it: 0 when nothing is found, 1 with findings,
// 4 when the database or the report cannot be used; the report is a PDF.
void TestCli::checkDataExitStatusesAndReport_data() {
    QTest::addColumn<QString>("database"); // "demo", "clean" (only the organ) or "missing"
    QTest::addColumn<bool>("reportWritable");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing found") << "clean" << true << 0
                                   << "Nenhuma pendência encontrada nos cadastros.";
    QTest::newRow("findings") << "demo" << true << 1 << "Pendências nos cadastros (";
    QTest::newRow("report cannot be written") << "demo" << false << 4 << "Não foi possível gravar";
    QTest::newRow("database missing") << "missing" << true << 4
                                      << "Base de Dados do sistema não encontrada";
}

void TestCli::checkDataExitStatusesAndReport() {
    QFETCH(QString, database);
    QFETCH(bool, reportWritable);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);
    test::ProgramFixture program(QStringLiteral("verificar"));
    // clean: a new database with one complete organ row; demo: the full demo data; anything else:
    // a Velt.ini pointing at a missing folder.
    if (database == QLatin1String("clean")) {
        QVERIFY(program.withConnection(false));
        QVERIFY(test::exec(
            QStringLiteral("INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, CODIGO_MUN_ORG, NOME_ORG, "
                           "CNPJ_ORG) VALUES ('01', 35, 'PREFEITURA', '46523015000135')")));
        Connection::close();
    } else if (database == QLatin1String("demo")) {
        QVERIFY(program.withDatabase(true));
    } else {
        QVERIFY(program.writeVeltIni(QStringLiteral("[VELT]\nAno=2011\nCaminho_Base_Dados=%1/nada/\n")
                                         .arg(program.folder())));
    }
    QTemporaryDir out;
    // The unwritable report lies under folders that do not exist.
    const QString pdf = out.filePath(reportWritable ? QStringLiteral("verificacao.pdf")
                                                    : QStringLiteral("nao/existe/verificacao.pdf"));
    const Result r = run({"--check-data", "--month", "03", "--municipio", "035", "--empresa", "1",
                          "--error-report", pdf},
                         program.folder());
    QVERIFY2(r.exitCode == exitCode, qPrintable(r.out + r.err));
    QVERIFY2((r.out + r.err).contains(expected), qPrintable(r.out + r.err));
    // Statuses 0 and 1 must leave a PDF; status 4 must leave none, whether the database or the
    // report failed.
    if (exitCode <= 1)
        QVERIFY(readAll(pdf).startsWith("%PDF"));
    else
        QVERIFY(!QFile::exists(pdf));
}

// The run wrote its files; the package cannot be made (its name is taken by a
// folder): the files stay, the reason is printed and the exit status says so.
void TestCli::packageThatCannotBeWrittenAfterARun() {
    QTemporaryDir root;
    // A folder made under the package's name, so writing the ZIP fails after the month's files are
    // written.
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("ENTREGA_201103.zip")));
    const Result r = run(baseArgs(root.path()) << QStringLiteral("--package"));
    QVERIFY2(r.exitCode == 4, qPrintable(r.out + r.err));
    QVERIFY2(r.err.contains(QStringLiteral("ENTREGA_201103.zip")), qPrintable(r.err));
    QVERIFY(QFile::exists(root.path() + QStringLiteral("/03/RC201103.CTR")));
    // The folder holding the package's name is left as it was.
    QVERIFY(QFileInfo(root.path() + QStringLiteral("/ENTREGA_201103.zip")).isDir());
}

// A month folder also holds files this run did not write (the procurement
// files of a run with them ticked): they go to the court with the month, so
// the list names them after the run's own lines, as the desktop does.
void TestCli::earlierRunsFilesAreListedAfterTheRun() {
    QTemporaryDir root;
    // The inputs a run remembers are left as they were.
    const QString params = m_program->dataFolder() + QStringLiteral("/KAVRAPARAM.ini");
    const QByteArray remembered = readAll(params);
    // The remembered inputs are written back on leaving, even on failure, since the runs below
    // pass their own procurement choice.
    const auto putBack = qScopeGuard([&] { writeBytes(params, remembered); });
    // The first run writes the procurement files, LI among them; the second leaves them out, so
    // the LI file in the folder is the first run's.
    QVERIFY(run(baseArgs(root.path()) << "--licitacoes").exitCode <= 1);
    const Result r = run(baseArgs(root.path()) << "--sem-licitacoes");
    QVERIFY2(r.exitCode <= 1, qPrintable(r.out + r.err));
    // The run's own lines end with RC; the earlier file comes after them.
    const QString after = r.out.mid(r.out.indexOf(QStringLiteral("RC201103.CTR\t")));
    const qsizetype at = after.indexOf(QStringLiteral("\nLI201103.LCO\t"));
    QVERIFY2(at > 0, qPrintable(r.out));
    // Takes the whole LI line: its status text and, at its end, the file's full path in native
    // separators.
    const QString line = after.mid(at + 1).section(QLatin1Char('\n'), 0, 0);
    QVERIFY2(line.contains(QStringLiteral("\tDe Geração Anterior\t")), qPrintable(line));
    QVERIFY2(
        line.endsWith(QDir::toNativeSeparators(root.filePath(QStringLiteral("03/LI201103.LCO")))),
        qPrintable(line));
}

// Only a core application is created: the tests start processes and read files, with no widgets.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
