/*
 * Runs a program in a forked child and times it. argv points into local 8-bit copies of the
 * program and its arguments. The parent reads the child's standard output from a pipe until end of
 * file and stamps each complete line with the seconds elapsed at its read. wait4 then gives the
 * exit status and the peak resident size.
 */
#include "ChildProcess.h"

#include <QElapsedTimer>

// POSIX only: the peak memory of a child comes from wait4(). On Windows the
// same figure is PeakWorkingSetSize of GetProcessMemoryInfo on the process handle.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kavra::bench {

ChildRun runChild(const QString& program, const QStringList& arguments, bool keepOutput) {
    // texts owns the bytes argv points to, so it has to outlive the execvp call.
    std::vector<QByteArray> texts{program.toLocal8Bit()};
    for (const QString& a : arguments)
        texts.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& t : texts)
        argv.push_back(t.data());
    argv.push_back(nullptr);

    ChildRun run;
    int fds[2];
    if (pipe(fds) != 0)
        return run;
    QElapsedTimer timer;
    timer.start();
    const pid_t pid = fork();
    if (pid == 0) {
        // With /dev/null as output, no process holds the pipe's write end any more, so the
        // parent's first read returns end of file.
        const int out = keepOutput ? fds[1] : open("/dev/null", O_WRONLY);
        dup2(out, STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    QByteArray pending;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) {
        const double now = double(timer.nsecsElapsed()) / 1e9;
        pending.append(buffer, n);
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            run.lines.emplace_back(now, pending.left(end));
            pending.remove(0, end + 1);
        }
    }
    close(fds[0]);
    int status = 0;
    rusage usage{};
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
        run.seconds = double(timer.nsecsElapsed()) / 1e9;
        run.peakMiB = double(usage.ru_maxrss) / 1024.0;
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return run;
}

} // namespace kavra::bench
