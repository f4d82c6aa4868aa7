#pragma once

#include "data/ExportInputs.h"
#include "data/UserMessage.h"

#include <QString>

namespace kavra {

struct StatusLine;

// The two progress bars and the status label of a run.
struct RunProgress {
    int parteValue = 0; // rows of the current file
    int parteMaximum = 0;
    int todosValue = 0; // files of the run
    int todosMaximum = 0;
    QString label;

    static int percent(int value, int maximum) {
        return maximum > 0 ? int(qint64(value) * 100 / maximum) : 0;
    }
};

// How the export engine talks to its front end: file reports, progress,
// messages, and the moments where pending input (a cancel request) is processed.
class ExportObserver : public MessageSink {
public:
    // A status-list line was added or completed.
    virtual void fileReported(const StatusLine& line) { (void)line; }
    // Progress changed; called once per record, so keep it cheap.
    virtual void progressChanged(const RunProgress& progress) { (void)progress; }
    // Let pending input be handled; a cancel request made there is seen right after.
    virtual void processPendingEvents() {}
    // A long step that writes no file of its own (the expense balance builder):
    // the desktop shows the wait window. A maximum of 1 hides its gauge.
    virtual void waitShown(const QString& text) { (void)text; }
    virtual void waitProgress(int value, int maximum) { (void)value, (void)maximum; }
    virtual void waitClosed() {}
    // After a refusal: the input the user must correct.
    virtual void focusInput(InputField field) { (void)field; }
    // A remark on how the run goes that asks for nothing (it computes its
    // files on one connection only, and why).
    virtual void noted(const QString& text) { (void)text; }
    // The run is starting (true) or has ended (false): buttons follow it.
    virtual void runningChanged(bool running) { (void)running; }
};

} // namespace kavra
