/*
 * Collects the export inputs, runs the export on a worker thread and shows the run's progress,
 * status lines and messages while the window keeps answering input. Each worker signal reaches the
 * GUI thread through a queued connection and then goes into a pending queue, which is drained in
 * order. A modal message box or a hold pauses the drain, so later events wait behind it. The
 * registers check and the delivery package each run on a thread of their own through inBackground,
 * and setRunning enables the buttons from all three threads together. The run thread is waited on
 * and released in finishRun, which also closes the form when a close came during the run.
 */
#include "app/ExportForm.h"

#include "app/ReportPreview.h"
#include "app/StatusListView.h"
#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/ExportParams.h"
#include "data/VeltSettings.h"
#include "delivery/DeliveryPackage.h"
#include "export/DataCheck.h"
#include "export/RecordHelpers.h"
#include "registers/EntityLookup.h"
#include "registers/PesquisaEmpresa.h"
#include "report/ErrorReport.h"
#include "widgets/Dialogs.h"
#include "widgets/FolderPicker.h"
#include "widgets/FormStack.h"
#include "widgets/OpenHelp.h"
#include "widgets/WaitWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QThread>
#include <QVBoxLayout>

namespace kavra::app {

namespace {
// Exactly one row gets the singular text; any other count, zero included, uses %L1, which groups
// the digits by the current locale.
QString rowsText(int rows) {
    return rows == 1 ? QStringLiteral("1 registro") : QStringLiteral("%L1 registros").arg(rows);
}
} // namespace

// With WA_DeleteOnClose, a close that is accepted deletes the form. The saved parameters are not
// read here but on the first show.
ExportForm::ExportForm(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Gera Arquivo TXT"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildLayout();
}

ExportForm::~ExportForm() {
    // Normally the form closes only when idle; a run still going when it is
    // destroyed is stopped after its file, and its late events are dropped.
    if (m_thread) {
        m_worker->requestCancel();
        // The thread's lambda holds a raw pointer to m_worker, which is destroyed with the form,
        // so the thread must have ended first.
        m_thread->wait();
    }
    // A package being written or a check under way is finished: seconds at most.
    if (m_packaging)
        m_packaging->wait();
    if (m_checking)
        m_checking->wait();
}

QString ExportForm::cancellingText() {
    return QStringLiteral("Cancelando... a geração para ao fim do arquivo atual");
}

void ExportForm::buildLayout() {
    // Everything lives in a scroll area: on a small screen the form scrolls
    // instead of pushing its buttons off the window.
    scrollArea = new QScrollArea(this);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setWidgetResizable(true);
    auto* content = new QWidget(scrollArea);
    content->setObjectName(QStringLiteral("exportContent"));

    // Every widget below is a child of content, which the scroll area takes over at the end of
    // buildLayout.
    cboMesDAK = new QComboBox(content);
    cboMesDAK->addItems(ExportInputs::monthItems());
    cboMesDAK->setPlaceholderText(QStringLiteral(" <Escolha o Mês>"));
    // Starts with no month, so the placeholder shows and inputs() reports month 0 until one is
    // chosen.
    cboMesDAK->setCurrentIndex(-1);
    // Connected after the index is cleared, so the initial -1 does not change the Orçamento box.
    connect(cboMesDAK, &QComboBox::currentIndexChanged, this, &ExportForm::cboMesDAKChange);

    edCaminho = new QLineEdit(content);
    btnAbrir = new QPushButton(QStringLiteral("..."), content);
    btnAbrir->setFixedWidth(32);
    btnAbrir->setToolTip(QStringLiteral("Selecionar a pasta"));
    connect(btnAbrir, &QPushButton::clicked, this, &ExportForm::escolherPasta);
    edMunicipio = new QLineEdit(content);
    edMunicipio->setMaxLength(3);
    // Three digits do not need the form's width; the entity's name beside does.
    const int codeWidth =
        edMunicipio->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 16;
    edMunicipio->setFixedWidth(codeWidth);
    btnEntidade = new QPushButton(QStringLiteral("..."), content);
    btnEntidade->setFixedWidth(32);
    btnEntidade->setToolTip(QStringLiteral("Pesquisar a entidade"));
    connect(btnEntidade, &QPushButton::clicked, this, &ExportForm::escolherEntidade);
    edEmpresa = new QLineEdit(content);
    edEmpresa->setFixedWidth(codeWidth);
    connect(edEmpresa, &QLineEdit::editingFinished, this, &ExportForm::lookUpEntity);
    lblNome = new QLabel(content);
    lblNome->setStyleSheet(QStringLiteral("font-weight: bold"));
    lblNome->setWordWrap(true); // a long name takes a second line, never the next group's place
    // Room for two lines whether a name is shown or not: the form does not jump.
    lblNome->setMinimumHeight(2 * lblNome->fontMetrics().lineSpacing());
    lblNome->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* inputs = new QGridLayout;
    inputs->addWidget(new QLabel(QStringLiteral("Mês de Referência:"), content), 0, 0);
    inputs->addWidget(cboMesDAK, 0, 1, 1, 2);
    inputs->addWidget(new QLabel(QStringLiteral("Salvar Arquivos em:"), content), 1, 0);
    inputs->addWidget(edCaminho, 1, 1);
    inputs->addWidget(btnAbrir, 1, 2);
    // The short fields with their button, and the space after them left free.
    auto* municipioRow = new QHBoxLayout;
    municipioRow->addWidget(edMunicipio);
    municipioRow->addWidget(btnEntidade);
    municipioRow->addStretch();
    inputs->addWidget(new QLabel(QStringLiteral("Município:"), content), 2, 0);
    inputs->addLayout(municipioRow, 2, 1, 1, 2);
    inputs->addWidget(new QLabel(QStringLiteral("Entidade Contábil:"), content), 3, 0);
    inputs->addWidget(edEmpresa, 3, 1, 1, 2, Qt::AlignLeft);
    inputs->addWidget(lblNome, 4, 1, 1, 2);
    // Only column 1 grows, so the extra width goes to the path field and the entity name.
    inputs->setColumnStretch(1, 1);

    auto* tipo = new QGroupBox(QStringLiteral("Tipo de Entidade"), content);
    auto* tipoLayout = new QVBoxLayout(tipo);
    // A QButtonGroup is a QObject, not a widget, so the form owns it rather than the group box.
    RzTipoEntidade = new QButtonGroup(this);
    const char* const kinds[] = {"Dados da Prefeitura", "Dados da Câmara",
                                 "Dados de Institutos e Outros"};
    // The ids 0 to 2 are the tipoEntidade values of ExportInputs: inputs() reads checkedId and
    // loadParams selects a button by the saved value.
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(kinds[i]), tipo);
        RzTipoEntidade->addButton(b, i);
        tipoLayout->addWidget(b);
    }
    RzTipoEntidade->button(0)->setChecked(true);

    auto* options = new QGroupBox(QStringLiteral("Arquivos Opcionais"), content);
    auto* optionsLayout = new QGridLayout(options);
    const QString hint = QStringLiteral("01. ORÇAMENTO\n24. RESTOS INSCRITOS\n29. SALDO INICIAL");
    // Every optional box starts checked and shares one tooltip.
    auto box = [&](const char* text, int row, int col) {
        auto* c = new QCheckBox(QString::fromUtf8(text), options);
        c->setChecked(true);
        c->setToolTip(hint);
        optionsLayout->addWidget(c, row, col);
        return c;
    };
    // loadParams leaves this box alone; it follows the chosen month through cboMesDAKChange.
    chINICIAL = box("Orçamento", 0, 0);
    chLICITACAO = box("Licitações", 0, 1);
    chCONTRATOS = box("Contratos", 1, 0);
    chOBRAS = box("Obras", 1, 1);
    chPATRIMONIO = box("Patrimônio", 2, 0);
    chPESSOAL = box("Pessoal", 2, 1);

    btnGeraArq = new QPushButton(QStringLiteral("Gerar &Arquivos"), content);
    btnGeraArq->setObjectName(QStringLiteral("btnGeraArq"));
    BitParar = new QPushButton(QStringLiteral("Ca&ncelar"), content);
    BitParar->setObjectName(QStringLiteral("BitParar"));
    BitParar->setEnabled(false); // nothing to cancel until a run starts
    // Enter in the form's fields starts the run, as a dialog's default button does.
    btnGeraArq->setDefault(true);
    btnVisualizar = new QPushButton(QStringLiteral("Visualizar &Erros"), content);
    btnVisualizar->setObjectName(QStringLiteral("btnVisualizar"));
    // Shown by finishRun only when the outcome asks for it.
    btnVisualizar->setVisible(false);
    btnVerificar = new QPushButton(QStringLiteral("&Verificar Cadastros"), content);
    btnVerificar->setObjectName(QStringLiteral("btnVerificar"));
    btnVerificar->setToolTip(QStringLiteral("Lista, antes da geração, o que nos cadastros e nos "
                                            "dados do mês deixará os arquivos errados ou incompletos."));
    connect(btnVerificar, &QPushButton::clicked, this, &ExportForm::verificarCadastros);
    btnPacote = new QPushButton(QStringLiteral("&Pacote de Entrega"), content);
    btnPacote->setObjectName(QStringLiteral("btnPacote"));
    btnPacote->setToolTip(QStringLiteral("Grava um arquivo ZIP com os arquivos do mês e o "
                                         "manifesto, ao lado da pasta do mês."));
    btnPacote->setVisible(false);
    btnAjuda = new QPushButton(QStringLiteral("A&juda"), content);
    connect(btnPacote, &QPushButton::clicked, this, &ExportForm::gerarPacote);
    connect(btnGeraArq, &QPushButton::clicked, this, &ExportForm::btnGeraArqClick);
    connect(BitParar, &QPushButton::clicked, this, &ExportForm::cancelar);
    connect(btnVisualizar, &QPushButton::clicked, this, &ExportForm::visualizarErros);
    ligaAjuda(this, btnAjuda, QStringLiteral("::/IDH_Topic2060.htm"));

    // One width for the column, the buttons shown after a run or not.
    const int buttonWidth =
        qMax(btnVerificar->sizeHint().width(), btnPacote->sizeHint().width()) + 8;
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {btnGeraArq, BitParar, btnVerificar, btnVisualizar, btnPacote, btnAjuda}) {
        b->setMinimumHeight(30);
        b->setMinimumWidth(buttonWidth);
        buttons->addWidget(b);
    }
    buttons->addStretch();

    auto* groups = new QHBoxLayout;
    groups->addWidget(tipo);
    groups->addWidget(options);
    groups->addStretch();
    auto* left = new QVBoxLayout;
    left->addLayout(inputs);
    left->addLayout(groups);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(buttons);

    GParte = new QProgressBar(content);
    GParte->setObjectName(QStringLiteral("GParte"));
    GTodos = new QProgressBar(content);
    GTodos->setObjectName(QStringLiteral("GTodos"));
    for (QProgressBar* bar : {GParte, GTodos}) {
        // Percent bars; applyProgress sets GParte to range 0..0, a busy bar, when a file's row
        // count is not known.
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setFormat(QStringLiteral("%p%"));
    }
    lblParte = new QLabel(content);
    lblParte->setObjectName(QStringLiteral("lblParte"));
    // Wide enough for the longest expected text, so the bar beside it does not shrink and grow as
    // counts change.
    lblParte->setMinimumWidth(
        fontMetrics().horizontalAdvance(QStringLiteral("000.000 de 000.000 registros")));
    lblParte->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* parte = new QHBoxLayout;
    parte->addWidget(GParte, 1);
    parte->addWidget(lblParte);
    lblStatus = new QLabel(content);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    // A long text wraps instead of widening the form (the run's remark at its end).
    lblStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblStatus->setWordWrap(true);
    // The view reads m_status directly; startRun clears that list and the run's lines are applied
    // to it.
    lstStatus = new StatusListView(&m_status, content);
    lstStatus->setMinimumHeight(120);

    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(top);
    layout->addWidget(lblStatus);
    layout->addLayout(parte);
    layout->addWidget(GTodos);
    layout->addWidget(lstStatus, 1);
    layout->addWidget(createStatusLegend(content));
    scrollArea->setWidget(content);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scrollArea);
}

void ExportForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The flag makes the load happen once. A later show, such as a restore, does not overwrite
    // what the user has typed.
    if (!m_paramsLoaded) {
        m_paramsLoaded = true;
        loadParams();
    }
}

// The month and the Orçamento box are not restored: the month starts empty and the box follows it.
void ExportForm::loadParams() {
    ExportInputs in;
    ExportParams::load(in);
    edCaminho->setText(in.root);
    edMunicipio->setText(in.municipio);
    edEmpresa->setText(in.empresa);
    lblNome->setText(in.nomeEmpresa);
    for (auto [box, value] : {std::pair{chLICITACAO, in.licitacao},
                              {chCONTRATOS, in.contratos},
                              {chOBRAS, in.obras},
                              {chPATRIMONIO, in.patrimonio},
                              {chPESSOAL, in.pessoal}})
        box->setChecked(value);
    RzTipoEntidade->button(in.tipoEntidade)->setChecked(true);
    // The year comes from the settings at load time; startRun and verificarCadastros read it again
    // only if it is empty.
    m_mexer = VeltSettings::read().ano;
}

ExportInputs ExportForm::inputs() const {
    ExportInputs in;
    // Index 0..11 gives month 1..12; no selection (-1) gives 0.
    in.month = cboMesDAK->currentIndex() + 1;
    in.root = edCaminho->text();
    in.municipio = edMunicipio->text();
    in.empresa = edEmpresa->text();
    // The label text, in the "code - name" form that entityLabel builds, or empty.
    in.nomeEmpresa = lblNome->text();
    // checkedId is -1 when no button is checked; that case is stored as 0.
    in.tipoEntidade = qMax(0, RzTipoEntidade->checkedId());
    in.inicial = chINICIAL->isChecked();
    in.licitacao = chLICITACAO->isChecked();
    in.contratos = chCONTRATOS->isChecked();
    in.obras = chOBRAS->isChecked();
    in.patrimonio = chPATRIMONIO->isChecked();
    in.pessoal = chPESSOAL->isChecked();
    return in;
}

