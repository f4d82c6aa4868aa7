#include "GeneratorFixture.h"
#include "TestDatabase.h"
#include "TestFiles.h"

#include "data/Connection.h"
#include "export/ErrorLog.h"
#include "export/ExportRun.h"
#include "export/SnapshotGuard.h"

#include <QDir>
#include <QDirIterator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <numeric>

using namespace kavra;

namespace {

constexpr int kJobs = 3; // more than the cores of a small machine: the order must not depend on them

// Everything a front end sees of a run, as text: messages, status lines (the
// root left out, so runs into two roots compare), every progress step and
// wait window call.
class EventLog : public ExportObserver {
public:
    explicit EventLog(QString root) : m_root(std::move(root)) {}
    void show(const UserMessage& m) override {
        events << QStringLiteral("show %1|%2|%3").arg(m.caption, m.text).arg(int(m.icon));
        if (m.icon == MessageIcon::Error)
            errors << m.text;
    }
    void fileReported(const StatusLine& l) override {
        events << QStringLiteral("line %1|%2|%3|%4|%5|%6")
                      .arg(l.name, l.description, l.lines, l.size,
                           QString(l.path).remove(m_root))
                      .arg(int(l.status));
    }
    void progressChanged(const RunProgress& p) override {
        events << QStringLiteral("progress %1/%2 %3/%4 %5")
                      .arg(p.parteValue)
                      .arg(p.parteMaximum)
                      .arg(p.todosValue)
                      .arg(p.todosMaximum)
                      .arg(p.label);
    }
    void waitShown(const QString& text) override { events << QStringLiteral("wait ") + text; }
    void waitProgress(int value, int maximum) override {
        events << QStringLiteral("wait %1/%2").arg(value).arg(maximum);
    }
    void waitClosed() override { events << QStringLiteral("wait closed"); }
    void runningChanged(bool running) override {
        events << QStringLiteral("running %1").arg(running);
    }
    void processPendingEvents() override {
        if (onEvents)
            onEvents();
    }
    void noted(const QString& text) override { notes << text; }

    QStringList events, errors, notes;
    std::function<void()> onEvents;

private:
    QString m_root;
};

// Every file under a root, by its path below it, with its bytes.
QMap<QString, QByteArray> filesUnder(const QString& root) {
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(root).relativeFilePath(path), test::readAll(path));
    }
    return files;
}

// One run, what it showed, wrote and logged.
struct RunSeen {
    RunResult result = RunResult::Failed;
    QStringList events, errors, notes;
    QMap<QString, QByteArray> files;
    QByteArray log;
    int jobsUsed = 0;
    qint64 peakHeld = 0;
};

RunSeen runWith(int jobs, const ExportInputs& inputs,
                const std::function<void(ExportRun&, EventLog&)>& setUp = {}) {
    EventLog ui(inputs.root);
    ExportRun run(ui, Connection::database());
    run.setJobs(jobs);
    if (setUp)
        setUp(run, ui);
    RunSeen seen;
    seen.result = run.run(inputs, QStringLiteral("2011"));
    seen.events = ui.events;
    seen.errors = ui.errors;
    seen.notes = ui.notes;
    seen.files = filesUnder(inputs.root);
    seen.log = test::readAll(ErrorLog::filePath());
    seen.jobsUsed = run.jobsUsed();
    seen.peakHeld = run.peakHeldBytes();
    return seen;
}

// Compares two runs event by event, so a failure names the first difference.
void compareRuns(const RunSeen& one, const RunSeen& several) {
    QCOMPARE(several.result, one.result);
    for (qsizetype i = 0; i < std::min(one.events.size(), several.events.size()); ++i)
        QCOMPARE(several.events.at(i), one.events.at(i));
    QCOMPARE(several.events.size(), one.events.size());
    QCOMPARE(several.files.keys(), one.files.keys());
    for (auto it = one.files.cbegin(); it != one.files.cend(); ++it)
        QVERIFY2(several.files.value(it.key()) == it.value(), qPrintable(it.key()));
    QCOMPARE(several.log, one.log);
}

