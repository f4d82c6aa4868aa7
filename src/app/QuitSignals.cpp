#include "app/QuitSignals.h"

#include <QCoreApplication>
#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace kavra::app {

namespace {
std::function<void()>& quitAction() {
    static std::function<void()> action;
    return action;
}

void quitOnce() {
    if (auto action = std::exchange(quitAction(), nullptr))
        action();
}
} // namespace

#ifdef Q_OS_WIN
// Windows branch (not built on the Linux machines; kept compiling in thought):
// a GUI process sees no SIGTERM; a console attached to it sends control events
// on another thread, which are passed to the GUI thread.
namespace {
BOOL WINAPI onConsoleEvent(DWORD type) {
    if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT && type != CTRL_CLOSE_EVENT)
        return FALSE;
    QMetaObject::invokeMethod(QCoreApplication::instance(), &quitOnce, Qt::QueuedConnection);
    return TRUE;
}
} // namespace

void onTerminationSignals(std::function<void()> quit) {
    quitAction() = std::move(quit);
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

#else
// POSIX branch: the handler only writes a byte into a socket pair (all it may
// do safely); the GUI thread reads it and closes the window.
namespace {
int g_pipe[2] = {-1, -1};

extern "C" void onSignal(int number) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    // A second signal is not caught: it ends the program.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(number, &fallback, nullptr);
    errno = saved;
}
} // namespace

void onTerminationSignals(std::function<void()> quit) {
    quitAction() = std::move(quit);
    if (g_pipe[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_pipe) != 0)
            return;
        for (int fd : g_pipe) {
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        }
        auto* notifier =
            new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
            char bytes[16];
            while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
            }
            quitOnce();
        });
    }
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}
#endif

} // namespace kavra::app
