#include "export/FileGroup.h"
#include "export/ExportRun.h"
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
        // revenue receipts; procurement; contracts; expense documents; credits;
        // other monthly files; works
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
    QStringList out{QStringLiteral("receitas (TR, AT, TX, AX)")};
    if (in.licitacao)
        out << QStringLiteral("licitações (LI, PE, CL, MC, LT, TL, DL)");
    if (in.contratos)
        out << QStringLiteral("contratos (CO, CT)");
    out << QStringLiteral("despesas (NE, LQ, NF, IF, NP, PF, CP, AE, EF, RP, DP, EL, EG, XD, XE)");
    out << (in.prefeituraOuCamara() ? QStringLiteral("créditos adicionais (CA, FA, RT, DT)")
                                    : QStringLiteral("créditos adicionais (RT, DT)"));
    out << QStringLiteral("convênios, diárias e variações (CF, DA, VI)");
    if (in.obras)
        out << QStringLiteral("obras (OS)");
    if (in.patrimonio)
        out << QStringLiteral("patrimônio (BP, BO, RB, BN)");
    return out;
}

} // namespace kavra
