#pragma once

#include <QIdentityProxyModel>
#include <QIcon>
#include <QTreeView>

namespace kavra {
class StatusList;
}

namespace kavra::app {

// The five state icons, in status order "0" to "4".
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
// a double click opens the line's file in the user's text editor.
class StatusListView : public QTreeView {
    Q_OBJECT
public:
    StatusListView(StatusList* list, QWidget* parent = nullptr);
    void openLine(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    StatusList* m_list;
    StatusListPresenter* m_presenter;
};

// The legend under the list: icons and captions in the order 1, 0, 2, 3, 4.
QWidget* createStatusLegend(QWidget* parent);

} // namespace kavra::app
