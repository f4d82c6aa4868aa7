/*
 * Edits, for one side (revenue or expense), each extra-budget sheet's court code (PLANO TCE) and
 * its export mark. ExtraSheetsModel shows the rows held by ExtraSheets and reveals them as they
 * are fetched. Its edits go straight into ExtraSheets and stay pending until salvar calls save. On
 * the first show M9 reads the court codes and opens the sheets. F2 opens a Lista whose chosen code
 * goes into the current row through the model. The right-click menu duplicates a code, or marks or
 * unmarks every row and then saves. SheetsDelegate colours a row whose code is blank or unknown to
 * the court.
 */
#include "registers/M9.h"

#include "data/DatabaseError.h"
#include "registers/Lista.h"
#include "registers/RegisterForm.h"
#include "widgets/Dialogs.h"
#include "widgets/FormStack.h"
#include "widgets/GridDialog.h"
#include "widgets/ScreenPlacement.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace kavra::app {

namespace {

// The texts that differ between the revenue and the expense side.
struct SideTexts {
    QString tab, header, caption, help, listCode, listHeader;
};

// Any side other than Revenue gets the expense texts.
SideTexts textsOf(ExtraSide side) {
    if (side == ExtraSide::Revenue)
        return {QStringLiteral("FICHA DE RECEITA"),
                QStringLiteral("   Relacionamento da Receita Extra"),
                QStringLiteral("Relacionamento da Receita Extra Orçamentária"),
                QStringLiteral("::/IDH_Topic2270.htm"),
                QStringLiteral("08"),
                QStringLiteral("08 - Código da Receita Extra")};
    return {QStringLiteral("FICHA DE DESPESA"),
            QStringLiteral("   Relacionamento da Despesa Extra"),
            QStringLiteral("Relacionamento da Despesa Extra Orçamentária"),
            QStringLiteral("::/IDH_Topic2280.htm"),
            QStringLiteral("03"),
            QStringLiteral("03 - Código da Despesa Extra")};
}

// Rows alternate (218, 218, 197) and (249, 249, 247). A sheet without a known
// court code has its PLANO TCE cell light red, and the focused cell is red on
// such a row, orange otherwise.
class SheetsDelegate : public QStyledItemDelegate {
public:
    // The callback receives a row number and says whether that row has no usable court code; M9
    // supplies it from its sheets and codes.
    SheetsDelegate(QObject* parent, std::function<bool(int)> unmapped)
        : QStyledItemDelegate(parent), m_unmapped(std::move(unmapped)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem o = option;
        const bool unmapped = m_unmapped(index.row());
        // (row + 1) % 2 is 1 for row 0 and 0 for row 1, so the first row gets (218, 218, 197) and
        // the second gets (249, 249, 247).
        QColor back = (index.row() + 1) % 2 ? QColor(218, 218, 197) : QColor(249, 249, 247);
        if (index.column() == ExtraSheetsModel::PlanoTce && unmapped)
            back = QColor(255, 128, 128);
        // Focus outranks both the alternating colour and the light red of an unmapped code.
        if (o.state & QStyle::State_HasFocus)
            back = unmapped ? QColor(255, 0, 0) : QColor(255, 182, 108);
        painter->fillRect(o.rect, back);
        // With the selected and focus states cleared, the style paints no highlight of its own
        // over the chosen background.
        o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        o.palette.setColor(QPalette::Text, Qt::black);
        o.backgroundBrush = back;
        QStyledItemDelegate::paint(painter, o, index);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // Only PLANO TCE is editable (see flags), so this limit applies to the code typed there:
        // at most 18 characters.
        QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setMaxLength(18);
        return w;
    }

private:
    std::function<bool(int)> m_unmapped;
};

} // namespace

// ------------------------------------------------------------------ model

ExtraSheetsModel::ExtraSheetsModel(ExtraSheets& sheets, QObject* parent)
    : QAbstractTableModel(parent), m_sheets(sheets) {}

int ExtraSheetsModel::rowCount(const QModelIndex& parent) const {
    // Counts m_shown, not the sheets' rows: a row becomes visible only when fetchMore or refresh
    // announces it with beginInsertRows.
    return parent.isValid() ? 0 : m_shown;
}

int ExtraSheetsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ExtraSheetsModel::data(const QModelIndex& index, int role) const {
    // Rows not yet announced give no data, even if the sheets already hold them.
    if (!index.isValid() || index.row() >= m_shown)
        return {};
    const ExtraSheet& s = m_sheets.row(index.row());
    // The TCE column has only a check state, no text, so it draws just the box.
    if (index.column() == Tce)
        return role == Qt::CheckStateRole ? QVariant(s.marked() ? Qt::Checked : Qt::Unchecked)
                                          : QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case PlanoTce:
        return s.balcoTce;
    case Balco:
        return s.balcoEmp;
    case Ficha:
        // FICHA is read by a fixed field name, while the name and code fields are given by the
        // sheets for their side.
        return s.asRead.value(QStringLiteral("FICHA"));
    case Nome:
        return s.asRead.value(m_sheets.nameColumn()).toString().trimmed();
    case Codigo:
        return s.asRead.value(m_sheets.codeColumn()).toString().trimmed();
    default:
        return {};
    }
}

QVariant ExtraSheetsModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    const bool revenue = m_sheets.side() == ExtraSide::Revenue;
    switch (section) {
    case Tce:
        return QStringLiteral("TCE");
    case PlanoTce:
        return QStringLiteral("PLANO TCE");
    case Balco:
        return QStringLiteral("BALCO");
    case Ficha:
        return QStringLiteral("FICHA");
    case Nome:
        return revenue ? QStringLiteral("NOME RECEITA") : QStringLiteral("NOME");
    case Codigo:
        return revenue ? QStringLiteral("COD RECEITA") : QStringLiteral("COD DESPESA");
    default:
        return {};
    }
}

Qt::ItemFlags ExtraSheetsModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == Tce)
        f |= Qt::ItemIsUserCheckable;
    if (index.column() == PlanoTce)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ExtraSheetsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() >= m_shown)
        return false;
    if (index.column() == Tce && role == Qt::CheckStateRole)
        m_sheets.setMarked(index.row(), value.toInt() == Qt::Checked);
    else if (index.column() == PlanoTce && role == Qt::EditRole)
        m_sheets.setBalcoTce(index.row(), value.toString());
    else
        return false;
    // The whole row is reported because the PLANO TCE code also decides the row's colours, and M9
    // refreshes its panel on this signal.
    emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(ColumnCount - 1));
    return true;
}

bool ExtraSheetsModel::canFetchMore(const QModelIndex& parent) const {
    // More can be shown when rows already read are still hidden, or when the sheets can read
    // further.
    return !parent.isValid() && (m_shown < m_sheets.rowCount() || m_sheets.canFetchMore());
}

void ExtraSheetsModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid())
        return;
    // The sheets are asked for more only once every row they hold is shown; otherwise the hidden
    // rows are revealed first.
    if (m_shown == m_sheets.rowCount()) {
        try {
            m_sheets.fetchMore();
        } catch (const DatabaseError& e) {
            showMessage(errorMessage(e.text()));
            return;
        }
    }
    // Nothing new: the end was reached or the read failed.
    if (m_sheets.rowCount() == m_shown)
        return;
    // For example, with 50 rows shown and 100 read, rows 50 to 99 are inserted and m_shown becomes
    // 100.
    beginInsertRows({}, m_shown, m_sheets.rowCount() - 1);
    m_shown = m_sheets.rowCount();
    endInsertRows();
}

void ExtraSheetsModel::refresh() {
    // Only grows the shown count; rows added by duplicating or reopening appear here.
    if (m_sheets.rowCount() > m_shown) {
        beginInsertRows({}, m_shown, m_sheets.rowCount() - 1);
        m_shown = m_sheets.rowCount();
        endInsertRows();
    }
    if (m_shown > 0)
        emit dataChanged(index(0, 0), index(m_shown - 1, ColumnCount - 1));
}

// ------------------------------------------------------------------ form

