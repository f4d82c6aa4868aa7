/*
 * Runs a month's delivery through the export command line against the bench database and
 * cross-checks the files it wrote. The bench database and Velt.ini are prepared first, the export
 * then runs as a child program, and crossCheck reads the written month folder. The run's error log
 * and the database's ficha entities explain each difference. The report walks pairs, then units,
 * then the differences of each unit.
 */
#include "ChildProcess.h"
#include "HostDatabaseGenerator.h"
#include "MonthDelivery.h"

#include "export/ErrorLog.h"
#include "export/FichaEntities.h"
#include "export/check/CrossCheck.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

using namespace kavra;

namespace {

int usage() {
    std::fprintf(stderr, "usage: kavra-bench-crosscheck [--dir DIR] [--scale N] [--month MM]"
                         " [--export PATH]\n");
    return 64;
}

bool logged(const QList<ErrorLogEntry>& log, const ErrorLogEntry& wanted) {
    // Matches on tipo and id only, so an entry with a different erro text still counts as logged.
    for (const ErrorLogEntry& e : log)
        if (e.tipo == wanted.tipo && e.id == wanted.id)
            return true;
    return false;
}

} // namespace

// Builds (or reuses) the bench database in DIR, runs the month's delivery
// through the command line once, then reads the written month folder and
// prints, per pair of files that the court checks against each other, both
// totals of every organ and unit side by side; under each difference the
// run's error-log entries that explain it, and whether the run logged the
// difference itself. Exit status 0 when every difference is explained and
// logged, 1 otherwise.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    bench::MonthBenchOptions options;
    // false selects the untimed form, so --runs, --jobs and --server are not read.
    if (!bench::parseMonthBenchOptions(args, false, app.applicationDirPath(), options))
        return usage();
    const QString& dir = options.dir;
    const int month = options.month;

    QString error;
    if (!bench::ensureBenchDatabase(dir, options.scale, &error) ||
        !bench::writeVeltIni(dir, {}, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const bench::ChildRun run =
        bench::runChild(options.exportProgram, bench::monthlyDeliveryArgs(dir, month), false);
    std::printf("export exit status %d in %.2f s\n", run.status, run.seconds);
    // Statuses 1 and 2 still go on to the check; any status below 0 or above 2 stops with 1.
    if (run.status < 0 || run.status > 2)
        return 1;

    // For example, month 3 gives the stamp "201103" and the folder DIR/export/03/, taken from the
    // stamp's last two characters.
    const QString stamp = QStringLiteral("2011%1").arg(month, 2, 10, QLatin1Char('0'));
    const QString folder = dir + QStringLiteral("/export/") + stamp.right(2) + QLatin1Char('/');
    // The lambda tells crossCheck which file names exist in the folder.
    const CrossCheckResult result = crossCheck(
        folder, stamp, [&](const QString& name) { return QFile::exists(folder + name); });
    for (const QString& unreadable : result.unreadable)
        std::printf("%s\n", qPrintable(unreadable));

    ErrorLog log;
    if (!log.load(dir + QStringLiteral("/LOG_ERROS.XML"), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const QSqlDatabase db =
        bench::openDatabase(QStringLiteral("crosscheck"), bench::benchDatabasePath(dir), &error);
    if (!db.isOpen()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // Only the fichas named by error-log entries are looked up in the database to find their
    // entities.
    const QList<CrossDifference> differences = explainDifferences(
        result, log.entries(), entitiesOfFichas(db, fichasOfExplainingEntries(log.entries())));

    int units = 0, explained = 0, loggedByRun = 0;
    for (const PairTotals& pair : result.pairs) {
        std::printf("\n%s x %s: %s\n", qPrintable(pair.documentFile), qPrintable(pair.balanceFile),
                    qPrintable(pair.pair->what));
        std::printf("  %-6s %-7s %16s %16s %14s\n", "orgao", "unidade",
                    qPrintable(pair.pair->document.code), qPrintable(pair.pair->balance.code),
                    "diferenca");
        for (const UnitTotals& unit : pair.units) {
            ++units;
            std::printf("  %-6s %-7s %16s %16s %14s\n", qPrintable(unit.organ),
                        qPrintable(unit.unit), qPrintable(centsText(unit.document)),
                        qPrintable(centsText(unit.balance)),
                        unit.difference() ? qPrintable(centsText(unit.difference())) : "");
            // Each difference is matched to this row by pair pointer, organ and unit. A matched
            // difference adds to loggedByRun when crossCheckEntry's tipo and id are in the log,
            // and to explained when any entry explains it. A difference that matches no printed
            // unit is counted in neither.
            for (const CrossDifference& d : differences) {
                if (d.pair != pair.pair || d.totals.organ != unit.organ ||
                    d.totals.unit != unit.unit)
                    continue;
                const bool inLog = logged(log.entries(), crossCheckEntry(d));
                loggedByRun += inLog;
                explained += !d.explainedBy.isEmpty();
                std::printf("      %s\n", inLog ? "registrada no log da geração"
                                                : "NÃO registrada no log da geração");
                if (d.explainedBy.isEmpty())
                    std::printf("      sem explicação entre os erros da geração\n");
                for (const ErrorLogEntry& e : d.explainedBy)
                    std::printf("      %s | %s | %s\n", qPrintable(e.tipo), qPrintable(e.id),
                                qPrintable(e.erro));
            }
        }
    }
    std::printf("\n%lld par(es) de arquivos, %d unidade(s) comparada(s), %lld diferença(s): "
                "%d explicada(s) por erros da geração, %lld sem explicação; %d registrada(s) "
                "no log\n",
                qlonglong(result.pairs.size()), units, qlonglong(differences.size()), explained,
                qlonglong(differences.size() - explained), loggedByRun);
    // Exit 0 needs every difference explained and logged, and no unreadable file. With no
    // differences and every file read, it is 0.
    return explained == differences.size() && loggedByRun == differences.size() &&
                   result.unreadable.isEmpty()
               ? 0
               : 1;
}
