#include "RecordingDialogs.h"
#include "TestDatabase.h"
#include "TestFiles.h"
#include "ZipEntries.h"

#include "app/ExportForm.h"
#include "app/MainWindow.h"
#include "app/PackageInfo.h"
#include "app/QuitSignals.h"
#include "app/ReportPreview.h"
#include "app/RunWorker.h"
#include "app/StatusListView.h"
#include "app/Translations.h"
#include "data/Connection.h"
#include "data/ExportParams.h"
#include "data/ProgramFolder.h"
#include "export/DataCheck.h"
#include "registers/PesquisaEmpresa.h"
#include "report/ErrorReport.h"
#include "utilities/CopyFileForm.h"
#include "utilities/PayrollComparisonForm.h"
#include "widgets/Dialogs.h"
#include "widgets/FolderPicker.h"
#include "widgets/FormStack.h"
#include "widgets/HelpWindow.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QAbstractProxyModel>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <atomic>
#include <csignal>
#include <utility>

using namespace kavra;
using namespace kavra::app;

namespace {
// A form that closes itself as soon as it is shown, after an optional action.
class SelfClosingForm : public QDialog {
public:
    using QDialog::QDialog;
    std::function<void()> onShown;
    int result = QDialog::Accepted;

protected:
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        QTimer::singleShot(0, this, [this] {
            if (onShown)
                onShown();
            done(result);
        });
    }
};

// Holds the run's thread when the given file's label goes up, just before its
// statement runs, as a long statement would; the GUI thread goes on meanwhile.
// Declare it before the window and open() after it, so that the run is let go
// before the window waits for it.
class FileGate {
public:
    explicit FileGate(QString fileName) : m_name(std::move(fileName)) {}
    ~FileGate() { open(); }

    void attach(ExportForm* form) {
        QObject::connect(form, &ExportForm::runStarted, form, [this](RunWorker* worker) {
            QObject::connect(
                worker, &RunWorker::lineReported, worker,
                [this](const StatusLine& line) {
                    if (line.name == m_name && line.status == FileStatus::SendoPreenchido)
                        m_armed = true;
                },
                Qt::DirectConnection);
            QObject::connect(
                worker, &RunWorker::progressReported, worker,
                [this](const RunProgress&) {
                    if (!m_armed.exchange(false))
                        return;
                    m_onWorkerThread = QThread::currentThread() != qApp->thread();
                    m_held.release();
                    // Bounded, so that a run held on the GUI thread by
                    // mistake fails the test instead of hanging it.
                    m_gate.tryAcquire(1, 60000);
                },
                Qt::DirectConnection);
        });
    }
    // True once the run is held inside the file.
    bool held() { return m_held.tryAcquire(1, 0) ? (m_isHeld = true) : m_isHeld; }
    bool onWorkerThread() const { return m_onWorkerThread; }
    void open() { m_gate.release(1000); }

private:
    QString m_name;
    std::atomic<bool> m_armed{false};
    std::atomic<bool> m_onWorkerThread{false};
    bool m_isHeld = false;
    QSemaphore m_held, m_gate;
};

// Answers the modal dialog of type Dialog whenever one is up, while the
// returned timer lives: a modal dialog's exec() would otherwise wait forever.
template <typename Dialog>
std::unique_ptr<QTimer> answerModal(const std::function<void(Dialog*)>& answer) {
    auto timer = std::make_unique<QTimer>();
    QObject::connect(timer.get(), &QTimer::timeout, [answer] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget()))
            answer(dialog);
    });
    timer->start(20);
    return timer;
}

// A file with the given bytes, last modified at `when`.
bool writeDated(const QString& path, const QByteArray& bytes, const QDateTime& when) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() &&
           file.setFileTime(when, QFileDevice::FileModificationTime);
}

bool hasWorkerConnection() {
    for (const QString& name : QSqlDatabase::connectionNames())
        if (name != Connection::kName)
            return true;
    return false;
}
} // namespace

// The desktop forms, offscreen, with every message box answered by the test.
class TestGui : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init() {
        dialogs.messages.clear();
        dialogs.questions.clear();
        dialogs.answerYes = true;
        dialogs.onShow = nullptr;
        dialogs.onAsk = nullptr;
    }
    void cleanupTestCase();
    void runThroughTheForm();
    void workerConnectionThatCannotOpen();
    void runsOnAWorkerAndCancelIsSeenAtOnce_data();
    void runsOnAWorkerAndCancelIsSeenAtOnce();
    void waitWindowShowsWhileTheBalanceIsBuilt();
    void runEndWaitsForItsMessageToBeAnswered();
    void closingTheMainWindowDuringARun_data();
    void closingTheMainWindowDuringARun();
    void cancelledRunShowsItsErrorsAndTheEarlierFiles();
    void packageAfterErrorsNamesTheIncorrectFiles();
    void leavingTheFormDuringARunAsks_data();
    void leavingTheFormDuringARunAsks();
    void refusalSendsFocusToItsField_data();
    void refusalSendsFocusToItsField();
    void typedEntityShowsItsOwnName();
    void exportFormKeepsItsShapeAndButtons();
    void monthChangeRule();
    void gerarArquivosTwiceGivesAFreshForm();
    void sairTwiceEndsTheProgram();
    void sideBarButtonsTakeEnter();
    void sixthNestedFormGivesZero();
    void backgroundLevelDimsTheWindowBelow();
    void folderPickerMessages();
    void folderPickerLineFollowsTheCurrentFolder();
    void statusListColoursAndCurrentLine();
    void enterOnAStatusLineOpensItsFile();
    void reportGroupsByTipoThenId();
    void previewSavesThePdf();
    void pdfStartsInTheExportRootNamedForTheMonth();
    void previewAndPackageInformationCloseByButton();
    void menuAndButtonsHaveMnemonics();
    void altLetterReachesTheMenuAndTheSideBar();
    void qtTextsInPortuguese();
    void fileDialogIsQtsOwnInPortuguese();
    void texts();
    void enterClosesAMessageWhateverHasTheFocus();
    void verificarCadastrosShowsTheFindings();
    void reportNamesTheRunsMonthAndYear();
    void entitySearchTellsAFailedRead();
    void helpWithoutFileOrViewerShowsOwnPage();
    void packageInformationListsTheLoadedModules();
    void terminationSignalClosesLikeTheWindow();

private:
    ExportForm* openForm(MainWindow& window);
    void fillForm(ExportForm* form);
    std::unique_ptr<test::ProgramFixture> program;
    std::unique_ptr<QTemporaryDir> root;
    test::RecordingDialogs dialogs;
};

void TestGui::initTestCase() {
    Dialogs::install(&dialogs);
    program = std::make_unique<test::ProgramFixture>();
    QVERIFY(program->withConnection());
    QVERIFY(test::exec("INSERT INTO KAVRA_RESP (CODIGO, GESTOR_NOME) VALUES (1, 'Ana')"));
    QVERIFY(test::exec("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA DE TESTE')"));
    QVERIFY(test::exec("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CAMARA DE TESTE')"));
    // The municipality's organ, which a run needs; the entities stay without one.
    QVERIFY(test::exec("INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, CODIGO_MUN_ORG) VALUES ('01', 35)"));
    root = std::make_unique<QTemporaryDir>();
}

