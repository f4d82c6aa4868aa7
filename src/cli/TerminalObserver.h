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

private:
    void clearProgress();
    QTextStream m_out;
    QTextStream m_err;
    bool m_tty = false;
    bool m_progressShown = false;
    QString m_lastLabel;
    QElapsedTimer m_sinceDraw;
};

} // namespace kavra::cli
