/*
 * Checks that running out of disk space, or writing to a read-only folder, makes each writer of
 * the export program fail with an error naming the file and the reason, and leaves no shortened
 * file under a final name. Each test makes a test::SmallDisk and skips when it cannot be set up.
 * It then fills the disk or makes it read-only, and drives a TextFile, an IniFile, an ErrorLog or
 * a whole ExportRun. The checks look both at the reported text and at which files remain in the
 * folder afterwards.
 */
#include "RunRecorder.h"
#include "ScopedState.h"
#include "SmallDisk.h"
#include "TestDatabase.h"
#include "TestFiles.h"

#include "data/Connection.h"
#include "data/IniFile.h"
#include "export/ErrorLog.h"
#include "export/ExportError.h"
#include "export/ExportRun.h"
#include "export/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace kavra;
using test::readAll;

namespace {
// Matched as a substring, so each message may carry the file name and other words around it.
const QString kNoSpace = QStringLiteral("No space left on device");
} // namespace

// What a full disk does to each file the program writes: an error that says
// so, and never a shortened file under a good file's name.
class TestDiskFull : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void exportFileIsNeverLeftShortUnderItsName();
    void savedFilesKeepTheirOldVersion_data();
    void savedFilesKeepTheirOldVersion();
    void runOnAFullDiskEndsWithTheReason();
    void lockThatCannotBeMadeIsNoOtherRun_data();
    void lockThatCannotBeMadeIsNoOtherRun();
};

// QSKIP returns from the test function, so nothing after the macro runs when no small disk is
// available, and the skip reports the disk's own reason.
#define NEED_SMALL_DISK(disk)                                                                      \
    if (!(disk).available())                                                                       \
    QSKIP(qPrintable((disk).skipReason()))

// Writing 1000 lines of 200 characters cannot fit, so either a writeLine or the commit throws; if
// nothing throws, error stays empty and the first check fails. Leaving the try block destroys the
// uncommitted writer, after which neither the final name nor the temporary path may exist.
void TestDiskFull::exportFileIsNeverLeftShortUnderItsName() {
    test::SmallDisk disk(64);
    NEED_SMALL_DISK(disk);
    const QString path = disk.path() + QStringLiteral("/BD201103.BAL");
    QString error;
    try {
        TextFile file(path);
        file.create();
        const QString line(200, QLatin1Char('9'));
        for (int i = 0; i < 1000; ++i)
            file.writeLine(line);
        file.commit();
    } catch (const ExportError& e) {
        error = e.text();
    }
    QVERIFY2(error.contains(kNoSpace), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("BD201103.BAL")), qPrintable(error));
    QVERIFY(!QFile::exists(path));
    QVERIFY(!QFile::exists(TextFile::temporaryPath(path)));
}

void TestDiskFull::savedFilesKeepTheirOldVersion_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("settings") << "KAVRAPARAM.ini";
    QTest::newRow("error log") << "LOG_ERROS.XML";
}

// The first save runs while there is room and its bytes are kept; after fill, a far larger version
// is saved. That save must return false with an error naming the file and kNoSpace, the old bytes
// must be unchanged, and the folder must list only the file and "filler", so no temporary copy is
// left behind.
void TestDiskFull::savedFilesKeepTheirOldVersion() {
    QFETCH(QString, file);
    test::SmallDisk disk(64);
    NEED_SMALL_DISK(disk);
    const QString path = disk.path() + QLatin1Char('/') + file;
    // ErrorLog keeps its file in the program folder, so this makes log.save write to path on the
    // small disk.
    const test::ScopedProgramFolder folder(disk.path());
    const QString section = QStringLiteral("KAVRA");
    ErrorLog log;
    QString error;
    if (file.endsWith(QLatin1String(".ini"))) {
        IniFile ini(path);
        ini.setValue(section, QStringLiteral("BLOCO_NOTAS"), QStringLiteral("/usr/bin/editor"));
        QVERIFY(ini.save());
    } else {
        log.ESCREVE_ERRO(1, QStringLiteral("EMPENHO"), QStringLiteral("1"), QStringLiteral("e"), {});
        QVERIFY(log.save());
    }
    const QByteArray before = readAll(path);
    QVERIFY(!before.isEmpty());

    QVERIFY(disk.fill());
    bool saved = true;
    const QString big(300, QLatin1Char('A'));
    if (file.endsWith(QLatin1String(".ini"))) {
        IniFile ini(path);
        for (int i = 0; i < 100; ++i)
            ini.setValue(section, QStringLiteral("K%1").arg(i), big);
        saved = ini.save(&error);
    } else {
        for (int i = 0; i < 100; ++i)
            log.ESCREVE_ERRO(2, QStringLiteral("EMPENHO"), QString::number(i + 2), big, big);
        saved = log.save(&error);
    }
    QVERIFY(!saved);
    QVERIFY2(error.contains(file) && error.contains(kNoSpace), qPrintable(error));
    QCOMPARE(readAll(path), before);
    QStringList left = QDir(disk.path()).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    QCOMPARE(left, (QStringList{file, QStringLiteral("filler")}));
}