// A second connection of the test, on the program's database.
class OtherConnection {
public:
    OtherConnection() {
        m_db = QSqlDatabase::cloneDatabase(Connection::database(), kName);
        m_db.open();
    }
    ~OtherConnection() {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(kName);
    }
    QSqlDatabase& db() { return m_db; }
    bool exec(const QString& sql) {
        QSqlQuery q(m_db);
        if (q.exec(sql))
            return true;
        qWarning() << q.lastError().text();
        return false;
    }

private:
    static inline const QString kName = QStringLiteral("outra conexao");
    QSqlDatabase m_db;
};

} // namespace

// A run over several connections against the same run on one: every event,
// byte and log entry the same, one view of the data on all of them, and a
// cancel or an error that ends it as it ends a run on one connection.
class TestExportJobs : public QObject {
    Q_OBJECT
private slots:
    void demoMonthsAreTheSameOnEveryJobCount_data();
    void demoMonthsAreTheSameOnEveryJobCount();
    void sameSnapshotRules_data();
    void sameSnapshotRules();
    void commitBetweenStartsIsCaught_data();
    void commitBetweenStartsIsCaught();
    void cancelStopsWhereOneConnectionStops();
    void lostWorkerConnectionEndsTheRun();
};

void TestExportJobs::demoMonthsAreTheSameOnEveryJobCount_data() {
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("tipoEntidade");
    QTest::addColumn<bool>("inicial");
    for (int month = 1; month <= 12; ++month)
        QTest::addRow("month %02d", month) << month << 0 << (month == 1);
    QTest::addRow("Institutos, March") << 3 << 2 << false;
    QTest::addRow("opening budget in March") << 3 << 0 << true;
}

void TestExportJobs::demoMonthsAreTheSameOnEveryJobCount() {
    QFETCH(int, month);
    QFETCH(int, tipoEntidade);
    QFETCH(bool, inicial);
    test::GeneratorFixture fx(true);
    QVERIFY(fx.ready());
    QTemporaryDir otherRoot;
    ExportInputs in = fx.inputs(month);
    in.tipoEntidade = tipoEntidade;
    in.inicial = inicial;
    const RunSeen one = runWith(1, in);
    // The demo's April is refused (a payment without its commitment): the
    // refusal must be the same too.
    QVERIFY(one.result != RunResult::Failed && one.result != RunResult::Cancelled);
    in.root = otherRoot.path() + QLatin1Char('/');
    const RunSeen several = runWith(kJobs, in);
    QCOMPARE(several.jobsUsed, kJobs);
    QVERIFY(several.notes.isEmpty());
    compareRuns(one, several);
    // Memory: at most the files in flight, each worker three files ahead.
    QList<qsizetype> sizes;
    for (const QByteArray& bytes : one.files)
        sizes << bytes.size();
    std::sort(sizes.begin(), sizes.end(), std::greater<>());
    const qint64 largestInFlight = std::accumulate(sizes.cbegin(), sizes.cbegin() + std::min<qsizetype>(sizes.size(), 4 * kJobs), qint64(0));
    QVERIFY(several.peakHeld <= largestInFlight);
    QCOMPARE(several.peakHeld > 0, !one.files.isEmpty());
}

