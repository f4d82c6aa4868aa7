#pragma once

#include <QLayout>
#include <QList>

namespace kavra::app {

// Items left to right, wrapping to a new row when the width runs out: a
// legend or a button row that must stay whole on a small screen.
class FlowLayout : public QLayout {
public:
    // spacing between items of a row, rowSpacing between rows.
    explicit FlowLayout(QWidget* parent = nullptr, int spacing = 6, int rowSpacing = 4);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items in rect (only measures when apply is false); returns the height used.
    int arrange(const QRect& rect, bool apply) const;
    QList<QLayoutItem*> m_items;
    int m_rowSpacing;
};

} // namespace kavra::app
