#include "export/ExportRun.h"
#include "export/FileGroup.h"
#include "export/files/FileGroups.h"

namespace kavra {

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
