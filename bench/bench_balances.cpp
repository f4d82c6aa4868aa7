/*
 * Benchmarks the balance builders against their reference forms on a generated host database.
 * Small helpers time a step and read the process's peak resident memory from /proc; the peak must
 * be reset before each step so that the reading belongs to it. main parses the options, generates
 * or reuses the database, and runs the five steps picked by --only. The final table comparison and
 * ratio run only when no --only is given, because they need both the builder's table and the
 * per-classification table.
 */
#include "ExpenseBalanceBaseline.h"
#include "HostDatabaseGenerator.h"
#include "RevenueBalanceReference.h"
#include "StatementReferences.h"

#include "data/ShownError.h"
#include "export/ExportObserver.h"
#include "export/ExportRun.h"
#include "export/files/BalanceFiles.h"
#include "export/files/FileGroups.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace kavra;

namespace {

class QuietObserver : public ExportObserver {
public:
    // Discards every user message, so only the bench's own lines reach the output.
    void show(const UserMessage&) override {}
};

// Says how far a long step has come, every tenth of the way.
class ProgressObserver : public QuietObserver {
public:
    void waitProgress(int value, int maximum) override {
        // tenth is how many tenths of maximum value has reached; for example, maximum 250 and
        // value 75 give 3. A line is printed only when tenth rises above the last value seen. With
        // maximum under 10, tenth stays 0 and nothing is printed.
        const int tenth = maximum >= 10 ? value * 10 / maximum : 0;
        if (tenth > m_tenth)
            std::printf("  ... %d of %d classifications\n", value, maximum);
        m_tenth = tenth;
    }

private:
    int m_tenth = 0;
};

// The process's peak resident memory is reset before a step and read after it.
void resetPeakMemory() {
    // On Linux, writing 5 to clear_refs resets the peak resident size (VmHWM). Where the file
    // cannot be opened, nothing is reset.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// VmHWM is given in kB, so dividing by 1024 gives MB. Returns 0 when the file or the line is
// missing.
double peakMemoryMb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// Runs step once and returns the time it took, in seconds, from the timer's nanoseconds.
template <typename F> double seconds(F&& step) {
    QElapsedTimer timer;
    timer.start();
    step();
    return double(timer.nsecsElapsed()) / 1e9;
}

int usage() {
    std::fprintf(stderr, "usage: kavra-bench-balances [--db PATH] [--scale N] [--month MM]"
                         " [--repeat N] [--stride N] [--only files|revenue|extra|builder|baseline]\n");
    // 64 is the conventional exit status for a usage error.
    return 64;
}

} // namespace

// Generates (or reuses) a large host database, writes the four balance files of
// the month, then builds the expense balance with the set-based builder and
// with the per-classification method, checks both tables are equal and prints
// the times, their ratio and the peak memory of each step.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // Line-buffers stdout so that each progress and result line appears as soon as it is printed,
    // even through a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int scale = 1, month = 3, repeat = 3, stride = 1;
    QString path, only;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Every option takes a value, so a trailing option without one is a usage error.
        if (i + 1 >= args.size())
            return usage();
        const QString value = args[++i];
        if (a == QLatin1String("--db"))
            path = value;
        else if (a == QLatin1String("--scale"))
            scale = value.toInt();
        else if (a == QLatin1String("--month"))
            month = value.toInt();
        else if (a == QLatin1String("--repeat"))
            repeat = value.toInt();
        else if (a == QLatin1String("--stride"))
            stride = value.toInt();
        else if (a == QLatin1String("--only"))
            only = value;
        else
            return usage();
    }
    if (scale < 1 || month < 1 || month > 12 || repeat < 1 || stride < 1)
        return usage();
    // The default database sits beside the program and is named by scale: scale 4 gives
    // bench-scale4.fdb.
    if (path.isEmpty())
        path =
            QDir(app.applicationDirPath()).filePath(QStringLiteral("bench-scale%1.fdb").arg(scale));

    QString error;
    if (!QFile::exists(path)) {
        bench::GeneratedCounts c;
        const double t = seconds([&] { bench::generateHostDatabase(path, scale, &c, &error); });
        // Failure is detected by error being set, not by a return value.
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        std::printf("generated %s (scale %d) in %.1f s: %d budget fichas, %d budget changes, "
                    "%d commitments, %d liquidations, %d payments, %d revenue entries\n",
                    qPrintable(path), scale, t, c.budgetFichas, c.changes, c.commitments,
                    c.liquidations, c.payments, c.revenueEntries);
    } else {
        std::printf("database %s (reused; delete it to generate it again)\n", qPrintable(path));
    }

    QSqlDatabase db = bench::openDatabase(QStringLiteral("bench"), path, &error);
    if (!db.isOpen()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QuietObserver observer;
    const QDate first(2011, month, 1);
    // The last day is the day before the next month's first day: month 2 gives 28 February 2011.
    // The municipality is passed as the number 35.
    const ExpenseBalanceInputs inputs{first, first.addMonths(1).addDays(-1), 35};
    std::printf("reference month %02d/2011\n", month);

    try {
        if (only.isEmpty() || only == QLatin1String("files")) {
            // The temporary folder and the files written into it are removed when this block ends.
            QTemporaryDir root;
            ExportRun run(observer, db);
            ExportInputs in;
            in.month = month;
            in.root = root.path() + QLatin1Char('/');
            in.municipio = QStringLiteral("035");
            in.empresa = QStringLiteral("1");
            run.prepare(in, QStringLiteral("2011"));
            resetPeakMemory();
            const double t = seconds([&] { BALANCETES(run); });
            std::printf("four balance files: %.2f s, peak memory %.0f MB\n", t, peakMemoryMb());
            for (const StatusLine& line : run.statusList().lines())
                std::printf("  %s %s lines\n", qPrintable(line.name), qPrintable(line.lines));
        }

        if (only.isEmpty() || only == QLatin1String("revenue")) {
            std::vector<RevenueBalanceLine> merged, byStatement;
            resetPeakMemory();
            // Only the merged read's peak is kept; the statement read runs afterwards without a
            // reset.
            const double tm = seconds([&] { merged = revenueBalance(db, inputs); });
            const double mergedPeak = peakMemoryMb();
            const double ts =
                seconds([&] { byStatement = bench::revenueBalanceByStatement(db, inputs); });
            const bench::TableComparison same = bench::compareRevenueLines(merged, byStatement);
            std::printf("revenue balance: merged reads %zu lines in %.3f s (peak memory %.0f MB), "
                        "the statement calling the level procedure %zu lines in %.3f s\n",
                        merged.size(), tm, mergedPeak, byStatement.size(), ts);
            if (!same.equal()) {
                std::printf("REVENUE LINES DIFFER:\n  %s\n",
                            qPrintable(same.differences.join(QStringLiteral("\n  "))));
                return 1;
            }
            std::printf("revenue lines equal in keys, order and amounts as written (%d of %d "
                        "amounts bit-identical, largest gap %.3g); ratio %.0f\n",
                        same.bitIdentical, same.amounts, same.largestGap, ts / std::max(tm, 1e-6));
        }

        if (only.isEmpty() || only == QLatin1String("extra")) {
            ExportRun run(observer, db);
            bench::prepareMonth(run, month);
            QList<QStringList> grouped, bySubselect;
            const double tg =
                seconds([&] { grouped = bench::rowsOf(db, extraExpenseStatement(run), true); });
            const double ts = seconds([&] {
                bySubselect = bench::rowsOf(db, bench::extraExpenseBalanceBySubselect(run), true);
            });
            std::printf("extra-budget expense balance (DX): grouped %lld lines in %.3f s, "
                        "sub-select per group %lld lines in %.3f s\n",
                        qlonglong(grouped.size()), tg, qlonglong(bySubselect.size()), ts);
            // The comparison is by value and by order. Amounts are already formatted to two
            // decimals, so sums that differ only in their last bits still compare equal.
            if (grouped != bySubselect) {
                std::printf("DX LINES DIFFER\n");
                return 1;
            }
            std::printf("DX lines equal in keys, order and amounts as written\n");
        }

        ExpenseBalanceTable built, reference;
        std::vector<double> builderTimes;
        if (only.isEmpty() || only == QLatin1String("builder")) {
            // Peak memory is reset once, so the printed peak is the highest over all repeats.
            resetPeakMemory();
            for (int r = 0; r < repeat; ++r)
                builderTimes.push_back(
                    seconds([&] { TBalanceteDespesa::GeraQuadro(db, inputs, built, observer); }));
            // After sorting, the median is the element at size/2: index 1 for 3 runs, index 2 for
            // 4 runs.
            std::sort(builderTimes.begin(), builderTimes.end());
            std::printf("builder: %d rows, median %.3f s of %d runs (min %.3f, max %.3f), "
                        "peak memory %.0f MB\n",
                        built.count(), builderTimes[builderTimes.size() / 2], repeat,
                        builderTimes.front(), builderTimes.back(), peakMemoryMb());
        }
        double baselineTime = 0;
        if (only.isEmpty() || only == QLatin1String("baseline")) {
            ProgressObserver progress;
            resetPeakMemory();
            const double t = seconds([&] {
                bench::geraQuadroPorClassificacao(db, inputs, reference, progress, stride);
            });
            const int all = int(TBalanceteDespesa::classifications(db, inputs).size());
            // Each classification costs about the same: the sample's time scales up.
            baselineTime = t * all / std::max(1, reference.count());
            std::printf("per-classification method: %d of %d rows (every %d) in %.3f s, "
                        "peak memory %.0f MB; the whole table: %s%.1f s\n",
                        reference.count(), all, stride, t, peakMemoryMb(),
                        stride > 1 ? "estimated " : "", baselineTime);
        }
        // This step needs built, reference and builderTimes, which are all filled only when --only
        // is empty. With a stride above 1 the reference is only a sample, so order is not claimed.
        if (only.isEmpty()) {
            const bench::TableComparison same = bench::compareTables(built, reference);
            if (!same.equal()) {
                std::printf("TABLES DIFFER:\n  %s\n",
                            qPrintable(same.differences.join(QStringLiteral("\n  "))));
                return 1;
            }
            std::printf("tables equal: the %d rows the per-classification method computed have "
                        "the builder's keys%s and amounts as written (%d of %d amounts "
                        "bit-identical, largest gap %.3g)\n",
                        reference.count(), stride == 1 ? ", order" : "", same.bitIdentical,
                        same.amounts, same.largestGap);
            std::printf("ratio per-classification / builder: %.0f%s\n",
                        baselineTime / builderTimes[builderTimes.size() / 2],
                        stride > 1 ? " (estimated from the sample)" : "");
        }
    } catch (const ShownError& e) {
        // A ShownError from any step ends the run with status 1 after its text is printed.
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}
