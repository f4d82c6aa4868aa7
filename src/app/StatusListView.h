#pragma once

#include <QIcon>
#include <QIdentityProxyModel>
#include <QTreeView>

namespace kavra {
class StatusList;
}

namespace kavra::app {

// The state icons, in status order "0" to "4", and the earlier run's.
QIcon statusIcon(int status);

// Adds what the list shows on top of the engine's lines: the state icon in the
// first column and the alternate row colours by index.
class StatusListPresenter : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override;
    static QColor rowColour(int row);
};

// lstStatus: read-only, whole-row selection, the columns' widths and resize rule;
// a double click or Enter opens the line's file in the user's text editor.
class StatusListView : public QTreeView {
    Q_OBJECT
public:
    StatusListView(StatusList* list, QWidget* parent = nullptr);
    void openLine(int row);
    // Small: the list takes what the form leaves, and a small screen scrolls
    // only when even that is not enough.
    QSize sizeHint() const override { return {600, 140}; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    StatusList* m_list;
    StatusListPresenter* m_presenter;
};

// The legend under the list: icons and captions in the order 1, 0, 2, 3, 4,
// then the earlier run's.
QWidget* createStatusLegend(QWidget* parent);

} // namespace kavra::app
