#include "ChildProcess.h"
#include "HostDatabaseGenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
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
                         " [--export PATH]\n");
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

// Builds (or reuses) the bench database in DIR, then runs a whole export of the
// month with every option through the command line, as a user would: a warm-up,
// then `runs` runs, each beside a full backup read of the same database
// (gbak to /dev/null). Prints per file its rows and median time (the gap
// between its status line and the one before; the first file carries the
// process start), the median total, the peak memory, gbak's median and the ratio.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int scale = 1, runs = 3, month = 12;
    QString dir, exportProgram;
    for (int i = 0; i < args.size(); ++i) {
        if (i + 1 >= args.size())
            return usage();
        const QString& a = args[i];
        const QString value = args[++i];
        if (a == QLatin1String("--dir"))
            dir = value;
        else if (a == QLatin1String("--scale"))
            scale = value.toInt();
        else if (a == QLatin1String("--runs"))
            runs = value.toInt();
        else if (a == QLatin1String("--month"))
            month = value.toInt();
        else if (a == QLatin1String("--export"))
            exportProgram = value;
        else
            return usage();
    }
    if (scale < 1 || runs < 1 || month < 1 || month > 12)
        return usage();
    const QDir here(app.applicationDirPath());
    if (dir.isEmpty())
        dir = here.filePath(QStringLiteral("month-scale%1").arg(scale));
    if (exportProgram.isEmpty())
        exportProgram = here.filePath(QStringLiteral("../src/cli/kavra-export"));
    dir = QDir(dir).absolutePath();

    const QString database = dir + QStringLiteral("/dados/ARQ2011/VELT2011.FDB");
    if (!QFile::exists(database)) {
        QElapsedTimer timer;
        timer.start();
        QString error;
        bench::GeneratedCounts counts;
        if (!bench::generateHostDatabase(database, scale, &counts, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        std::printf("generated %s (scale %d) in %.1f s\n", qPrintable(database), scale,
                    double(timer.elapsed()) / 1000.0);
    } else {
        std::printf("database %s (reused; delete it to generate it again)\n", qPrintable(database));
    }
    QFile ini(dir + QStringLiteral("/Velt.ini"));
    if (!ini.open(QIODevice::WriteOnly))
        return 1;
    ini.write(QStringLiteral("[VELT]\r\nAno=2011\r\nServidor=\r\nSO_Servidor=LINUX\r\n"
                             "Caminho_Base_Dados=%1/dados/\r\nDiretorio_Servidor=\r\n")
                  .arg(dir)
                  .toUtf8());
    ini.close();

    // The run writes into folders that exist already, as on the users' machines.
    const QString monthFolder = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
    for (const QString& folder : {monthFolder, QStringLiteral("00")})
        QDir().mkpath(dir + QStringLiteral("/export/") + folder);

    const QStringList exportArgs{
        QStringLiteral("--program-dir"),   dir,
        QStringLiteral("--month"),         QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')),
        QStringLiteral("--tipo-entidade"), QStringLiteral("0"),
        QStringLiteral("--root"),          dir + QStringLiteral("/export/"),
        QStringLiteral("--municipio"),     QStringLiteral("035"),
        QStringLiteral("--empresa"),       QStringLiteral("1"),
        QStringLiteral("--orcamento"),     QStringLiteral("--licitacoes"),
        QStringLiteral("--contratos"),     QStringLiteral("--obras"),
        QStringLiteral("--patrimonio"),    QStringLiteral("--pessoal")};
    const QStringList gbakArgs{QStringLiteral("-b"),
                               QStringLiteral("-g"),
                               QStringLiteral("-user"),
                               QStringLiteral("KRNVELT8"),
                               database,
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
    std::printf("gbak -b -g of the same database (median of %d): %.2f s\n", runs, backup);
    std::printf("ratio export / backup read: %.1f\n", total / backup);
    return 0;
}
