#pragma once

#include "export/ExportObserver.h"

#include <QElapsedTimer>
#include <QTextStream>

namespace kavra::cli {

// Shows a run on the terminal: one line per finished file on standard output,
// messages, and a progress line on standard error when it is a terminal.
class TerminalObserver : public ExportObserver {
public:
    TerminalObserver();
    void show(const UserMessage& message) override;
    void fileReported(const StatusLine& line) override;
    void progressChanged(const RunProgress& progress) override;
    void noted(const QString& text) override;

    // Standard output for the closing lines: written while it still works.
    void printLine(const QString& text);

private:
    void clearProgress();
    // Flushes standard output; a closed one (a pipe whose reader ended) is
    // reported once on standard error and then left alone: the run goes on.
    void flushOut();
    bool m_outBroken = false;
    QTextStream m_out;
    QTextStream m_err;
    bool m_tty = false;
    bool m_progressShown = false;
    QString m_lastLabel;
    QElapsedTimer m_sinceDraw;
};

} // namespace kavra::cli