void ExportForm::cboMesDAKChange() {
    // inicialForMonth decides from the month number; with no month chosen it receives 0.
    chINICIAL->setChecked(ExportInputs::inicialForMonth(cboMesDAK->currentIndex() + 1));
}

void ExportForm::lookUpEntity() {
    // Runs on editingFinished; the trimmed text is what the database is asked about.
    const QString code = edEmpresa->text().trimmed();
    try {
        const auto name = entityName(Connection::database(), code);
        // An unknown number shows no name, so no other entity's name is stored.
        lblNome->setText(name ? entityLabel(code, *name) : QString());
    } catch (const DatabaseError& e) {
        lblNome->clear();
        showMessage(
            errorMessage(QStringLiteral("O nome da entidade não pôde ser lido:\n") + e.text()));
    }
}

bool ExportForm::entityKnown() {
    // A missing month, an empty or non-numeric entity: the run says so itself, in its order.
    const QString code = edEmpresa->text().trimmed();
    if (cboMesDAK->currentIndex() < 0 || !isEntityNumber(code))
        return true;
    try {
        // A known entity also refreshes the label, so the stored name always matches the number
        // typed.
        if (const auto name = entityName(Connection::database(), code)) {
            lblNome->setText(entityLabel(code, *name));
            return true;
        }
    } catch (const DatabaseError& e) {
        showMessage(
            errorMessage(QStringLiteral("O nome da entidade não pôde ser lido:\n") + e.text()));
        return false;
    }
    lblNome->clear();
    showMessage(attention(QStringLiteral("A Entidade Contábil (") + code +
                          QStringLiteral(") não foi encontrada!")));
    // Focus returns to the entity field, so the number can be corrected and the run started again.
    focusField(InputField::Empresa);
    return false;
}

