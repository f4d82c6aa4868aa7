/*
 * Tests writeDeliveryPackage, which packs a month folder's export files for one month stamp into
 * ENTREGA_<stamp>.zip in the parent folder, together with a MANIFESTO.TXT describing them. It also
 * tests packagingQuestion, which builds the question shown before packing from a run's outcome,
 * and deliveryOutcome, which derives that outcome from a run's status lines. The same outcome also
 * goes into the manifest. The zips are read back with test::zipEntries. info gives the fixed
 * fields, with an empty outcome that the manifest reports as success.
 */
#include "TestFiles.h"
#include "ZipEntries.h"

#include "delivery/DeliveryPackage.h"
#include "export/FolderLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace kavra;
using test::readAll;
using test::writeBytes;

namespace {

// The fields are municipality, entity, program version, the time the files were made (shown in the
// manifest as 05/04/2011 09:30:00) and an empty outcome.
DeliveryInfo info() {
    return {QStringLiteral("035"), QStringLiteral("1 - PREFEITURA MUNICIPAL"),
            QStringLiteral("8.0.0.0"), QDateTime(QDate(2011, 4, 5), QTime(9, 30)), {}};
}

} // namespace

class TestDeliveryPackage : public QObject {
    Q_OBJECT
private slots:
    void packsTheMonthsFilesWithTheirManifest();
    void manifestDescribesTheZippedBytes();
    void refusals_data();
    void refusals();
    void outcomeIsToldBeforeAndInThePackage_data();
    void outcomeIsToldBeforeAndInThePackage();
    void outcomeFromTheStatusLines();
};

void TestDeliveryPackage::packsTheMonthsFilesWithTheirManifest() {
    QTemporaryDir root;
    const QString month = root.filePath("03");
    QDir().mkpath(month);
    // Two records, so the manifest must count 2 for this file and 1 for the next.
    const QByteArray br = "\"301\",\"035\",\"01\"\r\n\"301\",\"035\",\"02\"\r\n";
    const QByteArray ne = "\"601\",\"035\",\"x\"\r\n";
    QVERIFY(writeBytes(month + "/BR201103.BAL", br));
    QVERIFY(writeBytes(month + "/NE201103.DCD", ne));
    // Not part of the delivery: another month's file, a stopped run's leftover,
    // the lock and anything else the user keeps there.
    QVERIFY(writeBytes(month + "/BR201102.BAL", "old"));
    QVERIFY(writeBytes(month + "/NP201103.DCD.tmp", "half"));
    QVERIFY(writeBytes(month + "/notas.txt", "mine"));
    // Named with the month's stamp, but not export files of the catalogue.
    QVERIFY(writeBytes(month + "/NE201103.BAK", "old copy"));
    QVERIFY(writeBytes(month + "/XX201103.TXT", "a note"));
    QVERIFY(writeBytes(month + "/ZZ201103.BAL", "no such code"));
    QVERIFY(writeBytes(month + "/br201103.bal", "lower case"));

    // The month stamp selects the files, and the zip goes next to the month folder, not inside it.
    const DeliveryResult r = writeDeliveryPackage(month, "201103", info());
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.zipPath, root.filePath("ENTREGA_201103.zip"));
    QCOMPARE(r.files, QStringList({"BR201103.BAL", "NE201103.DCD"}));

    const QMap<QString, QByteArray> entries = test::zipEntries(r.zipPath);
    // The files sit under the month folder's name and the manifest at the root. QMap gives the
    // names sorted.
    QCOMPARE(entries.keys(), QStringList({"03/BR201103.BAL", "03/NE201103.DCD", "MANIFESTO.TXT"}));
    QCOMPARE(entries["03/BR201103.BAL"], br);
    QCOMPARE(entries["03/NE201103.DCD"], ne);
    const auto sha = [](const QByteArray& b) {
        return QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex();
    };
    // The manifest uses CRLF line endings. Each file line holds the name, type, record count, byte
    // count and the lower-case hex SHA-256 of the zipped bytes.
    QCOMPARE(entries["MANIFESTO.TXT"],
             QByteArray("Pacote de entrega: ENTREGA_201103.zip\r\n"
                        "Arquivos gerados em: 05/04/2011 09:30:00\r\n"
                        "Município: 035\r\n"
                        "Entidade: 1 - PREFEITURA MUNICIPAL\r\n"
                        "Versão do programa: 8.0.0.0\r\n"
                        "Resultado da geração: Arquivos Gerados Com Sucesso\r\n"
                        "ARQUIVO;TIPO;REGISTROS;BYTES;SHA256\r\n"
                        "BR201103.BAL;301;2;") +
                 QByteArray::number(br.size()) + ";" + sha(br) + "\r\n" +
                 "NE201103.DCD;601;1;" + QByteArray::number(ne.size()) + ";" + sha(ne) + "\r\n");
    // The month folder stays as the court takes it.
    QCOMPARE(readAll(month + "/BR201103.BAL"), br);
    QVERIFY(!QFile::exists(month + "/" + FolderLock::kFileName));
}