void TestGui::cleanupTestCase() {
    Dialogs::install(nullptr);
    Connection::close();
}

ExportForm* TestGui::openForm(MainWindow& window) {
    window.gerarArquivos();
    ExportForm* form = window.exportForm();
    if (form)
        fillForm(form);
    return form;
}

// March, the test root, municipality 35 and entity 1.
void TestGui::fillForm(ExportForm* form) {
    form->cboMesDAK->setCurrentIndex(2);
    form->edCaminho->setText(root->path() + "/");
    form->edMunicipio->setText("035");
    form->edEmpresa->setText("1");
}

void TestGui::runThroughTheForm() {
    MainWindow window("ana");
    window.show();
    ExportForm* form = openForm(window);
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QString("Gera Arquivo TXT"));
    // The run bar, with the file the list was at when it moved.
    QList<std::pair<int, QString>> todos;
    connect(form->GTodos, &QProgressBar::valueChanged, form, [&](int value) {
        const auto& lines = form->statusList().lines();
        todos.append({value, lines.isEmpty() ? QString() : lines.last().name});
    });
    QSignalSpy finished(form, &ExportForm::runFinished);
    QTest::mouseClick(form->btnGeraArq, Qt::LeftButton);
    QVERIFY(form->isRunning());
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.first().first().value<RunResult>(), RunResult::Success);
    QCOMPARE(dialogs.messages, QStringList{"Arquivos Gerados Com Sucesso!"});
    const auto& lines = form->statusList().lines();
    QVERIFY(lines.size() > 10); // at least the nine payroll names and RC
    QCOMPARE(lines.last().name, QString("RC201103.CTR"));
    QCOMPARE(lines.last().status, FileStatus::ComSucesso);
    QVERIFY(!lines.last().path.isEmpty());
    // 100% on the last file, then back to 0 at the end, never beyond.
    QVERIFY(!todos.isEmpty());
    const auto full =
        std::find_if(todos.cbegin(), todos.cend(), [](auto& t) { return t.first == 100; });
    QVERIFY2(full != todos.cend(), "the run bar never reached 100%");
    QCOMPARE(full->second, QString("RC201103.CTR"));
    QCOMPARE(todos.last().first, 0);
    for (const auto& t : todos)
        QVERIFY(t.first <= 100);
    QVERIFY(form->btnGeraArq->isEnabled());
    QVERIFY(!form->btnVisualizar->isVisible());
    QCOMPARE(form->GTodos->value(), 0);
    QVERIFY(form->lblStatus->text().isEmpty());
    QCOMPARE(form->inputs().nomeEmpresa, QString("1 - PREFEITURA DE TESTE"));
    QVERIFY(!hasWorkerConnection());
    QCOMPARE(window.statusPanel(3)->text(), QString("Usuário: ana"));

    // The month's delivery package, written off the GUI thread and told.
    QVERIFY(form->btnPacote->isVisible());
    dialogs.messages.clear();
    QTest::mouseClick(form->btnPacote, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages.size(), 1, 30000);
    const QString zip = QDir(form->edCaminho->text()).filePath("ENTREGA_201103.zip");
    QVERIFY2(dialogs.messages.first().startsWith("Pacote de entrega gravado com ") &&
                 dialogs.messages.first().endsWith(QDir::toNativeSeparators(zip)),
             qPrintable(dialogs.messages.first()));
    QVERIFY(QFileInfo(zip).size() > 100);
    QVERIFY(form->btnPacote->isEnabled());
    // The manifest names the entity as the form shows it.
    QVERIFY(test::zipEntries(zip)["MANIFESTO.TXT"].contains(
        "Entidade: 1 - PREFEITURA DE TESTE\r\n"));
}

// The run's own connection cannot be opened (the database is no longer where
// the program opened it): one message with the engine's reason, and the form
// is back, idle, for the next try.
void TestGui::workerConnectionThatCannotOpen() {
    MainWindow window("ana");
    window.show();
    ExportForm* form = openForm(window);
    QVERIFY(form);
    // The open connection keeps working; a new one looks where the name says.
    QSqlDatabase db = Connection::database();
    const QString database = db.databaseName();
    db.setDatabaseName(root->path() + "/nao-existe/VELT2011.FDB");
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
    QVERIFY(!hasWorkerConnection());
    QVERIFY(form->statusList().lines().isEmpty());
}

void TestGui::runsOnAWorkerAndCancelIsSeenAtOnce_data() {
    QTest::addColumn<QString>("heldIn");
    QTest::addColumn<int>("expectedLines");
    // A March run for a prefeitura writes, in this order: OR UO RE DE PA EP PG,
    // GE CB XC UG OD, BR BD RX DX, and more after them.
    QTest::newRow("first file") << "OR201103.BAS" << 1;
    QTest::newRow("last file of the budget group") << "PG201103.ORC" << 7;
    QTest::newRow("first file of the next group") << "GE201103.BAS" << 8;
    QTest::newRow("balance file") << "BD201103.BAL" << 14;
}

void TestGui::runsOnAWorkerAndCancelIsSeenAtOnce() {
    QFETCH(QString, heldIn);
    QFETCH(int, expectedLines);
    FileGate gate(heldIn);
    MainWindow window("ana");
    const auto letGo = qScopeGuard([&] { gate.open(); });
    window.show();
    ExportForm* form = openForm(window);
    QVERIFY(form);
    gate.attach(form);
    QSignalSpy finished(form, &ExportForm::runFinished);
    QTest::mouseClick(form->btnGeraArq, Qt::LeftButton);

    // The run is held inside the file, on a thread of its own with a
    // connection of its own, and the form has shown everything up to it.
    QTRY_VERIFY_WITH_TIMEOUT(gate.held(), 60000);
    QVERIFY(gate.onWorkerThread());
    QVERIFY(hasWorkerConnection());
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

    gate.open();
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
    QVERIFY(!hasWorkerConnection());
}

