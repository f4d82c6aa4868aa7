#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using namespace kavra;

namespace {
struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// kavra-export run as a user runs it, on a fresh demo database.
class TestCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void exportsMarch();
    void refusesBadInputs_data();
    void refusesBadInputs();
    void missingDatabase();
    void closedStandardOutputDoesNotStopTheRun();

private:
    Result run(const QStringList& args, const QString& programDir = {}) const;
    QStringList baseArgs(const QString& root) const;
    std::unique_ptr<test::ProgramFixture> m_program;
};

void TestCli::initTestCase() {
    m_program = std::make_unique<test::ProgramFixture>();
    QVERIFY(m_program->withDatabase(true));
}

Result TestCli::run(const QStringList& args, const QString& programDir) const {
    QProcess p;
    p.start(QStringLiteral(KAVRA_BINARY_DIR "/src/cli/kavra-export"),
            QStringList{QStringLiteral("--program-dir"),
                        programDir.isEmpty() ? m_program->folder() : programDir} +
                args);
    p.waitForFinished(300000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QStringList TestCli::baseArgs(const QString& root) const {
    return {QStringLiteral("--month"),    QStringLiteral("03"),  QStringLiteral("--root"), root,
            QStringLiteral("--municipio"), QStringLiteral("035"), QStringLiteral("--empresa"),
            QStringLiteral("1")};
}

void TestCli::exportsMarch() {
    QTemporaryDir root;
    QFile::remove(m_program->folder() + QStringLiteral("/LOG_ERROS.XML"));
    const QString pdf = root.filePath("erros.pdf");
    const Result r = run(baseArgs(root.path()) << "--error-report" << pdf);
    QVERIFY2(r.exitCode == 0 || r.exitCode == 1, qPrintable(r.out + r.err));
    QVERIFY(readAll(pdf).startsWith("%PDF"));
    const QString month = root.path() + QStringLiteral("/03/");
    const QByteArray rc = readAll(month + QStringLiteral("RC201103.CTR"));
    QCOMPARE(rc, QByteArray("\"999\",\"11144477735\",\"JOAO BATISTA DE OLIVEIRA\",\"00\",\"39053344705\","
                            "\"1SP-123456/\",\"RENATA ALVES MOREIRA\",\"11222333000181\","
                            "\"ALVES MOREIRA CONTABILIDADE PUBLICA LTDA\",\"98765432100\","
                            "\"PAULO HENRIQUE TAVARES\",\"44555666000142\","
                            "\"TAVARES SISTEMAS E ASSESSORIA EM INFORMATICA PUBLICA LTDA\"\r\n"));
    for (const char* code : {"AP", "DS", "RA", "IR", "ER", "CR", "SR", "FP", "AF"}) {
        const QString name = QLatin1String(code) + QStringLiteral("201103.CPF");
        QVERIFY2(r.out.contains(name + QStringLiteral("\t")), qPrintable(name));
        QVERIFY(!QFile::exists(month + name));
    }
    QVERIFY(r.out.contains(QStringLiteral("\tNão Gerado por este Módulo")));
    QVERIFY(r.out.contains(QStringLiteral("RC201103.CTR\tRESPONSÁVEIS PELA GERAÇÃO E ENVIO DE "
                                          "CONTAS MENSAIS\tCom Sucesso\t1 linhas")));
    QVERIFY(r.out.contains(r.exitCode == 0 ? QStringLiteral("Arquivos Gerados Com Sucesso!")
                                           : QStringLiteral("Arquivos Gerados Com Erro")));
    QVERIFY(QFile::exists(m_program->folder() + QStringLiteral("/LOG_ERROS.XML")));
    // Until every group is written, the run says which files it left out.
    QVERIFY2(r.out.contains(QStringLiteral("Atenção: esta versão ainda não gera os arquivos de receitas "
                                           "(TR, AT, TX, AX)")),
             qPrintable(r.out));
}

void TestCli::refusesBadInputs_data() {
    QTest::addColumn<QStringList>("change"); // option, value
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("month 13") << QStringList{"--month", "13"} << 3 << "Escolha o Mês de Referência !";
    QTest::newRow("empty entity") << QStringList{"--empresa", ""} << 3 << "Entidade Contábil,";
    QTest::newRow("municipality not digits")
        << QStringList{"--municipio", "35'"} << 3 << "O Código do Município (35') não é Válido!";
    // 4294967331 wrapped to 35 when bound and wrote "429" in every record.
    QTest::newRow("municipality that wraps")
        << QStringList{"--municipio", "4294967331"} << 3 << "O Código do Município (4294967331) não é Válido!";
    QTest::newRow("empty root") << QStringList{"--root", ""} << 4 << "Operação Cancelada Diretório (03";
    QTest::newRow("root that is not a folder") << QStringList{"--root", "FILE"} << 4
                                               << "Operação Cancelada Diretório (";
    QTest::newRow("unknown option") << QStringList{"--mes", "3"} << 64 << "Unknown option";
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
    if (value == QLatin1String("FILE")) {
        value = dir.filePath(QStringLiteral("a-file"));
        QFile f(value);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    if (at >= 0)
        args[at + 1] = value;
    else
        args << change.at(0) << value;
    const Result r = run(args);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2((r.out + r.err).contains(message), qPrintable(r.out + r.err));
    QVERIFY(QDir(root).isEmpty());
}

void TestCli::missingDatabase() {
    QTemporaryDir program;
    QFile ini(program.filePath(QStringLiteral("Velt.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[VELT]\nAno=2011\nCaminho_Base_Dados=%1/nada/\n").arg(program.path()).toUtf8());
    ini.close();
    QTemporaryDir root;
    const Result r = run(baseArgs(root.path()), program.path());
    QCOMPARE(r.exitCode, 4);
    QVERIFY2(r.err.contains(QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema "
                                           "será finalizado. Motivo: o arquivo da base de dados não "
                                           "existe nesta pasta")),
             qPrintable(r.err));
    QVERIFY(QDir(root.path()).isEmpty());
}

void TestCli::closedStandardOutputDoesNotStopTheRun() {
    QTemporaryDir root;
    // "kavra-export ... | head -1": the reader goes away after the first line.
    QProcess p;
    p.start(QStringLiteral("bash"),
            QStringList{QStringLiteral("-c"),
                        QStringLiteral("\"$0\" \"$@\" | head -1 >/dev/null; exit ${PIPESTATUS[0]}"),
                        QStringLiteral(KAVRA_BINARY_DIR "/src/cli/kavra-export"),
                        QStringLiteral("--program-dir"), m_program->folder()} +
                baseArgs(root.path()));
    QVERIFY(p.waitForFinished(300000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(p.exitCode() == 0 || p.exitCode() == 1, qPrintable(err));
    // Every file of the run is written, the last one included.
    QVERIFY(QFile::exists(root.path() + QStringLiteral("/03/RC201103.CTR")));
    QVERIFY2(err.contains(QStringLiteral("não foi possível escrever na saída padrão")), qPrintable(err));
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