M9::M9(ExtraSide side, QWidget* parent, const QSqlDatabase& db)
    : QDialog(parent), m_side(side), m_sheets(db, side) {
    const SideTexts t = textsOf(side);
    m_caption = t.caption;
    setWindowTitle(t.header.trimmed());
    pTitulo = boldLabel(t.header, this);
    QFont big = pTitulo->font();
    // Enlarges the title to 1.2 times its font size, with 12 pixels of room above the text height.
    big.setPointSizeF(big.pointSizeF() * 1.2);
    pTitulo->setFont(big);
    pTitulo->setAutoFillBackground(true);
    pTitulo->setMinimumHeight(pTitulo->fontMetrics().height() + 12);

    auto* tabs = new QTabWidget(this);
    // The sheets page is built first: sheetsMenu connects to the grid created there.
    tabs->addTab(sheetsPage(tabs), t.tab);
    popup = sheetsMenu();
    btnAjuda = helpButton(this, t.help);
    btnSalvar = formButton(QStringLiteral("&Salvar"), this);
    btnVoltar = formButton(QStringLiteral("&Voltar"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pTitulo);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttonRow({btnAjuda}, {btnSalvar, btnVoltar}));

    connect(btnSalvar, &QPushButton::clicked, this, &M9::salvar);
    connect(btnVoltar, &QPushButton::clicked, this, &QDialog::reject);
    resize(780, 540);
}

// The grid of sheets, the court's text of the current code, the marking buttons.
QWidget* M9::sheetsPage(QWidget* tabs) {
    auto* page = new QWidget(tabs);
    m_model = new ExtraSheetsModel(m_sheets, this);
    grid = new QTableView(page);
    auto unmapped = [this](int row) {
        const QString code = m_sheets.row(row).balcoTce;
        // A blank code always counts as unmapped. An unknown code counts only when the court codes
        // could be read, so with no codes file only blank codes turn red.
        return code.trimmed().isEmpty() || (m_codes.present() && !m_codes.describe(code));
    };
    setUpEditGrid(grid, m_model, new SheetsDelegate(grid, unmapped),
                  QAbstractItemView::NoSelection);
    // The name takes what the other columns leave: no sideways scrolling on
    // a small screen, the whole name on a large one.
    setColumnWidths(grid, {4, 15, 9, 6, 50, 13}, ExtraSheetsModel::Nome);
    grid->installEventFilter(this);
    // A custom policy makes the grid emit the click position that sheetsMenu's handler uses.
    grid->setContextMenuPolicy(Qt::CustomContextMenu);

    btnMarcar = formButton(QStringLiteral("&Marcar Todos"), page);
    btnDesmarcar = formButton(QStringLiteral("&Desmarcar Todos"), page);
    lblTce = new QLabel(page);
    lblTce->setFrameShape(QFrame::StyledPanel);
    auto* panel = new QHBoxLayout;
    panel->addWidget(new QLabel(QStringLiteral("TCE-RA: "), page));
    panel->addWidget(lblTce, 1);
    auto* arrows = new QLabel(QStringLiteral("Setas de Direção = Navegação"), page);
    QHBoxLayout* marks = buttonRow({btnMarcar, btnDesmarcar}, {arrows});
    marks->addSpacing(12);
    marks->addWidget(new QLabel(QStringLiteral("F2 - para Relacionar com o TCE "), page));
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(grid, 1);
    pageLayout->addLayout(panel);
    pageLayout->addLayout(marks);

    connect(btnMarcar, &QPushButton::clicked, this, [this] { marcarTodos(true); });
    connect(btnDesmarcar, &QPushButton::clicked, this, [this] { marcarTodos(false); });
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &M9::showCurrentCode);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &M9::showCurrentCode);
    return page;
}

// The grid's right-click menu; the row clicked becomes the current one, the
// menu acts on it.
QMenu* M9::sheetsMenu() {
    auto* menu = new QMenu(this);
    menu->addAction(QStringLiteral("Duplicar para o Mesmo BALCO"), this, &M9::duplicar);
    // Unlike the page buttons, the menu's mark and unmark entries save at once.
    menu->addAction(QStringLiteral("Marcar Todos os Itens"), this, [this] {
        marcarTodos(true);
        salvar();
    });
    menu->addAction(QStringLiteral("Desmarcar Todos os Itens"), this, [this] {
        marcarTodos(false);
        salvar();
    });
    connect(grid, &QWidget::customContextMenuRequested, this, [this, menu](const QPoint& at) {
        // A click below the last row leaves the current row unchanged.
        if (const QModelIndex clicked = grid->indexAt(at); clicked.isValid())
            grid->setCurrentIndex(clicked);
        menu->popup(grid->viewport()->mapToGlobal(at));
    });
    return menu;
}

void M9::abrirReceita(QWidget* parent) {
    // The form is local and is destroyed as soon as ExibeFormulario returns.
    M9 form(ExtraSide::Revenue, parent);
    ExibeFormulario(&form);
}

void M9::abrirDespesa(QWidget* parent) {
    M9 form(ExtraSide::Expense, parent);
    ExibeFormulario(&form);
}

