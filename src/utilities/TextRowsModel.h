#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <functional>

namespace kavra::app {

// Rows of texts under fixed headers, painted in the two alternating colours
// of the program's lists.
class TextRowsModel : public QAbstractTableModel {
public:
    TextRowsModel(QStringList headers, QObject* parent);

    // The text of a cell, made when the list shows it.
    using Cell = std::function<QString(qsizetype row, int column)>;

    void setRows(QList<QStringList> rows);
    // `count` rows whose texts `cell` makes on demand: a long list is not
    // kept a second time as texts.
    void setRows(qsizetype count, Cell cell);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList m_headers;
    qsizetype m_count = 0;
    Cell m_cell;
};

} // namespace kavra::app
