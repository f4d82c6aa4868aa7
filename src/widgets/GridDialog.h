#pragma once

// What the grid dialogs share: a bold title, a grid set up from its columns,
// and rows of buttons with "Ajuda" at the left.

#include <QAbstractItemView>
#include <QString>

#include <initializer_list>

class QAbstractItemDelegate;
class QAbstractItemModel;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStatusBar;
class QTableView;

namespace kavra::app {

QLabel* boldLabel(const QString& text, QWidget* parent);

// A button that Enter never presses: Enter belongs to the fields and the grid.
QPushButton* formButton(const QString& text, QWidget* parent);

// "A&juda": opens the form's help topic, as F1 anywhere in the form does.
QPushButton* helpButton(QWidget* form, const QString& topic);

// The buttons on the left, the spare width, the buttons on the right.
QHBoxLayout* buttonRow(std::initializer_list<QWidget*> left, std::initializer_list<QWidget*> right);

// "N Registro Encontrados" under a picker's list.
QStatusBar* countBar(int rows, QWidget* parent);

// No row numbers, one line of text a row, rows as high as the text needs.
void plainRows(QTableView* grid);

// A grid whose cells are typed in: typing, F2 or a double click opens the cell.
void setUpEditGrid(QTableView* grid, QAbstractItemModel* model, QAbstractItemDelegate* delegate,
                   QAbstractItemView::SelectionMode selection);

// Columns as wide as so many digits and the cell's margin, so they follow the
// font; the stretch column takes the spare width.
void setColumnWidths(QTableView* grid, std::initializer_list<int> digits, int stretch);

} // namespace kavra::app
