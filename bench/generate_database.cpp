/*
 * Command-line tool that builds the benchmark host database at PATH with generateHostDatabase and
 * prints how many rows of each kind it made and how long the build took. It then reads the year
 * back with readYearProfile and prints the payments per month, December against the average month,
 * and the counts of rows that break a limit or name a missing reference. If either step fails, its
 * error is printed and the tool exits with 1.
 */
#include "HostDatabaseGenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

// kavra-bench-database PATH [--scale N]: a large host database for the benchmarks,
// with how its expense year reads back.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString path;
    int scale = 1;
    // Any argument other than "--scale" and its value becomes the path, and the last one wins. A
    // trailing "--scale" with no value becomes the path.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--scale") && i + 1 < args.size())
            scale = args[++i].toInt();
        else
            path = args[i];
    }
    // A value toInt cannot parse becomes 0 and is rejected here along with negative scales. 64 is
    // the usual usage-error exit code.
    if (path.isEmpty() || scale < 1) {
        std::fprintf(stderr, "usage: kavra-bench-database PATH [--scale N]\n");
        return 64;
    }
    QElapsedTimer timer;
    // The timer measures only the generation, not the read-back below.
    timer.start();
    kavra::bench::GeneratedCounts counts;
    QString error;
    if (!kavra::bench::generateHostDatabase(path, scale, &counts, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("%s: scale %d, %d budget fichas, %d budget changes, %d commitments, %d "
                "liquidations, %d payments, %d invoices, %d invoice items, %d payment "
                "allocations, %d revenue entries, %d contracts, %d works, %d assets, %d asset "
                "movements, %d procurement processes with %d quotations, %d approved budget rows, %d "
                "budget units, %d managers, built in %.1f s\n",
                qPrintable(path), scale, counts.budgetFichas, counts.changes, counts.commitments,
                counts.liquidations, counts.payments, counts.invoices, counts.invoiceItems,
                counts.allocations, counts.revenueEntries, counts.contracts, counts.works,
                counts.assets, counts.assetMovements, counts.procurements, counts.quotations,
                counts.approvedBudget, counts.units, counts.managers,
                double(timer.elapsed()) / 1000.0);

    kavra::bench::YearProfile year;
    if (!kavra::bench::readYearProfile(path, &year, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("payments by month:");
    for (const double paid : year.paidByMonth)
        std::printf(" %.0f", paid);
    // Index 11 is December. With an average month of 2,000,000 and December at 5,000,000, the
    // ratio printed is 2.50.
    std::printf("\nDecember %.2f times an average month; commitments liquidated beyond committed"
                " less annulled %d, paid beyond liquidated %d, more returned than paid %d;"
                " movements before the one they follow %d; commitments naming a missing supplier"
                " %d; budget fichas outside TABCATEC %d (%d with commitments)\n",
                year.paidByMonth[11] / year.averageMonth(), year.overLiquidated, year.overPaid,
                year.overReturned, year.outOfOrder, year.unknownSupplier, year.fichasOutsideTable,
                year.fichasOutsideTableMoved);
    return 0;
}
