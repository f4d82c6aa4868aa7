/*
 * Provides a grid form for editing mapping tables and three forms built on it, plus a picker list
 * of the court's fund sources. MappingForm puts a MappingModel (TitledModel) in a grid with
 * MappingDelegate. It opens the model on the first show and sizes the columns, and ok() commits
 * any open editor before saving and then returns to the user's row. F2 calls pick, and clicks and
 * key releases call refreshPanel; DAKEntidade and FRMFonte define their own. FRMFonte adds a panel
 * with the court's text for the current FONCODIGOTCE, and its pick opens FLFonte, which lists the
 * fund sources that readCourtFundSources reads.
 */
#include "registers/MappingForms.h"

#include "registers/MarkedGrid.h"
#include "registers/OrgaoDAK.h"
#include "registers/TypedDate.h"
#include "widgets/Dialogs.h"
#include "widgets/FormStack.h"
#include "widgets/GridDialog.h"
#include "widgets/ScreenPlacement.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace kavra::app {

namespace {
using Kind = GridColumn::Kind;

// The editable columns' titles bold and underlined.
class TitledModel : public MappingModel {
public:
    using MappingModel::MappingModel;
    // Only a column that is both editable and the mapping's flagged column gets the bold,
    // underlined title.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::FontRole &&
            mapping().columns.value(section).editable &&
            mapping().columns[section].column == mapping().flagged) {
            QFont f = QApplication::font();
            f.setBold(true);
            f.setUnderline(true);
            return f;
        }
        return MappingModel::headerData(section, orientation, role);
    }
};

// Blank mapping cells light red; editors that take only what the column can hold.
class MappingDelegate : public MarkedGridDelegate {
public:
    // A cell is marked only in the flagged column, and only when the model reports that row as
    // unmapped.
    MappingDelegate(QObject* parent, const MappingModel* model)
        : MarkedGridDelegate(parent,
                           [model](const QModelIndex& i) {
                               return i.column() == model->flaggedColumn() &&
                                      model->unmapped(i.row());
                           }),
          m_model(model) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        const GridColumn c = m_model->mapping().columns.value(index.column());
        auto* e = new QLineEdit(parent);
        e->setFrame(false);
        // A date is typed through a dd/mm/yyyy mask; other columns are capped at their maxLength.
        if (c.kind == Kind::Date)
            e->setInputMask(QStringLiteral("99/99/9999;_"));
        else
            e->setMaxLength(c.maxLength);
        if (c.kind == Kind::Integer)
            e->setValidator(new QIntValidator(0, 999999999, e));
        return e;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QVariant v = index.data(Qt::EditRole);
        // Dates are written in the same day/month/year order the mask expects; other values are
        // trimmed before editing.
        static_cast<QLineEdit*>(editor)->setText(
            v.typeId() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                                           : v.toString().trimmed());
    }
    // A date that does not exist is refused as the cell is left: the cell
    // keeps what it had and the user is told once the editor has closed.
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        auto* e = static_cast<QLineEdit*>(editor);
        // setData uses the edit role by default. A refused value in a column of any other kind is
        // dropped without a message.
        if (!model->setData(index, e->text()) &&
            m_model->mapping().columns.value(index.column()).kind == Kind::Date) {
            const UserMessage refused = impossibleDateMessage(e->displayText());
            // The message is queued on m_model, so it comes after the editor closes and is dropped
            // if the model is gone.
            QTimer::singleShot(0, m_model, [refused] { showMessage(refused); });
        }
    }

private:
    const MappingModel* m_model;
};
} // namespace

MappingForm::MappingForm(MappingTable mapping, const QString& caption, const QString& title,
                         const QStringList& note, const QString& helpTopic, QWidget* parent,
                         const QSqlDatabase& db)
    : QDialog(parent), m_model(new TitledModel(db, std::move(mapping), this)) {
    setWindowTitle(caption);
    lblTitulo = boldLabel(title, this);
    grid = new QTableView(this);
    setUpEditGrid(grid, m_model, new MappingDelegate(grid, m_model),
                  QAbstractItemView::SingleSelection);
    grid->installEventFilter(this);
    // A click can change the current row without a key, so the panel is updated here.
    connect(grid, &QTableView::clicked, this, [this] { refreshPanel(); });

    auto* lblNota = new QLabel(note.join(QLatin1Char('\n')), this);
    lblNota->setObjectName(QStringLiteral("lblNota"));
    btnAjuda = helpButton(this, helpTopic);
    btnOk = formButton(QStringLiteral("&OK"), this);
    btnVoltar = formButton(QStringLiteral("&Voltar"), this);
    connect(btnOk, &QPushButton::clicked, this, &MappingForm::ok);
    connect(btnVoltar, &QPushButton::clicked, this, &QDialog::reject);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblNota, 1);
    bottom->addWidget(btnAjuda);
    bottom->addWidget(btnOk);
    bottom->addWidget(btnVoltar);
    // An empty layout between the title and the grid, for subclass panels such as FRMFonte's.
    m_body = new QVBoxLayout;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTitulo);
    layout->addLayout(m_body);
    layout->addWidget(grid, 1);
    layout->addLayout(bottom);
    resize(760, 520);
}

void MappingForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    centreOnScreen(this);
    QString error;
    if (!m_model->open(&error)) {
        // The error is queued to appear once the form is visible; the grid stays empty and m_shown
        // prevents a retry.
        QTimer::singleShot(0, this, [error] { showMessage(errorMessage(error)); });
        return;
    }
    grid->resizeColumnsToContents();
    // Room to type in the editable columns (a date through its mask), the
    // rest left to the name.
    const int typing = grid->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 16;
    const int last = static_cast<int>(m_model->mapping().columns.size()) - 1;
    for (int c = 0; c <= last; ++c)
        if (m_model->mapping().columns[c].editable)
            grid->setColumnWidth(c, std::max(grid->columnWidth(c), typing));
    // The name or description takes the spare width.
    const int name = m_model->columnOf(QStringLiteral("NOME")) >= 0
                         ? m_model->columnOf(QStringLiteral("NOME"))
                         : last;
    grid->horizontalHeader()->setSectionResizeMode(name, QHeaderView::Stretch);
    if (m_model->rowCount() > 0)
        grid->setCurrentIndex(m_model->index(0, m_model->flaggedColumn()));
    grid->setFocus();
    refreshPanel();
}

int MappingForm::currentRow() const {
    return grid->currentIndex().row();
}

bool MappingForm::setCurrent(const QString& column, const QVariant& value) {
    const int row = currentRow();
    if (row < 0)
        return false;
    return m_model->setData(m_model->index(row, m_model->columnOf(column)), value);
}

void MappingForm::ok() {
    // A cell still being typed counts.
    if (QWidget* editor = grid->indexWidget(grid->currentIndex()))
        emit grid->itemDelegate()->commitData(editor);
    // Kept before saving because the model reads its rows again after a save.
    const QModelIndex current = grid->currentIndex();
    if (const std::optional<ErrorTranslation> refusal = m_model->save()) {
        // Nothing was stored; every change stays on the grid to be corrected.
        for (const UserMessage& m : refusal->messages)
            showMessage(m);
        if (refusal->endProgram)
            QCoreApplication::exit(1);
        return;
    }
    // The rows were read again: back to the row the user was on.
    while (current.row() >= m_model->rowCount() && m_model->canFetchMore({}))
        m_model->fetchMore({});
    if (current.isValid())
        grid->setCurrentIndex(m_model->index(current.row(), current.column()));
    // Reached only after a save that stored the changes.
    showMessage(attention(QStringLiteral("Alteração Salva Com Sucesso!")));
}

void MappingForm::reject() {
    // Commits a cell being typed, so it counts toward pendingCount.
    if (QWidget* editor = grid->indexWidget(grid->currentIndex()))
        emit grid->itemDelegate()->commitData(editor);
    if (m_model->pendingCount() > 0 &&
        !Dialogs::current().askYesNo(
            attention(QStringLiteral("Descartar as alterações?"), MessageIcon::Question)))
        return;
    QDialog::reject();
}

bool MappingForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid) {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
            pick();
            return true;
        }
        if (event->type() == QEvent::KeyRelease)
            refreshPanel();
    }
    return QDialog::eventFilter(watched, event);
}

DAKEntidade::DAKEntidade(QWidget* parent, const QSqlDatabase& db)
    : MappingForm(entityOrgans(), QStringLiteral("Arquivo \"UO....BAS\""),
                  QStringLiteral("  Relacionamento dos Códigos da Entidade com os Códigos DAK"),
                  {QStringLiteral("[Orgão DAK] > Preencher com:"),
                   QStringLiteral("Código do Cadastro de Orgão para Prestação de Contas (DAK) - "
                                  "F2 para Selecionar")},
                  QStringLiteral("::/IDH_Topic2010.htm"), parent, db),
      m_db(db) {}

void DAKEntidade::pick() {
    const int row = currentRow();
    if (row < 0)
        return;
    // The picker reads the organs from the same database as the form.
    OrganPicker picker(OrganPicker::Kind::FLOrgao, this, m_db);
    picker.lblStatus->setText(model()->value(row, QStringLiteral("EMPRESA")).toString() +
                              QStringLiteral(" - ") +
                              model()->value(row, QStringLiteral("NOME")).toString().trimmed());
    // Writes only when the picker is accepted with a row under its cursor.
    if (ExibeFormulario(&picker) == QDialog::Accepted && picker.grid->currentIndex().isValid())
        setCurrent(QStringLiteral("CODIGO_ORG"), picker.codigo());
}

DAKUnidade::DAKUnidade(QWidget* parent, const QSqlDatabase& db)
    : MappingForm(unitNumbers(), QStringLiteral("Arquivo \"UG....BAS\""),
                  QStringLiteral("Numerando Unidades Gestoras para o DAK"),
                  {QStringLiteral("[COD. DAK] > Renumere o Cadastro de Unidade Gestoras para"),
                   QStringLiteral("Envio ao DAK, Preencha a coluna com Numeração Sequencial")},
                  QStringLiteral("::/IDH_Topic2020.htm"), parent, db) {}

