/*
 * Builds the shared parts of the grid dialogs: bold labels, buttons that Enter never presses, a
 * help button, button rows, a record-count bar and grid setup. setUpEditGrid ends with plainRows,
 * so edit grids get the same plain rows as read-only ones. setColumnWidths measures columns in
 * digits of the grid's own font. Widgets get the given parent; the layout from buttonRow has none
 * until it is added to one.
 */
#include "widgets/GridDialog.h"

#include "widgets/OpenHelp.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>

namespace kavra::app {

QLabel* boldLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QPushButton* formButton(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    return b;
}

QPushButton* helpButton(QWidget* form, const QString& topic) {
    // ligaAjuda also puts the topic on the form itself, so F1 inside it opens the same topic as
    // this button.
    QPushButton* b = formButton(QStringLiteral("A&juda"), form);
    ligaAjuda(form, b, topic);
    return b;
}

QHBoxLayout* buttonRow(std::initializer_list<QWidget*> left,
                       std::initializer_list<QWidget*> right) {
    auto* row = new QHBoxLayout;
    for (QWidget* w : left)
        row->addWidget(w);
    row->addStretch();
    for (QWidget* w : right)
        row->addWidget(w);
    return row;
}

QStatusBar* countBar(int rows, QWidget* parent) {
    auto* bar = new QStatusBar(parent);
    bar->showMessage(QStringLiteral("%1 Registro Encontrados").arg(rows));
    return bar;
}

void plainRows(QTableView* grid) {
    grid->verticalHeader()->hide();
    grid->setWordWrap(false);
    // Row height is the font's line height plus 6 pixels: a 16-pixel line gives 22-pixel rows.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
}

void setUpEditGrid(QTableView* grid, QAbstractItemModel* model, QAbstractItemDelegate* delegate,
                   QAbstractItemView::SelectionMode selection) {
    grid->setModel(model);
    grid->setItemDelegate(delegate);
    grid->setSelectionMode(selection);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    plainRows(grid);
}

void setColumnWidths(QTableView* grid, std::initializer_list<int> digits, int stretch) {
    const int digit = grid->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    int c = 0;
    // Columns are numbered from 0 in list order; each is its digit count times the width of '0'
    // plus 10, so three digits of an 8-pixel font give 34 pixels.
    for (int n : digits)
        grid->setColumnWidth(c++, n * digit + 10);
    // stretch is a column index and may also be a column sized above.
    grid->horizontalHeader()->setSectionResizeMode(stretch, QHeaderView::Stretch);
}

} // namespace kavra::app
