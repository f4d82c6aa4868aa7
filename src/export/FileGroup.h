#pragma once

#include "data/ExportInputs.h"

#include <vector>

namespace kavra {

class RunContext;

// A group of export files in the run's order: how many files it reports for
// the run's inputs (0 leaves it out of the run), and how it writes them.
struct FileGroup {
    int (*files)(const ExportInputs& inputs);
    void (*write)(RunContext& run);
};

// Every group of a month's run, in the fixed order.
const std::vector<FileGroup>& runOrder();

// The progress maximum: the files of every group, for the inputs.
int filesOfRun(const ExportInputs& inputs);

} // namespace kavra
