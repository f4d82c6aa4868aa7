#pragma once

#include "data/UserMessage.h"

#include <QString>
#include <optional>

class QAbstractProxyModel;
class QObject;
class QWidget;

namespace kavra::app {

// Every dialog the program shows goes through here, so tests can answer them
// without a modal box ever blocking.
class Dialogs : public MessageSink {
public:
    // A line of text asked from the user; nullopt when cancelled.
    virtual std::optional<QString> askText(const QString& title, const QString& prompt,
                                           const QString& initial) = 0;
    // A question answered "Sim" (true) or "Não".
    virtual bool askYesNo(const UserMessage& question) = 0;
    // A file to write; nullopt when cancelled.
    virtual std::optional<QString> askSaveFileName(const QString& title, const QString& initial,
                                                   const QString& filter) = 0;

    static Dialogs& current();
    // Replaces the dialogs (nullptr restores the message boxes).
    static void install(Dialogs* dialogs);
};

// The message boxes of the desktop program.
class WidgetDialogs : public Dialogs {
public:
    void show(const UserMessage& message) override;
    std::optional<QString> askText(const QString& title, const QString& prompt,
                                   const QString& initial) override;
    bool askYesNo(const UserMessage& question) override;
    std::optional<QString> askSaveFileName(const QString& title, const QString& initial,
                                           const QString& filter) override;
};

// A file chosen in Qt's own file dialog (never the desktop's, whose texts and
// dates follow the system's language): Portuguese texts, dates dd/MM/yyyy.
// `initial` is the starting folder, or a file in it to offer. Empty when cancelled.
QString chooseFile(QWidget* parent, const QString& title, const QString& initial,
                   const QString& filter, bool save);

// The columns that dialog shows in the program's words: sizes and types in
// Portuguese ("Pasta", "Arquivo PDF"), dates dd/MM/yyyy hh:mm.
QAbstractProxyModel* portugueseFileColumns(QObject* parent);

inline void showMessage(const UserMessage& message) {
    Dialogs::current().show(message);
}

} // namespace kavra::app
