#pragma once

#include <QDialog>

class QFileSystemModel;
class QLabel;
class QTreeView;

namespace kavra::app {

// The folder picker (TfrmOpenDiretorio): a folder tree, the chosen path on a
// status line, and buttons to make, remove and select a folder.
class FolderPicker : public QDialog {
    Q_OBJECT
public:
    explicit FolderPicker(QWidget* parent = nullptr);

    // DiretorioSelecionado: the selected folder, empty when none.
    QString DiretorioSelecionado() const { return m_selected; }
    QString statusPath() const;
    // Makes the folder current in the tree, as a click would; the line follows.
    void choose(const QString& folder);
    QTreeView* tree() const;

    void novaPasta();
    void deletarPasta();
    void selecionar();
    void sair();

private:
    void showFolder(const QString& folder);
    QFileSystemModel* m_model;
    QTreeView* m_tree;
    QLabel* m_status;
    QString m_selected;
};

} // namespace kavra::app
