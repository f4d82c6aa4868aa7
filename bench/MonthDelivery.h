#pragma once

#include <QString>
#include <QStringList>

namespace kavra::bench {

// The options of the benches that run a month's delivery.
struct MonthBenchOptions {
    QString dir;           // the program folder, absolute
    QString exportProgram; // kavra-export
    int scale = 1;
    int month = 12;
    int runs = 3;        // --runs, where `timed`
    bool server = false; // --server, where `timed`
    // --jobs 1,2,...: the export's --jobs of each run in turn, where `timed`;
    // 0 runs it without the option (its default).
    QList<int> jobs{1, 0};
};

// Reads --dir, --scale, --month and --export, and --runs, --jobs and --server where
// `timed`; a folder or program not given is the one beside the bench program
// (`binDir`): month-scaleN and ../src/cli/kavra-export. False on a usage error.
bool parseMonthBenchOptions(const QStringList& args, bool timed, const QString& binDir,
                            MonthBenchOptions& options);

// The bench database of a program folder: DIR/dados/ARQ2011/VELT2011.FDB.
QString benchDatabasePath(const QString& dir);

// Generates the bench database of DIR at `scale` when it is missing, reuses
// it otherwise, and says which on standard output. False with `error` set
// when it cannot be made.
bool ensureBenchDatabase(const QString& dir, int scale, QString* error);

// Makes DIR a program folder for the command line: a Velt.ini naming the
// bench database, through the server `host` when one is given, embedded
// otherwise. False with `error` set when it cannot be written.
bool writeVeltIni(const QString& dir, const QString& host, QString* error);

// kavra-export's arguments for a monthly delivery of `month` into
// DIR/export/MM/ (made here when missing, as on the users' machines):
// municipality 035, entity 1, every optional group, no opening budget (it is
// January's run of its own).
QStringList monthlyDeliveryArgs(const QString& dir, int month);

} // namespace kavra::bench