// A file rewritten while the package is made: the manifest and the zip both
// hold the bytes that were read, never one the old and the other the new.
void TestDeliveryPackage::manifestDescribesTheZippedBytes() {
    QTemporaryDir root;
    const QString month = root.filePath("03");
    QDir().mkpath(month);
    const QByteArray br = "\"301\",\"035\",\"01\"\r\n";
    const QByteArray fp = "\"958\",\"035\"\r\n\"958\",\"035\"\r\n";
    QVERIFY(writeBytes(month + "/BR201103.BAL", br));
    QVERIFY(writeBytes(month + "/FP201103.CPF", fp));
    QStringList taken;
    // The callback gets each name once its bytes have been taken, here in alphabetical order.
    // Rewriting the file at that point must change neither the zip nor the manifest.
    const DeliveryResult r = writeDeliveryPackage(month, "201103", info(), [&](const QString& name) {
        taken << name;
        QVERIFY(writeBytes(month + "/" + name, "\"999\",\"changed meanwhile\"\r\n" + br));
    });
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(taken, QStringList({"BR201103.BAL", "FP201103.CPF"}));

    const QMap<QString, QByteArray> entries = test::zipEntries(r.zipPath);
    const QList<QByteArray> lines = entries["MANIFESTO.TXT"].split('\n');
    int described = 0;
    for (const QByteArray& line : lines) {
        const QList<QByteArray> f = line.trimmed().split(';');
        // The column header has five fields too, so it is skipped by name, along with every line
        // that is not a file line.
        if (f.size() != 5 || f[0] == "ARQUIVO")
            continue;
        const QByteArray zipped = entries.value("03/" + QString::fromLatin1(f[0]));
        QCOMPARE(f[3].toLongLong(), zipped.size());
        QCOMPARE(f[4], QCryptographicHash::hash(zipped, QCryptographicHash::Sha256).toHex());
        ++described;
    }
    QCOMPARE(described, 2);
    QCOMPARE(entries["03/BR201103.BAL"], br);
    QCOMPARE(entries["03/FP201103.CPF"], fp);
}

void TestDeliveryPackage::refusals_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("message");
    // Each setup word selects how the month folder is prepared below.
    QTest::newRow("no files of the month") << "empty" << "Nenhum arquivo gerado de 201103";
    QTest::newRow("no folder") << "missing" << "não existe";
    QTest::newRow("folder held by a run") << "locked" << "está em uso por outra geração";
    // The package's name is taken by a folder: the archive cannot be made, and says which.
    QTest::newRow("package cannot be written") << "blocked" << "ENTREGA_201103.zip";
}

void TestDeliveryPackage::refusals() {
    QFETCH(QString, setup);
    QFETCH(QString, message);
    QTemporaryDir root;
    const QString month = root.filePath("03");
    if (setup != "missing")
        QDir().mkpath(month);
    if (setup != "empty" && setup != "missing")
        QVERIFY(writeBytes(month + "/BR201103.BAL", "\"301\"\r\n"));
    // While this lock is held, another run's packaging of the folder must be refused.
    FolderLock run;
    if (setup == "locked")
        QCOMPARE(run.lock(month), FolderLock::Locked);
    // A directory with the package's name, holding a file, makes writing the archive fail.
    if (setup == "blocked")
        QVERIFY(QDir().mkpath(root.filePath("ENTREGA_201103.zip/x")));

    const DeliveryResult r = writeDeliveryPackage(month, "201103", info());
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(message), qPrintable(r.error));
    // Nothing but what was there before: no package, no temporary archive.
    QStringList left = QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    left.removeAll("03");
    if (setup == "blocked")
        QCOMPARE(left, QStringList({"ENTREGA_201103.zip"}));
    else
        QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));
}

