#pragma once

#include <QDialog>

class QTreeWidget;

namespace kavra::app {

// "Package Information": the shared libraries loaded in the process, with what
// the system tells of each.
class PackageInfo : public QDialog {
    Q_OBJECT
public:
    explicit PackageInfo(QWidget* parent = nullptr);
    QTreeWidget* tree() const { return m_tree; }

private:
    QTreeWidget* m_tree;
};

} // namespace kavra::app