void TestGui::waitWindowShowsWhileTheBalanceIsBuilt() {
    // The expense balance builder reports its steps; the first one is held.
    QSemaphore held, gate;
    MainWindow window("ana");
    const auto letGo = qScopeGuard([&] { gate.release(1000); });
    window.show();
    ExportForm* form = openForm(window);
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

void TestGui::runEndWaitsForItsMessageToBeAnswered() {
    MainWindow window("ana");
    window.show();
    ExportForm* form = openForm(window);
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

void TestGui::closingTheMainWindowDuringARun_data() {
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("endsWhileAsked"); // the run ends while the question is open
    QTest::newRow("Sim: cancel, wait, close") << true << false;
    QTest::newRow("Não: the run goes on") << false << false;
    // The run's end message opened over the question, "Sim" then left the
    // window up with a closing flag that kept "Gerar Arquivos" dead and closed
    // the program at the next run's end.
    QTest::newRow("Sim, the run ends while asked: the program ends") << true << true;
    QTest::newRow("Não, the run ends while asked: the program goes on") << false << true;
}

void TestGui::closingTheMainWindowDuringARun() {
    QFETCH(bool, answer);
    QFETCH(bool, endsWhileAsked);
    dialogs.answerYes = answer;
    FileGate gate("GE201103.BAS");
    MainWindow window("ana");
    const auto letGo = qScopeGuard([&] { gate.open(); });
    window.show();
    QPointer<ExportForm> form = openForm(window);
    QVERIFY(form);
    gate.attach(form);
    std::atomic<bool> ended{false};
    connect(form, &ExportForm::runStarted, form, [&](RunWorker* worker) {
        connect(
            worker, &RunWorker::runEnded, worker, [&] { ended = true; }, Qt::DirectConnection);
    });
    QSignalSpy closed(&window, &MainWindow::closed);
    QSignalSpy finished(form, &ExportForm::runFinished);
    QTest::mouseClick(form->btnGeraArq, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(gate.held(), 60000);

    QStringList shownUnderTheQuestion;
    if (endsWhileAsked)
        dialogs.onAsk = [&](const UserMessage&) {
            gate.open();
            QTRY_VERIFY_WITH_TIMEOUT(ended, 60000);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            shownUnderTheQuestion = dialogs.messages;
        };
    QVERIFY(!window.close());
    QCOMPARE(dialogs.questions.size(), 1);
    QCOMPARE(ended.load(), endsWhileAsked);
    QCOMPARE(shownUnderTheQuestion, QStringList());
    dialogs.onAsk = nullptr;
    if (!endsWhileAsked) {
        // Nothing goes while the run finishes its file: the window stays up
        // and answers, and says what it is doing.
        QVERIFY(window.isVisible());
        QCOMPARE(form->lblStatus->text() == ExportForm::cancellingText(), answer);
        gate.open();
    }
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 60000);
    QCOMPARE(dialogs.questions.size(), 1);
    if (answer) {
        QTRY_COMPARE(closed.size(), 1);
        QVERIFY(!window.isVisible());
        QCOMPARE(finished.first().first().value<RunResult>(),
                 endsWhileAsked ? RunResult::Success : RunResult::Cancelled);
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.messages.join('|')));
        return;
    }
    QCOMPARE(finished.first().first().value<RunResult>(), RunResult::Success);
    QTRY_COMPARE(dialogs.messages, QStringList{"Arquivos Gerados Com Sucesso!"});
    QVERIFY(window.isVisible());
    QVERIFY(form && !form->isRunning());
    QCOMPARE(form->statusList().lines().last().name, QString("RC201103.CTR"));
    // The side bar still gives a fresh form, and its run ends with its message
    // while the program stays.
    window.gerarArquivos();
    QTRY_VERIFY(form.isNull());
    ExportForm* fresh = window.exportForm();
    QVERIFY(fresh);
    fillForm(fresh);
    QSignalSpy second(fresh, &ExportForm::runFinished);
    QTest::mouseClick(fresh->btnGeraArq, Qt::LeftButton);
    QVERIFY(second.wait(60000));
    QCOMPARE(dialogs.messages.last(), QString("Arquivos Gerados Com Sucesso!"));
    QApplication::processEvents();
    QVERIFY(window.isVisible());
    QCOMPARE(closed.size(), 0);
    QVERIFY(!fresh->statusList().lines().isEmpty());
}

// A cancelled run's log can be reviewed, and the month folder's files that it
// did not rewrite are listed as an earlier run's, with their own date.
void TestGui::cancelledRunShowsItsErrorsAndTheEarlierFiles() {
    QTemporaryDir own;
    const QString month = own.filePath("03");
    QVERIFY(QDir().mkpath(month));
    const QDateTime written(QDate(2011, 4, 2), QTime(10, 0));
    const auto earlier = [&](const QString& name, const QByteArray& bytes) {
        return writeDated(month + "/" + name, bytes, written);
    };
    QVERIFY(earlier("CL201103.LCO", "\"1\"\r\n\"2\"\r\n"));
    QVERIFY(earlier("OR201103.BAS", "old\r\n")); // rewritten by the run
    QVERIFY(earlier("BR201102.BAL", "x\r\n"));   // another month's
    QVERIFY(earlier("FP201103.CPF", "x\r\n"));   // the payroll system's
    QVERIFY(earlier("notas.txt", "x\r\n"));
    FileGate gate("GE201103.BAS");
    MainWindow window("ana");
    const auto letGo = qScopeGuard([&] { gate.open(); });
    window.show();
    ExportForm* form = openForm(window);
    QVERIFY(form);
    form->edCaminho->setText(own.path() + "/");
    form->chINICIAL->setChecked(true); // the opening budget's law record logs an error
    gate.attach(form);
    QSignalSpy finished(form, &ExportForm::runFinished);
    QTest::mouseClick(form->btnGeraArq, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(gate.held(), 60000);
    QTest::mouseClick(form->BitParar, Qt::LeftButton);
    gate.open();
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.first().first().value<RunResult>(), RunResult::Cancelled);
    QCOMPARE(dialogs.messages, QStringList{"Operação Cancelada!!"});

    QVERIFY(!form->errorEntries().isEmpty());
    QVERIFY(!form->btnVisualizar->isHidden());
    QVERIFY(form->btnVisualizar->isEnabled());
    QVERIFY(form->btnPacote->isHidden());
    const StatusList& list = form->statusList();
    QStringList fromEarlier;
    for (const StatusLine& l : list.lines())
        if (l.status == FileStatus::GeracaoAnterior)
            fromEarlier << l.name;
    QCOMPARE(fromEarlier, QStringList{"CL201103.LCO"});
    const StatusLine& line = list.lines().last();
    QCOMPARE(line.name, QString("CL201103.LCO"));
    QCOMPARE(line.date, QString("02/04/2011"));
    QCOMPARE(line.lines, QString("2"));
    QCOMPARE(line.path, QDir::toNativeSeparators(month + "/CL201103.LCO"));
    QCOMPARE(caption(line.status), QString("De Geração Anterior"));
    // The run's own lines come first; the last of them is the file it finished.
    QCOMPARE(list.lines().at(list.lines().size() - 2).name, QString("GE201103.BAS"));
}