FRMFonte::FRMFonte(QWidget* parent, const QSqlDatabase& db)
    : MappingForm(fundSources(), QStringLiteral("(VELT - DAK)"),
                  QStringLiteral("  Relacionamento dos Códigos da Fonte de Recurso com os "
                                 "Códigos  D A K"),
                  {QStringLiteral("[Código do TCE] > Preencher com:"),
                   QStringLiteral("Código da Fonte de Recurso para Prestação de Contas (DAK)"),
                   QStringLiteral("\"F2\" para Selecionar")},
                  QStringLiteral("::/IDH_Topic2050.htm"), parent, db) {
    lblTce = new QLabel(this);
    lblTce->setFrameShape(QFrame::Panel);
    lblTce->setFrameShadow(QFrame::Sunken);
    auto* panel = new QHBoxLayout;
    panel->addWidget(boldLabel(QStringLiteral("TCE-RA: "), this));
    panel->addWidget(lblTce, 1);
    // The panel goes between the title and the grid.
    body()->addLayout(panel);
}

void FRMFonte::showEvent(QShowEvent* event) {
    // Read before the base showEvent, whose first run ends with refreshPanel, which needs the
    // court table.
    if (!m_court) {
        QString error;
        m_court = readCourtFundSources(&error);
        if (!m_court)
            QTimer::singleShot(0, this, [error] { showMessage(errorMessage(error)); });
    }
    MappingForm::showEvent(event);
}

void FRMFonte::refreshPanel() {
    const int row = currentRow();
    // The label keeps its old text when the table is missing or its file no longer exists.
    if (!m_court || row < 0 || !QFile::exists(courtFundSourcesPath()))
        return;
    lblTce->setText(courtFundSourceText(
        *m_court, model()->value(row, QStringLiteral("FONCODIGOTCE")).toString()));
}

void FRMFonte::pick() {
    const int row = currentRow();
    if (row < 0)
        return;
    FLFonte list(this);
    list.lblStatus->setText(
        model()->value(row, QStringLiteral("FONCODIGO")).toString().trimmed() +
        QStringLiteral(" - ") +
        model()->value(row, QStringLiteral("FONCODIGODESC")).toString().trimmed());
    if (ExibeFormulario(&list) == QDialog::Accepted && !list.codigo().isEmpty()) {
        setCurrent(QStringLiteral("FONCODIGOTCE"), list.codigo());
        refreshPanel();
    }
}

FLFonte::FLFonte(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("D A K - Fonte de Recurso"));
    // courtRows also fills m_table and m_error, which showEvent checks.
    QAbstractItemModel* rows = courtRows();
    grid = new QTableView(this);
    grid->setModel(rows);
    grid->setItemDelegate(new MarkedGridDelegate(grid));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grid->installEventFilter(this);
    if (rows->rowCount() > 0)
        grid->selectRow(0);
    connect(grid, &QTableView::doubleClicked, this, &QDialog::accept);

    QPushButton* ajuda = helpButton(this, QStringLiteral("::/IDH_Topic2050.htm"));
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    auto* back = new QPushButton(QStringLiteral("&Voltar"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    lblStatus = new QLabel(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(boldLabel(QStringLiteral("FONTE DE RECURSO KAV - RA"), this));
    layout->addWidget(lblStatus);
    layout->addWidget(grid, 1);
    layout->addLayout(buttonRow({ajuda}, {ok, back}));
    // Placed after the model is set, since rows() counts through the grid's model.
    layout->addWidget(countBar(this->rows(), this));
    resize(560, 420);
}

// The court's fund sources, trimmed; none when the table could not be read.
QAbstractItemModel* FLFonte::courtRows() {
    // The error text is kept for showEvent to report once the list is visible.
    m_table = readCourtFundSources(&m_error);
    auto* rows = new QStandardItemModel(0, 2, this);
    rows->setHorizontalHeaderLabels({QStringLiteral("CÓDIGO"), QStringLiteral("DESCRIÇÃO")});
    if (m_table) {
        const qsizetype codigo = m_table->fieldIndex(QStringLiteral("CODIGO"));
        const qsizetype descricao = m_table->fieldIndex(QStringLiteral("DESCRICAO"));
        for (const QStringList& r : m_table->rows)
            rows->appendRow({new QStandardItem(r.value(codigo).trimmed()),
                             new QStandardItem(r.value(descricao).trimmed())});
    }
    return rows;
}

void FLFonte::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Reported on every show while the table is missing, queued until the dialog is on screen.
    if (!m_table)
        QTimer::singleShot(0, this, [this] { showMessage(errorMessage(m_error)); });
}

// Enter in the list chooses the row, as a double click does.
bool FLFonte::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int FLFonte::rows() const {
    return grid->model()->rowCount();
}

QString FLFonte::codigo() const {
    const int row = grid->currentIndex().row();
    // Column 0 holds the code; an empty string when no row is current.
    return row < 0 ? QString() : grid->model()->index(row, 0).data().toString();
}

} // namespace kavra::app
