/*
 * Decides which groups and files a run writes, and in what order. A group's `when` gates the whole
 * group and a file's `when` gates that file; an unset predicate lets it through. writeGroup opens
 * the group's folder and then writes each selected file. runOrder keeps the groups in the run's
 * fixed sequence and builds that list once, on its first call.
 */
#include "export/ExportRun.h"
#include "export/FileGroup.h"
#include "export/RunContext.h"
#include "export/files/FileGroups.h"

namespace kavra {

std::vector<const GroupFile*> FileGroup::filesOf(const ExportInputs& inputs) const {
    std::vector<const GroupFile*> files;
    for (const GroupFile& file : list)
        if (!file.when || file.when(inputs))
            files.push_back(&file);
    return files;
}

// Unlike filesOf, this also applies the group's own predicate, so a group whose condition fails
// yields no files at all.
std::vector<const GroupFile*> FileGroup::filesOfRun(const ExportInputs& inputs) const {
    if (when && !when(inputs))
        return {};
    return filesOf(inputs);
}

void FileGroup::open(RunContext& run) const {
    run.ensureFolder(folderName);
}

void writeGroup(const FileGroup& group, RunContext& run) {
    group.open(run);
    for (const GroupFile* file : group.filesOf(run.inputs()))
        file->write(run);
}

const std::vector<FileGroup>& runOrder() {
    // The run's fixed order; a group writes nothing when its box is not ticked.
    static const std::vector<FileGroup> groups{
        openingBudgetGroup(),
        monthBudgetGroup(),
        registryGroup(),
        balanceGroup(),
        receiptGroup(),
        procurementGroup(),
        contractGroup(),
        expenseDocumentGroup(),
        expenseDocumentIIGroup(),
        creditGroup(),
        otherMonthlyGroup(),
        worksGroup(),
        payrollListingGroup(),
        assetGroup(),
        responsiblesGroup(),
    };
    return groups;
}

int filesOfRun(const ExportInputs& inputs) {
    int files = 0;
    for (const FileGroup& g : runOrder())
        files += g.files(inputs);
    return files;
}

} // namespace kavra