// Before a month with errors is packaged the user is told which files are
// "Dados incorretos"; the package's manifest keeps the run's outcome.
void TestGui::packageAfterErrorsNamesTheIncorrectFiles() {
    // A March commitment of the organ's entity to a supplier without CNPJ/CPF.
    const char* const fixture[] = {
        "UPDATE TABEMPRESA SET CODIGO_ORG = '01' WHERE EMPRESA = 1",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CATEC) VALUES (2, 1, 'N', '3.3.90.30.00')",
        "INSERT INTO DESFOR (CODIF, NOME) VALUES (1, 'FORNECEDOR SEM DOCUMENTO')",
        "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA, CODIF, CATEC, VADEM, TPEM)"
        " VALUES (20, 7, '10.03.2011', 2, 1, '3.3.90.30.00', 100, 'OR')",
    };
    const auto restore = qScopeGuard([] {
        for (const char* undo :
             {"DELETE FROM DESPES", "DELETE FROM DESFOR", "DELETE FROM DESDIS",
              "UPDATE TABEMPRESA SET CODIGO_ORG = NULL WHERE EMPRESA = 1"})
            test::exec(undo);
    });
    for (const char* statement : fixture)
        QVERIFY2(test::exec(statement), statement);
    QTemporaryDir own;
    MainWindow window("ana");
    window.show();
    ExportForm* form = openForm(window);
    QVERIFY(form);
    form->edCaminho->setText(own.path() + "/");
    QSignalSpy finished(form, &ExportForm::runFinished);
    QTest::mouseClick(form->btnGeraArq, Qt::LeftButton);
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.first().first().value<RunResult>(), RunResult::WithErrors);
    QVERIFY(!form->btnPacote->isHidden());
    const QString zip = own.filePath("ENTREGA_201103.zip");

    // "Não": nothing is written.
    dialogs.messages.clear();
    dialogs.answerYes = false;
    QTest::mouseClick(form->btnPacote, Qt::LeftButton);
    QCOMPARE(dialogs.questions.size(), 1);
    const QString question = dialogs.questions.first();
    QVERIFY2(question.startsWith("A geração terminou com erros") &&
                 question.contains("\"Dados incorretos\":\nNE201103.DCD\n") &&
                 question.endsWith("Deseja gravar o pacote de entrega assim mesmo?"),
             qPrintable(question));
    QApplication::processEvents();
    QVERIFY(dialogs.messages.isEmpty());
    QVERIFY(!QFile::exists(zip));

    // "Sim": the package keeps the run's outcome.
    dialogs.answerYes = true;
    QTest::mouseClick(form->btnPacote, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages.size(), 1, 30000);
    QVERIFY2(dialogs.messages.first().startsWith("Pacote de entrega gravado"),
             qPrintable(dialogs.messages.first()));
    const QByteArray manifest = test::zipEntries(zip)["MANIFESTO.TXT"];
    QVERIFY2(manifest.contains("\r\nResultado da geração: Arquivos Gerados Com Erro\r\n"
                               "Arquivos com dados incorretos: NE201103.DCD\r\n"),
             manifest.constData());
}

void TestGui::leavingTheFormDuringARunAsks_data() {
    QTest::addColumn<QString>("how"); // "Sair", "Gerar Arquivos" or the inner window's "close"
    QTest::addColumn<bool>("answer"); // to the question each asks
    for (const char* how : {"Sair", "Gerar Arquivos", "close"}) {
        QTest::addRow("%s, Sim", how) << QString(how) << true;
        QTest::addRow("%s, Não: the run goes on", how) << QString(how) << false;
    }
}

void TestGui::leavingTheFormDuringARunAsks() {
    QFETCH(QString, how);
    QFETCH(bool, answer);
    const bool gerar = how == "Gerar Arquivos";
    dialogs.answerYes = answer;
    FileGate gate("CB201103.BAS");
    MainWindow window("ana");
    const auto letGo = qScopeGuard([&] { gate.open(); });
    window.show();
    QPointer<ExportForm> form = openForm(window);
    QVERIFY(form);
    gate.attach(form);
    QTest::mouseClick(form->btnGeraArq, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(gate.held(), 60000);
    if (gerar)
        window.gerarArquivos();
    else if (how == "Sair")
        window.sair();
    else
        window.workArea()->subWindowList().first()->close();
    // Each asks what the main window's close button asks, but for the form.
    QCOMPARE(dialogs.questions,
             QStringList{gerar ? "Há uma geração de arquivos em andamento.\nDeseja cancelá-la e "
                                 "abrir uma nova tela de geração?"
                               : "Há uma geração de arquivos em andamento.\nDeseja cancelá-la e "
                                 "fechar a tela de geração?"});
    QVERIFY(form); // it finishes its file first
    if (!answer) {
        QVERIFY(form->lblStatus->text() != ExportForm::cancellingText());
        QSignalSpy finished(form, &ExportForm::runFinished);
        gate.open();
        QVERIFY(finished.wait(60000));
        QCOMPARE(finished.first().first().value<RunResult>(), RunResult::Success);
        QCOMPARE(dialogs.messages, QStringList{"Arquivos Gerados Com Sucesso!"});
        QVERIFY(form);
        QCOMPARE(window.workArea()->subWindowList().size(), 1);
        return;
    }
    QCOMPARE(form->lblStatus->text(), ExportForm::cancellingText());
    gate.open();
    QTRY_VERIFY_WITH_TIMEOUT(form.isNull(), 60000);
    QCOMPARE(dialogs.messages, QStringList{"Operação Cancelada!!"});
    // No empty inner window is left behind; "Gerar Arquivos" gets its fresh form.
    if (gerar) {
        QTRY_VERIFY(window.exportForm());
        QCOMPARE(window.workArea()->subWindowList().size(), 1);
        QVERIFY(window.exportForm()->statusList().lines().isEmpty());
    } else {
        QTRY_VERIFY(window.workArea()->subWindowList().isEmpty());
    }
    QVERIFY(window.isVisible());
}

void TestGui::refusalSendsFocusToItsField_data() {
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("empresa");
    QTest::addColumn<QString>("municipio");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<bool>("check"); // "Verificar Cadastros" in place of "Gerar Arquivos"
    QTest::newRow("no month") << -1 << "1"
                              << "035"
                              << "Escolha o Mês de Referência !"
                              << "cboMesDAK" << false;
    QTest::newRow("empty entity") << 2 << ""
                                  << "035"
                                  << "Entidade Contábil,\nNão Pode Ficar Vázio!"
                                  << "edEmpresa" << false;
    QTest::newRow("unknown entity") << 2 << "77"
                                    << "035"
                                    << "A Entidade Contábil (77) não foi encontrada!"
                                    << "edEmpresa" << false;
    QTest::newRow("municipality not digits")
        << 2 << "1"
        << "3x"
        << "O Código do Município (3x) não é Válido!\nInforme somente números, no máximo três."
        << "edMunicipio" << false;
    // It ran, said it had succeeded and offered the package of empty files.
    QTest::newRow("municipality without organ")
        << 2 << "1"
        << "999"
        << "Nenhum Órgão Cadastrado para o Município (999)!\nCadastre o órgão no menu "
           "\"Cadastros\" - \"Arquivo \"OR....BAS\" - Cadastro de Orgãos\" ou informe outro "
           "município."
        << "edMunicipio" << false;
    // The registers check takes the inputs as the run takes them (the field
    // holds three characters; a value that would wrap when bound is refused
    // by the same check on the command line).
    QTest::newRow("check: municipality not digits")
        << 2 << "1"
        << "3x"
        << "O Código do Município (3x) não é Válido!\nInforme somente números, no máximo três."
        << "edMunicipio" << true;
    QTest::newRow("check: no month") << -1 << "1"
                                     << "035"
                                     << "Escolha o Mês de Referência !"
                                     << "cboMesDAK" << true;
}

void TestGui::refusalSendsFocusToItsField() {
    QFETCH(int, month);
    QFETCH(QString, empresa);
    QFETCH(QString, municipio);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    QFETCH(bool, check);
    MainWindow window("ana");
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    ExportForm* form = openForm(window);
    QVERIFY(form);
    form->cboMesDAK->setCurrentIndex(month);
    form->edEmpresa->setText(empresa);
    form->edMunicipio->setText(municipio);
    form->btnAjuda->setFocus();
    QSignalSpy finished(form, &ExportForm::runFinished);
    if (check) {
        QTest::mouseClick(form->btnVerificar, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!dialogs.messages.isEmpty(), 30000);
    } else {
        form->btnGeraArqClick();
        if (form->isRunning())
            QVERIFY(finished.wait(60000));
    }
    QCOMPARE(dialogs.messages, QStringList{message});
    QWidget* expected = focused == "cboMesDAK"   ? static_cast<QWidget*>(form->cboMesDAK)
                        : focused == "edEmpresa" ? static_cast<QWidget*>(form->edEmpresa)
                                                 : static_cast<QWidget*>(form->edMunicipio);
    QTRY_COMPARE(QApplication::focusWidget(), expected);
    QVERIFY(form->statusList().lines().isEmpty());
    QVERIFY(!form->btnPacote->isVisible());
}

void TestGui::typedEntityShowsItsOwnName() {
    MainWindow window("ana");
    window.show();
    ExportForm* form = openForm(window);
    QVERIFY(form);
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"1", "1 - PREFEITURA DE TESTE"},
                 {" 2 ", "2 - CAMARA DE TESTE"},
                 {"77", ""},
                 {"1 OR 1=1", ""},
                 {"", ""}};
    for (const auto& c : cases) {
        form->lblNome->setText("9 - NOME ANTERIOR");
        form->edEmpresa->setText(c.typed);
        emit form->edEmpresa->editingFinished();
        QCOMPARE(form->lblNome->text(), QString(c.shown));
        QCOMPARE(form->inputs().nomeEmpresa, QString(c.shown));
    }
    QVERIFY(dialogs.messages.isEmpty());
}

