#pragma once

#include "widgets/Dialogs.h"

#include <QStringList>

namespace kavra::test {

// Answers every dialog at once (questions with `answerYes`, text and file
// names cancelled) and keeps the texts it was shown and asked.
class RecordingDialogs : public app::Dialogs {
public:
    void show(const UserMessage& m) override { messages << m.text; }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    bool askYesNo(const UserMessage& m) override {
        questions << m.text;
        return answerYes;
    }
    std::optional<QString> askSaveFileName(const QString&, const QString&,
                                           const QString&) override {
        return std::nullopt;
    }
    QStringList messages;
    QStringList questions;
    bool answerYes = false;
};

} // namespace kavra::test
