#include "export/ExportRun.h"
#include "export/FileGroup.h"
#include "export/files/FileGroups.h"

#include <QStringList>

namespace kavra {

const std::vector<FileGroup>& runOrder() {
    // Groups still to come take their places between these.
    static const std::vector<FileGroup> groups{
        openingBudgetGroup(),
        monthBudgetGroup(),
        registryGroup(),
        balanceGroup(),
        receiptGroup(),
        // procurement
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

QStringList ExportRun::groupsNotWrittenYet(const ExportInputs& in) {
    // Each group leaves this list when it joins produceFiles().
    QStringList out;
    if (in.licitacao)
        out << QStringLiteral("licitações (LI, PE, CL, MC, LT, TL, DL)");
    return out;
}

} // namespace kavra
