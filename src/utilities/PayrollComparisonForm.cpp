/*
 * A dialog that compares the month's payroll liquidations in the database with the records of a
 * payroll "FP" file. pesquisar reads the liquidations on a worker thread into the upper grid.
 * processar reads the file into the lower grid and saves a work copy. Both store an optional
 * total, and compare turns the totals, the file's competences and the chosen month into the
 * coloured result panel. limpar resets that shared state, and copiarArquivo copies the file into
 * the month's export folder after checking its contents and name.
 */
#include "utilities/PayrollComparisonForm.h"

#include "data/Connection.h"
#include "data/ExportInputs.h"
#include "data/ExportParams.h"
#include "data/TextRules.h"
#include "utilities/CopyFileForm.h"
#include "utilities/FileCopy.h"
#include "utilities/TextRowsModel.h"
#include "widgets/Dialogs.h"
#include "widgets/FormStack.h"
#include "widgets/OpenHelp.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace kavra::app {

namespace {

const QString kListTitle =
    QStringLiteral("Lista de Liquidações Identificadas como Folha de Pagamento");
// The lower grid holds the file's lines, not liquidations: a title of its own.
const QString kFileListTitle =
    QStringLiteral("Lista dos Registros do Arquivo \"FP\" da Folha de Pagamento");

// Builds a read-only table that selects whole rows, with an orange highlight and a row height that
// follows the font.
QTableView* grid(TextRowsModel* model, QWidget* parent) {
    auto* view = new QTableView(parent);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    // Columns follow their contents (Qt samples the first rows of a long list).
    QObject::connect(model, &QAbstractItemModel::modelReset, view,
                     [view] { view->resizeColumnsToContents(); });
    QPalette palette = view->palette();
    palette.setColor(QPalette::Highlight, QColor(255, 182, 108));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    view->setPalette(palette);
    return view;
}

QString dateText(const QDate& d) {
    // A null date from the database or the file shows as an empty cell.
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

// fileChooser and actionRow create the edit, combo and buttons they connect, so they run before
// the layout is built. limpar runs last because it calls compare, which needs pnlResultado and
// both models to exist.
PayrollComparisonForm::PayrollComparisonForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Comparando Liquidações da Folha de Pagamento"));
    resize(780, 560);
    QHBoxLayout* fileRow = fileChooser();
    QHBoxLayout* buttons = actionRow();
    // These eleven headers follow the order in which showLiquidations builds each row.
    m_liquidations = new TextRowsModel(
        {QStringLiteral("CATEC"), QStringLiteral("TIPO"), QStringLiteral("ORGÃO"),
         QStringLiteral("ENT."), QStringLiteral("DATA"), QStringLiteral("EMPENHO"),
         QStringLiteral("PARCELA"), QStringLiteral("DT LIQ."), QStringLiteral("ANO"),
         QStringLiteral("MES"), QStringLiteral("VALOR")},
        this);
    // These eight headers match columns 0 to 7 of the cell function in processar.
    m_file = new TextRowsModel({QStringLiteral("ARQUIVO"), QStringLiteral("MUNICIPIO"),
                                QStringLiteral("ÓRGÃO"), QStringLiteral("UNIDADE"),
                                QStringLiteral("REFÊRENCIA"), QStringLiteral("TIPO"),
                                QStringLiteral("DATA"), QStringLiteral("VALOR")},
                               this);
    gridLiquidacoes = grid(m_liquidations, this);
    gridArquivo = grid(m_file, this);
    lblTotalLiquidacoes = new QLabel(this);
    lblTotalArquivo = new QLabel(this);
    pnlResultado = new QLabel(this);
    pnlResultado->setAlignment(Qt::AlignCenter);
    pnlResultado->setAutoFillBackground(true);
    pnlResultado->setMinimumHeight(28);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("Selecione o Arquivo \"958\" \"FP\" \"CPF\" de Folha de Pagamento, para "
                       "Comparação:"),
        this));
    layout->addLayout(fileRow);
    layout->addLayout(buttons);
    layout->addWidget(new QLabel(kListTitle, this));
    // Both grids get stretch 1, so they share the extra height equally.
    layout->addWidget(gridLiquidacoes, 1);
    layout->addWidget(lblTotalLiquidacoes);
    layout->addWidget(new QLabel(kFileListTitle, this));
    layout->addWidget(gridArquivo, 1);
    layout->addWidget(lblTotalArquivo);
    layout->addWidget(pnlResultado);
    limpar();
}