void ExportForm::btnGeraArqClick() {
    // The guard stops a second click or Enter while a run is on; an unknown entity stops here with
    // its message shown.
    if (isRunning() || !entityKnown())
        return;
    startRun();
}

void ExportForm::startRun() {
    // State left from the previous run is reset before the worker exists, so its first event finds
    // a clean form.
    m_quitting = false;
    m_status.clear();
    m_errors.clear();
    m_cancelling = false;
    m_fileLabel.clear();
    m_note.clear();
    lblStatus->setToolTip({});
    btnVisualizar->setVisible(false);
    btnPacote->setVisible(false);
    // An empty progress has an empty label: both bars go to zero and the row and status texts are
    // cleared.
    applyProgress({});
    if (m_mexer.isEmpty())
        m_mexer = VeltSettings::read().ano;
    // The worker opens its own connection to the database the program uses.
    m_worker = std::make_unique<RunWorker>(Connection::database().databaseName(),
                                           VeltSettings::read(), inputs(), m_mexer);
    connectWorker(m_worker.get());
    RunWorker* worker = m_worker.get();
    // Only run() executes on the new thread. The worker object was created here and stays owned by
    // the form, so its signals cross threads through the queued connections.
    m_thread.reset(QThread::create([worker] { worker->run(); }));
    m_thread->setObjectName(QStringLiteral("ExportRun"));
    btnGeraArq->setEnabled(false); // at once: no second run while this one starts
    BitParar->setEnabled(true);
    // Emitted before start, so a listener can connect to the worker before it can send anything.
    emit runStarted(worker);
    m_thread->start();
}

