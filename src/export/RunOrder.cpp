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
        procurementGroup(),
        // contracts (before the expense documents)
        expenseDocumentGroup(),
        expenseDocumentIIGroup(),
        creditGroup(),
        otherMonthlyGroup(),
        // works
        payrollListingGroup(),
        // assets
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
    if (in.contratos)
        out << QStringLiteral("contratos (CO, CT)");
    if (in.obras)
        out << QStringLiteral("obras (OS)");
    if (in.patrimonio)
        out << QStringLiteral("patrimônio (BP, BO, RB, BN)");
    return out;
}

} // namespace kavra
