#pragma once

#include "data/UserMessage.h"

#include "export/ExportObserver.h"
#include "export/StatusList.h"

#include <algorithm>
#include <functional>

namespace kavra::test {

// An export front end for tests: keeps messages and finished lines, and can act
// at the moments the run processes pending input.
class RunRecorder : public ExportObserver {
public:
    void show(const UserMessage& message) override { messages << message; }
    void fileReported(const StatusLine& line) override {
        if (line.status != FileStatus::SendoPreenchido)
            finished << line;
    }
    void progressChanged(const RunProgress& progress) override {
        last = progress;
        peakTodos = std::max(peakTodos, progress.todosValue);
        if (progress.todosMaximum > 0)
            todosMaximum = progress.todosMaximum;
    }
    void focusInput(InputField field) override { focused << field; }
    void waitShown(const QString& text) override { waits << QStringLiteral("shown ") + text; }
    void waitClosed() override { waits << QStringLiteral("closed"); }
    void processPendingEvents() override {
        if (onEvents)
            onEvents();
    }
    void runningChanged(bool isRunning) override { running << isRunning; }
    QStringList texts() const {
        QStringList out;
        for (const auto& m : messages)
            out << m.text;
        return out;
    }
    QStringList finishedNames() const {
        QStringList out;
        for (const auto& l : finished)
            out << l.name;
        return out;
    }

    QList<UserMessage> messages;
    QList<StatusLine> finished;
    RunProgress last;
    int peakTodos = 0;    // the highest file count the bar reached
    int todosMaximum = 0; // the bar's maximum during the run
    QList<bool> running;
    QList<InputField> focused;
    QStringList waits; // the wait window's calls, in order
    std::function<void()> onEvents;
};

} // namespace kavra::test
