#include "widgets/Dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace kavra::app {

namespace {
Dialogs*& installed() {
    static Dialogs* dialogs = nullptr;
    return dialogs;
}
} // namespace

Dialogs& Dialogs::current() {
    static WidgetDialogs boxes;
    return installed() ? *installed() : boxes;
}

void Dialogs::install(Dialogs* dialogs) {
    installed() = dialogs;
}

void WidgetDialogs::show(const UserMessage& message) {
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (message.icon) {
    case MessageIcon::Information: icon = QMessageBox::Information; break;
    case MessageIcon::Warning: icon = QMessageBox::Warning; break;
    case MessageIcon::Error: icon = QMessageBox::Critical; break;
    case MessageIcon::Question: icon = QMessageBox::Question; break;
    }
    QMessageBox box(icon, message.caption, message.text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

std::optional<QString> WidgetDialogs::askText(const QString& title, const QString& prompt,
                                              const QString& initial) {
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), title, prompt,
                                               QLineEdit::Normal, initial, &ok);
    return ok ? std::optional<QString>(text) : std::nullopt;
}

} // namespace kavra::app