void TestGui::exportFormKeepsItsShapeAndButtons() {
    MainWindow window("ana");
    window.resize(800, 600);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    ExportForm* form = openForm(window);
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // Three digits in fields of their size, not the form's width.
    QVERIFY(form->edMunicipio->width() < 120);
    QVERIFY(form->edEmpresa->width() < 120);
    // The groups below the name stay where they are when the name goes.
    const auto groupsTop = [&] {
        QApplication::processEvents();
        return form->RzTipoEntidade->button(0)->mapTo(form, QPoint(0, 0)).y();
    };
    form->lblNome->setText("1 - PREFEITURA DE TESTE");
    const int withName = groupsTop();
    form->lblNome->clear();
    QCOMPARE(groupsTop(), withName);
    // "Cancelar" only while something runs; Enter in a field starts the run.
    QVERIFY(!form->BitParar->isEnabled());
    QVERIFY(form->btnGeraArq->isDefault());
    QSignalSpy finished(form, &ExportForm::runFinished);
    form->edEmpresa->setFocus();
    QTest::keyClick(form->edEmpresa, Qt::Key_Return);
    QTRY_VERIFY(form->isRunning());
    QVERIFY(form->BitParar->isEnabled());
    QVERIFY(finished.wait(60000));
    QVERIFY(!form->BitParar->isEnabled());
    QCOMPARE(dialogs.messages, QStringList{"Arquivos Gerados Com Sucesso!"});
    // The folder picker opens on the folder the form names.
    QString shown;
    const auto closer = answerModal<FolderPicker>([&](FolderPicker* picker) {
        shown = picker->statusPath();
        picker->sair();
    });
    form->escolherPasta();
    QCOMPARE(shown, QDir::toNativeSeparators(root->path()) + "/");
}

void TestGui::monthChangeRule() {
    MainWindow window("ana");
    ExportForm* form = openForm(window);
    form->cboMesDAK->setCurrentIndex(0);
    QVERIFY(form->chINICIAL->isChecked());
    form->cboMesDAK->setCurrentIndex(1);
    QVERIFY(!form->chINICIAL->isChecked());
    form->chINICIAL->setChecked(true); // the user may tick it again
    QVERIFY(form->inputs().inicial);
    QCOMPARE(form->inputs().month, 2);
}

