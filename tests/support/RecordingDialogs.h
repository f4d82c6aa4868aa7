#pragma once

#include "widgets/Dialogs.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace kavra::test {

// Answers every dialog at once and keeps the texts it was shown and asked:
// questions with `answerYes`, a text with `answer`, a file name with `saveAs`
// (none by default). `onShow` and `onAsk` run while "the box is open".
class RecordingDialogs : public app::Dialogs {
public:
    void show(const UserMessage& m) override {
        messages << m.text;
        if (onShow)
            onShow(m);
    }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override {
        return answer;
    }
    bool askYesNo(const UserMessage& m) override {
        questions << m.text;
        if (onAsk)
            onAsk(m);
        return answerYes;
    }
    std::optional<QString> askSaveFileName(const QString&, const QString& initial,
                                           const QString&) override {
        saveInitial = initial;
        return saveAs;
    }
    // Nothing recorded, no answers, no hooks: as constructed.
    void reset() { *this = RecordingDialogs(); }
    QStringList messages;
    QStringList questions;
    bool answerYes = false;
    std::optional<QString> answer;
    std::optional<QString> saveAs;
    QString saveInitial;
    std::function<void(const UserMessage&)> onShow;
    std::function<void(const UserMessage&)> onAsk;
};

} // namespace kavra::test
