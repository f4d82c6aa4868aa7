/*
 * Dialog that keeps the list of category and payroll type pairs. The rows come from m_model, read
 * on the first show, and are shown through m_list, which is given the type codes for column 1.
 * Below the list, entryBox offers a masked category editor with a "..." search (also on F2), a
 * type drop-down and an add button. Adding validates the pair, stores it, rereads the list and
 * selects the pair. Removing asks first, deletes the current row and rereads. Double-clicking a
 * row copies it back into the entry fields.
 */
#include "registers/Folha.h"

#include "registers/ListGrid.h"
#include "registers/PayrollTypes.h"
#include "registers/PesCATEC.h"
#include "registers/RegisterForm.h"
#include "registers/RegisterList.h"
#include "widgets/Dialogs.h"
#include "widgets/FormStack.h"
#include "widgets/GridDialog.h"
#include "widgets/StillDropDown.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

namespace kavra::app {

Folha::Folha(QWidget* parent, const QSqlDatabase& db) : QDialog(parent), m_db(db) {
    setWindowTitle(QStringLiteral("Identificação dos Tipos da Folha de Pagamento"));
    auto* title = new QLabel(QStringLiteral("Mantenha na Lista abaixo o Relacionamento:"), this);
    m_model = new QSqlQueryModel(this);
    // The type read beside its code ("AN - para Ativo Normal"), in the rows' order.
    m_list = new RegisterListModel(this);
    m_list->setSourceModel(m_model);
    m_list->setCodes(1, payrollTypes());
    grid = new QTableView(this);
    setUpListGrid(grid, m_list);
    // Column 1, the type, takes the spare width.
    grid->horizontalHeader()->setStretchLastSection(true);

    QGroupBox* entry = entryBox();
    btnAjuda = helpButton(this, QStringLiteral("::/IDH_Topic2160.htm"));
    btnExcluir = formButton(QStringLiteral("&Excluir Item"), this);
    btnVoltar = formButton(QStringLiteral("&Voltar"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(grid, 1);
    layout->addWidget(entry);
    layout->addLayout(buttonRow({btnAjuda}, {btnExcluir, btnVoltar}));

    connect(btnExcluir, &QPushButton::clicked, this, &Folha::excluir);
    connect(btnVoltar, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { copiarLinha(index.row()); });
    resize(520, 480);
}

// The pair to add: the category (typed, or chosen with "..." or F2) and its type.
QGroupBox* Folha::entryBox() {
    auto* entry = new QGroupBox(
        QStringLiteral(" Relacione os Campos e Clique em \"Adicionar Item\": "), this);
    edCatec = new QLineEdit(entry);
    // Each 9 demands a digit, giving eight digits between fixed dots; unfilled places show as '_'.
    edCatec->setInputMask(QStringLiteral("9.9.99.99.99;_"));
    edCatec->setMaximumWidth(120);
    btnPesquisar = formButton(QStringLiteral("..."), entry);
    btnPesquisar->setMaximumWidth(30);
    cboTipo = new QComboBox(entry);
    // The text is shown and the code kept as item data; adicionar reads it back with currentData
    // and copiarLinha finds it with findData.
    for (const auto& [code, text] : payrollTypes())
        cboTipo->addItem(text, code);
    // Starts with no type chosen, so adicionar sees an empty type until the user picks one.
    cboTipo->setCurrentIndex(-1);
    keepCodeStill(cboTipo);
    pickWithF2(edCatec, btnPesquisar);
    btnAdicionar = formButton(QStringLiteral("A&dicionar Item"), entry);
    auto* category = new QHBoxLayout;
    category->addWidget(edCatec);
    category->addWidget(btnPesquisar);
    category->addStretch();
    auto* fields = new QFormLayout(entry);
    fields->addRow(QStringLiteral("Categoria Econômica :"), category);
    fields->addRow(QStringLiteral("Tipo de Folha de Pagamento:"), cboTipo);
    fields->addRow(QString(), btnAdicionar);
    connect(btnPesquisar, &QPushButton::clicked, this, &Folha::pesquisarCategoria);
    connect(btnAdicionar, &QPushButton::clicked, this, &Folha::adicionar);
    return entry;
}

void Folha::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The list is read and focus given only on the first show; later shows keep what is there.
    if (m_shown)
        return;
    m_shown = true;
    reread();
    edCatec->setFocus();
}

// Enter in the category, whole or partly typed, goes on to the type.
void Folha::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        focusWidget() == edCatec) {
        cboTipo->setFocus();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Folha::reread() {
    // On failure openLazily has already cleared the model and told the user, so the headers are
    // left alone.
    if (!openLazily(m_model, m_db, payrollTypesList()))
        return;
    m_model->setHeaderData(0, Qt::Horizontal, QStringLiteral("CATEC"));
    m_model->setHeaderData(1, Qt::Horizontal, QStringLiteral("TIPO"));
    if (m_model->rowCount() > 0)
        grid->selectRow(0);
}

int Folha::rows() const {
    return m_model->rowCount();
}

QString Folha::listValue(int row, int column) const {
    return m_model->index(row, column).data().toString().trimmed();
}

void Folha::adicionar() {
    const QString catec = edCatec->text();
    // No choice yields an empty type, left for checkPair to judge.
    const QString tipo =
        cboTipo->currentIndex() < 0 ? QString() : cboTipo->currentData().toString();
    if (const PairProblem problem = checkPair(catec, tipo); problem != PairProblem::None) {
        showMessage(pairProblemMessage(problem));
        // Focus goes to the field at fault: the category for an invalid category, the type for any
        // other problem.
        if (problem == PairProblem::InvalidCategory)
            edCatec->setFocus();
        else
            cboTipo->setFocus();
        return;
    }
    if (const auto refusal = addPayrollType(m_db, catec, tipo)) {
        // Nothing stored: the pair stays typed, to try again.
        showRefusal(*refusal);
        return;
    }
    // Rereads first so the new pair is in the model to be found and selected; the entry is cleared
    // only after that.
    reread();
    // A pair already listed is not added twice: the list shows it instead.
    selectPair(catec, tipo);
    edCatec->clear();
    cboTipo->setCurrentIndex(-1);
}

void Folha::selectPair(const QString& catec, const QString& tipo) {
    // Keeps going while rows remain or more can be fetched; when row reaches the rows read so far,
    // the next batch is fetched, so a pair far down the list is still found. No match leaves the
    // selection as it was.
    for (int row = 0; row < rows() || m_model->canFetchMore(); ++row) {
        if (row >= rows())
            m_model->fetchMore();
        // The row < rows() test covers a fetch that brought nothing. Only the category is trimmed
        // here, since listValue trims both list values.
        if (row < rows() && listValue(row, 0) == catec.trimmed() && listValue(row, 1) == tipo) {
            grid->selectRow(row);
            grid->scrollTo(m_list->index(row, 0));
            return;
        }
    }
}

void Folha::excluir() {
    const int row = grid->currentIndex().row();
    if (row < 0 || row >= rows())
        return;
    // The question shows the category and the type as m_list gives it for column 1, not the stored
    // code that listValue returns.
    if (!Dialogs::current().askYesNo(
            attention(QStringLiteral("Confirma a exclusão de \"%1 %2\"?")
                          .arg(listValue(row, 0), m_list->index(row, 1).data().toString()),
                      MessageIcon::Question)))
        return;
    // The list is reread whether or not the removal was refused.
    if (const auto refusal = removePayrollType(m_db, listValue(row, 0), listValue(row, 1)))
        showRefusal(*refusal);
    reread();
}

void Folha::pesquisarCategoria() {
    PesCATEC search(this, m_db);
    // A cancelled search or an empty choice leaves the typed category as it was.
    if (ExibeFormulario(&search) == QDialog::Accepted && !search.catec().isEmpty())
        edCatec->setText(search.catec());
    edCatec->setFocus();
}

void Folha::copiarLinha(int row) {
    if (row < 0 || row >= rows())
        return;
    edCatec->setText(listValue(row, 0));
    // findData gives -1 for a code not among the types, leaving no type chosen.
    cboTipo->setCurrentIndex(cboTipo->findData(listValue(row, 1)));
}

} // namespace kavra::app