// The run writes some files before space runs out. It must fail with exactly one error message
// that carries kNoSpace and the name of the file being written. The month folder must then hold
// exactly the files reported finished as DadosIncorretos or ComSucesso.
void TestDiskFull::runOnAFullDiskEndsWithTheReason() {
    test::SmallDisk disk(128);
    NEED_SMALL_DISK(disk);
    test::ProgramFixture program;
    QVERIFY(program.withConnection(true));
    // Room for a few small files, then the disk is full in the middle of the run.
    QVERIFY(disk.fill(16 * 1024));

    ExportInputs in;
    in.month = 3;
    in.root = disk.path() + QLatin1Char('/');
    in.municipio = QStringLiteral("035");
    in.empresa = QStringLiteral("1");
    test::RunRecorder ui;
    ExportRun run(ui, Connection::database());
    const RunResult result = run.run(in, QStringLiteral("2011"));

    QCOMPARE(result, RunResult::Failed);
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages[0].icon, MessageIcon::Error);
    QVERIFY2(ui.messages[0].text.contains(kNoSpace), qPrintable(ui.messages[0].text));
    QVERIFY(!ui.finished.isEmpty());
    // Every file under its final name was reported finished; the one being
    // written when the disk filled up is neither there nor reported.
    const QDir month(disk.path() + QStringLiteral("/03"));
    QStringList finishedWithFile;
    for (const StatusLine& line : std::as_const(ui.finished))
        if (line.status == FileStatus::DadosIncorretos || line.status == FileStatus::ComSucesso)
            finishedWithFile << line.name;
    QStringList onDisk = month.entryList(QDir::Files | QDir::Hidden);
    onDisk.sort();
    finishedWithFile.sort();
    QCOMPARE(onDisk, finishedWithFile);
    // The last status line is the file that was being written; it stays at SendoPreenchido and is
    // never reported finished.
    const StatusLine& stopped = run.statusList().lines().last();
    QCOMPARE(stopped.status, FileStatus::SendoPreenchido);
    QVERIFY(ui.messages[0].text.contains(stopped.name));
}

void TestDiskFull::lockThatCannotBeMadeIsNoOtherRun_data() {
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("reason");
    QTest::newRow("full disk") << false << "disco está cheio";
    QTest::newRow("read-only root") << true << "sem permissão para gravar na pasta";
}

// A lock file that cannot be made is a file error with its reason, never
// "another run is using the folder": there is no run to wait for.
void TestDiskFull::lockThatCannotBeMadeIsNoOtherRun() {
    QFETCH(bool, readOnly);
    QFETCH(QString, reason);
    test::SmallDisk disk(64);
    NEED_SMALL_DISK(disk);
    test::ProgramFixture program;
    QVERIFY(program.withConnection(true));
    // The month folder is made while there is still room; at the end it must hold no file, so
    // neither the lock nor any export file is left behind.
    QVERIFY(QDir().mkdir(disk.path() + QStringLiteral("/03")));
    QVERIFY(readOnly ? disk.makeReadOnly() : disk.fill());

    ExportInputs in;
    in.month = 3;
    in.root = disk.path();
    in.municipio = QStringLiteral("035");
    in.empresa = QStringLiteral("1");
    test::RunRecorder ui;
    ExportRun run(ui, Connection::database());
    QCOMPARE(run.run(in, QStringLiteral("2011")), RunResult::Failed);
    QCOMPARE(ui.messages.size(), 1);
    const QString text = ui.messages[0].text;
    QCOMPARE(ui.messages[0].icon, MessageIcon::Error);
    QVERIFY2(text.contains(QStringLiteral("KAVRA_EXPORTACAO.LCK")), qPrintable(text));
    QVERIFY2(text.contains(reason), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("outra geração")), qPrintable(text));
    QCOMPARE(QDir(disk.path() + QStringLiteral("/03")).entryList(QDir::Files | QDir::Hidden),
             QStringList());
}

// QTest calls this after each test function, so a connection opened through ProgramFixture is
// closed before the next test.
void TestDiskFull::cleanup() {
    Connection::close();
}

QTEST_GUILESS_MAIN(TestDiskFull)
#include "tst_disk_full.moc"
