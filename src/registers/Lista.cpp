/*
 * Shows a list of code and description pairs that can be filtered by description and returns the
 * code of the chosen row. The rows are loaded once, on the first show, from
 * CourtCodes::readOrCreate at caminho, and only when codigoLista is "08" or "03". The caller must
 * set codigoLista, caminho and the labels before showing the dialog, and reads codigo() after it
 * is accepted. The search row narrows the list through m_filter. Keys reach eventFilter from both
 * the search field and the grid: Down moves to the list, and Enter or a double click accepts.
 */
#include "registers/Lista.h"

#include "registers/ListGrid.h"
#include "widgets/Dialogs.h"
#include "widgets/GridDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace kavra::app {

Lista::Lista(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("LISTA"));
    pNome = boldLabel(QString(), this);
    lblStatus = new QLabel(this);
    QHBoxLayout* search = searchRow();

    // Starts with no rows; showEvent appends one row per court code.
    m_model = new QStandardItemModel(0, 2, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral(" Código"), QStringLiteral(" Descrição")});
    m_filter = new QSortFilterProxyModel(this);
    m_filter->setSourceModel(m_model);
    // Only the description column is searched, in any case, so typing "rec" keeps a row described
    // "Receita ..." but never matches on the code.
    m_filter->setFilterKeyColumn(1);
    m_filter->setFilterCaseSensitivity(Qt::CaseInsensitive);
    grid = new QTableView(this);
    setUpListGrid(grid, m_filter,
                  {QColor(218, 218, 197), QColor(249, 249, 247), QColor(255, 182, 108)});
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->installEventFilter(this);

    auto* hint = new QLabel(QStringLiteral("Informar: 100000101, iniciar com 1 para o Executivo\n"
                                           "200000101, iniciar com 2 para o Legislativo"),
                            this);
    QPushButton* help = helpButton(this, QStringLiteral("::/KAV_RA_LISTA.htm"));
    QPushButton* ok = formButton(QStringLiteral("&OK"), this);
    QPushButton* back = formButton(QStringLiteral("&Voltar"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pNome);
    layout->addLayout(search);
    layout->addWidget(grid, 1);
    layout->addWidget(hint);
    layout->addWidget(lblStatus);
    layout->addLayout(buttonRow({help}, {ok, back}));

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid, &QTableView::doubleClicked, this, &QDialog::accept);
    resize(560, 460);
}

// The text sought in the descriptions: Enter or "Pesquisa" filters the list.
QHBoxLayout* Lista::searchRow() {
    edPesquisa = new QLineEdit(this);
    QPushButton* search = formButton(QStringLiteral("&Pesquisa"), this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Descrição:"), this));
    row->addWidget(edPesquisa, 1);
    row->addWidget(search);
    edPesquisa->installEventFilter(this);
    connect(search, &QPushButton::clicked, this, &Lista::pesquisar);
    connect(edPesquisa, &QLineEdit::returnPressed, this, &Lista::pesquisar);
    return row;
}

void Lista::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog can be shown again after being hidden; without this guard the codes would be
    // appended a second time.
    if (m_shown)
        return;
    m_shown = true;
    // For any other list code the grid stays empty, and codigo() then returns an empty string.
    if (codigoLista != QLatin1String("08") && codigoLista != QLatin1String("03"))
        return;
    QString error;
    const std::optional<CourtCodes> codes = CourtCodes::readOrCreate(caminho, &error);
    // On a failed read the error text is shown and the list stays empty.
    if (!codes) {
        showMessage(errorMessage(error));
        return;
    }
    for (const QStringList& r : codes->rows())
        m_model->appendRow({new QStandardItem(r.value(0)), new QStandardItem(r.value(1))});
    grid->resizeColumnToContents(0);
    // Puts the first row under the highlight so that OK without a click still has a row.
    if (rows() > 0)
        grid->selectRow(0);
}

void Lista::pesquisar() {
    // Empty text: every row again.
    m_filter->setFilterFixedString(edPesquisa->text());
    if (rows() > 0)
        grid->selectRow(0);
}

int Lista::rows() const {
    // Counts only the rows that pass the filter, not every loaded code.
    return m_filter->rowCount();
}

QString Lista::codigo() const {
    const int row = grid->currentIndex().row();
    // The current row is numbered in the filter's rows, so the code is read through m_filter, not
    // m_model; column 0 holds the code.
    return row < 0 ? QString() : m_filter->index(row, 0).data().toString();
}

// Down leaves the search for the list; Enter in the list chooses its row.
bool Lista::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == edPesquisa && key == Qt::Key_Down) {
            grid->setFocus();
            // Returning true consumes the key, so the line edit does not also act on it.
            return true;
        }
        if (watched == grid && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kavra::app
