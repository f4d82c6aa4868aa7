/*
 * Lists the nine payroll files under the .CPF extension without writing them; each table entry
 * becomes one step of a group that ARQUIVOS_FOLHA hands to writeGroup, gated by the pessoal input.
 */
#include "export/FileCatalogue.h"
#include "export/RunContext.h"
#include "export/files/FileGroups.h"

namespace kavra {

namespace {

// The payroll files come from another system; they are only listed so the
// user sees the whole delivery.
struct PayrollFile {
    const char* code;
    const char* label; // none: the catalogue's description
};

constexpr PayrollFile kPayrollFiles[] = {
    {"AP", "951. AGENTES PÚBLICOS MUNICIPAIS"},
    {"DS", "952. DESLIGAMENTOS DE AGENTES PÚBLICOS"},
    {"RA", "953. REINGRESSOS DE AGENTES PÚBLICOS"},
    {"IR", nullptr},
    {"ER", "955. EXTINÇÃO DE ITENS REMUNERATÓRIOS"},
    {"CR", "956. CONCESSÃO DE ITENS REMUNERATÓRIOS A AGENTES PÚBLICOS "},
    {"SR", "957. SUSPENSÃO DE ITENS REMUNERATÓRIOS A AGENTES PÚBLICOS "},
    {"FP", "958. FOLHAS DE PAGAMENTO"},
    {"AF", "959. AGENTES PÚBLICOS DA FOLHA"},
};

void listPayrollFile(RunContext& run, const PayrollFile& e) {
    const QString extension = QStringLiteral(".CPF");
    const QString code = QLatin1String(e.code);
    // A null label takes the catalogue's description of the file's full name (code, then the run's
    // reference stamp, then ".CPF"), prefixed with its number "954. ".
    const QString label = e.label ? QString::fromUtf8(e.label)
                                  : QStringLiteral("954. ") +
                                        DescricaoArquivo(code + run.referenceStamp() + extension);
    run.listFile(code, extension, label);
}

} // namespace

FileGroup payrollListingGroup() {
    FileGroup group{.when = &ExportInputs::pessoal};
    for (const PayrollFile& e : kPayrollFiles)
        group.list.push_back({[&e](RunContext& run) { listPayrollFile(run, e); }});
    return group;
}

void ARQUIVOS_FOLHA(RunContext& run) {
    writeGroup(payrollListingGroup(), run);
}

} // namespace kavra