void TestDeliveryPackage::outcomeIsToldBeforeAndInThePackage_data() {
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("incorrect");
    QTest::addColumn<QStringList>("earlier");
    QTest::addColumn<QByteArray>("lines");    // the manifest's lines after the version's
    QTest::addColumn<QStringList>("question"); // what the question says, in order; none when empty
    QTest::newRow("success") << int(RunResult::Success) << QStringList() << QStringList()
                             << QByteArray("Resultado da geração: Arquivos Gerados Com Sucesso\r\n")
                             << QStringList();
    QTest::newRow("errors with incorrect files")
        << int(RunResult::WithErrors) << QStringList{"BR201103.BAL", "NE201103.DCD"}
        << QStringList()
        << QByteArray("Resultado da geração: Arquivos Gerados Com Erro\r\n"
                      "Arquivos com dados incorretos: BR201103.BAL, NE201103.DCD\r\n")
        << QStringList{"A geração terminou com erros", "\"Dados incorretos\":\nBR201103.BAL, "
                                                       "NE201103.DCD",
                       "assim mesmo?"};
    // Errors found by the cross-check only: no file is marked, the run still had errors.
    QTest::newRow("errors, no file marked")
        << int(RunResult::WithErrors) << QStringList() << QStringList()
        << QByteArray("Resultado da geração: Arquivos Gerados Com Erro\r\n")
        << QStringList{"A geração terminou com erros", "assim mesmo?"};
    QTest::newRow("success beside an earlier run's file")
        << int(RunResult::Success) << QStringList() << QStringList{"CL201103.LCO"}
        << QByteArray("Resultado da geração: Arquivos Gerados Com Sucesso\r\n"
                      "Arquivos de geração anterior: CL201103.LCO\r\n")
        << QStringList{"geração anterior, que também irão no pacote:\nCL201103.LCO",
                       "assim mesmo?"};
}

void TestDeliveryPackage::outcomeIsToldBeforeAndInThePackage() {
    QFETCH(int, result);
    QFETCH(QStringList, incorrect);
    QFETCH(QStringList, earlier);
    QFETCH(QByteArray, lines);
    QFETCH(QStringList, question);
    DeliveryInfo withOutcome = info();
    withOutcome.outcome = {RunResult(result), incorrect, earlier};
    // Success with no listed files gives an empty question. Otherwise each expected part must
    // appear in order.
    const QString asked = packagingQuestion(withOutcome.outcome);
    QCOMPARE(asked.isEmpty(), question.isEmpty());
    qsizetype at = 0;
    for (const QString& part : question) {
        // The search starts after the previous part, so parts found out of order fail.
        const qsizetype found = asked.indexOf(part, at);
        QVERIFY2(found >= 0, qPrintable(part + " | " + asked));
        at = found + part.size();
    }

    QTemporaryDir root;
    const QString month = root.filePath("03");
    QDir().mkpath(month);
    QVERIFY(writeBytes(month + "/BR201103.BAL", "\"301\"\r\n"));
    const DeliveryResult r = writeDeliveryPackage(month, "201103", withOutcome);
    QVERIFY2(r.ok, qPrintable(r.error));
    const QByteArray manifest = test::zipEntries(r.zipPath)["MANIFESTO.TXT"];
    const QByteArray version = "Versão do programa: 8.0.0.0\r\n";
    const QByteArray header = "ARQUIVO;TIPO;REGISTROS;BYTES;SHA256\r\n";
    // The outcome lines must sit exactly between the version line and the column header.
    QVERIFY2(manifest.contains(version + lines + header), manifest.constData());
}

// The marked files of the month folder count; the opening budget's folder,
// written by the same run, is not in the package.
void TestDeliveryPackage::outcomeFromTheStatusLines() {
    QTemporaryDir root;
    const QString month = root.filePath("03");
    // Paths use native separators while the folder is passed with a slash, so the match against
    // the month folder cannot depend on separator style.
    const auto line = [](const QString& folder, const QString& name, FileStatus status) {
        StatusLine l;
        l.name = name;
        l.status = status;
        l.path = QDir::toNativeSeparators(folder + "/" + name);
        return l;
    };
    const QList<StatusLine> lines{
        line(root.filePath("00"), "OR201103.BAS", FileStatus::DadosIncorretos),
        line(month, "OR201103.BAS", FileStatus::ComSucesso),
        line(month, "NE201103.DCD", FileStatus::DadosIncorretos),
        line(month, "BR201103.BAL", FileStatus::DadosIncorretos),
        line(month, "CL201103.LCO", FileStatus::GeracaoAnterior),
    };
    // The fourth argument lists the earlier run's files found in the month folder. The incorrect
    // files keep the order of the status lines, NE before BR.
    const DeliveryOutcome outcome = deliveryOutcome(RunResult::WithErrors, lines, month + "/",
                                                    {month + "/CL201103.LCO"});
    QCOMPARE(outcome.result, RunResult::WithErrors);
    QCOMPARE(outcome.dadosIncorretos, QStringList({"NE201103.DCD", "BR201103.BAL"}));
    QCOMPARE(outcome.anteriores, QStringList{"CL201103.LCO"});
}

QTEST_GUILESS_MAIN(TestDeliveryPackage)
#include "tst_delivery_package.moc"
