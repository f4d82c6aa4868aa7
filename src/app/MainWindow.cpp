/*
 * Builds the application's main frame: a side bar of three buttons and a menu built from
 * menuEntries(), beside a multi-document area, and a four-panel status bar whose first two panels
 * are filled on the first show. The export form lives in an inner window of that area. Closing the
 * frame, closing that inner window, or opening a fresh form while its run is active all go through
 * askToStopRun, unless closeWithoutAsking was called. The flags m_closing, m_closeWithoutAsking
 * and m_freshFormPending keep these paths from asking twice or acting before the run has ended,
 * and closed is emitted only for an accepted close.
 */
#include "app/MainWindow.h"

#include "app/ExportForm.h"
#include "app/MenuEntries.h"
#include "data/Connection.h"
#include "data/ProgramFolder.h"
#include "data/VeltSettings.h"
#include "report/ErrorReport.h"
#include "widgets/Dialogs.h"
#include "widgets/OpenHelp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kavra::app {

namespace {
// Set on the export form's inner window once the user agreed to stop its run.
constexpr char kStopAgreed[] = "kavraStopAgreed";

// A side-bar button that Enter presses, as Space does.
class SideBarButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    // Return and Enter both click; the event is accepted so it goes no further, and every other
    // key, Space included, keeps the tool button's own handling.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            event->accept();
            return;
        }
        QToolButton::keyPressEvent(event);
    }
};
} // namespace

// Taken from the KAVRA_VERSION macro inside QStringLiteral, so the macro must expand to a string
// literal.
QString MainWindow::version() {
    return QStringLiteral(KAVRA_VERSION);
}

// When the file programFile gives for KAVRA8.exe exists, the title carries that file's
// modification time and the version; otherwise it is a fixed text.
QString MainWindow::caption() {
    const QFileInfo exe(programFile(QStringLiteral("KAVRA8.exe")));
    if (!exe.exists())
        return QStringLiteral("KAV-RA - Prestação de Contas Mensal ao Tribunal de Contas (DAK)");
    return QStringLiteral("VELT 8.0 - MODULO KAV-RA - Atualizado dia ") +
           exe.lastModified().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) +
           QStringLiteral("   Versão : ") + version();
}

// The side bar keeps its fixed width at stretch 0 and the MDI area takes the remaining width with
// stretch 1; help is bound with ligaAjuda to the same page that arquivoDeHelp opens.
MainWindow::MainWindow(const QString& userName, QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(caption());
    setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_mdi = new QMdiArea(this);
    m_mdi->setBackground(QColor(96, 110, 130));
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(buildSideBar());
    row->addWidget(m_mdi, 1);
    setCentralWidget(central);
    buildMenu();
    ligaAjuda(this, nullptr, QStringLiteral("::/KAV_RA_DAK_PG1.htm"));

    // Panels 0 to 2 get fixed widths; the 0 for the last panel means no fixed width and stretch 1,
    // so the user panel takes the rest. Panels 0 and 1 stay empty until showEvent fills in the
    // year and the client name.
    const int widths[] = {108, 360, 110, 0};
    for (int i = 0; i < 4; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setAlignment(Qt::AlignCenter);
        m_panels[i]->setFrameShape(QFrame::StyledPanel);
        if (widths[i] > 0)
            m_panels[i]->setFixedWidth(widths[i]);
        statusBar()->addWidget(m_panels[i], widths[i] > 0 ? 0 : 1);
    }
    m_panels[2]->setText(QStringLiteral("Versão : ") + version());
    m_panels[3]->setText(QStringLiteral("Usuário: ") + userName);
    resize(1100, 760);
}