void TestGui::gerarArquivosTwiceGivesAFreshForm() {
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

void TestGui::sairTwiceEndsTheProgram() {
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

void TestGui::sideBarButtonsTakeEnter() {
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

void TestGui::sixthNestedFormGivesZero() {
    QList<int> results;
    std::function<void(int)> nest = [&](int depth) {
        auto* form = new SelfClosingForm;
        form->onShown = [&, depth] {
            if (depth < 6)
                nest(depth + 1);
        };
        results << ExibeFormulario(form);
        delete form;
    };
    nest(1);
    // Innermost first: the sixth request found no free level.
    QCOMPARE(results, (QList<int>{0, 1, 1, 1, 1, 1}));
    QCOMPARE(backgroundLevelsInUse(), 0);
}

void TestGui::backgroundLevelDimsTheWindowBelow() {
    MainWindow window("ana");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint probe =
        window.workArea()->geometry().center() + window.centralWidget()->geometry().topLeft();
    const QColor plain = window.grab().toImage().pixelColor(probe);
    // What the two levels saw while their forms were up.
    QList<QColor> seen;
    QList<QWidget*> hosts;
    SelfClosingForm first(&window);
    first.onShown = [&] {
        auto* veil = window.findChild<QWidget*>("backgroundLevel");
        hosts << (veil ? veil->parentWidget() : nullptr);
        if (veil)
            QCOMPARE(veil->geometry(), window.rect());
        seen << window.grab().toImage().pixelColor(probe);
        SelfClosingForm second(&first);
        second.onShown = [&] {
            auto* inner = first.findChild<QWidget*>("backgroundLevel");
            hosts << (inner ? inner->parentWidget() : nullptr);
        };
        ExibeFormulario(&second);
    };
    QCOMPARE(ExibeFormulario(&first), int(QDialog::Accepted));
    // A translucent veil over the main window, a second one over the first form.
    QCOMPARE(hosts, (QList<QWidget*>{&window, &first}));
    QCOMPARE(seen.size(), 1);
    const QColor veil = backgroundLevelColour();
    const auto blend = [&](int under, int over) {
        return (over * veil.alpha() + under * (255 - veil.alpha())) / 255;
    };
    QVERIFY(qAbs(seen[0].red() - blend(plain.red(), veil.red())) <= 2);
    QVERIFY(qAbs(seen[0].blue() - blend(plain.blue(), veil.blue())) <= 2);
    QVERIFY(plain != seen[0]);
    // Gone with its form.
    QVERIFY(!window.findChild<QWidget*>("backgroundLevel"));
    QCOMPARE(backgroundLevelsInUse(), 0);
}

void TestGui::folderPickerMessages() {
    QTemporaryDir dir;
    FolderPicker picker;
    picker.choose(dir.path());
    QCOMPARE(picker.statusPath(), QDir::toNativeSeparators(dir.path()) + "/");
    dialogs.answer = QString("Nova Pasta");
    picker.novaPasta();
    QVERIFY(QDir(dir.filePath("Nova Pasta")).exists());
    picker.novaPasta();
    QCOMPARE(dialogs.messages, QStringList{"Diretório Já Existe!"});
    picker.choose(dir.filePath("não existe"));
    picker.selecionar();
    picker.deletarPasta();
    QCOMPARE(dialogs.messages.mid(1),
             (QStringList{"Diretório Selecionado Não Existe ou Caminho Inválido!",
                          "Diretório Selecionado Não Existe ou Caminho Inválido!"}));
    QVERIFY(picker.DiretorioSelecionado().isEmpty());
    picker.choose(dir.path());
    picker.selecionar();
    QCOMPARE(picker.DiretorioSelecionado(), QDir::toNativeSeparators(dir.path()) + "/");
    QCOMPARE(picker.result(), int(QDialog::Accepted));
    picker.sair();
    QVERIFY(picker.DiretorioSelecionado().isEmpty());
}

void TestGui::folderPickerLineFollowsTheCurrentFolder() {
    QTemporaryDir dir;
    for (const char* name : {"alfa", "beta", "gama"})
        QVERIFY(QDir(dir.path()).mkdir(name));
    const auto line = [&](const QString& name) {
        return QDir::toNativeSeparators(dir.filePath(name)) + "/";
    };
    FolderPicker picker;
    picker.show();
    QTreeView* tree = picker.tree();
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    QVERIFY(model);
    picker.choose(dir.filePath("alfa"));
    QTRY_COMPARE(model->rowCount(model->index(dir.path())), 3);
    QCOMPARE(picker.statusPath(), line("alfa"));
    // The arrow keys move the highlight; the line follows it.
    QTest::keyClick(tree, Qt::Key_Down);
    const QString below = model->filePath(tree->currentIndex());
    QVERIFY(below != dir.filePath("alfa"));
    QCOMPARE(picker.statusPath(), QDir::toNativeSeparators(below) + "/");
    QTest::keyClick(tree, Qt::Key_Up);
    QCOMPARE(picker.statusPath(), line("alfa"));
    // Typing a name moves it too.
    tree->keyboardSearch("gama");
    QCOMPARE(model->filePath(tree->currentIndex()), dir.filePath("gama"));
    QCOMPARE(picker.statusPath(), line("gama"));
    // "Deletar Pasta" leaves the line on the folder above, never on the deleted one.
    picker.deletarPasta();
    QVERIFY(!QDir(dir.filePath("gama")).exists());
    QCOMPARE(picker.statusPath(), QDir::toNativeSeparators(dir.path()) + "/");
    QCOMPARE(model->filePath(tree->currentIndex()), dir.path());
    picker.selecionar();
    QCOMPARE(picker.DiretorioSelecionado(), QDir::toNativeSeparators(dir.path()) + "/");
    QVERIFY(dialogs.messages.isEmpty());
}

void TestGui::statusListColoursAndCurrentLine() {
    QTemporaryDir dir;
    StatusList list;
    StatusListPresenter presenter;
    presenter.setSourceModel(&list);
    for (int i = 0; i < 1000; ++i)
        list.ESCREVE_ESTATUS(dir.filePath(QString("AP%1.CPF").arg(i)), FileStatus::NaoGerado);
    for (int row : {0, 1, 2, 997, 998, 999}) {
        const QColor c = presenter.index(row, 3).data(Qt::BackgroundRole).value<QColor>();
        QCOMPARE(c, row % 2 ? QColor(210, 230, 210) : QColor(255, 255, 236));
    }
    // The finishing report completes the line added last.
    const QString path = dir.filePath("BR201103.BAL");
    list.ESCREVE_ESTATUS(path, FileStatus::SendoPreenchido);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x\r\n");
    f.close();
    list.ESCREVE_ESTATUS(path, FileStatus::ComSucesso);
    QCOMPARE(list.currentLine(), 1000);
    QCOMPARE(presenter.index(1000, 2).data().toString(), QString("1"));
    QCOMPARE(presenter.index(999, 2).data().toString(), QString());
    const QIcon icon = presenter.index(1000, 0).data(Qt::DecorationRole).value<QIcon>();
    QCOMPARE(icon.pixmap(16).toImage(), statusIcon(1).pixmap(16).toImage());
    QVERIFY(statusIcon(1).pixmap(16).toImage() != statusIcon(0).pixmap(16).toImage());
    // A list fed with the reported lines: a line being filled is added, its
    // finishing report completes it.
    StatusList copy;
    copy.applyReported(list.lines().at(0));
    StatusLine filling = list.lines().at(1000);
    filling.status = FileStatus::SendoPreenchido;
    filling.lines.clear();
    copy.applyReported(filling);
    QCOMPARE(copy.lines().size(), 2);
    QCOMPARE(copy.lines().at(1).status, FileStatus::SendoPreenchido);
    copy.applyReported(list.lines().at(1000));
    QCOMPARE(copy.lines().size(), 2);
    QCOMPARE(copy.currentLine(), 1);
    QCOMPARE(copy.lines().at(0).name, QString("AP0.CPF"));
    QCOMPARE(copy.lines().at(1).lines, QString("1"));
    QCOMPARE(copy.lines().at(1).status, FileStatus::ComSucesso);
}

void TestGui::enterOnAStatusLineOpensItsFile() {
    QTemporaryDir dir;
    const QString opened = dir.filePath("opened.txt");
    const QString editor = dir.filePath("editor.sh");
    QVERIFY(test::writeBytes(
        editor, QString("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n").arg(opened).toUtf8()));
    QVERIFY(QFile::setPermissions(editor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(ExportParams::saveEditorPath(editor));
    const auto restore = qScopeGuard([] { ExportParams::saveEditorPath(QString()); });
    const QString file = dir.filePath("GE201103.BAS");
    QVERIFY(test::writeBytes(file, "x\r\n"));
    StatusList list;
    list.ESCREVE_ESTATUS(dir.filePath("AP201103.CPF"), FileStatus::NaoGerado);
    list.ESCREVE_ESTATUS(file, FileStatus::SendoPreenchido);
    list.ESCREVE_ESTATUS(file, FileStatus::ComSucesso);
    StatusListView view(&list);
    view.show();
    // A line without a saved file opens nothing.
    view.setCurrentIndex(view.model()->index(0, 0));
    QTest::keyClick(&view, Qt::Key_Return);
    view.setCurrentIndex(view.model()->index(1, 0));
    QTest::keyClick(&view, Qt::Key_Return);
    QTRY_VERIFY(QFile::exists(opened));
    QTRY_COMPARE(QString::fromUtf8(test::readAll(opened)), QDir::toNativeSeparators(file));
}

void TestGui::reportGroupsByTipoThenId() {
    const QList<ErrorLogEntry> entries = {
        {28, "E", "EMPENHO", "EMPENHO: 1 ENT: 1", "sem CPF", "Compras"},
        {28, "E", "EMPENHO", "EMPENHO: 1 ENT: 1", "sem endereço", "Compras"},
        {28, "E", "EMPENHO", "EMPENHO: 2 ENT: 1", "sem CPF", "Compras"},
        {200, "E", "OÇAMENTO", "", "Percentual ausente", "Orçamento"},
    };
    const auto groups = ErrorReport::groups(entries);
    QCOMPARE(groups.size(), 3);
    QCOMPARE(groups[0].entries.size(), 2);
    QCOMPARE(groups[2].tipo, QString("OÇAMENTO"));
    ErrorReport report({"2011", "PREFEITURA DE TESTE", "RUA A, 1", "12.345.678/0001-90", {}}, entries);
    const QString text = report.document()->toPlainText();
    QVERIFY(text.contains("Exercício: 2011"));
    QVERIFY(text.contains("RELATORIO DE ERROS - EXPORTAÇÃO DAK"));
    const qsizetype first = text.indexOf("ID: EMPENHO: 1 ENT: 1");
    const qsizetype second = text.indexOf("ID: EMPENHO: 2 ENT: 1");
    QVERIFY(first >= 0 && second > first);
    QCOMPARE(text.count("Tipo:"), 3);
    QCOMPARE(text.count("Erro:"), 4);
    QCOMPARE(text.count("Solução:"), 4);
    QVERIFY(text.indexOf("sem endereço") < second);
    QTemporaryDir dir;
    QVERIFY(report.writePdf(dir.filePath("r.pdf")));
    QVERIFY(QFileInfo(dir.filePath("r.pdf")).size() > 1000);
}

void TestGui::previewSavesThePdf() {
    ErrorReport report({"2011", "PREFEITURA DE TESTE", "", "", {}},
                       {{28, "E", "EMPENHO", "EMPENHO: 1", "sem CPF", "Compras"}});
    QPrinter printer(QPrinter::HighResolution);
    ReportPreview preview(report, &printer);
    QAction* save = nullptr;
    for (QToolBar* bar : preview.findChildren<QToolBar*>())
        for (QAction* a : bar->actions())
            if (a->text() == "Salvar PDF")
                save = a;
    QVERIFY2(save, "no \"Salvar PDF\" on the preview's tool bar");
    QTemporaryDir dir;
    const auto cases = {
        std::pair{dir.filePath("relatorio"), true}, // ".pdf" is added
        std::pair{dir.filePath("sem pasta/relatorio.pdf"), false},
    };
    for (const auto& [path, written] : cases) {
        dialogs.messages.clear();
        dialogs.saveAs = path;
        save->trigger();
        const QString pdf = path.endsWith(".pdf") ? path : path + ".pdf";
        QCOMPARE(QFileInfo(pdf).size() > 1000, written);
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages.first().startsWith("Relatório salvo em:"), written);
    }
    // Cancelling the file choice writes and says nothing.
    dialogs.messages.clear();
    dialogs.saveAs.reset();
    save->trigger();
    QVERIFY(dialogs.messages.isEmpty());
}

void TestGui::pdfStartsInTheExportRootNamedForTheMonth() {
    QTemporaryDir exportRoot;
    const struct {
        QString title;
        QString folder;
        QString initial;
    } cases[] = {
        {ErrorReport::defaultTitle(), exportRoot.path(), exportRoot.filePath("RELATORIO_DE_ERROS_201103.pdf")},
        {verificaCadastrosTitle(), exportRoot.path(),
         exportRoot.filePath("VERIFICACAO_DOS_CADASTROS_201103.pdf")},
        // A root that is not there: the home folder.
        {ErrorReport::defaultTitle(), exportRoot.filePath("sumiu"),
         QDir::home().filePath("RELATORIO_DE_ERROS_201103.pdf")},
    };
    for (const auto& c : cases) {
        ErrorReport report({"2011", "PREFEITURA DE TESTE", "", "", "03 - Março"},
                           {{28, "E", "EMPENHO", "EMPENHO: 1", "sem CPF", "Compras"}}, c.title);
        QPrinter printer(QPrinter::HighResolution);
        ReportPreview preview(report, &printer);
        preview.setPdfFolder(c.folder);
        dialogs.saveAs.reset();
        dialogs.saveInitial.clear();
        preview.savePdf();
        QCOMPARE(dialogs.saveInitial, c.initial);
    }
}

void TestGui::previewAndPackageInformationCloseByButton() {
    const auto fechar = [](QWidget* w) -> QPushButton* {
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == "&Fechar")
                return b;
        return nullptr;
    };
    ErrorReport report({"2011", "PREFEITURA DE TESTE", "", "", {}}, {});
    QPrinter printer(QPrinter::HighResolution);
    ReportPreview preview(report, &printer);
    PackageInfo info;
    for (QDialog* dialog : std::initializer_list<QDialog*>{&preview, &info}) {
        dialog->show();
        QPushButton* button = fechar(dialog);
        QVERIFY2(button, dialog->windowTitle().toUtf8());
        QVERIFY(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
    }
}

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

void TestGui::menuAndButtonsHaveMnemonics() {
    MainWindow window("ana");
    window.show();
    QVERIFY(openForm(window));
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

void TestGui::altLetterReachesTheMenuAndTheSideBar() {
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

void TestGui::fileDialogIsQtsOwnInPortuguese() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("03"));
    QVERIFY(writeDated(dir.filePath("relatorio.pdf"), "%PDF",
                       QDateTime(QDate(2011, 4, 2), QTime(10, 0))));
    // The columns: no system locale's "13 Dec", no "Folder".
    QFileSystemModel files;
    files.setRootPath(dir.path());
    QAbstractProxyModel* columns = portugueseFileColumns(&files);
    columns->setSourceModel(&files);
    QTRY_COMPARE(files.rowCount(files.index(dir.path())), 2);
    const QModelIndex pdf = columns->mapFromSource(files.index(dir.filePath("relatorio.pdf")));
    const QModelIndex folder = columns->mapFromSource(files.index(dir.filePath("03")));
    QCOMPARE(pdf.siblingAtColumn(2).data().toString(), QString("Arquivo PDF"));
    QCOMPARE(pdf.siblingAtColumn(3).data().toString(), QString("02/04/2011 10:00"));
    QCOMPARE(folder.siblingAtColumn(2).data().toString(), QString("Pasta"));
    QCOMPARE(pdf.siblingAtColumn(0).data().toString(), QString("relatorio.pdf"));

    // "Salvar PDF" asks in Qt's own dialog, in the folder and with the name offered.
    Dialogs::install(nullptr);
    const auto back = qScopeGuard([this] { Dialogs::install(&dialogs); });
    bool qtOwn = false, withColumns = false;
    QString shownFolder, offered;
    const auto closer = answerModal<QFileDialog>([&](QFileDialog* box) {
        qtOwn = box->testOption(QFileDialog::DontUseNativeDialog);
        withColumns = box->proxyModel() != nullptr;
        shownFolder = box->directory().absolutePath();
        offered = box->selectedFiles().value(0);
        box->reject();
    });
    const auto chosen = Dialogs::current().askSaveFileName(
        "Salvar PDF", dir.filePath("RELATORIO_DE_ERROS_201103.pdf"), "Arquivos PDF (*.pdf)");
    QVERIFY(!chosen);
    QVERIFY(qtOwn);
    QVERIFY(withColumns);
    QCOMPARE(shownFolder, QDir(dir.path()).absolutePath());
    QCOMPARE(offered, dir.filePath("RELATORIO_DE_ERROS_201103.pdf"));
}

void TestGui::qtTextsInPortuguese() {
    QVERIFY(installQtTranslations(*qApp));
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                             QDialogButtonBox::Save);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QString("Cancelar"));
    QCOMPARE(buttons.button(QDialogButtonBox::Save)->text(), QString("Salvar"));
}

void TestGui::verificarCadastrosShowsTheFindings() {
    MainWindow window("ana");
    window.show();
    ExportForm* form = openForm(window);
    QVERIFY(form);
    dialogs.messages.clear();
    // The test entities have no organ: the check lists them in its own report,
    // previewed for printing, and the form is idle again afterwards.
    QString previewTitle;
    const auto closer = answerModal<ReportPreview>([&](ReportPreview* preview) {
        previewTitle = preview->windowTitle();
        preview->reject();
    });
    QTest::mouseClick(form->btnVerificar, Qt::LeftButton);
    QVERIFY(!form->btnGeraArq->isEnabled()); // no run while the check reads
    QTRY_COMPARE_WITH_TIMEOUT(previewTitle, verificaCadastrosTitle(), 30000);
    QTRY_VERIFY(form->btnGeraArq->isEnabled());
    QVERIFY(form->btnVerificar->isEnabled());
    QVERIFY(dialogs.messages.isEmpty());
}

// The report heads its pages with the run's reference month and financial
// year; a client record without its year (MEXER 0) printed "Exercício: 0".
void TestGui::reportNamesTheRunsMonthAndYear() {
    QVERIFY(test::exec("UPDATE CADCLI SET MEXER = 0"));
    const auto restore = qScopeGuard([] { test::exec("UPDATE CADCLI SET MEXER = NULL"); });
    QTemporaryDir own;
    MainWindow window("ana");
    window.show();
    ExportForm* form = openForm(window);
    QVERIFY(form);
    form->edCaminho->setText(own.path() + "/");
    form->chINICIAL->setChecked(true); // the opening budget logs an error
    QSignalSpy finished(form, &ExportForm::runFinished);
    QTest::mouseClick(form->btnGeraArq, Qt::LeftButton);
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.first().first().value<RunResult>(), RunResult::WithErrors);
    // The month box moves on after the run: the report stays the run's.
    form->cboMesDAK->setCurrentIndex(5);
    QStringList heads;
    const auto closer = answerModal<ReportPreview>([&](ReportPreview* preview) {
        const QString text = preview->report().document()->toPlainText();
        // A <br> is a line separator in the plain text.
        heads << text.left(text.indexOf("RELATORIO"))
                     .replace(QChar::LineSeparator, '\n')
                     .trimmed();
        preview->reject();
    });
    // "Visualizar Erros", then "Verificar Cadastros" for June.
    QTest::mouseClick(form->btnVisualizar, Qt::LeftButton);
    QTRY_COMPARE(heads.size(), 1);
    QTest::mouseClick(form->btnVerificar, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(heads.size(), 2, 30000);
    QCOMPARE(heads[0].section('\n', 0, 1), QString("Exercício: 2011\nMês de Referência: 03 - Março"));
    QCOMPARE(heads[1].section('\n', 0, 1), QString("Exercício: 2011\nMês de Referência: 06 - Junho"));
}

// The start-up message comes before any window of the program: Enter must
// close it even when its button does not hold the focus.
void TestGui::enterClosesAMessageWhateverHasTheFocus() {
    Dialogs::install(nullptr);
    const auto back = qScopeGuard([this] { Dialogs::install(&dialogs); });
    bool closedByEnter = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // The text has the focus, as a click on it gives it.
        auto* text = box->findChild<QLabel*>("qt_msgbox_label");
        if (text) {
            text->setFocusPolicy(Qt::ClickFocus);
            text->setFocus();
        }
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box,
                        Qt::Key_Return);
        closedByEnter = !box->isVisible();
        if (!closedByEnter)
            box->done(0); // never left waiting for an answer
    });
    Dialogs::current().show(Connection::startFailure("Device or resource busy"));
    QVERIFY(closedByEnter);
}

