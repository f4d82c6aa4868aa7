/*
 * Shared setup for read-only list grids. A delegate paints alternating row colours and one colour
 * for the current row. setUpListGrid installs it with whole-row single selection, and openLazily
 * loads a query into a model, reporting database errors.
 */
#include "registers/ListGrid.h"

#include "data/DatabaseError.h"
#include "data/Query.h"
#include "widgets/Dialogs.h"
#include "widgets/GridDialog.h"

#include <QPainter>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>

namespace kavra::app {

ListGridDelegate::Colours ListGridDelegate::pickerColours() {
    return {QColor(239, 239, 230), QColor(247, 247, 239), QColor(247, 222, 156)};
}

ListGridDelegate::ListGridDelegate(QObject* parent, Colours colours)
    : QStyledItemDelegate(parent), m_colours(colours) {}

void ListGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyleOptionViewItem o = option;
    const bool current = o.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    // Counting from 1, row 0 is odd: rows 0, 2 and 4 take odd, rows 1 and 3 take even, and a
    // selected or focused cell takes current.
    const QColor back = current                 ? m_colours.current
                        : (index.row() + 1) % 2 ? m_colours.odd
                                                : m_colours.even;
    painter->fillRect(o.rect, back);
    // Selection and focus are cleared so the style does not paint its own highlight over the fill;
    // the text is forced to black on every colour.
    o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    o.palette.setColor(QPalette::Text, Qt::black);
    o.backgroundBrush = back;
    QStyledItemDelegate::paint(painter, o, index);
}

void setUpListGrid(QTableView* grid, QAbstractItemModel* model, ListGridDelegate::Colours colours) {
    grid->setModel(model);
    grid->setItemDelegate(new ListGridDelegate(grid, colours));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    plainRows(grid);
}

bool openLazily(QSqlQueryModel* model, const QSqlDatabase& db, const Sql& statement) {
    try {
        model->setQuery(runStatement(db, statement, false));
    } catch (const DatabaseError& e) {
        // On a database error the model is emptied, the message shown and false returned.
        model->clear();
        showMessage(errorMessage(e.text()));
        return false;
    }
    return true;
}

} // namespace kavra::app
