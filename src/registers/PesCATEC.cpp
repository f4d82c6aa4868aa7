/*
 * A dialog that lists the economic categories from TABCATEC, lets the user narrow them by a masked
 * code prefix and a name fragment, and reports the chosen CATEC. The full list is loaded the first
 * time the dialog is shown. Each search replaces the model's rows with categorySearch's statement
 * and selects the first row, if there is one. Ok and a double click accept the dialog, Voltar
 * rejects it, and catec reads column 0 of the current row.
 */
#include "registers/PesCATEC.h"

#include "registers/ListGrid.h"
#include "registers/PayrollTypes.h"
#include "widgets/GridDialog.h"

#include <QFormLayout>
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

PesCATEC::PesCATEC(QWidget* parent, const QSqlDatabase& db) : QDialog(parent), m_db(db) {
    setWindowTitle(QStringLiteral("FrmPesCATEC"));
    QLabel* title = boldLabel(QStringLiteral("Pesquisa Categoria Econômica"), this);
    edCodigo = new QLineEdit(this);
    // The mask shows blanks as '_', and categorySearch keeps them, so every position the user left
    // untyped becomes a wildcard.
    edCodigo->setInputMask(QStringLiteral("9.9.99.99.99;_"));
    edCodigo->setMaximumWidth(120);
    edNome = new QLineEdit(this);
    edNome->setMaxLength(60);
    QPushButton* search = formButton(QStringLiteral("&Pesquisar"), this);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Código:"), edCodigo);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(edNome, 1);
    nameRow->addWidget(search);
    fields->addRow(QStringLiteral("Nome:"), nameRow);

    m_model = new QSqlQueryModel(this);
    grid = new QTableView(this);
    setUpListGrid(grid, m_model);
    grid->horizontalHeader()->setStretchLastSection(true);
    QPushButton* ok = formButton(QStringLiteral("&Ok"), this);
    QPushButton* back = formButton(QStringLiteral("&Voltar"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(fields);
    layout->addWidget(grid, 1);
    layout->addLayout(buttonRow({}, {ok, back}));

    connect(search, &QPushButton::clicked, this, &PesCATEC::pesquisar);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid, &QTableView::doubleClicked, this, &QDialog::accept);
    resize(560, 420);
}

void PesCATEC::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show loads the full list; showing the dialog again keeps whatever the last
    // search left.
    if (m_shown)
        return;
    m_shown = true;
    // Every category at first: the empty code matches them all.
    openLazily(m_model, m_db,
               Sql(QStringLiteral("SELECT CATEC, NOME FROM TABCATEC ORDER BY CATEC")));
    if (m_model->rowCount() > 0)
        grid->selectRow(0);
}

void PesCATEC::pesquisar() {
    // The blanks of the mask are where nothing was typed: any digit goes there.
    if (openLazily(m_model, m_db, categorySearch(edCodigo->displayText(), edNome->text())) &&
        m_model->rowCount() > 0)
        grid->selectRow(0);
}

// Enter in either field searches; a masked field holding part of a code
// passes its Enter on to the form.
void PesCATEC::keyPressEvent(QKeyEvent* event) {
    // Enter is taken over only while focus is in one of the two fields; anywhere else it goes to
    // the default handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (focusWidget() == edCodigo || focusWidget() == edNome)) {
        pesquisar();
        return;
    }
    QDialog::keyPressEvent(event);
}

QString PesCATEC::catec() const {
    const int row = grid->currentIndex().row();
    // With no current index, row is -1 and the result is empty; the value is trimmed of any
    // padding the column holds.
    return row < 0 ? QString() : m_model->index(row, 0).data().toString().trimmed();
}

} // namespace kavra::app
