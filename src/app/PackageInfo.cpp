/*
 * Fills a dialog with one top-level tree item per path from loadedModules(), in that order, named
 * by the file name. Each item's children give the full path, size and modification time, plus the
 * link target when the path is a symbolic link. The only button, Fechar, rejects the dialog.
 */
#include "app/PackageInfo.h"

#include "app/LoadedModules.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPushButton>
#include <QLocale>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kavra::app {

PackageInfo::PackageInfo(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Package Information"));
    resize(640, 480);
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    auto* buttons = new QDialogButtonBox(this);
    connect(buttons->addButton(QStringLiteral("&Fechar"), QDialogButtonBox::RejectRole),
            &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tree);
    layout->addWidget(buttons);

    // A default-constructed QLocale follows the system locale, so sizes are formatted in the
    // user's own number style.
    const QLocale locale;
    for (const QString& path : loadedModules()) {
        const QFileInfo info(path);
        auto* item = new QTreeWidgetItem(m_tree, {info.fileName()});
        new QTreeWidgetItem(item, {QStringLiteral("Caminho: ") + path});
        new QTreeWidgetItem(item,
                            {QStringLiteral("Tamanho: ") + locale.formattedDataSize(info.size())});
        new QTreeWidgetItem(item,
                            {QStringLiteral("Data: ") +
                             info.lastModified().toString(QStringLiteral("dd/MM/yyyy hh:mm"))});
        // The extra child appears only for links, so items can have three or four children.
        if (info.isSymLink())
            new QTreeWidgetItem(item, {QStringLiteral("Aponta para: ") + info.symLinkTarget()});
    }
}

} // namespace kavra::app
