#include "app/ExportForm.h"

#include "app/StatusListView.h"
#include "data/Connection.h"
#include "data/VeltSettings.h"
#include "export/ExportParams.h"
#include "export/ExportRun.h"
#include "export/RecordHelpers.h"
#include "registers/PesquisaEmpresa.h"
#include "report/ErrorReport.h"
#include "widgets/Dialogs.h"
#include "widgets/FolderPicker.h"
#include "widgets/FormStack.h"
#include "widgets/WaitWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QGuiApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kavra::app {

ExportForm::ExportForm(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Gera Arquivo TXT"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_run = std::make_unique<ExportRun>(*this, Connection::database());
    buildLayout();
    m_sinceEvents.start();
}

ExportForm::~ExportForm() = default;

void ExportForm::buildLayout() {
    cboMesDAK = new QComboBox(this);
    cboMesDAK->addItems(ExportInputs::monthItems());
    cboMesDAK->setPlaceholderText(QStringLiteral(" <Escolha o Mês>"));
    cboMesDAK->setCurrentIndex(-1);
    connect(cboMesDAK, &QComboBox::currentIndexChanged, this, &ExportForm::cboMesDAKChange);

    edCaminho = new QLineEdit(this);
    btnAbrir = new QPushButton(QStringLiteral("..."), this);
    btnAbrir->setFixedWidth(32);
    btnAbrir->setToolTip(QStringLiteral("Selecionar a pasta"));
    connect(btnAbrir, &QPushButton::clicked, this, &ExportForm::escolherPasta);
    edMunicipio = new QLineEdit(this);
    edMunicipio->setMaxLength(3);
    btnEntidade = new QPushButton(QStringLiteral("..."), this);
    btnEntidade->setFixedWidth(32);
    btnEntidade->setToolTip(QStringLiteral("Pesquisar a entidade"));
    connect(btnEntidade, &QPushButton::clicked, this, &ExportForm::escolherEntidade);
    edEmpresa = new QLineEdit(this);
    lblNome = new QLabel(this);
    lblNome->setStyleSheet(QStringLiteral("font-weight: bold"));

    auto* inputs = new QGridLayout;
    inputs->addWidget(new QLabel(QStringLiteral("Mês de Referência:"), this), 0, 0);
    inputs->addWidget(cboMesDAK, 0, 1, 1, 2);
    inputs->addWidget(new QLabel(QStringLiteral("Salvar Arquivos em:"), this), 1, 0);
    inputs->addWidget(edCaminho, 1, 1);
    inputs->addWidget(btnAbrir, 1, 2);
    inputs->addWidget(new QLabel(QStringLiteral("Município:"), this), 2, 0);
    inputs->addWidget(edMunicipio, 2, 1);
    inputs->addWidget(btnEntidade, 2, 2);
    inputs->addWidget(new QLabel(QStringLiteral("Entidade Contábil:"), this), 3, 0);
    inputs->addWidget(edEmpresa, 3, 1);
    inputs->addWidget(lblNome, 4, 1, 1, 2);

    auto* tipo = new QGroupBox(QStringLiteral("Tipo de Entidade"), this);
    auto* tipoLayout = new QVBoxLayout(tipo);
    RzTipoEntidade = new QButtonGroup(this);
    const char* const kinds[] = {"Dados da Prefeitura", "Dados da Câmara",
                                 "Dados de Institutos e Outros"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(kinds[i]), tipo);
        RzTipoEntidade->addButton(b, i);
        tipoLayout->addWidget(b);
    }
    RzTipoEntidade->button(0)->setChecked(true);

    auto* options = new QGroupBox(QStringLiteral("Arquivos Opcionais"), this);
    auto* optionsLayout = new QGridLayout(options);
    const QString hint =
        QStringLiteral("01. ORÇAMENTO\n24. RESTOS INSCRITOS\n29. SALDO INICIAL");
    auto box = [&](const char* text, int row, int col) {
        auto* c = new QCheckBox(QString::fromUtf8(text), options);
        c->setChecked(true);
        c->setToolTip(hint);
        optionsLayout->addWidget(c, row, col);
        return c;
    };
    chINICIAL = box("Orçamento", 0, 0);
    chLICITACAO = box("Licitações", 0, 1);
    chCONTRATOS = box("Contratos", 0, 2);
    chOBRAS = box("Obras", 1, 0);
    chPATRIMONIO = box("Patrimônio", 1, 1);
    chPESSOAL = box("Pessoal", 1, 2);

    btnGeraArq = new QPushButton(QStringLiteral("Gerar Arquivos"), this);
    btnGeraArq->setObjectName(QStringLiteral("btnGeraArq"));
    BitParar = new QPushButton(QStringLiteral("Cancelar"), this);
    BitParar->setObjectName(QStringLiteral("BitParar"));
    btnVisualizar = new QPushButton(QStringLiteral("Visualizar Erros"), this);
    btnVisualizar->setObjectName(QStringLiteral("btnVisualizar"));
    btnVisualizar->setVisible(false);
    auto* ajuda = new QPushButton(QStringLiteral("Ajuda"), this);
    connect(btnGeraArq, &QPushButton::clicked, this, &ExportForm::btnGeraArqClick);
    connect(BitParar, &QPushButton::clicked, this, &ExportForm::cancelar);
    connect(btnVisualizar, &QPushButton::clicked, this, &ExportForm::visualizarErros);
    connect(ajuda, &QPushButton::clicked, this,
            [] { AbreAjuda(QStringLiteral("::/IDH_Topic2060.htm")); });

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {btnGeraArq, BitParar, btnVisualizar, ajuda}) {
        b->setMinimumHeight(30);
        buttons->addWidget(b);
    }
    buttons->addStretch();

    auto* top = new QHBoxLayout;
    top->addLayout(inputs, 3);
    auto* middle = new QVBoxLayout;
    middle->addWidget(tipo);
    middle->addWidget(options);
    top->addLayout(middle, 2);
    top->addLayout(buttons, 1);

    GParte = new QProgressBar(this);
    GTodos = new QProgressBar(this);
    for (QProgressBar* bar : {GParte, GTodos}) {
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setFormat(QStringLiteral("%p%"));
    }
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lstStatus = new StatusListView(&m_run->statusList(), this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lblStatus);
    layout->addWidget(GParte);
    layout->addWidget(GTodos);
    layout->addWidget(lstStatus, 1);
    layout->addWidget(createStatusLegend(this));
}

void ExportForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_paramsLoaded) {
        m_paramsLoaded = true;
        loadParams();
    }
}

void ExportForm::loadParams() {
    ExportInputs in;
    ExportParams::load(in);
    edCaminho->setText(in.root);
    edMunicipio->setText(in.municipio);
    edEmpresa->setText(in.empresa);
    lblNome->setText(in.nomeEmpresa);
    for (auto [box, value] : {std::pair{chLICITACAO, in.licitacao}, {chCONTRATOS, in.contratos},
                              {chOBRAS, in.obras}, {chPATRIMONIO, in.patrimonio},
                              {chPESSOAL, in.pessoal}})
        box->setChecked(value);
    RzTipoEntidade->button(in.tipoEntidade)->setChecked(true);
    m_mexer = VeltSettings::read().ano;
}

ExportInputs ExportForm::inputs() const {
    ExportInputs in;
    in.month = cboMesDAK->currentIndex() + 1;
    in.root = edCaminho->text();
    in.municipio = edMunicipio->text();
    in.empresa = edEmpresa->text();
    in.nomeEmpresa = lblNome->text();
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
    chINICIAL->setChecked(ExportInputs::inicialForMonth(cboMesDAK->currentIndex() + 1));
}

void ExportForm::btnGeraArqClick() {
    if (m_running)
        return;
    btnVisualizar->setVisible(false);
    if (m_mexer.isEmpty())
        m_mexer = VeltSettings::read().ano;
    m_run->run(inputs(), m_mexer);
    btnVisualizar->setVisible(m_run->visualizarErrosVisible());
    if (m_run->statusList().lines().isEmpty() && cboMesDAK->currentIndex() < 0)
        cboMesDAK->setFocus();
    if (m_closeAfterRun)
        close();
}

