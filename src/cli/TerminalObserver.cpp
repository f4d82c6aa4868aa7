/*
 * Reports an export run on the terminal: finished files and plain messages go to standard output,
 * while errors and warnings go to standard error. A single redrawn progress line goes to standard
 * error, but only when standard error is a terminal. Every write first erases a progress line that
 * is still shown, so no text lands after it. Once standard output fails, its lines are dropped and
 * plain messages move to standard error.
 */
#include "cli/TerminalObserver.h"

#include "data/PlainText.h"
#include "export/StatusList.h"

#include <cstdio>
#ifdef Q_OS_WIN
#include <io.h>
#define isatty _isatty
#else
#include <unistd.h>
#endif

namespace kavra::cli {

// Descriptor 2 is standard error, the stream the progress line is drawn on.
TerminalObserver::TerminalObserver() : m_out(stdout), m_err(stderr), m_tty(isatty(2) != 0) {
    m_sinceDraw.start();
}

void TerminalObserver::clearProgress() {
    if (m_progressShown) {
        // A carriage return followed by erase-to-end-of-line wipes the progress text in place.
        m_err << "\r\033[K";
        m_err.flush();
        m_progressShown = false;
    }
}

void TerminalObserver::flushOut() {
    m_out.flush();
    if (m_out.status() == QTextStream::Ok)
        return;
    m_outBroken = true;
    clearProgress();
    m_err << "kavra-export: aviso: não foi possível escrever na saída padrão; a geração dos "
             "arquivos continua.\n";
    m_err.flush();
}

void TerminalObserver::printLine(const QString& text) {
    if (m_outBroken)
        return;
    clearProgress();
    m_out << text << '\n';
    flushOut();
}

void TerminalObserver::show(const UserMessage& message) {
    clearProgress();
    const QString line = QLatin1Char('[') + message.caption + QStringLiteral("] ") +
                         escapedControls(QString(message.text).replace(QLatin1Char('\n'),
                                                                       QLatin1Char(' ')));
    // An error, or any message after standard output broke, goes to standard error so it is still
    // seen.
    if (message.icon == MessageIcon::Error || m_outBroken) {
        m_err << line << '\n';
        m_err.flush();
    } else {
        printLine(line);
    }
}

void TerminalObserver::noted(const QString& text) {
    clearProgress();
    m_err << "kavra-export: aviso: " << text << '\n';
    m_err.flush();
}

void TerminalObserver::fileReported(const StatusLine& line) {
    // A SendoPreenchido report prints nothing; only the file's later status gets a line.
    if (line.status == FileStatus::SendoPreenchido)
        return;
    QString text = line.name + QLatin1Char('\t') + line.description + QLatin1Char('\t') +
                   caption(line.status);
    // A file that has a path gets line count, date, size and path as extra tab-separated columns.
    if (!line.path.isEmpty())
        text += QLatin1Char('\t') + line.lines + QStringLiteral(" linhas\t") + line.date +
                QLatin1Char('\t') + line.size + QLatin1Char('\t') + line.path;
    printLine(text);
}

void TerminalObserver::progressChanged(const RunProgress& p) {
    if (!m_tty)
        return;
    // An empty label with no total means the run is idle, so the line is wiped rather than
    // redrawn.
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
    else if (p.parteValue > 0)
        m_err << "  " << p.parteValue;
    m_err.flush();
    m_progressShown = true;
}

} // namespace kavra::cli