void ExportForm::connectWorker(RunWorker* worker) {
    // Every connection below is queued and passes through deliver, so the events are applied on
    // the GUI thread in the order they were sent.
    const auto queued = Qt::QueuedConnection;
    connect(
        worker, &RunWorker::messageShown, this,
        [this](const UserMessage& m) { deliver([this, m] { showRunMessage(m); }); }, queued);
    connect(
        worker, &RunWorker::lineReported, this,
        [this](const StatusLine& l) {
            deliver([this, l] {
                m_status.applyReported(l);
                lstStatus->scrollToBottom();
            });
        },
        queued);
    connect(
        worker, &RunWorker::progressReported, this,
        [this](const RunProgress& p) { deliver([this, p] { applyProgress(p); }); }, queued);
    connect(
        worker, &RunWorker::runningReported, this,
        [this](bool running) { deliver([this, running] { setRunning(running); }); }, queued);
    connect(
        worker, &RunWorker::waitOpened, this,
        [this](const QString& text) { deliver([this, text] { openWait(text); }); }, queued);
    connect(
        worker, &RunWorker::waitAdvanced, this,
        [this](int value, int maximum) { deliver([=, this] { advanceWait(value, maximum); }); },
        queued);
    connect(
        worker, &RunWorker::waitEnded, this, [this] { deliver([this] { m_wait.reset(); }); },
        queued);
    connect(
        worker, &RunWorker::inputFocused, this,
        [this](InputField f) { deliver([this, f] { focusField(f); }); }, queued);
    connect(
        worker, &RunWorker::noteReported, this,
        [this](const QString& text) { deliver([this, text] { m_note = text; }); }, queued);
    connect(
        worker, &RunWorker::runEnded, this,
        [this](const RunOutcome& o) { deliver([this, o] { finishRun(o); }); }, queued);
}

// If a drain is already under way, for example inside a message box's modal loop, the event only
// joins the queue and runs after those before it.
void ExportForm::deliver(std::function<void()> event) {
    m_pending.push_back(std::move(event));
    deliverPending();
}

void ExportForm::holdRunEvents() {
    ++m_holds;
}