void TestGui::texts() {
    PesquisaEmpresa search;
    QCOMPARE(search.windowTitle(), QString("Pesquisa de Empresas"));
    QVERIFY(search.errorText().isEmpty());
    QCOMPARE(search.grid()->model()->rowCount(), 2);
    // The client's name comes from CADCLI through the checked read.
    QVERIFY(test::exec("UPDATE CADCLI SET CLNT1 = 'PREFEITURA MUNICIPAL DE TESTE'"));
    MainWindow window("ana");
    window.show();
    QCOMPARE(window.statusPanel(1)->text(), QString("PREFEITURA MUNICIPAL DE TESTE"));
    QCOMPARE(window.statusPanel(0)->text(), QString("2011"));
    QApplication::processEvents();
    QVERIFY(dialogs.messages.isEmpty());
}

void TestGui::entitySearchTellsAFailedRead() {
    {
        QSqlDatabase closed = QSqlDatabase::addDatabase("QIBASE", "never-opened");
        PesquisaEmpresa search(nullptr, closed);
        QVERIFY(!search.errorText().isEmpty());
        search.show();
        QTRY_COMPARE(dialogs.messages.size(), 1);
        QVERIFY(dialogs.messages.first().startsWith("A lista de entidades não pôde ser lida"));
    }
    QSqlDatabase::removeDatabase("never-opened");
}

