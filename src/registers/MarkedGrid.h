#pragma once

#include <QStyledItemDelegate>

#include <functional>

namespace kavra::app {

// The mapping grids' painting: odd records (239, 239, 230), even (247, 247, 239),
// the current cell (247, 222, 156), black text. A grid may mark some cells
// light red (255, 128, 128) instead, whatever the row.
class MarkedGridDelegate : public QStyledItemDelegate {
public:
    using Marked = std::function<bool(const QModelIndex&)>;
    explicit MarkedGridDelegate(QObject* parent, Marked marked = {});
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // Dates as dd/MM/yyyy.
    QString displayText(const QVariant& value, const QLocale& locale) const override;

    static QColor background(int row, bool current, bool marked);

private:
    Marked m_marked;
};

} // namespace kavra::app
