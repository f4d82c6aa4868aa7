/*
 * A modal folder chooser. The current item of a tree of drives and folders is copied into a status
 * label, and that label's text is the path every button acts on. Nova Pasta creates a folder under
 * it, Deletar Pasta removes it when it is empty, Selecionar accepts it into m_selected when it
 * exists, and Sair clears m_selected and rejects.
 */
#include "widgets/FolderPicker.h"

#include "data/FolderPath.h"
#include "widgets/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace kavra::app {

namespace {
const QString kInvalid = QStringLiteral("Diretório Selecionado Não Existe ou Caminho Inválido!");
} // namespace

FolderPicker::FolderPicker(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Selecione o Diretório"));
    resize(520, 480);
    m_model = new QFileSystemModel(this);
    // Only folders and drives are listed, without the . and .. entries.
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setRootPath(QDir::rootPath());
    m_tree = new QTreeView(this);
    m_tree->setModel(m_model);
    // Only the name column stays visible.
    for (int c = 1; c < m_model->columnCount(); ++c)
        m_tree->hideColumn(c);
    m_tree->header()->hide();
    m_status = new QLabel(this);
    m_status->setFrameShape(QFrame::StyledPanel);
    // The path can be selected and copied, but not edited.
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The line follows the current folder however it moves (mouse, arrow
    // keys, typing a name), so "Selecionar" takes what is highlighted.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { showFolder(m_model->filePath(current)); });

    auto* buttons = new QHBoxLayout;
    // Each label is tied to its slot; the & marks the keyboard accelerator.
    const struct {
        const char* text;
        void (FolderPicker::*slot)();
    } actions[] = {{"&Nova Pasta", &FolderPicker::novaPasta},
                   {"&Deletar Pasta", &FolderPicker::deletarPasta},
                   {"S&elecionar", &FolderPicker::selecionar},
                   {"&Sair", &FolderPicker::sair}};
    for (const auto& a : actions) {
        auto* b = new QPushButton(QString::fromUtf8(a.text), this);
        connect(b, &QPushButton::clicked, this, a.slot);
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tree);
    layout->addWidget(m_status);
    layout->addLayout(buttons);
    choose(QDir::homePath());
}

QString FolderPicker::statusPath() const {
    return m_status->text();
}

QTreeView* FolderPicker::tree() const {
    return m_tree;
}

void FolderPicker::showFolder(const QString& folder) {
    m_status->setText(folder.isEmpty() ? QString()
                                       : withSeparator(QDir::toNativeSeparators(folder)));
}

void FolderPicker::choose(const QString& folder) {
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    // A path that does not exist gives an invalid index, which clears the tree's current item.
    const QModelIndex index = QDir(clean).exists() ? m_model->index(clean) : QModelIndex();
    m_tree->setCurrentIndex(index);
    if (index.isValid())
        m_tree->scrollTo(index);
    // A path that is not in the tree still shows, so that choosing it is refused.
    showFolder(folder);
}

void FolderPicker::novaPasta() {
    const auto name =
        Dialogs::current().askText(QStringLiteral("Nova Pasta"), QStringLiteral("Digite o Nome:"),
                                   QStringLiteral("Nova Pasta"));
    // A cancelled prompt changes nothing.
    if (!name)
        return;
    // The name is appended directly to the label's text.
    const QString path = statusPath() + *name;
    if (QDir(path).exists())
        showMessage(attention(QStringLiteral("Diretório Já Existe!")));
    else
        QDir().mkpath(path);
    // The same folder is chosen again, so the status line does not move to the new folder.
    choose(statusPath());
}

void FolderPicker::deletarPasta() {
    const QString path = statusPath();
    if (path.isEmpty() || !QDir(path).exists()) {
        showMessage(attention(kInvalid));
        return;
    }
    // Only an empty folder goes; the parent becomes current, so the line
    // never keeps a path that no longer exists.
    if (QDir().rmdir(path))
        choose(QFileInfo(QDir::cleanPath(QDir::fromNativeSeparators(path))).path());
    else
        showMessage(attention(QStringLiteral("A pasta %1 não pôde ser removida: ela não está "
                                             "vazia ou não há permissão.")
                                  .arg(path)));
}

void FolderPicker::selecionar() {
    const QString path = statusPath();
    // A lone backslash, an empty line and a path that does not exist are all refused with the same
    // message.
    if (path != QLatin1String("\\") && !path.isEmpty() && QDir(path).exists()) {
        m_selected = path;
        accept();
    } else {
        showMessage(attention(kInvalid));
    }
}

void FolderPicker::sair() {
    // Cleared so that after Sair the caller finds no selection.
    m_selected.clear();
    reject();
}

} // namespace kavra::app
