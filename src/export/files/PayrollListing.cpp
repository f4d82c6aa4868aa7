#include "export/FileCatalogue.h"
#include "export/RunContext.h"
#include "export/files/FileGroups.h"

namespace kavra {

// The payroll files come from another system; they are only listed so the
// user sees the whole delivery.
void ARQUIVOS_FOLHA(RunContext& run) {
    static const struct {
        const char* code;
        const char* label;
    } entries[] = {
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
    run.ensureFolder({});
    const QString extension = QStringLiteral(".CPF");
    for (const auto& e : entries) {
        const QString code = QLatin1String(e.code);
        const QString label = e.label ? QString::fromUtf8(e.label)
                                      : QStringLiteral("954. ") +
                                            DescricaoArquivo(code + run.referenceStamp() + extension);
        run.listFile(code, extension, label);
    }
}

FileGroup payrollListingGroup() {
    return {[](const ExportInputs& in) { return in.pessoal ? 9 : 0; }, ARQUIVOS_FOLHA};
}

} // namespace kavra
