#include "DesktopFixture.h"
#include "HeldRun.h"

#include "app/ExportForm.h"
#include "app/MainWindow.h"
#include "app/PackageInfo.h"
#include "app/QuitSignals.h"
#include "app/ReportPreview.h"
#include "app/RunWorker.h"
#include "report/ErrorReport.h"
#include "utilities/CopyFileForm.h"
#include "utilities/PayrollComparisonForm.h"
#include "widgets/FolderPicker.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <atomic>
#include <csignal>

using namespace kavra;
using namespace kavra::app;

namespace {
// What the user does while the run is held inside a file.
enum class UserAct { CloseWindow, Sair, GerarArquivos, CloseInnerWindow, TerminationSignal };
// What the main window holds once the run has ended.
enum class Left { NoWindow, TheForm, AFreshForm, NoForm };

const QString kRunning = QStringLiteral("Há uma geração de arquivos em andamento.\n");
const QString kSuccess = QStringLiteral("Arquivos Gerados Com Sucesso!");
const QString kCancelled = QStringLiteral("Operação Cancelada!!");
} // namespace

Q_DECLARE_METATYPE(UserAct)
Q_DECLARE_METATYPE(Left)
Q_DECLARE_METATYPE(kavra::RunResult)

namespace {
// The letter after a text's "&", lower case; none when it has no mnemonic.
QChar mnemonic(const QString& text) {
    const qsizetype at = text.indexOf('&');
    return at >= 0 && at + 1 < text.size() ? text.at(at + 1).toLower() : QChar();
}

// Every push or side-bar button with a text has a mnemonic, each letter once
// among `taken` and the buttons; "..." buttons have no letter to give.
void checkButtons(QWidget* window, QSet<QChar> taken) {
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!qobject_cast<QPushButton*>(b) && b->objectName() != QString(b->text()).remove('&'))
            continue; // the frames' own buttons (inner windows, scroll bars)
        if (b->text().isEmpty() || b->text() == "...")
            continue;
        const QChar letter = mnemonic(b->text());
        QVERIFY2(!letter.isNull(), qPrintable(window->windowTitle() + ": " + b->text()));
        QVERIFY2(!taken.contains(letter), qPrintable(window->windowTitle() + ": " + b->text()));
        taken.insert(letter);
    }
}
} // namespace

// The main window, offscreen: its side bar, its menu, its status bar, and what
// it does when the user closes or leaves while a run goes on.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(desktop.open()); }
    void init() { desktop.freshDialogs(); }
    void gerarArquivosTwiceGivesAFreshForm();
    void sairTwiceEndsTheProgram();
    void sideBarButtonsTakeEnter();
    void menuAndButtonsHaveMnemonics();
    void altLetterReachesTheMenuAndTheSideBar();
    void texts();
    // Last: the termination signal's handler stays installed.
    void runHeldWhileTheUserClosesLeavesOrSignals_data();
    void runHeldWhileTheUserClosesLeavesOrSignals();

private:
    test::DesktopFixture desktop;
    test::RecordingDialogs& dialogs = desktop.dialogs;
};

void TestMainWindow::runHeldWhileTheUserClosesLeavesOrSignals_data() {
    QTest::addColumn<UserAct>("act");
    QTest::addColumn<bool>("answer");         // to the question; a signal cancels unasked
    QTest::addColumn<bool>("endsWhileAsked"); // the run ends while the question is open
    QTest::addColumn<QString>("question");    // none when empty
    QTest::addColumn<RunResult>("result");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<Left>("left");
    const QString quit = kRunning + "Deseja cancelá-la e sair do programa?";
    const QString closeForm = kRunning + "Deseja cancelá-la e fechar a tela de geração?";
    const QString freshForm = kRunning + "Deseja cancelá-la e abrir uma nova tela de geração?";
    const QStringList none, success{kSuccess}, cancelled{kCancelled};

    // The main window's close button: "Sim" cancels, waits and closes.
    QTest::newRow("close, Sim: cancel, wait, close")
        << UserAct::CloseWindow << true << false << quit << RunResult::Cancelled << none
        << Left::NoWindow;
    QTest::newRow("close, Não: the run goes on") << UserAct::CloseWindow << false << false << quit
                                                 << RunResult::Success << success << Left::TheForm;
    // The run's end message opened over the question, "Sim" then left the
    // window up with a closing flag that kept "Gerar Arquivos" dead and closed
    // the program at the next run's end.
    QTest::newRow("close, Sim, the run ends while asked: the program ends")
        << UserAct::CloseWindow << true << true << quit << RunResult::Success << none
        << Left::NoWindow;
    QTest::newRow("close, Não, the run ends while asked: the program goes on")
        << UserAct::CloseWindow << false << true << quit << RunResult::Success << success
        << Left::TheForm;
    // Leaving the form asks what the close button asks, but for the form; the
    // form finishes its file first. No empty inner window is left behind;
    // "Gerar Arquivos" gets its fresh form.
    QTest::newRow("Sair, Sim") << UserAct::Sair << true << false << closeForm
                               << RunResult::Cancelled << cancelled << Left::NoForm;
    QTest::newRow("Sair, Não: the run goes on") << UserAct::Sair << false << false << closeForm
                                                << RunResult::Success << success << Left::TheForm;
    QTest::newRow("Gerar Arquivos, Sim") << UserAct::GerarArquivos << true << false << freshForm
                                         << RunResult::Cancelled << cancelled << Left::AFreshForm;
    QTest::newRow("Gerar Arquivos, Não: the run goes on")
        << UserAct::GerarArquivos << false << false << freshForm << RunResult::Success << success
        << Left::TheForm;
    QTest::newRow("inner window's close, Sim")
        << UserAct::CloseInnerWindow << true << false << closeForm << RunResult::Cancelled
        << cancelled << Left::NoForm;
    QTest::newRow("inner window's close, Não: the run goes on")
        << UserAct::CloseInnerWindow << false << false << closeForm << RunResult::Success << success
        << Left::TheForm;
    // A termination signal closes as the window does, without asking.
    QTest::newRow("termination signal") << UserAct::TerminationSignal << true << false << QString()
                                        << RunResult::Cancelled << none << Left::NoWindow;
}

