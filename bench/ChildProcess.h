#pragma once

#include <QByteArray>
#include <QStringList>
#include <utility>
#include <vector>

namespace kavra::bench {

// A program run to its end: its exit status, wall time from start to exit,
// peak resident memory, and each line of its standard output with the time
// it arrived (seconds from the start).
struct ChildRun {
    int status = -1; // -1 when it did not exit normally
    double seconds = 0;
    double peakMiB = 0;
    std::vector<std::pair<double, QByteArray>> lines;
};

// Runs `program` with `arguments`; its standard output is read line by line,
// or thrown away when `keepOutput` is false. Standard error is inherited.
ChildRun runChild(const QString& program, const QStringList& arguments, bool keepOutput);

} // namespace kavra::bench
