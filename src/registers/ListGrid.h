#pragma once

#include <QColor>
#include <QSqlDatabase>
#include <QStyledItemDelegate>

class QAbstractItemModel;
class QSqlQueryModel;
class QTableView;

namespace kavra {
class Sql;
}

namespace kavra::app {

// Picker lists: black text on alternating backgrounds by record number (the
// first record is odd), the current cell on its own colour.
class ListGridDelegate : public QStyledItemDelegate {
public:
    struct Colours {
        QColor odd, even, current;
    };
    // Odd (239, 239, 230), even (247, 247, 239), current (247, 222, 156).
    static Colours pickerColours();

    explicit ListGridDelegate(QObject* parent, Colours colours = pickerColours());
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    Colours m_colours;
};

// A read-only list with whole-row selection, no row numbers and these colours.
void setUpListGrid(QTableView* grid, QAbstractItemModel* model,
                   ListGridDelegate::Colours colours = ListGridDelegate::pickerColours());

// Runs the statement on a scrollable cursor that the model reads as the view
// scrolls: a large table opens at once. False with the error shown.
bool openLazily(QSqlQueryModel* model, const QSqlDatabase& db, const Sql& statement);

} // namespace kavra::app