void TestMainWindow::runHeldWhileTheUserClosesLeavesOrSignals() {
    QFETCH(UserAct, act);
    QFETCH(bool, answer);
    QFETCH(bool, endsWhileAsked);
    QFETCH(QString, question);
    QFETCH(RunResult, result);
    QFETCH(QStringList, messages);
    QFETCH(Left, left);
    dialogs.answerYes = answer;
    test::HeldRun run(desktop);
    MainWindow& window = run.window;
    const QPointer<ExportForm>& form = run.form;
    QVERIFY(form);
    std::atomic<bool> ended{false};
    connect(form, &ExportForm::runStarted, form, [&](RunWorker* worker) {
        connect(
            worker, &RunWorker::runEnded, worker, [&] { ended = true; }, Qt::DirectConnection);
    });
    if (act == UserAct::TerminationSignal)
        onTerminationSignals([&window] { window.closeWithoutAsking(); });
    QSignalSpy closed(&window, &MainWindow::closed);
    QSignalSpy finished(form, &ExportForm::runFinished);
    QVERIFY(run.hold());

    QStringList shownUnderTheQuestion;
    if (endsWhileAsked)
        dialogs.onAsk = [&](const UserMessage&) {
            run.gate.open();
            QTRY_VERIFY_WITH_TIMEOUT(ended, 60000);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            shownUnderTheQuestion = dialogs.messages;
        };
    switch (act) {
    case UserAct::CloseWindow:
        QVERIFY(!window.close());
        break;
    case UserAct::Sair:
        window.sair();
        break;
    case UserAct::GerarArquivos:
        window.gerarArquivos();
        break;
    case UserAct::CloseInnerWindow:
        window.workArea()->subWindowList().first()->close();
        break;
    case UserAct::TerminationSignal:
        std::raise(SIGTERM);
        QTRY_COMPARE(form->lblStatus->text(), ExportForm::cancellingText());
        break;
    }
    QCOMPARE(dialogs.questions, question.isEmpty() ? QStringList() : QStringList{question});
    QCOMPARE(ended.load(), endsWhileAsked);
    QCOMPARE(shownUnderTheQuestion, QStringList());
    dialogs.onAsk = nullptr;
    if (!endsWhileAsked) {
        // Nothing goes while the run finishes its file: the window and the form
        // stay up and answer, and say what they are doing.
        QVERIFY(window.isVisible());
        QVERIFY(form);
        QCOMPARE(form->lblStatus->text() == ExportForm::cancellingText(), answer);
        run.gate.open();
    }
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 60000);
    QCOMPARE(finished.first().first().value<RunResult>(), result);
    QCOMPARE(dialogs.messages, messages);
    QCOMPARE(dialogs.questions.size(), question.isEmpty() ? 0 : 1);
    switch (left) {
    case Left::NoWindow:
        QTRY_COMPARE(closed.size(), 1);
        QVERIFY(!window.isVisible());
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.messages.join('|')));
        return;
    case Left::AFreshForm:
    case Left::NoForm:
        QTRY_VERIFY_WITH_TIMEOUT(form.isNull(), 60000);
        QCOMPARE(dialogs.messages, messages);
        if (left == Left::AFreshForm) {
            QTRY_VERIFY(window.exportForm());
            QCOMPARE(window.workArea()->subWindowList().size(), 1);
            QVERIFY(window.exportForm()->statusList().lines().isEmpty());
        } else {
            QTRY_VERIFY(window.workArea()->subWindowList().isEmpty());
        }
        QVERIFY(window.isVisible());
        return;
    case Left::TheForm:
        break;
    }
    QVERIFY(window.isVisible());
    QVERIFY(form && !form->isRunning());
    QCOMPARE(window.workArea()->subWindowList().size(), 1);
    QCOMPARE(form->statusList().lines().last().name, QString("RC201103.CTR"));
    // The side bar still gives a fresh form, and its run ends with its message
    // while the program stays.
    window.gerarArquivos();
    QTRY_VERIFY(form.isNull());
    ExportForm* fresh = window.exportForm();
    QVERIFY(fresh);
    desktop.fillForm(fresh);
    QSignalSpy second(fresh, &ExportForm::runFinished);
    QTest::mouseClick(fresh->btnGeraArq, Qt::LeftButton);
    QVERIFY(second.wait(60000));
    QCOMPARE(dialogs.messages.last(), kSuccess);
    QApplication::processEvents();
    QVERIFY(window.isVisible());
    QCOMPARE(closed.size(), 0);
    QVERIFY(!fresh->statusList().lines().isEmpty());
}

