#include "ChildProcess.h"
#include "FirebirdServer.h"
#include "MonthDelivery.h"

#include "data/VeltSettings.h"

#include <QCoreApplication>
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
                         " [--export PATH] [--server]\n");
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

} // namespace

// Builds (or reuses) the bench database in DIR, then runs a whole monthly
// delivery through the command line, as a user would: a warm-up, then `runs`
// runs, each beside a full backup read of the same database (gbak to
// /dev/null). Prints per file its rows and median time (the gap between its
// status line and the one before; the first file carries the process start),
// the median total, the peak memory, gbak's median and the ratio. With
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
    std::vector<double> totals, peaks, backups;
    for (int r = 0; r <= runs; ++r) {
        const bench::ChildRun backup = bench::runChild(QStringLiteral("gbak"), gbakArgs, false);
        const bench::ChildRun run = bench::runChild(exportProgram, exportArgs, true);
        if (run.status < 0 || run.status > 2 || backup.status != 0) {
            std::fprintf(stderr, "export exit status %d, gbak exit status %d\n", run.status,
                         backup.status);
            return 1;
        }
        std::printf("%s %.2f s (peak %.0f MiB), gbak %.2f s\n",
                    r == 0 ? "warm-up:" : "run:", run.seconds, run.peakMiB, backup.seconds);
        if (r == 0)
            continue;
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
        totals.push_back(run.seconds);
        peaks.push_back(run.peakMiB);
        backups.push_back(backup.seconds);
    }

    std::printf("\n%-16s %9s %9s\n", "file", "rows", "time");
    for (const QString& name : order)
        std::printf("%-16s %9d %8.2fs\n", qPrintable(name), rows[name], median(times[name]));
    const double total = median(totals), backup = median(backups);
    std::printf("\nwhole run (median of %d): %.2f s, peak memory %.0f MiB (largest %.0f)\n", runs,
                total, median(peaks), *std::max_element(peaks.begin(), peaks.end()));
    std::printf("gbak -b -g of the same database%s (median of %d): %.2f s\n",
                server ? " through the server" : "", runs, backup);
    std::printf("ratio export / backup read: %.1f\n", total / backup);
    if (server)
        std::printf("server peak memory over every run: %.0f MiB\n", firebird.peakMiB());
    return 0;
}