void TestExportJobs::sameSnapshotRules_data() {
    QTest::addColumn<qint64>("before");
    QTest::addColumn<QList<qint64>>("activeBefore");
    QTest::addColumn<QList<qint64>>("ours");
    QTest::addColumn<qint64>("after");
    QTest::addColumn<QList<qint64>>("activeAfter");
    QTest::addColumn<bool>("same");
    using L = QList<qint64>;
    QTest::addRow("only ours between, the run's own read last")
        << 100LL << L{7, 100} << L{101, 102, 103} << 103LL << L{7, 101, 102, 103} << true;
    QTest::addRow("only ours between, a read of its own after")
        << 100LL << L{100} << L{101, 102} << 103LL << L{101, 102, 103} << true;
    QTest::addRow("another transaction started between")
        << 100LL << L{100} << L{101, 103} << 103LL << L{101, 103} << false;
    QTest::addRow("one active before committed between")
        << 100LL << L{7, 100} << L{101, 102} << 102LL << L{101, 102} << false;
    QTest::addRow("one of ours started before the first read")
        << 100LL << L{99, 100} << L{99, 101} << 101LL << L{99, 101} << false;
    QTest::addRow("one of ours started after the last read")
        << 100LL << L{100} << L{101, 104} << 102LL << L{101, 102, 104} << false;
}

void TestExportJobs::sameSnapshotRules() {
    QFETCH(qint64, before);
    QFETCH(QList<qint64>, activeBefore);
    QFETCH(QList<qint64>, ours);
    QFETCH(qint64, after);
    QFETCH(QList<qint64>, activeAfter);
    QFETCH(bool, same);
    const TransactionView b{before, QSet<qint64>(activeBefore.cbegin(), activeBefore.cend())};
    const TransactionView a{after, QSet<qint64>(activeAfter.cbegin(), activeAfter.cend())};
    QCOMPARE(sameSnapshot(b, ours, a), same);
}

void TestExportJobs::commitBetweenStartsIsCaught_data() {
    QTest::addColumn<bool>("everyTime");
    QTest::addColumn<bool>("openedBefore");
    // A transaction that starts and commits between two starts.
    QTest::addRow("new transaction, once") << false << false;
    // One that was active before the first read and commits between two starts.
    QTest::addRow("older transaction, once") << false << true;
    // It never stops: the run gives up on several connections.
    QTest::addRow("new transaction, every try") << true << false;
}

void TestExportJobs::commitBetweenStartsIsCaught() {
    QFETCH(bool, everyTime);
    QFETCH(bool, openedBefore);
    test::ProgramFixture program;
    QVERIFY(program.withConnection());
    QVERIFY(test::exec(QStringLiteral(
        "INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, CODIGO_MUN_ORG) VALUES ('01', 35)")));
    QVERIFY(test::exec(QStringLiteral("INSERT INTO KAVRA_RESP (CODIGO, GESTOR_NOME) VALUES (1, 'A')")));
    QTemporaryDir root;
    ExportInputs in;
    in.month = 3;
    in.root = root.path() + QLatin1Char('/');
    in.municipio = QStringLiteral("035");
    in.empresa = QStringLiteral("1");

    RunSeen seen;
    int commits = 0;
    {
        OtherConnection other;
        QVERIFY(other.db().isOpen());
        if (openedBefore) {
            QVERIFY(other.db().transaction());
            QVERIFY(other.exec(QStringLiteral(
                "INSERT INTO KAVRA_RESP (CODIGO, GESTOR_NOME) VALUES (2, 'POSTED')")));
        }
        seen = runWith(kJobs, in, [&](ExportRun& run, EventLog&) {
            run.setBetweenSnapshotStarts([&] {
                if (commits > 0 && !everyTime)
                    return;
                if (openedBefore) {
                    QVERIFY(other.db().commit());
                } else {
                    QVERIFY(other.exec(QStringLiteral(
                        "INSERT INTO KAVRA_RESP (CODIGO, GESTOR_NOME) VALUES (%1, 'POSTED')")
                                           .arg(commits + 2)));
                }
                ++commits;
            });
        });
    }
    QCOMPARE(seen.result, RunResult::Success);
    if (everyTime) {
        // Three tries of kJobs + 1 starts each.
        QCOMPARE(commits, 3 * kJobs);
        QCOMPARE(seen.jobsUsed, 1);
        QCOMPARE(seen.notes.size(), 1);
        QVERIFY2(seen.notes[0].contains(QStringLiteral("uma conexão")), qPrintable(seen.notes[0]));
    } else {
        QCOMPARE(commits, 1);
        QCOMPARE(seen.jobsUsed, kJobs);
        QVERIFY(seen.notes.isEmpty());
    }
    // What was committed before the snapshots that were kept is in the file.
    const QByteArray rc = seen.files.value(QStringLiteral("03/RC201103.CTR"));
    QCOMPARE(rc.count("\r\n"), 1 + commits);
}