// The "FP" file's path, typed or chosen.
QHBoxLayout* PayrollComparisonForm::fileChooser() {
    edArquivo = new QLineEdit(this);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    connect(browse, &QPushButton::clicked, this, [this] {
        // The picker starts from the typed path. An empty return, such as a cancel, leaves the
        // text unchanged.
        const QString file =
            chooseFile(this, QStringLiteral("Salvar em ...."), edArquivo->text(),
                       QStringLiteral("Arquivos da Folha (FP*.CPF)"), false);
        if (!file.isEmpty())
            edArquivo->setText(file);
    });
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(edArquivo);
    fileRow->addWidget(browse);
    return fileRow;
}

// The month, then the buttons that act on it and on the file.
QHBoxLayout* PayrollComparisonForm::actionRow() {
    auto* monthFrame = new QGroupBox(QStringLiteral(" Selecione a Referência "), this);
    cboMesDAK = new QComboBox(monthFrame);
    cboMesDAK->addItems(ExportInputs::monthItems());
    cboMesDAK->setPlaceholderText(QStringLiteral(" <Escolha o Mês>"));
    // The combo starts with no selection, so the placeholder shows and chosenMonth returns 0 until
    // the user picks a month.
    cboMesDAK->setCurrentIndex(-1);
    (new QHBoxLayout(monthFrame))->addWidget(cboMesDAK);

    btnPesquisar = new QPushButton(QStringLiteral("&Pesquisar"), this);
    btnProcessar = new QPushButton(QStringLiteral("P&rocessar"), this);
    auto* copy = new QPushButton(QStringLiteral("&Copiar Arquivo"), this);
    auto* clear = new QPushButton(QStringLiteral("&Limpar"), this);
    auto* help = new QPushButton(QStringLiteral("&Ajuda"), this);
    auto* close = new QPushButton(QStringLiteral("&Fechar"), this);
    connect(btnPesquisar, &QPushButton::clicked, this, &PayrollComparisonForm::pesquisar);
    connect(btnProcessar, &QPushButton::clicked, this, &PayrollComparisonForm::processar);
    connect(copy, &QPushButton::clicked, this, &PayrollComparisonForm::copiarArquivo);
    connect(clear, &QPushButton::clicked, this, &PayrollComparisonForm::limpar);
    // Fechar goes through reject, which waits for a running search before closing.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    ligaAjuda(this, help, QStringLiteral("::/KAV_RA_COMPARA_FOLHA.htm"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(monthFrame, 1);
    for (QPushButton* b : {btnPesquisar, btnProcessar, copy, clear, help, close})
        buttons->addWidget(b);
    return buttons;
}

PayrollComparisonForm::~PayrollComparisonForm() {
    // A QThread must not be destroyed while it runs. Waiting lets the search end before unique_ptr
    // releases it.
    if (m_search)
        m_search->wait();
}

int PayrollComparisonForm::chosenMonth() const {
    // The month is the number in the first two characters of the chosen item, so an item starting
    // "03" gives 3. With no selection it is 0, which every caller refuses as outside 1 to 12.
    return cboMesDAK->currentIndex() < 0 ? 0 : cboMesDAK->currentText().left(2).toInt();
}

