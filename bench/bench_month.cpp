#include "ChildProcess.h"
#include "FirebirdServer.h"
#include "MonthDelivery.h"

#include "data/VeltSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <algorithm>
#include <cstdio>

using namespace kavra;

namespace {

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int usage() {
    std::fprintf(stderr, "usage: kavra-bench-month [--dir DIR] [--scale N] [--runs N] [--month MM]"
                         " [--export PATH] [--server] [--jobs N,N...]\n");
    return 64;
}

// A file's status line of the command line: name, description, status, then
// "N linhas" when the file was written.
bool parseFileLine(const QByteArray& line, QString* name, int* rows) {
    const QList<QByteArray> fields = line.split('\t');
    if (fields.size() < 3)
        return false;
    *name = QString::fromUtf8(fields[0]);
    *rows = fields.size() > 3 ? fields[3].split(' ').first().toInt() : 0;
    return true;
}

QString jobsLabel(int jobs) {
    return jobs > 0 ? QStringLiteral("--jobs %1").arg(jobs) : QStringLiteral("default jobs");
}

// The whole run if its files, taken in the run's order, went to `workers`
// connections each as soon as one is free, none more than `window` files
// ahead of the oldest not yet written, and were written in order as they end.
double projectedSeconds(const std::vector<double>& files, int workers, size_t window) {
    std::vector<double> freeAt(size_t(workers), 0), writtenAt(files.size(), 0);
    for (size_t i = 0; i < files.size(); ++i) {
        auto worker = std::min_element(freeAt.begin(), freeAt.end());
        double start = *worker;
        if (i >= window)
            start = std::max(start, writtenAt[i - window]);
        *worker = start + files[i];
        writtenAt[i] = std::max(*worker, i > 0 ? writtenAt[i - 1] : 0.0);
    }
    return files.empty() ? 0 : writtenAt.back();
}

// What a run left: the month folder's files, the error log and the status
// lines (the day each file was written left out).
QMap<QString, QByteArray> runOutput(const QString& dir, int month, const bench::ChildRun& run) {
    QMap<QString, QByteArray> output;
    const QDir folder(dir + QStringLiteral("/export/%1").arg(month, 2, 10, QLatin1Char('0')));
    for (const QString& name : folder.entryList(QDir::Files)) {
        QFile file(folder.filePath(name));
        output[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
    }
    QFile log(dir + QStringLiteral("/LOG_ERROS.XML"));
    output[QStringLiteral("LOG_ERROS.XML")] = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    QByteArray lines;
    for (const auto& [at, line] : run.lines) {
        QList<QByteArray> fields = line.split('\t');
        if (fields.size() > 4)
            fields.removeAt(4);
        lines += fields.join('\t') + '\n';
    }
    output[QStringLiteral("status lines")] = lines;
    return output;
}

} // namespace

// Builds (or reuses) the bench database in DIR, then runs a whole monthly
// delivery through the command line, as a user would: a warm-up, then `runs`
// runs, each beside a full backup read of the same database (gbak to
// /dev/null), the export once per --jobs setting in turn. Prints per file its
// rows and median time in the first setting (the gap between its status line
// and the one before; the first file carries the process start), per setting
// the median total, the peak memory, the ratio to gbak and the speed-up over
// the first setting (pairwise medians), and the whole run that the per-file
// times give on 2, 4 and 8 connections; and whether every setting's files,
// log and status lines were those of the first setting, byte for byte. With
// --server the export and gbak go through a Firebird server that the bench
// starts on this machine for the runs.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    bench::MonthBenchOptions options;
    if (!bench::parseMonthBenchOptions(args, true, app.applicationDirPath(), options))
        return usage();
    const QString& dir = options.dir;
    const QString& exportProgram = options.exportProgram;
    const int scale = options.scale, runs = options.runs, month = options.month;
    const bool server = options.server;
    if (server && bench::FirebirdServer::program().isEmpty()) {
        std::fprintf(stderr,
                     "kavra-bench-month --server: the Firebird 3 server is not installed;"
                     " install it with: apt-get install -y %s\n",
                     qPrintable(bench::FirebirdServer::package()));
        return 1;
    }

