#include "cli/TerminalObserver.h"

#include "export/StatusList.h"

#include <cstdio>
#include <unistd.h>

namespace kavra::cli {

TerminalObserver::TerminalObserver() : m_out(stdout), m_err(stderr), m_tty(isatty(2) != 0) {
    m_sinceDraw.start();
}

void TerminalObserver::clearProgress() {
    if (m_progressShown) {
        m_err << "\r\033[K";
        m_err.flush();
        m_progressShown = false;
    }
}

void TerminalObserver::show(const UserMessage& message) {
    clearProgress();
    QTextStream& s = message.icon == MessageIcon::Error ? m_err : m_out;
    s << '[' << message.caption << "] " << QString(message.text).replace(QLatin1Char('\n'), QLatin1Char(' '))
      << '\n';
    s.flush();
}

void TerminalObserver::fileReported(const StatusLine& line) {
    if (line.status == 2)
        return;
    clearProgress();
    m_out << line.name << '\t' << line.description << '\t' << FileStatus::caption(line.status);
    if (!line.path.isEmpty())
        m_out << '\t' << line.lines << " linhas\t" << line.date << '\t' << line.size << '\t'
              << line.path;
    m_out << '\n';
    m_out.flush();
}

void TerminalObserver::progressChanged(const RunProgress& p) {
    if (!m_tty)
        return;
    if (p.label.isEmpty() && p.todosMaximum == 0) {
        clearProgress();
        return;
    }
    // Redraw on a new file or at most ten times a second.
    if (p.label == m_lastLabel && m_sinceDraw.elapsed() < 100)
        return;
    m_lastLabel = p.label;
    m_sinceDraw.restart();
    m_err << "\r\033[K[" << qSetFieldWidth(3) << RunProgress::percent(p.todosValue, p.todosMaximum)
          << qSetFieldWidth(0) << "%] " << p.label.left(60);
    if (p.parteMaximum > 0)
        m_err << "  " << p.parteValue << '/' << p.parteMaximum;
    m_err.flush();
    m_progressShown = true;
}

} // namespace kavra::cli
