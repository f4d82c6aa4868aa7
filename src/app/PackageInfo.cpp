#include "app/PackageInfo.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kavra::app {

PackageInfo::PackageInfo(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Package Information"));
    resize(640, 480);
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tree);

    // Every file mapped into the process is a loaded module.
    QFile maps(QStringLiteral("/proc/self/maps"));
    QStringList modules;
    QSet<QString> seen;
    if (maps.open(QIODevice::ReadOnly | QIODevice::Text)) {
        while (!maps.atEnd()) {
            const QString line = QString::fromLocal8Bit(maps.readLine()).trimmed();
            const qsizetype slash = line.indexOf(QLatin1Char('/'));
            if (slash < 0)
                continue;
            const QString path = line.mid(slash);
            if (!seen.contains(path) && (path.contains(QLatin1String(".so")) ||
                                         QFileInfo(path).isExecutable())) {
                seen.insert(path);
                modules << path;
            }
        }
    }
    const QLocale locale;
    for (const QString& path : std::as_const(modules)) {
        const QFileInfo info(path);
        auto* item = new QTreeWidgetItem(m_tree, {info.fileName()});
        new QTreeWidgetItem(item, {QStringLiteral("Caminho: ") + path});
        new QTreeWidgetItem(item, {QStringLiteral("Tamanho: ") + locale.formattedDataSize(info.size())});
        new QTreeWidgetItem(item, {QStringLiteral("Data: ") +
                                   info.lastModified().toString(QStringLiteral("dd/MM/yyyy hh:mm"))});
        if (info.isSymLink())
            new QTreeWidgetItem(item, {QStringLiteral("Aponta para: ") + info.symLinkTarget()});
    }
}

} // namespace kavra::app