void TestExportJobs::cancelStopsWhereOneConnectionStops() {
    test::GeneratorFixture fx(true);
    QVERIFY(fx.ready());
    QTemporaryDir otherRoot;
    ExportInputs in = fx.inputs(3);
    // A file of an earlier run that a cancelled run never reaches stays as it was.
    const QByteArray old("OLD\r\n");
    for (const QString& root : {fx.root(), otherRoot.path() + QLatin1Char('/')}) {
        QVERIFY(QDir().mkpath(root + QStringLiteral("03")));
        QVERIFY(test::writeBytes(root + QStringLiteral("03/RC201103.CTR"), old));
    }
    const auto cancelAfterFive = [](ExportRun& run, EventLog& ui) {
        ui.onEvents = [&run] {
            if (run.statusList().lines().size() >= 5)
                run.requestCancel();
        };
    };
    const RunSeen one = runWith(1, in, cancelAfterFive);
    QCOMPARE(one.result, RunResult::Cancelled);
    in.root = otherRoot.path() + QLatin1Char('/');
    const RunSeen several = runWith(kJobs, in, cancelAfterFive);
    QCOMPARE(several.jobsUsed, kJobs);
    compareRuns(one, several);
    QCOMPARE(several.files.value(QStringLiteral("03/RC201103.CTR")), old);
}

void TestExportJobs::lostWorkerConnectionEndsTheRun() {
    test::GeneratorFixture fx(true);
    QVERIFY(fx.ready());
    qint64 own = 0;
    {
        QSqlQuery q(Connection::database());
        QVERIFY(q.exec(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")));
        QVERIFY(q.next());
        own = q.value(0).toLongLong();
    }
    RunSeen seen;
    {
        OtherConnection other;
        QVERIFY(other.db().isOpen());
        bool killed = false;
        seen = runWith(kJobs, fx.inputs(3), [&](ExportRun& run, EventLog& ui) {
            // After the first file, every connection of the run but its own is cut.
            ui.onEvents = [&] {
                if (killed || run.statusList().lines().isEmpty())
                    return;
                killed = true;
                QVERIFY(other.exec(
                    QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 AND "
                                   "MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND "
                                   "MON$ATTACHMENT_ID <> %1")
                        .arg(own)));
            };
        });
        QVERIFY(killed);
    }
    QCOMPARE(seen.result, RunResult::Failed);
    QCOMPARE(seen.errors.size(), 1);
    // Nothing is left half-written, and a file whose line never finished is not there.
    for (const QString& name : seen.files.keys())
        QVERIFY2(!name.endsWith(QStringLiteral(".tmp")), qPrintable(name));
    QString lastLine;
    for (const QString& e : seen.events)
        if (e.startsWith(QStringLiteral("line ")))
            lastLine = e;
    const QString marker = QStringLiteral("dados do arquivo ");
    const qsizetype at = seen.errors[0].indexOf(marker);
    if (at >= 0) {
        // The failing statement's file: its line still "Sendo Preenchido", no file of that name.
        const QString name = seen.errors[0].mid(at + marker.size()).section(QLatin1Char(':'), 0, 0);
        QVERIFY2(lastLine.startsWith(QStringLiteral("line ") + name + QLatin1Char('|')),
                 qPrintable(lastLine));
        QVERIFY(lastLine.endsWith(QStringLiteral("|%1").arg(int(FileStatus::SendoPreenchido))));
        QVERIFY(!seen.files.contains(QStringLiteral("03/") + name));
    }
}

QTEST_GUILESS_MAIN(TestExportJobs)
#include "tst_export_jobs.moc"