void ExportForm::releaseRunEvents() {
    // Extra releases are ignored; only the release that brings the count to zero drains the queue.
    if (m_holds > 0 && --m_holds == 0)
        deliverPending();
}

// Example: a message and then runEnded arrive. The message opens a modal box, and runEnded arrives
// during its loop and is queued. finishRun then runs only after the box is answered.
void ExportForm::deliverPending() {
    // A message box is open, or a question about the run: this waits for its answer.
    if (m_delivering || m_holds > 0)
        return;
    m_delivering = true;
    // The hold count is checked before each event, so a hold taken inside one handler stops the
    // drain at the next event.
    while (!m_pending.empty() && m_holds == 0) {
        // The event is taken out of the queue before it runs, so the queue can grow during its run
        // and the front element is never used after it is popped.
        const std::function<void()> next = std::move(m_pending.front());
        m_pending.pop_front();
        next();
    }
    m_delivering = false;
}

void ExportForm::showRunMessage(const UserMessage& message) {
    // The user who chose to quit is not held by the run's last words.
    if (m_quitting) {
        // While quitting, the message is only logged.
        qInfo("%s: %s", qUtf8Printable(message.caption), qUtf8Printable(message.text));
        return;
    }
    showMessage(message);
}

void ExportForm::applyProgress(const RunProgress& p) {
    GTodos->setValue(RunProgress::percent(p.todosValue, p.todosMaximum));
    // A new label is a new file: until its rows come, what the bar holds
    // belongs to the previous one.
    const bool newFile = p.label != m_fileLabel;
    // The stored label decides, on the next progress, whether the same file is still being
    // written.
    m_fileLabel = p.label;
    if (p.label.isEmpty()) {
        GParte->setRange(0, 100);
        GParte->setValue(0);
        lblParte->clear();
    } else if (newFile || p.parteMaximum <= 0) {
        // Rows not known before: a busy bar and the rows counted so far.
        GParte->setRange(0, 0);
        lblParte->setText(newFile || p.parteValue <= 0 ? QString() : rowsText(p.parteValue));
    } else {
        GParte->setRange(0, 100);
        GParte->setValue(RunProgress::percent(p.parteValue, p.parteMaximum));
        lblParte->setText(QStringLiteral("%L1 de ").arg(p.parteValue) + rowsText(p.parteMaximum));
    }
    // While cancelling, the cancel text replaces each file's label; an empty label still clears
    // the line.
    lblStatus->setText(m_cancelling && !p.label.isEmpty() ? cancellingText() : p.label);
}

// Used both for the run and by inBackground, so each button depends on the run and on the two
// background tasks together.
void ExportForm::setRunning(bool running) {
    // No run starts while the registers are checked.
    btnGeraArq->setEnabled(!running && !m_checking);
    btnVisualizar->setEnabled(!running);
    btnPacote->setEnabled(!running && !m_packaging);
    btnVerificar->setEnabled(!running && !m_checking);
    // Follows the thread, not the argument: the cancel button stays enabled until finishRun
    // releases the thread, even after the worker reports it is no longer running.
    BitParar->setEnabled(isRunning());
}

void ExportForm::focusField(InputField field) {
    switch (field) {
    case InputField::Month:
        cboMesDAK->setFocus();
        break;
    case InputField::Empresa:
        edEmpresa->setFocus();
        break;
    case InputField::Municipio:
        edMunicipio->setFocus();
        break;
    }
}

void ExportForm::openWait(const QString& text) {
    // A second open replaces and deletes the earlier wait window.
    m_wait = std::make_unique<WaitWindow>(this);
    m_wait->setObjectName(QStringLiteral("Aguarde"));
    m_wait->setText(text);
    m_wait->show();
}

void ExportForm::advanceWait(int value, int maximum) {
    // Progress for a wait window that is not open is ignored.
    if (!m_wait)
        return;
    m_wait->setMaximum(maximum);
    m_wait->setValue(value);
}

