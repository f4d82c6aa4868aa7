/*
 * Paints the mapping grids' cells: paint takes a color from background, fills the cell with it
 * itself, and then clears the selected and focus states, so the base painter draws the text in
 * black over that fill and not over the style's highlight. displayText writes dates as day, month
 * and year.
 */
#include "registers/MarkedGrid.h"

#include <QDate>
#include <QPainter>

namespace kavra::app {

MarkedGridDelegate::MarkedGridDelegate(QObject* parent, Marked marked)
    : QStyledItemDelegate(parent), m_marked(std::move(marked)) {}

QColor MarkedGridDelegate::background(int row, bool current, bool marked) {
    // A mark wins over the current cell and over the row's stripe.
    if (marked)
        return {255, 128, 128};
    if (current)
        return {247, 222, 156};
    // Row 0 gives 1, which is odd, so the first record takes (239, 239, 230).
    return (row + 1) % 2 ? QColor(239, 239, 230) : QColor(247, 247, 239);
}

void MarkedGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyleOptionViewItem o = option;
    // Either selected or focused counts as the current cell.
    const bool current = o.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    // With no predicate, no cell is marked.
    const QColor back = background(index.row(), current, m_marked && m_marked(index));
    painter->fillRect(o.rect, back);
    o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    o.palette.setColor(QPalette::Text, Qt::black);
    o.backgroundBrush = back;
    QStyledItemDelegate::paint(painter, o, index);
}

QString MarkedGridDelegate::displayText(const QVariant& value, const QLocale& locale) const {
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return QStyledItemDelegate::displayText(value, locale);
}

} // namespace kavra::app