void PayrollComparisonForm::pesquisar() {
    // Only one search runs at a time. The button is also disabled until showLiquidations runs.
    if (m_search)
        return;
    const int month = chosenMonth();
    if (month < 1 || month > 12) {
        showMessage(attention(QStringLiteral("Escolha o Mês de Referência !")));
        cboMesDAK->setFocus();
        return;
    }
    ExportInputs remembered;
    // The municipality comes from the export parameters saved by the "Gerar Arquivos" screen; the
    // year comes from VeltSettings.
    ExportParams::load(remembered);
    const QString municipio = remembered.municipio.trimmed();
    const VeltSettings settings = VeltSettings::read();
    const int year = settings.ano.toInt();
    // Bound to an integer column: digits only, nine at most.
    if (municipio.isEmpty() || municipio.size() > 9 || !isAllDigits(municipio) || year < 1900) {
        showMessage(attention(
            QStringLiteral("O Município da prestação de contas não está informado.\n"
                           "Informe-o na tela \"Gerar Arquivos\" e gere os arquivos uma vez.")));
        return;
    }
    // The statement runs on a thread and connection of its own: the window
    // keeps answering while a large month is read.
    const QString path = Connection::database().databaseName();
    const qint64 mun = municipio.toLongLong();
    btnPesquisar->setEnabled(false);
    // The lambda captures everything it needs by value, except this. The result comes back through
    // a queued call, so showLiquidations and every widget update run on the form's thread.
    m_search.reset(QThread::create([this, path, settings, month, year, mun] {
        LiquidationSearch result = searchPayrollLiquidations(path, settings, month, year, mun);
        QMetaObject::invokeMethod(
            this, [this, result] { showLiquidations(result); }, Qt::QueuedConnection);
    }));
    m_search->start();
}

void PayrollComparisonForm::showLiquidations(const LiquidationSearch& result) {
    // The queued call can arrive while the thread is still returning from its function. wait makes
    // sure it has ended before reset destroys the QThread.
    m_search->wait();
    m_search.reset();
    btnPesquisar->setEnabled(true);
    if (!result.error.isEmpty()) {
        showMessage(errorMessage(result.error));
        // searchFinished is emitted on both the error path and the success path.
        emit searchFinished();
        return;
    }
    QList<QStringList> rows;
    for (const PayrollLiquidation& l : result.rows)
        rows << QStringList{l.catec,
                            l.tipo,
                            l.codigoOrg,
                            l.empresa,
                            dateText(l.datae),
                            l.nempg,
                            l.numsub,
                            dateText(l.dtliq),
                            QString::number(l.ano),
                            QString::number(l.mes),
                            l.vadem ? currencyGrouped(toCurrency(*l.vadem)) : QString()};
    m_liquidations->setRows(rows);
    QString error;
    const std::optional<Currency> total = liquidationsTotal(result.rows, &error);
    // A total is compared only when there are rows and summing reported no error. A total left
    // unset by the sum counts as 0. With no rows the panel stays neutral, while the label still
    // shows "0,00".
    m_liquidationsTotal = rows.isEmpty() || !error.isEmpty() ? std::nullopt
                                                             : std::optional(total.value_or(0));
    lblTotalLiquidacoes->setText(QStringLiteral("Total das Liquidação para Folha: ") +
                                 currencyGrouped(m_liquidationsTotal.value_or(0)));
    // The panel is repainted before the error message, so it already reflects the cleared total
    // while the user reads it.
    compare();
    if (!error.isEmpty())
        showMessage(errorMessage(error));
    emit searchFinished();
}

void PayrollComparisonForm::processar() {
    const QString path = edArquivo->text().trimmed();
    if (path.isEmpty()) {
        showMessage(attention(QStringLiteral("Selecione o Arquivo da Folha de Pagamento!")));
        return;
    }
    // The shared_ptr keeps the file alive as long as the model holds the cell function. Cells are
    // built on demand from the packed rows instead of being stored as strings.
    auto file = std::make_shared<const PayrollFile>(readPayrollFile(path));
    m_file->setRows(file->size(), [file](qsizetype i, int column) {
        const PayrollFileRow r = file->row(i);
        switch (column) {
        case 0: return r.arq;
        case 1: return r.mun;
        case 2: return r.orgao;
        case 3: return r.unid;
        case 4: return r.ref;
        case 5: return r.tipo;
        case 6: return dateText(r.data);
        // The default case serves column 7, VALOR. A row without a value shows an empty cell.
        default: return r.valor ? currencyGrouped(*r.valor) : QString();
        }
    });
    // Competences are taken even from a failed read, so compare checks the month of the lines that
    // are listed.
    m_fileCompetences = file->competences();
    if (!file->ok()) {
        // The lines before the fault stay listed; no total is compared.
        m_fileTotal.reset();
        lblTotalArquivo->clear();
        compare();
        showMessage(errorMessage(file->error));
        return;
    }
    QString error;
    // The work file is written only for a file that read without fault. A failed write returns
    // before m_fileTotal and its label change.
    if (!savePayrollWorkFile(payrollWorkFilePath(), *file, &error)) {
        showMessage(errorMessage(error));
        return;
    }
    // A file with no rows gives no total. A file whose rows carry no value, such as blank lines
    // only, compares as 0.
    m_fileTotal = file->isEmpty() ? std::nullopt : std::optional(file->total().value_or(0));
    lblTotalArquivo->setText(QStringLiteral("Total do Arquivo da Folha: ") +
                             currencyGrouped(m_fileTotal.value_or(0)));
    compare();
    showMessage(attention(QStringLiteral("Arquivo Processado Com Sucesso!")));
}