void ExportForm::finishRun(const RunOutcome& outcome) {
    m_thread->wait(); // it has sent its last event and is returning
    // The thread goes before the worker because its lambda still points at the worker.
    m_thread.reset();
    m_worker.reset();
    m_wait.reset();
    m_errors = outcome.errors;
    m_cancelling = false;
    setRunning(false);
    btnVisualizar->setVisible(outcome.visualizarErros);
    // Kept for the error report, the package and its month and year, and not changed until the
    // next run ends.
    m_lastRun = outcome;
    for (const QString& path : outcome.earlierFiles)
        m_status.addEarlierFile(path);
    // The package button appears only after a run that succeeded or ended with errors.
    btnPacote->setVisible(outcome.result == RunResult::Success ||
                          outcome.result == RunResult::WithErrors);
    // The remark reported during the run, or empty; startRun clears it, so an old remark never
    // shows.
    lblStatus->setText(m_note);
    lblStatus->setToolTip(m_note); // the line is cut on a narrow window
    emit runFinished(outcome.result);
    // Set by closeEvent. isRunning is false now, so this close is no longer refused.
    if (m_closeAfterRun) {
        // In the main window the form sits in an inner window: that one goes.
        if (auto* inner = qobject_cast<QMdiSubWindow*>(parentWidget()))
            inner->close();
        else
            close();
    }
}

// Does nothing when idle. m_cancelling keeps the cancel text in the status line until finishRun
// resets it.
void ExportForm::cancelar() {
    if (!isRunning())
        return;
    m_cancelling = true;
    m_worker->requestCancel();
    lblStatus->setText(cancellingText());
}

void ExportForm::cancelForQuit() {
    // Set before the cancel, so any message the run sends after it goes to the log.
    m_quitting = true;
    cancelar();
}

void ExportForm::visualizarErros() {
    // Uses the month and year of the last run, not what the inputs show now.
    previewReport(m_errors, ErrorReport::defaultTitle(), m_lastRun.month, m_lastRun.year);
}

void ExportForm::previewReport(const QList<ErrorLogEntry>& entries, const QString& title,
                               int month, const QString& year) {
    QString error;
    ErrorReport report(ReportHeader::fromClient(Connection::database(), year, month, &error),
                       entries, title);
    // A header that could not be read is reported, but the report is still previewed.
    if (!error.isEmpty())
        showMessage(errorMessage(error));
    QPrinter printer(QPrinter::HighResolution);
    ReportPreview preview(report, &printer, this);
    preview.setPdfFolder(edCaminho->text().trimmed());
    preview.exec();
}

void ExportForm::inBackground(std::unique_ptr<QThread>& slot, std::function<void()> work,
                              std::function<void()> done) {
    // slot is a member (m_packaging or m_checking), so the reference captured below stays valid
    // for the form's life.
    slot.reset(QThread::create(std::move(work)));
    connect(slot.get(), &QThread::finished, this, [this, &slot, done = std::move(done)] {
        // Copied first: slot.reset deletes the QThread and, with it, this connection and the
        // lambda that holds done.
        const std::function<void()> then = done;
        slot->wait(); // "finished" comes just before the thread's very end
        slot.reset();
        setRunning(false);
        then();
    });
    // Called after slot is set, so the button tied to this task is disabled while it runs.
    setRunning(false);
    slot->start();
}

