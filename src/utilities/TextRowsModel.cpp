/*
 * A flat, read-only table model whose cell texts come from a callback. setRows stores a row count
 * and a Cell function, and data asks that function for each cell a view shows. The list-of-lists
 * overload wraps its rows in such a function, which keeps the only copy of them.
 */
#include "utilities/TextRowsModel.h"

#include <QBrush>
#include <QColor>

namespace kavra::app {

TextRowsModel::TextRowsModel(QStringList headers, QObject* parent)
    : QAbstractTableModel(parent), m_headers(std::move(headers)) {}

void TextRowsModel::setRows(QList<QStringList> rows) {
    const qsizetype count = rows.size();
    setRows(count, [rows = std::move(rows)](qsizetype row, int column) {
        // value() gives an empty text for a column beyond the end of a shorter row.
        return rows.at(row).value(column);
    });
}

void TextRowsModel::setRows(qsizetype count, Cell cell) {
    // The reset makes views drop every index before the count and the callback change under them.
    beginResetModel();
    m_count = count;
    m_cell = std::move(cell);
    endResetModel();
}

int TextRowsModel::rowCount(const QModelIndex& parent) const {
    // Only the invisible root has rows, so the model stays a flat table.
    return parent.isValid() ? 0 : int(m_count);
}

int TextRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant TextRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // m_cell is set by setRows; before that m_count is 0, so no cell is asked for.
        return m_cell(index.row(), index.column());
    case Qt::BackgroundRole:
        // Record numbers count from 1: odd records on the first colour.
        return QBrush(index.row() % 2 == 0 ? QColor(218, 218, 197) : QColor(210, 230, 210));
    case Qt::ForegroundRole:
        return QBrush(Qt::black);
    default:
        return {};
    }
}

QVariant TextRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_headers.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace kavra::app