void M9::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // The constructor's title is replaced by the longer caption on the first show.
    setWindowTitle(m_caption);
    centreOnScreen(this);
    // The codes are read before the rows so that the first paint already knows which codes are
    // unknown.
    m_codes = CourtCodes::read(CourtCodes::defaultPath());
    try {
        m_sheets.open();
    } catch (const DatabaseError& e) {
        showMessage(errorMessage(e.text()));
        // When opening fails the grid stays empty, and later shows do not retry because m_shown is
        // already set.
        return;
    }
    m_model->refresh();
    if (m_model->rowCount() > 0)
        grid->setCurrentIndex(m_model->index(0, ExtraSheetsModel::PlanoTce));
    grid->setFocus();
}

void M9::showCurrentCode() {
    const int row = grid->currentIndex().row();
    // The panel is blank when there is no current row or no court codes.
    lblTce->setText(row < 0 || !m_codes.present() ? QString()
                                                  : m_codes.panelText(m_sheets.row(row).balcoTce));
}

void M9::relacionar() {
    const int row = grid->currentIndex().row();
    if (row < 0)
        return;
    const SideTexts t = textsOf(m_side);
    const ExtraSheet& s = m_sheets.row(row);
    Lista list(this);
    list.codigoLista = t.listCode;
    list.pNome->setText(t.listHeader);
    list.lblStatus->setText(s.asRead.value(m_sheets.codeColumn()).toString().trimmed() +
                            QStringLiteral(" - ") +
                            s.asRead.value(m_sheets.nameColumn()).toString().trimmed());
    // Counts as chosen only when accepted with a current row in the list, since codigo() is empty
    // without one.
    const bool chosen = ExibeFormulario(&list) == QDialog::Accepted && !list.codigo().isEmpty();
    // The list writes the default table when there was none.
    m_codes = CourtCodes::read(CourtCodes::defaultPath());
    if (chosen)
        m_model->setData(m_model->index(row, ExtraSheetsModel::PlanoTce), list.codigo(),
                         Qt::EditRole);
    showCurrentCode();
    // Repaints every row because the newly read codes can change which codes count as unknown.
    grid->viewport()->update();
}

void M9::marcarTodos(bool marked) {
    try {
        m_sheets.markAll(marked);
    } catch (const DatabaseError& e) {
        showMessage(errorMessage(e.text()));
    }
    m_model->refresh();
    if (m_model->rowCount() > 0)
        grid->setCurrentIndex(m_model->index(0, grid->currentIndex().column()));
}

void M9::duplicar() {
    if (m_model->rowCount() == 0)
        return;
    // Both sides spread the code of the row the menu was opened on.
    const int source = std::max(grid->currentIndex().row(), 0);
    const std::optional<ExtraSheets::Duplication> d = m_sheets.duplicationFrom(source);
    // Returns silently when the row gives nothing to duplicate, and leaves things unchanged when
    // the user answers no.
    if (!d || !Dialogs::current().askYesNo(attention(ExtraSheets::duplicationQuestion(*d))))
        return;
    try {
        m_sheets.duplicate(*d);
    } catch (const DatabaseError& e) {
        showMessage(errorMessage(e.text()));
        return;
    }
    m_model->refresh();
    grid->setCurrentIndex(m_model->index(0, ExtraSheetsModel::PlanoTce));
    // A confirmed duplication is stored at once, not left pending.
    salvar();
}

bool M9::salvar() {
    // A cell being typed counts as part of the save: leaving it commits it.
    grid->setFocus();
    // save returns a refusal only when it stored nothing; an empty result means stored.
    if (const auto refusal = m_sheets.save()) {
        // Nothing was stored; the edits stay on the grid to be saved again.
        showRefusal(*refusal);
        return false;
    }
    m_model->refresh();
    showMessage(attention(QStringLiteral("Informações Salvas Com Sucesso!")));
    return true;
}

void M9::reject() {
    grid->setFocus(); // a cell being typed counts
    // Asks only when edits are pending; answering no keeps the dialog open.
    if (m_sheets.pendingCount() > 0 &&
        !Dialogs::current().askYesNo(
            attention(QStringLiteral("Descartar as alterações?"), MessageIcon::Question)))
        return;
    QDialog::reject();
}

bool M9::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        relacionar();
        // The F2 key is consumed so the grid does not start editing the cell.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kavra::app