void ExportForm::gerarPacote() {
    if (isRunning() || m_packaging)
        return;
    DeliveryInfo info;
    // The outcome is judged from the last run's result, its status lines, its month folder and the
    // files found from earlier runs.
    info.outcome = deliveryOutcome(m_lastRun.result, m_status.lines(), m_lastRun.monthFolder,
                                   m_lastRun.earlierFiles);
    // Files to mend, or files that are not this run's, are named before they go.
    if (const QString question = packagingQuestion(info.outcome);
        !question.isEmpty() &&
        !Dialogs::current().askYesNo({QStringLiteral("Atenção"), question, MessageIcon::Warning}))
        return;
    info.municipio = edMunicipio->text().trimmed();
    // The label already reads "code - name".
    info.entidade = lblNome->text().isEmpty() ? edEmpresa->text().trimmed() : lblNome->text();
    info.versao = QStringLiteral(KAVRA_VERSION);
    info.geradoEm = m_lastRun.endedAt;
    // Hashing and compressing a month takes a moment: off the GUI thread.
    auto result = std::make_shared<DeliveryResult>();
    inBackground(
        m_packaging,
        [result, folder = m_lastRun.monthFolder, stamp = m_lastRun.stamp, info] {
            *result = writeDeliveryPackage(folder, stamp, info);
        },
        [this, result] {
            if (result->ok)
                showMessage(attention(QStringLiteral("Pacote de entrega gravado com %1 arquivos:\n%2")
                                          .arg(result->files.size())
                                          .arg(QDir::toNativeSeparators(result->zipPath))));
            else
                showMessage(errorMessage(result->error));
        });
}

void ExportForm::verificarCadastros() {
    // The same guards as a run: nothing runs alongside a run or a second check, and an unknown
    // entity stops here.
    if (isRunning() || m_checking || !entityKnown())
        return;
    if (m_mexer.isEmpty())
        m_mexer = VeltSettings::read().ano;
    // The statements read the month's data: off the GUI thread, on a connection of their own.
    auto outcome = std::make_shared<DataCheckOutcome>();
    inBackground(
        m_checking,
        [outcome, path = Connection::database().databaseName(), settings = VeltSettings::read(),
         in = inputs(), mexer = m_mexer] {
            *outcome = checkDataOnOwnConnection(path, settings, in, mexer);
        },
        [this, outcome, month = inputs().month, year = m_mexer] {
            // A refusal comes first, then a failure, then an empty result. Only findings open the
            // report.
            if (outcome->refusal) {
                showMessage(outcome->refusal->message);
                if (outcome->refusal->field)
                    focusField(*outcome->refusal->field);
            } else if (!outcome->error.isEmpty())
                showMessage(errorMessage(outcome->error));
            else if (outcome->found.isEmpty())
                showMessage(attention(QStringLiteral("Nenhuma pendência encontrada nos cadastros.")));
            else
                previewReport(outcome->found, verificaCadastrosTitle(), month, year);
        });
}

void ExportForm::escolherPasta() {
    FolderPicker picker(this);
    // It opens on the folder the form names, not the home folder.
    if (const QString current = edCaminho->text().trimmed();
        !current.isEmpty() && QDir(current).exists())
        picker.choose(current);
    ExibeFormulario(&picker);
    const QString folder = picker.DiretorioSelecionado();
    // A cancelled picker returns empty, and a folder that no longer exists is not taken; in both
    // cases the field is left as it was.
    if (!folder.isEmpty() && QDir(folder).exists())
        edCaminho->setText(folder);
}

void ExportForm::escolherEntidade() {
    PesquisaEmpresa search(this);
    if (ExibeFormulario(&search) == QDialog::Accepted && search.hasCurrent()) {
        // The label is set directly because setText on edEmpresa does not emit editingFinished.
        edMunicipio->setText(ZerosEsquerda(3, search.codigoMunicipio()));
        lblNome->setText(entityLabel(search.empresa(), search.nome()));
        edEmpresa->setText(search.empresa());
    }
    // Focus moves to the municipality field whether or not an entity was chosen.
    edMunicipio->setFocus();
}

void ExportForm::keyPressEvent(QKeyEvent* event) {
    // Enter left over by a field (a button or the list takes its own) is the
    // default button's.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && btnGeraArq->isEnabled()) {
        // Shows the button being pressed and emits clicked, so the run goes through
        // btnGeraArqClick and its checks.
        btnGeraArq->animateClick();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ExportForm::closeEvent(QCloseEvent* event) {
    // Closing during a run cancels it; the form closes once the current file is done.
    if (isRunning()) {
        m_closeAfterRun = true;
        cancelar();
        // The close is refused for now; finishRun closes the form, or its inner window, once the
        // run has ended.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace kavra::app