QWidget* MainWindow::buildSideBar() {
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("sideBar"));
    bar->setFixedWidth(104);
    bar->setFrameShape(QFrame::StyledPanel);
    bar->setStyleSheet(QStringLiteral(
        "#sideBar { background: #dfe6ee; } #sideTitle { background: #3d5a80; color: white; "
        "font-weight: bold; padding: 4px; }"));
    auto* layout = new QVBoxLayout(bar);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* title = new QLabel(QStringLiteral("KAV-RA (DAK)"), bar);
    title->setObjectName(QStringLiteral("sideTitle"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    // Each row drives one button, and its member-function pointer is the slot the click is
    // connected to.
    const struct {
        const char* text;
        const char* hint;
        QStyle::StandardPixmap icon;
        void (MainWindow::*slot)();
    } buttons[] = {
        // Mnemonics of their own: the menu takes C, R and U, the export form A, N, V, E, P, J.
        {"&Gerar Arquivos", "Impressão dos Anexos", QStyle::SP_FileDialogDetailedView,
         &MainWindow::gerarArquivos},
        {"Arquivo de &Help", "Abrir Arquivo de Ajuda", QStyle::SP_DialogHelpButton,
         &MainWindow::arquivoDeHelp},
        {"&Sair", "Sair", QStyle::SP_DialogCloseButton, &MainWindow::sair},
    };
    for (const auto& b : buttons) {
        auto* button = new SideBarButton(bar);
        // StrongFocus lets Tab reach the buttons, so SideBarButton's Enter handling can be used
        // without the mouse.
        button->setFocusPolicy(Qt::StrongFocus);
        // The object name is the caption without its mnemonic marker, e.g. "&Gerar Arquivos"
        // becomes "Gerar Arquivos".
        button->setObjectName(QString::fromUtf8(b.text).remove(QLatin1Char('&')));
        button->setText(QString::fromUtf8(b.text));
        button->setToolTip(QString::fromUtf8(b.hint));
        button->setIcon(style()->standardIcon(b.icon));
        button->setIconSize(QSize(32, 32));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(button, &QToolButton::clicked, this, b.slot);
        layout->addWidget(button);
    }
    // The trailing stretch keeps the buttons packed under the title instead of spread down the
    // bar.
    layout->addStretch();
    return bar;
}

// A new menu starts whenever the group string differs from the previous entry's, so a group's
// entries must be adjacent and spelled identically; a group that returns later gets a second menu.
void MainWindow::buildMenu() {
    QMenu* current = nullptr;
    QString group;
    for (const MenuEntry& entry : menuEntries()) {
        if (!current || entry.group != group) {
            group = entry.group;
            current = menuBar()->addMenu(group);
        }
        QAction* action = current->addAction(entry.caption);
        // The std::function is copied into the lambda, so the slot does not refer to the loop's
        // temporary entry.
        const auto open = entry.open;
        connect(action, &QAction::triggered, this, [this, open] { open(this); });
    }
}

// Runs on every show, but m_clientRead limits the settings and database reads to the first one.
void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_clientRead)
        return;
    m_clientRead = true;
    const QString ano = VeltSettings::read().ano;
    m_panels[0]->setText(ano);
    QString error;
    m_panels[1]->setText(ReportHeader::fromClient(Connection::database(), ano, 0, &error).nome);
    // Deferred with a zero timer so the message opens after this show event has returned and the
    // window is up.
    if (!error.isEmpty()) // told once the window is up
        QTimer::singleShot(0, this, [error] { showMessage(errorMessage(error)); });
}

// Null both when there is no export form and when the form exists but is idle.
ExportForm* MainWindow::runningExport() const {
    ExportForm* form = exportForm();
    return form && form->isRunning() ? form : nullptr;
}

bool MainWindow::askToStopRun(ExportForm* form, const QString& question,
                              const std::function<void()>& stop) {
    // The run may end while the question is open: its end message must not
    // open over the question, and the answer must meet the run it was about.
    const QPointer<ExportForm> held(form);
    // Paired with releaseRunEvents below; `stop` runs between them, so an end message held back
    // during the question arrives only after the answer has acted.
    form->holdRunEvents();
    const bool yes = Dialogs::current().askYesNo(
        {QStringLiteral("Atenção"),
         QStringLiteral("Há uma geração de arquivos em andamento.\n") + question,
         MessageIcon::Question});
    if (yes)
        stop();
    // The QPointer skips the release when the form was destroyed while the question was open.
    if (held)
        held->releaseRunEvents();
    return yes;
}

