#include "widgets/FolderPicker.h"

#include "widgets/Dialogs.h"

#include <QDir>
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

QString withSeparator(const QString& path) {
    if (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        return path;
    return path + QDir::separator();
}
} // namespace

FolderPicker::FolderPicker(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Selecione o Diretório"));
    resize(520, 480);
    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setRootPath(QDir::rootPath());
    m_tree = new QTreeView(this);
    m_tree->setModel(m_model);
    for (int c = 1; c < m_model->columnCount(); ++c)
        m_tree->hideColumn(c);
    m_tree->header()->hide();
    m_tree->setCurrentIndex(m_model->index(QDir::homePath()));
    m_tree->scrollTo(m_tree->currentIndex());
    m_status = new QLabel(this);
    m_status->setFrameShape(QFrame::StyledPanel);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    connect(m_tree, &QTreeView::clicked, this,
            [this](const QModelIndex& i) { choose(m_model->filePath(i)); });

    auto* buttons = new QHBoxLayout;
    const struct {
        const char* text;
        void (FolderPicker::*slot)();
    } actions[] = {{"Nova Pasta", &FolderPicker::novaPasta},
                   {"Deletar Pasta", &FolderPicker::deletarPasta},
                   {"Selecionar", &FolderPicker::selecionar},
                   {"Sair", &FolderPicker::sair}};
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

void FolderPicker::choose(const QString& folder) {
    m_status->setText(withSeparator(QDir::toNativeSeparators(folder)));
}

void FolderPicker::novaPasta() {
    const auto name = Dialogs::current().askText(QStringLiteral("Nova Pasta"),
                                                 QStringLiteral("Digite o Nome:"),
                                                 QStringLiteral("Nova Pasta"));
    if (!name)
        return;
    const QString path = statusPath() + *name;
    if (QDir(path).exists())
        showMessage(attention(QStringLiteral("Diretório Já Existe!")));
    else
        QDir().mkpath(path);
    choose(statusPath());
}

void FolderPicker::deletarPasta() {
    const QString path = statusPath();
    if (!path.isEmpty() && QDir(path).exists())
        QDir().rmdir(path); // only an empty folder goes
    else
        showMessage(attention(kInvalid));
}

void FolderPicker::selecionar() {
    const QString path = statusPath();
    if (path != QLatin1String("\\") && !path.isEmpty() && QDir(path).exists()) {
        m_selected = path;
        accept();
    } else {
        showMessage(attention(kInvalid));
    }
}

void FolderPicker::sair() {
    m_selected.clear();
    reject();
}

} // namespace kavra::app
