/*
 * Shows the program's own help pages in a non-modal dialog, one per owning window. showTopic turns
 * a topic into a page through findHelpTopic, or the contents page when the topic is not found. The
 * browser follows links between pages itself, and its history drives the back button. mostraAjuda
 * picks the owner, reuses that owner's direct HelpWindow child, or else builds a new one.
 */
#include "widgets/HelpWindow.h"

#include "help/HelpTopics.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace kavra::app {

namespace {
QString pageOf(const QUrl& url) {
    // Only the last part of the path is kept, so a page in a subfolder reports just its file name.
    return url.fileName();
}

} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("Ajuda do KAV-RA"));
    // A closed window is deleted, so the next request builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    m_browser = new QTextBrowser(this);
    m_browser->setOpenLinks(true);
    // Links that leave the help pages are not passed to the system browser.
    m_browser->setOpenExternalLinks(false);
    auto* contents = new QPushButton(QStringLiteral("&Sumário"), this);
    auto* back = new QPushButton(QStringLiteral("&Voltar"), this);
    auto* close = new QPushButton(QStringLiteral("&Fechar"), this);
    for (QPushButton* b : {contents, back, close})
        b->setAutoDefault(false);
    // Back starts disabled and then follows backwardAvailable, so it works only once there is a
    // page to return to.
    back->setEnabled(false);
    connect(contents, &QPushButton::clicked, this,
            [this] { m_browser->setSource(helpPageUrl(helpContents().page)); });
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        setWindowTitle(QStringLiteral("Ajuda do KAV-RA - ") + m_browser->documentTitle());
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_browser, 1);
    layout->addLayout(buttons);
    resize(720, 620);
}

void HelpWindow::showTopic(const QString& topic) {
    const std::optional<HelpTopic> found = findHelpTopic(topic);
    m_browser->setSource(helpPageUrl(found ? found->page : helpContents().page));
}

QString HelpWindow::currentPage() const {
    return pageOf(m_browser->source());
}

HelpWindow* mostraAjuda(const QString& topic) {
    // A modal form blocks every other window but its own children, so the
    // help window belongs to the window in front.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    // When the help window is itself in front, its owner is used, so the same window is reused and
    // no second one opens inside it.
    if (qobject_cast<HelpWindow*>(owner))
        owner = owner->parentWidget();
    HelpWindow* window = nullptr;
    if (owner)
        window = owner->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
    else
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* h = qobject_cast<HelpWindow*>(w); h && !h->parentWidget())
                window = h;
    if (!window)
        window = new HelpWindow(owner);
    window->showTopic(topic);
    // Show, raise and activate bring an open window to the front as well.
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace kavra::app
