#include "DesktopFixture.h"
#include "HeldRun.h"

#include "app/ExportForm.h"
#include "app/MainWindow.h"
#include "app/RunWorker.h"
#include "data/Connection.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTest>
#include <atomic>
#include <utility>

using namespace kavra;
using namespace kavra::app;

// An export form's run on a thread and a connection of its own: what the form
// shows while it goes, cancels and ends.
class TestRunWorker : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(desktop.open()); }
    void init() { desktop.freshDialogs(); }
    void workerConnectionThatCannotOpen();
    void runsOnAWorkerAndCancelIsSeenAtOnce_data();
    void runsOnAWorkerAndCancelIsSeenAtOnce();
    void waitWindowShowsWhileTheBalanceIsBuilt();
    void runEndWaitsForItsMessageToBeAnswered();
    void noteOfTheRunStaysOnTheStatusLine();

private:
    test::DesktopFixture desktop;
    test::RecordingDialogs& dialogs = desktop.dialogs;
};

// The run's own connection cannot be opened (the database is no longer where
// the program opened it): one message with the engine's reason, and the form
// is back, idle, for the next try.
void TestRunWorker::workerConnectionThatCannotOpen() {
    MainWindow window("ana");
    window.show();
    ExportForm* form = desktop.openForm(window);
    QVERIFY(form);
    // The open connection keeps working; a new one looks where the name says.
    QSqlDatabase db = Connection::database();
    const QString database = db.databaseName();
    db.setDatabaseName(desktop.root() + "/nao-existe/VELT2011.FDB");
    const auto putBack = qScopeGuard([&] { Connection::database().setDatabaseName(database); });
    QSignalSpy finished(form, &ExportForm::runFinished);
    QTest::mouseClick(form->btnGeraArq, Qt::LeftButton);
    QVERIFY(finished.wait(60000));
    QCOMPARE(dialogs.messages.size(), 1);
    QVERIFY2(dialogs.messages.first().startsWith(
                 "A base de dados não pôde ser aberta para a geração dos arquivos."),
             qPrintable(dialogs.messages.first()));
    QVERIFY(!form->isRunning());
    QVERIFY(form->btnGeraArq->isEnabled());
    QVERIFY(!form->BitParar->isEnabled());
    QVERIFY(form->lblStatus->text().isEmpty());
    QVERIFY(!test::hasWorkerConnection());
    QVERIFY(form->statusList().lines().isEmpty());
}

void TestRunWorker::runsOnAWorkerAndCancelIsSeenAtOnce_data() {
    QTest::addColumn<QString>("heldIn");
    QTest::addColumn<int>("expectedLines");
    // A March run for a prefeitura writes, in this order: OR UO RE DE PA EP PG,
    // GE CB XC UG OD, BR BD RX DX, and more after them.
    QTest::newRow("first file") << "OR201103.BAS" << 1;
    QTest::newRow("last file of the budget group") << "PG201103.ORC" << 7;
    QTest::newRow("first file of the next group") << "GE201103.BAS" << 8;
    QTest::newRow("balance file") << "BD201103.BAL" << 14;
}

void TestRunWorker::runsOnAWorkerAndCancelIsSeenAtOnce() {
    QFETCH(QString, heldIn);
    QFETCH(int, expectedLines);
    test::HeldRun run(desktop, heldIn);
    ExportForm* form = run.form;
    QVERIFY(form);
    QSignalSpy finished(form, &ExportForm::runFinished);

    // The run is held inside the file, on a thread of its own with a
    // connection of its own, and the form has shown everything up to it.
    QVERIFY(run.hold());
    QVERIFY(run.gate.onWorkerThread());
    QVERIFY(test::hasWorkerConnection());
    const StatusList& list = form->statusList();
    QTRY_COMPARE(list.lines().size(), expectedLines);
    QCOMPARE(list.lines().last().name, heldIn);
    QCOMPARE(list.lines().last().status, FileStatus::SendoPreenchido);
    QTRY_VERIFY(!form->lblStatus->text().isEmpty());
    QCOMPARE(form->GParte->maximum(), 0); // busy: the file's rows are not known yet
    QVERIFY(form->isRunning());
    QVERIFY(!form->btnGeraArq->isEnabled());

    // "Cancelar" is acknowledged at once, while the file is still going.
    QTest::mouseClick(form->BitParar, Qt::LeftButton);
    QCOMPARE(form->lblStatus->text(), ExportForm::cancellingText());
    QVERIFY(form->isRunning());
    QVERIFY(finished.isEmpty());

    run.gate.open();
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.first().first().value<RunResult>(), RunResult::Cancelled);
    QCOMPARE(dialogs.messages, QStringList{"Operação Cancelada!!"});
    // The file being written when the click came is finished; nothing of the
    // run follows it (the earlier runs' files of the folder are listed after).
    QList<StatusLine> runLines;
    for (const StatusLine& line : list.lines())
        if (line.status != FileStatus::GeracaoAnterior)
            runLines << line;
    QCOMPARE(runLines.size(), expectedLines);
    QCOMPARE(runLines.last().name, heldIn);
    for (const StatusLine& line : runLines)
        QVERIFY2(line.status != FileStatus::SendoPreenchido,
                 qPrintable(line.name + " left being filled"));
    // Idle again: a new run can start, the bars and label are cleared, the
    // run's connection is gone.
    QVERIFY(!form->isRunning());
    QVERIFY(form->btnGeraArq->isEnabled());
    QVERIFY(form->btnVisualizar->isEnabled());
    QVERIFY(form->btnVisualizar->isHidden());
    QVERIFY(form->btnPacote->isHidden()); // a cancelled month is not delivered
    QCOMPARE(form->GParte->value(), 0);
    QCOMPARE(form->GTodos->value(), 0);
    QVERIFY(form->lblStatus->text().isEmpty());
    QVERIFY(!test::hasWorkerConnection());
}

