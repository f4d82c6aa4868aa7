#pragma once

#include "data/ExportInputs.h"

#include <QString>
#include <functional>
#include <vector>

namespace kavra {

class RunContext;

// Whether a file or a group is written, for the run's inputs.
using Condition = std::function<bool(const ExportInputs& inputs)>;

// One file of a group: the condition under which it is written (none: always)
// and how. `write` makes exactly one file call on the run (a file or a listed
// name), so the run can count it and compute it apart from the others.
struct GroupFile {
    GroupFile(std::function<void(RunContext&)> writer) : write(std::move(writer)) {}
    GroupFile(Condition condition, std::function<void(RunContext&)> writer)
        : when(std::move(condition)), write(std::move(writer)) {}

    Condition when;
    std::function<void(RunContext&)> write;
};

// A group of export files in the run's order: the box that asks for it (none:
// every run), the folder it writes into ("00" for the opening budget, empty
// for the month folder) and its files in their order.
struct FileGroup {
    Condition when{};
    QString folderName{};
    std::vector<GroupFile> list{};

    // The files whose own condition holds, in order: what the group's
    // operation writes.
    std::vector<const GroupFile*> filesOf(const ExportInputs& inputs) const;
    // What a run with the inputs writes of the group: none when its box is not ticked.
    std::vector<const GroupFile*> filesOfRun(const ExportInputs& inputs) const;
    int files(const ExportInputs& inputs) const { return int(filesOfRun(inputs).size()); }
    // Makes the group's folder, before its first file.
    void open(RunContext& run) const;
};

// The group's operation: its folder, then its files for the run's inputs.
void writeGroup(const FileGroup& group, RunContext& run);

// Every group of a month's run, in the fixed order.
const std::vector<FileGroup>& runOrder();

// The progress maximum: the files of every group, for the inputs.
int filesOfRun(const ExportInputs& inputs);

} // namespace kavra