// Without the host's help file, or with it but no viewer, the program's own
// page of the topic answers; nothing is left to a message.
void TestGui::helpWithoutFileOrViewerShowsOwnPage() {
    const QString chm = programFile("VELT9.chm");
    const auto cleanup = qScopeGuard([&] { QFile::remove(chm); });
    const auto shownPage = [] {
        QStringList pages;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* h = qobject_cast<HelpWindow*>(w); h && h->isVisible())
                pages << h->currentPage();
        return pages;
    };
    AbreAjuda("::/IDH_Topic2060.htm");
    QCOMPARE(shownPage(), QStringList{"exportacao.html"});
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<HelpWindow*>(w))
            delete w;
    QVERIFY(test::writeBytes(chm, "ITSF"));
    QTemporaryDir emptyPath;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", emptyPath.path().toLocal8Bit());
    const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
    AbreAjuda("::/IDH_Topic1980.htm");
    QCOMPARE(shownPage(), QStringList{"orgaos.html"});
    QVERIFY(dialogs.messages.isEmpty());
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<HelpWindow*>(w))
            delete w;
}

void TestGui::packageInformationListsTheLoadedModules() {
    PackageInfo info;
    QTreeWidget* tree = info.tree();
    QVERIFY(tree->topLevelItemCount() > 5);
    QCOMPARE(tree->topLevelItem(0)->text(0),
             QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    QVERIFY(!tree->findItems("libQt6Widgets", Qt::MatchStartsWith).isEmpty());
    QVERIFY(!tree->findItems("libfbclient", Qt::MatchStartsWith).isEmpty());
}

void TestGui::terminationSignalClosesLikeTheWindow() {
    FileGate gate("GE201103.BAS");
    MainWindow window("ana");
    const auto letGo = qScopeGuard([&] { gate.open(); });
    window.show();
    ExportForm* form = openForm(window);
    QVERIFY(form);
    gate.attach(form);
    onTerminationSignals([&window] { window.closeWithoutAsking(); });
    QSignalSpy closed(&window, &MainWindow::closed);
    QSignalSpy finished(form, &ExportForm::runFinished);
    QTest::mouseClick(form->btnGeraArq, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(gate.held(), 60000);
    std::raise(SIGTERM);
    // The run is cancelled after its file and waited for; nobody is asked.
    QTRY_COMPARE(form->lblStatus->text(), ExportForm::cancellingText());
    QVERIFY(window.isVisible());
    gate.open();
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.first().first().value<RunResult>(), RunResult::Cancelled);
    QTRY_COMPARE(closed.size(), 1);
    QVERIFY(!window.isVisible());
    QVERIFY(dialogs.questions.isEmpty());
    QVERIFY(dialogs.messages.isEmpty());
}

QTEST_MAIN(TestGui)
#include "tst_gui.moc"