void TestRunWorker::waitWindowShowsWhileTheBalanceIsBuilt() {
    // The expense balance builder reports its steps; the first one is held.
    QSemaphore held, gate;
    MainWindow window("ana");
    const auto letGo = qScopeGuard([&] { gate.release(1000); });
    window.show();
    ExportForm* form = desktop.openForm(window);
    QVERIFY(form);
    connect(form, &ExportForm::runStarted, form, [&](RunWorker* worker) {
        connect(
            worker, &RunWorker::waitAdvanced, worker,
            [&, first = true]() mutable {
                if (std::exchange(first, false)) {
                    held.release();
                    gate.acquire();
                }
            },
            Qt::DirectConnection);
    });
    QSignalSpy finished(form, &ExportForm::runFinished);
    QTest::mouseClick(form->btnGeraArq, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(held.available() > 0, 60000);
    QTRY_VERIFY(form->findChild<QWidget*>("Aguarde") &&
                form->findChild<QWidget*>("Aguarde")->isVisible());
    auto* text = form->findChild<QWidget*>("Aguarde")->findChild<QLabel*>();
    QVERIFY(text);
    QCOMPARE(text->text(), QString("Aguarde..."));
    QCOMPARE(form->statusList().lines().last().name, QString("BD201103.BAL"));
    gate.release(1000);
    QVERIFY(finished.wait(60000));
    QVERIFY(!form->findChild<QWidget*>("Aguarde"));
}

void TestRunWorker::runEndWaitsForItsMessageToBeAnswered() {
    MainWindow window("ana");
    window.show();
    ExportForm* form = desktop.openForm(window);
    QVERIFY(form);
    std::atomic<bool> ended{false};
    connect(form, &ExportForm::runStarted, form, [&](RunWorker* worker) {
        // Connected after the form's own: the form's event is posted first.
        connect(
            worker, &RunWorker::runEnded, worker, [&] { ended = true; }, Qt::DirectConnection);
    });
    // While the closing message is "open", the run's end has arrived but is
    // not applied: the buttons stay as during the run, as the user sees them.
    bool runningUnderTheBox = false, buttonDisabledUnderTheBox = false;
    dialogs.onShow = [&](const UserMessage&) {
        QTRY_VERIFY_WITH_TIMEOUT(ended, 60000);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        runningUnderTheBox = form->isRunning();
        buttonDisabledUnderTheBox = !form->btnGeraArq->isEnabled();
    };
    QSignalSpy finished(form, &ExportForm::runFinished);
    QTest::mouseClick(form->btnGeraArq, Qt::LeftButton);
    QVERIFY(finished.wait(60000));
    QCOMPARE(dialogs.messages, QStringList{"Arquivos Gerados Com Sucesso!"});
    QVERIFY(runningUnderTheBox);
    QVERIFY(buttonDisabledUnderTheBox);
    QVERIFY(!form->isRunning());
    QVERIFY(form->btnGeraArq->isEnabled());
}

// A run that computes its files on one connection only says why (the worker
// reports it before the first file): the form keeps the remark on its status
// line once the run has ended, whole in the line's tip; the next run clears it.
void TestRunWorker::noteOfTheRunStaysOnTheStatusLine() {
    MainWindow window("ana");
    window.show();
    ExportForm* form = desktop.openForm(window);
    QVERIFY(form);
    const QString note =
        QStringLiteral("Não foi possível dar a mesma visão dos dados a várias "
                       "conexões (teste): os arquivos são gerados com uma conexão.");
    bool first = true;
    connect(form, &ExportForm::runStarted, form, [&](RunWorker* worker) {
        if (std::exchange(first, false))
            worker->noted(note);
    });
    QSignalSpy finished(form, &ExportForm::runFinished);
    QTest::mouseClick(form->btnGeraArq, Qt::LeftButton);
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.first().first().value<RunResult>(), RunResult::Success);
    QCOMPARE(form->lblStatus->text(), note);
    QCOMPARE(form->lblStatus->toolTip(), note);
    QTest::mouseClick(form->btnGeraArq, Qt::LeftButton);
    QVERIFY(finished.wait(60000));
    QVERIFY(form->lblStatus->text().isEmpty());
    QVERIFY(form->lblStatus->toolTip().isEmpty());
}

QTEST_MAIN(TestRunWorker)
#include "tst_run_worker.moc"