void MainWindow::quitAfterRun(ExportForm* form) {
    if (!form->isRunning()) {
        // Queued because this is reached from inside closeEvent; the new close happens after the
        // current event returns and then finds no running export.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    m_closing = true;
    // Connected before cancelForQuit so the end of the run cannot be missed. It is single-shot,
    // and m_closing stops closeEvent from asking again while it waits.
    connect(
        form, &ExportForm::runFinished, this,
        [this] {
            m_closing = false;
            close();
        },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    form->cancelForQuit();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A run is stopped after its current file and waited for; the window
    // stays up and answering meanwhile, and closes when the run has ended.
    if (ExportForm* form = runningExport()) {
        // While m_closing is set a stop is already under way, so repeated close attempts are only
        // ignored.
        if (!m_closing) {
            const auto stop = [this, form] { quitAfterRun(form); };
            if (m_closeWithoutAsking)
                stop();
            else
                askToStopRun(form, QStringLiteral("Deseja cancelá-la e sair do programa?"), stop);
        }
        // The close is always refused while a run is active; quitAfterRun closes again later.
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    // The base handler may leave the event refused, and closed is emitted only for a close that
    // really happens.
    if (event->isAccepted())
        emit closed();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* inner = qobject_cast<QMdiSubWindow*>(watched);
    ExportForm* form = runningExport();
    // Only a Close of the inner window that holds the running export is stopped here; frame
    // shutdown, closeWithoutAsking and an earlier "Sim" (kStopAgreed) pass it through.
    if (event->type() != QEvent::Close || !inner || !form || inner->widget() != form ||
        m_closing || m_closeWithoutAsking || inner->property(kStopAgreed).toBool())
        return QMainWindow::eventFilter(watched, event);
    // The inner window may be deleted while the question is open, so the flag is set only if it
    // still exists.
    const QPointer<QMdiSubWindow> held(inner);
    if (!askToStopRun(form, QStringLiteral("Deseja cancelá-la e fechar a tela de geração?"),
                      [held] {
                          if (held)
                              held->setProperty(kStopAgreed, true);
                      })) {
        // On "Não" the close is refused and the event consumed; on "Sim" it goes on to the inner
        // window.
        event->ignore();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeWithoutAsking() {
    // Set first so closeEvent and eventFilter skip their questions, including those the closed
    // dialogs would otherwise lead to.
    m_closeWithoutAsking = true;
    // Open dialogs would keep the program waiting for an answer nobody gives.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
            dialog->reject();
    // This still waits for a running export to stop, through quitAfterRun.
    close();
}

QMdiSubWindow* MainWindow::visibleInnerWindow() const {
    QMdiSubWindow* active = m_mdi->activeSubWindow();
    // Without an active inner window, the last one in the area's list is used.
    if (!active && !m_mdi->subWindowList().isEmpty())
        active = m_mdi->subWindowList().last();
    return active && active->isVisible() ? active : nullptr;
}

ExportForm* MainWindow::exportForm() const {
    // Returns the first inner window whose widget is an ExportForm; the form is not required to be
    // running.
    for (QMdiSubWindow* w : m_mdi->subWindowList())
        if (auto* form = qobject_cast<ExportForm*>(w->widget()))
            return form;
    return nullptr;
}

void MainWindow::gerarArquivos() {
    // Clicks are ignored while the frame waits for a run to stop before closing.
    if (m_closing)
        return;
    if (QMdiSubWindow* open = visibleInnerWindow()) {
        // A run is not lost to one click: asked as "Sair" asks.
        ExportForm* running = runningExport();
        if (running && open->widget() == running &&
            !askToStopRun(running,
                          QStringLiteral("Deseja cancelá-la e abrir uma nova tela de geração?"),
                          [open] { open->setProperty(kStopAgreed, true); }))
            return;
        // A refused close means the inner window stays until its run stops; since it is deleted on
        // close, its destroyed signal then retries this method.
        if (!open->close()) {
            // A running export stops after its current file and then closes
            // its window; the fresh form opens when that window has gone.
            if (!m_freshFormPending) {
                m_freshFormPending = true;
                connect(
                    open, &QObject::destroyed, this,
                    [this] {
                        m_freshFormPending = false;
                        gerarArquivos();
                    },
                    Qt::QueuedConnection);
            }
            return;
        }
    }
    // Updates are off so the form is not painted at its normal size before it is maximised.
    setUpdatesEnabled(false);
    auto* form = new ExportForm;
    QMdiSubWindow* window = m_mdi->addSubWindow(form);
    // Deleting on close is what makes destroyed fire for the retry above.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Without this filter, the inner window's close button would not ask before stopping a run.
    window->installEventFilter(this);
    window->setWindowTitle(form->windowTitle());
    window->setWindowIcon(windowIcon());
    window->showMaximized();
    setUpdatesEnabled(true);
}

void MainWindow::arquivoDeHelp() {
    AbreAjuda(QStringLiteral("::/KAV_RA_DAK_PG1.htm"));
}

void MainWindow::sair() {
    QMdiSubWindow* open = visibleInnerWindow();
    if (!open) {
        // With no visible inner window, the frame's closeEvent still asks about an export whose
        // window is hidden.
        close();
        return;
    }
    // A run is not lost to one click: the inner window asks, as its close button does.
    open->close();
}

} // namespace kavra::app
