/*
 * A QLayout that places its items in wrapping rows through arrange. setGeometry runs arrange to
 * place them, and heightForWidth runs it only to measure, so a parent layout can give the flow the
 * height its width needs. The layout owns its items and deletes them when it is destroyed.
 */
#include "widgets/FlowLayout.h"

#include <QWidget>

namespace kavra::app {

FlowLayout::FlowLayout(QWidget* parent, int spacing, int rowSpacing)
    : QLayout(parent), m_rowSpacing(rowSpacing) {
    setSpacing(spacing);
}

FlowLayout::~FlowLayout() {
    // takeAt(0) returns nullptr once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
}

int FlowLayout::count() const {
    return int(m_items.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    return m_items.value(index);
}

QLayoutItem* FlowLayout::takeAt(int index) {
    // An index outside the list gives nullptr, which QLayout's callers expect.
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const {
    // The layout never claims space beyond what its items' hints ask for.
    return {};
}

bool FlowLayout::hasHeightForWidth() const {
    return true;
}

int FlowLayout::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const {
    // As narrow as the widest item; the height follows from the width.
    QSize size;
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const {
    // Everything on one row when there is room for it.
    int width = 0, height = 0;
    for (const QLayoutItem* item : m_items) {
        // Spacing is counted only between items, never before the first one.
        width += item->sizeHint().width() + (width > 0 ? spacing() : 0);
        height = qMax(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x(), y = area.y(), rowHeight = 0;
    for (QLayoutItem* item : m_items) {
        const QSize hint = item->sizeHint();
        // The x > area.x() test keeps an item wider than the area alone on its row, instead of
        // wrapping before it. With a width of 100, items of 60 and 50 and spacing 6, the second
        // starts at 66, and 66 + 50 > 100 wraps it.
        if (x > area.x() && x + hint.width() > area.right() + 1) {
            x = area.x();
            y += rowHeight + m_rowSpacing;
            rowHeight = 0;
        }
        if (apply)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width() + spacing();
        rowHeight = qMax(rowHeight, hint.height());
    }
    const QMargins m = contentsMargins();
    // Since area.y() already includes the top margin, this height spans both margins; an empty
    // layout gives just the top and bottom margins.
    return y + rowHeight - rect.y() + m.bottom();
}

} // namespace kavra::app