void PayrollComparisonForm::compare() {
    QPalette palette = pnlResultado->palette();
    // The competence check runs only when compareTotals returns something other than None.
    TotalsResult result = compareTotals(m_liquidationsTotal, m_fileTotal);
    // Equal totals of two different months prove nothing.
    const QString otherMonth =
        result == TotalsResult::None
            ? QString()
            : competenceRefusal(m_fileCompetences, chosenMonth(), VeltSettings::read().ano.toInt());
    if (!otherMonth.isEmpty())
        result = TotalsResult::Different;
    switch (result) {
    case TotalsResult::Equal:
        palette.setColor(QPalette::Window, Qt::blue);
        palette.setColor(QPalette::WindowText, Qt::white);
        pnlResultado->setText(QStringLiteral("Os Valores Conferem"));
        break;
    case TotalsResult::Different:
        palette.setColor(QPalette::Window, Qt::red);
        palette.setColor(QPalette::WindowText, Qt::white);
        // The second line is either differenceText for the two totals or the first line of the
        // refusal, which names the file's competences.
        pnlResultado->setText(
            QStringLiteral(
                "Valores não Conferem - Analise com Atenção para Localizar as Diferênças\n") +
            (otherMonth.isEmpty() ? differenceText(*m_liquidationsTotal, *m_fileTotal)
                                  : otherMonth.section(QLatin1Char('\n'), 0, 0)));
        break;
    case TotalsResult::None:
        // A fresh default palette drops any earlier red or blue, and the button colour gives the
        // neutral panel its background.
        palette = QPalette();
        palette.setColor(QPalette::Window, palette.color(QPalette::Button));
        pnlResultado->clear();
        break;
    }
    pnlResultado->setPalette(palette);
}

void PayrollComparisonForm::copiarArquivo() {
    // A month is required because the destination is that month's folder under the export root.
    const int month = chosenMonth();
    if (month < 1 || month > 12) {
        showMessage(attention(QStringLiteral("Escolha o Mês de Referência !")));
        return;
    }
    ExportInputs remembered;
    ExportParams::load(remembered);
    const QString source = edArquivo->text().trimmed();
    const int year = VeltSettings::read().ano.toInt();
    // The copy form calls the check with the source as it stands at copy time. A path edited in
    // that form is therefore validated against the same month and year.
    CopyFileForm form(source, copyDestination(remembered.root, month, source), this,
                      [month, year](const QString& chosen) {
                          return payrollCopyRefusal(chosen, month, year);
                      });
    ExibeFormulario(&form);
}

void PayrollComparisonForm::limpar() {
    // Both grids, the stored totals and competences, and the labels are reset. compare then paints
    // the neutral panel.
    m_liquidations->setRows({});
    m_file->setRows({});
    m_fileCompetences.clear();
    m_liquidationsTotal.reset();
    m_fileTotal.reset();
    lblTotalLiquidacoes->setText(QStringLiteral("Total das Liquidação para Folha: "));
    lblTotalArquivo->setText(QStringLiteral("Total do Arquivo da Folha: "));
    compare();
}

void PayrollComparisonForm::reject() {
    // Waiting here means closing the dialog never leaves a search thread running.
    if (m_search)
        m_search->wait();
    QDialog::reject();
}

} // namespace kavra::app
