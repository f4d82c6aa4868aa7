#include "widgets/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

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

namespace {
QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::Information;
}
} // namespace

void WidgetDialogs::show(const UserMessage& message) {
    QMessageBox box(boxIcon(message.icon), message.caption, message.text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // Enter and Esc answer it whatever holds its focus.
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    // A message before any window of the program (the start-up's) is not
    // given the keyboard by every window manager: it asks for it.
    QTimer::singleShot(0, &box, [&box] {
        box.raise();
        box.activateWindow();
    });
    box.exec();
}

bool WidgetDialogs::askYesNo(const UserMessage& question) {
    QMessageBox box(boxIcon(question.icon), question.caption, question.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton* yes = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

std::optional<QString> WidgetDialogs::askSaveFileName(const QString& title, const QString& initial,
                                                      const QString& filter) {
    const QString file =
        QFileDialog::getSaveFileName(QApplication::activeWindow(), title, initial, filter);
    return file.isEmpty() ? std::nullopt : std::optional<QString>(file);
}

std::optional<QString> WidgetDialogs::askText(const QString& title, const QString& prompt,
                                              const QString& initial) {
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), title, prompt,
                                               QLineEdit::Normal, initial, &ok);
    return ok ? std::optional<QString>(text) : std::nullopt;
}

} // namespace kavra::app