void ExportForm::cancelar() {
    m_run->requestCancel();
    QCoreApplication::processEvents();
}

void ExportForm::visualizarErros() {
    ErrorReport report(ReportHeader::fromClient(Connection::database(), m_mexer),
                       m_run->errorLog().entries());
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(ErrorReport::title());
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [&report](QPrinter* p) { report.print(p); });
    // Maximised, at the page's real size.
    if (auto* pages = preview.findChild<QPrintPreviewWidget*>()) {
        pages->setZoomMode(QPrintPreviewWidget::CustomZoom);
        pages->setZoomFactor(1.0);
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        preview.setGeometry(screen->availableGeometry());
    preview.setWindowState(Qt::WindowMaximized);
    preview.exec();
}

void ExportForm::escolherPasta() {
    FolderPicker picker(this);
    ExibeFormulario(&picker);
    const QString folder = picker.DiretorioSelecionado();
    if (!folder.isEmpty() && QDir(folder).exists())
        edCaminho->setText(folder);
}

void ExportForm::escolherEntidade() {
    PesquisaEmpresa search(this);
    if (ExibeFormulario(&search) == QDialog::Accepted && search.hasCurrent()) {
        edMunicipio->setText(ZerosEsquerda(3, search.codigoMunicipio()));
        lblNome->setText(search.empresa() + QStringLiteral(" - ") + search.nome());
        edEmpresa->setText(search.empresa());
    }
    edMunicipio->setFocus();
}

void ExportForm::show(const UserMessage& message) {
    if (message.text == QLatin1String("Entidade Contábil,\nNão Pode Ficar Vázio!"))
        edEmpresa->setFocus();
    else if (message.text == QLatin1String("Escolha o Mês de Referência !"))
        cboMesDAK->setFocus();
    showMessage(message);
}

void ExportForm::fileReported(const StatusLine&) {
    lstStatus->scrollToBottom();
    lstStatus->viewport()->update();
}

void ExportForm::progressChanged(const RunProgress& p) {
    GParte->setValue(RunProgress::percent(p.parteValue, p.parteMaximum));
    GTodos->setValue(RunProgress::percent(p.todosValue, p.todosMaximum));
    if (lblStatus->text() != p.label) {
        lblStatus->setText(p.label);
        lblStatus->repaint();
    }
    // A long file must not freeze the window: repaint and take input now and
    // then. A cancel request made here is still seen only at the file's end.
    if (m_running && m_sinceEvents.elapsed() > 60) {
        m_sinceEvents.restart();
        QCoreApplication::processEvents();
    }
}

void ExportForm::processPendingEvents() {
    m_sinceEvents.restart();
    QCoreApplication::processEvents();
}

void ExportForm::runningChanged(bool running) {
    m_running = running;
    btnGeraArq->setEnabled(!running);
    btnVisualizar->setEnabled(!running);
    BitParar->setEnabled(true);
}

void ExportForm::waitShown(const QString& text) {
    m_wait = std::make_unique<WaitWindow>(this);
    m_wait->setText(text);
    m_wait->show();
    m_wait->repaint();
}

void ExportForm::waitProgress(int value, int maximum) {
    if (!m_wait)
        return;
    m_wait->setMaximum(maximum);
    m_wait->setValue(value);
    m_wait->repaint();
}

void ExportForm::waitClosed() {
    m_wait.reset();
}

void ExportForm::closeEvent(QCloseEvent* event) {
    // Closing during a run cancels it; the form closes once the current file is done.
    if (m_running) {
        m_closeAfterRun = true;
        m_run->requestCancel();
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace kavra::app
