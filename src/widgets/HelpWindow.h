#pragma once

#include <QDialog>

class QTextBrowser;

namespace kavra::app {

// The program's own help pages in a window of their own, beside the form that
// asked for them (not modal: the user reads while filling the form).
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);
    void showTopic(const QString& topic);
    // The page shown, as the file name among the help pages.
    QString currentPage() const;
    QTextBrowser* browser() const { return m_browser; }

private:
    QTextBrowser* m_browser;
};

// Shows the topic's page in the help window of the window in front (one per
// window, reused), raising it. Returns that window.
HelpWindow* mostraAjuda(const QString& topic);

} // namespace kavra::app