    QString error;
    if (!bench::ensureBenchDatabase(dir, scale, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // The export logs in with Velt.ini's user and password, here the defaults;
    // the server learns them, gbak reads the password from the environment.
    const VeltSettings login = VeltSettings::fromFile(QStringLiteral("/dev/null"));
    bench::FirebirdServer firebird;
    QString host;
    if (server) {
        if (!firebird.start(login.usuario, login.senha, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        qputenv("ISC_PASSWORD", login.senha.toLocal8Bit());
        host = QStringLiteral("localhost");
        std::printf("Firebird server started (localhost, port %d)\n", firebird.port());
    }
    if (!bench::writeVeltIni(dir, host, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const QString database = bench::benchDatabasePath(dir);
    const QStringList exportArgs = bench::monthlyDeliveryArgs(dir, month);
    const QStringList gbakArgs{QStringLiteral("-b"),
                               QStringLiteral("-g"),
                               QStringLiteral("-user"),
                               login.usuario,
                               server ? host + QLatin1Char(':') + database : database,
                               QStringLiteral("stdout")};

    // The warm-up fills the caches; the runs that follow are measured.
    std::vector<QString> order;
    QMap<QString, int> rows;
    QMap<QString, std::vector<double>> times;
    QMap<int, std::vector<double>> totals, peaks, ratios, speedUps;
    std::vector<double> backups, tails;
    QStringList differences; // what a setting wrote unlike the first setting
    QMap<QString, QByteArray> reference;
    for (int r = 0; r <= runs; ++r) {
        const bench::ChildRun backup = bench::runChild(QStringLiteral("gbak"), gbakArgs, false);
        if (backup.status != 0) {
            std::fprintf(stderr, "gbak exit status %d\n", backup.status);
            return 1;
        }
        std::printf("%s gbak %.2f s", r == 0 ? "warm-up:" : "run:", backup.seconds);
        double first = 0;
        for (int jobs : options.jobs) {
            QStringList jobArgs = exportArgs;
            if (jobs > 0)
                jobArgs << QStringLiteral("--jobs") << QString::number(jobs);
            const bench::ChildRun run = bench::runChild(exportProgram, jobArgs, true);
            if (run.status < 0 || run.status > 2) {
                std::fprintf(stderr, "\nexport (%s) exit status %d\n", qPrintable(jobsLabel(jobs)),
                             run.status);
                return 1;
            }
            std::printf(", %s %.2f s (peak %.0f MiB)", qPrintable(jobsLabel(jobs)), run.seconds,
                        run.peakMiB);
            const QMap<QString, QByteArray> output = runOutput(dir, month, run);
            if (jobs == options.jobs.first())
                reference = output;
            else if (output != reference)
                for (const QString& name : output.keys() + reference.keys())
                    if (output.value(name) != reference.value(name) && !differences.contains(name))
                        differences << name;
            if (r == 0)
                continue;
            totals[jobs].push_back(run.seconds);
            peaks[jobs].push_back(run.peakMiB);
            ratios[jobs].push_back(run.seconds / backup.seconds);
            if (jobs != options.jobs.first()) {
                speedUps[jobs].push_back(first / run.seconds);
                continue;
            }
            first = run.seconds;
            double previous = 0;
            for (const auto& [at, line] : run.lines) {
                QString name;
                int count = 0;
                if (!parseFileLine(line, &name, &count))
                    continue;
                if (!times.contains(name))
                    order.push_back(name);
                rows[name] = count;
                times[name].push_back(at - previous);
                previous = at;
            }
            // After the last file: the files checked against each other, the exit.
            tails.push_back(run.seconds - previous);
        }
        std::printf("\n");
        if (r > 0)
            backups.push_back(backup.seconds);
    }

    std::printf("\n%-16s %9s %9s   (%s)\n", "file", "rows", "time",
                qPrintable(jobsLabel(options.jobs.first())));
    std::vector<double> fileTimes;
    for (const QString& name : order) {
        fileTimes.push_back(median(times[name]));
        std::printf("%-16s %9d %8.2fs\n", qPrintable(name), rows[name], fileTimes.back());
    }
    const double backup = median(backups);
    std::printf("\ngbak -b -g of the same database%s (median of %d): %.2f s\n",
                server ? " through the server" : "", runs, backup);
    for (int jobs : options.jobs) {
        std::printf("%-14s whole run (median of %d): %.2f s, peak memory %.0f MiB (largest %.0f),"
                    " ratio to the backup read %.2f (pairwise median)",
                    qPrintable(jobsLabel(jobs)), runs, median(totals[jobs]), median(peaks[jobs]),
                    *std::max_element(peaks[jobs].begin(), peaks[jobs].end()),
                    median(ratios[jobs]));
        if (speedUps.contains(jobs))
            std::printf(", speed-up %.2f", median(speedUps[jobs]));
        std::printf("\n");
    }
    std::printf("output of every setting identical to %s's in every run: %s\n",
                qPrintable(jobsLabel(options.jobs.first())),
                differences.isEmpty() ? "yes" : qPrintable(QStringLiteral("NO, ") +
                                                           differences.join(QStringLiteral(", "))));
    // The window the export keeps: each connection at most three files ahead.
    const double tail = median(tails);
    std::printf("projected from the per-file times (and %.2f s after the last file):", tail);
    for (int workers : {1, 2, 4, 8})
        std::printf(" %d connection%s %.2f s", workers, workers > 1 ? "s" : "",
                    projectedSeconds(fileTimes, workers, size_t(4 * workers)) + tail);
    std::printf("\n");
    if (server)
        std::printf("server peak memory over every run: %.0f MiB\n", firebird.peakMiB());
    return 0;
}