void TestMainWindow::gerarArquivosTwiceGivesAFreshForm() {
    MainWindow window("ana");
    window.show();
    window.gerarArquivos();
    QPointer<ExportForm> first = window.exportForm();
    QVERIFY(first);
    window.gerarArquivos();
    QApplication::processEvents();
    QTRY_VERIFY(first.isNull());
    QVERIFY(window.exportForm());
    QCOMPARE(window.workArea()->subWindowList().size(), 1);
}

void TestMainWindow::sairTwiceEndsTheProgram() {
    MainWindow window("ana");
    window.show();
    window.gerarArquivos();
    QVERIFY(window.exportForm());
    window.sair();
    QTRY_VERIFY(!window.exportForm());
    QVERIFY(window.isVisible());
    window.sair();
    QVERIFY(!window.isVisible());
}

void TestMainWindow::sideBarButtonsTakeEnter() {
    MainWindow window("ana");
    window.show();
    auto* gerar = window.findChild<QToolButton*>("Gerar Arquivos");
    QVERIFY(gerar);
    QTest::keyClick(gerar, Qt::Key_Return);
    QVERIFY(window.exportForm());
    auto* sair = window.findChild<QToolButton*>("Sair");
    QVERIFY(sair);
    QTest::keyClick(sair, Qt::Key_Enter);
    QTRY_VERIFY(!window.exportForm());
}

void TestMainWindow::menuAndButtonsHaveMnemonics() {
    MainWindow window("ana");
    window.show();
    QVERIFY(desktop.openForm(window));
    // The menu: every group and entry, each letter once in its menu.
    QSet<QChar> groups;
    const QList<QAction*> menus = window.menuBar()->actions();
    QCOMPARE(menus.size(), 3);
    for (QAction* group : menus) {
        const QChar letter = mnemonic(group->text());
        QVERIFY2(!letter.isNull() && !groups.contains(letter), qPrintable(group->text()));
        groups.insert(letter);
        QSet<QChar> entries;
        for (QAction* entry : group->menu()->actions()) {
            const QChar e = mnemonic(entry->text());
            QVERIFY2(!e.isNull() && !entries.contains(e), qPrintable(entry->text()));
            entries.insert(e);
        }
    }
    // The side bar and the export form share the window with the menu.
    checkButtons(&window, groups);
    PayrollComparisonForm payroll;
    checkButtons(&payroll, {});
    CopyFileForm copy("a", "b");
    checkButtons(&copy, {});
    ErrorReport report({"2011", "PREFEITURA DE TESTE", "", "", {}}, {});
    QPrinter printer(QPrinter::HighResolution);
    ReportPreview preview(report, &printer);
    checkButtons(&preview, {});
    PackageInfo info;
    checkButtons(&info, {});
    FolderPicker picker;
    checkButtons(&picker, {});
}

void TestMainWindow::altLetterReachesTheMenuAndTheSideBar() {
    MainWindow window("ana");
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_C, Qt::AltModifier);
    QAction* open = window.menuBar()->activeAction();
    QVERIFY(open);
    QCOMPARE(open->text(), QString("   &Cadastros"));
    QTRY_VERIFY(open->menu()->isVisible());
    QTest::keyClick(open->menu(), Qt::Key_Escape);
    QTest::keyClick(window.menuBar(), Qt::Key_Escape);
    QTRY_VERIFY(!open->menu()->isVisible());
    // The side bar's "Gerar Arquivos" by Alt+G.
    QVERIFY(!window.exportForm());
    QTest::keyClick(&window, Qt::Key_G, Qt::AltModifier);
    QTRY_VERIFY(window.exportForm());
}

void TestMainWindow::texts() {
    // The client's name comes from CADCLI through the checked read.
    QVERIFY(test::exec("UPDATE CADCLI SET CLNT1 = 'PREFEITURA MUNICIPAL DE TESTE'"));
    MainWindow window("ana");
    window.show();
    QCOMPARE(window.statusPanel(1)->text(), QString("PREFEITURA MUNICIPAL DE TESTE"));
    QCOMPARE(window.statusPanel(0)->text(), QString("2011"));
    QApplication::processEvents();
    QVERIFY(dialogs.messages.isEmpty());
}

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
