#pragma once

#include <QAbstractTableModel>
#include <QStringList>

namespace kavra::app {

// Rows of texts under fixed headers, painted in the two alternating colours
// of the program's lists.
class TextRowsModel : public QAbstractTableModel {
public:
    TextRowsModel(QStringList headers, QObject* parent);

    void setRows(QList<QStringList> rows);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList m_headers;
    QList<QStringList> m_rows;
};

} // namespace kavra::app
