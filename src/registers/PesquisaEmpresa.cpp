/*
 * A dialog that reads every company, with its organ's municipality code, into a query model once,
 * at construction. It shows them in a single-selection grid. The read fetches all rows and records
 * an error text if the statement failed or the connection was closed; the list then stays empty
 * and the error is shown after the dialog appears. The accessors read the current row by column
 * position: 0 company, 1 name, 2 municipality code.
 */
#include "registers/PesquisaEmpresa.h"

#include "widgets/Dialogs.h"
#include "widgets/GridDialog.h"

#include <QHeaderView>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace kavra::app {

PesquisaEmpresa::PesquisaEmpresa(QWidget* parent, const QSqlDatabase& db) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Pesquisa de Empresas"));
    resize(560, 420);
    readCompanies(db);
    m_grid = new QTableView(this);
    m_grid->setModel(m_model);
    // Column 3 (E.CODIGO_ORG) stays in the model but is hidden from the grid; no accessor here
    // reads it.
    m_grid->hideColumn(3);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    // The numbers as wide as they and their titles need, the name the rest.
    m_grid->resizeColumnsToContents();
    if (m_model->columnCount() > 1) // none when the statement failed
        m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // Selecting row 0 gives the grid a current index, so pressing Ok without a click returns the
    // first company.
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
    connect(m_grid, &QTableView::doubleClicked, this, &QDialog::accept);

    auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setDefault(true);
    auto* back = new QPushButton(QStringLiteral("&Voltar"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(buttonRow({}, {ok, back}));
}

// Every company with its organ's municipality, read at once.
void PesquisaEmpresa::readCompanies(const QSqlDatabase& db) {
    m_model = new QSqlQueryModel(this);
    // The LEFT JOIN keeps companies whose organ has no ORGAO_PRESTACAO row; their municipality
    // column is NULL, which field returns as an empty string.
    m_model->setQuery(QStringLiteral("SELECT E.EMPRESA, E.NOME, O.CODIGO_MUN_ORG, E.CODIGO_ORG "
                                     "FROM TABEMPRESA E LEFT JOIN ORGAO_PRESTACAO O ON "
                                     "O.CODIGO_ORG = E.CODIGO_ORG ORDER BY E.EMPRESA"),
                      db);
    // A failed statement or fetch leaves the model empty: say why. A closed
    // connection runs nothing and leaves no error of its own.
    while (!m_model->lastError().isValid() && m_model->canFetchMore())
        m_model->fetchMore();
    // A closed connection runs nothing and sets no error, so isActive being false is what reveals
    // that case.
    if (m_model->lastError().isValid() || !m_model->query().isActive()) {
        const QString reason =
            m_model->lastError().isValid()
                ? m_model->lastError().text()
                : QStringLiteral("a conexão com a base de dados não está aberta.");
        m_error =
            QStringLiteral("A lista de entidades não pôde ser lida da base de dados:\n") + reason;
    }
    m_model->setHeaderData(0, Qt::Horizontal, QStringLiteral("ENTIDADE"));
    m_model->setHeaderData(1, Qt::Horizontal, QStringLiteral("NOME"));
    m_model->setHeaderData(2, Qt::Horizontal, QStringLiteral("COD. MUNICÍPIO"));
}

void PesquisaEmpresa::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A zero timer defers the message until the dialog is on screen rather than inside the show
    // event; with no first-show guard, it appears on every show while the error stands.
    if (!m_error.isEmpty())
        QTimer::singleShot(0, this, [this] { showMessage(errorMessage(m_error)); });
}

bool PesquisaEmpresa::hasCurrent() const {
    return m_grid->currentIndex().isValid();
}

QString PesquisaEmpresa::field(int column) const {
    const int row = m_grid->currentIndex().row();
    // The value is trimmed of padding; with no current row, the result is empty.
    return row < 0 ? QString() : m_model->index(row, column).data().toString().trimmed();
}

QString PesquisaEmpresa::empresa() const {
    return field(0);
}

QString PesquisaEmpresa::nome() const {
    return field(1);
}

QString PesquisaEmpresa::codigoMunicipio() const {
    return field(2);
}

} // namespace kavra::app
