/*
 * Writes the responsibles file (code RC, extension .CTR): every row of KAVRA_RESP becomes one
 * fixed-width record opening with "999" and carrying the manager's, the accountant's, the firm's
 * and the informant's data. responsiblesGroup wraps that single writer in a FileGroup, and
 * ARQUIVO_RESPONSAVEIS hands that group to writeGroup.
 */
#include "export/RunContext.h"
#include "export/files/FileGroups.h"

namespace kavra {

namespace {

void writeResponsibles(RunContext& run) {
    FileDefinition definition;
    definition.code = QStringLiteral("RC");
    definition.extension = QStringLiteral(".CTR");
    definition.label = QStringLiteral("999. RESPONSÁVEIS PELA GERAÇÃO E ENVIO DE CONTAS MENSAIS");
    definition.statement = QStringLiteral("SELECT * FROM KAVRA_RESP");
    definition.driverFile = true;
    // The field widths passed here add up to 3 + 11 + 40 + 2 + 11 + 11 + 40 + 14 + 60 + 11 + 40 +
    // 14 + 60 = 317 characters per record.
    definition.writeRow = [](const Row& r, FileWriter& out) {
        // CONT_CRC goes through raw, while the CPF and CNPJ columns go through digits and the
        // names through text.
        out.write(Record()
                      .text(QStringLiteral("999"), 3)
                      .digits(r.text(QStringLiteral("GESTOR_CPF")), 11)
                      .text(r.text(QStringLiteral("GESTOR_NOME")), 40)
                      .text(r.text(QStringLiteral("GESTOR_CARGO")), 2)
                      .digits(r.text(QStringLiteral("CONT_CPF")), 11)
                      .raw(r.text(QStringLiteral("CONT_CRC")), 11)
                      .text(r.text(QStringLiteral("CONT_NOME")), 40)
                      .digits(r.text(QStringLiteral("EMP_CNPJ")), 14)
                      .text(r.text(QStringLiteral("EMP_NOME")), 60)
                      .digits(r.text(QStringLiteral("INF_CPF")), 11)
                      .text(r.text(QStringLiteral("INF_NOME")), 40)
                      .digits(r.text(QStringLiteral("INF_CNPJ")), 14)
                      .text(r.text(QStringLiteral("INF_EMPRESA")), 60));
    };
    run.writeFile(definition);
}

} // namespace

// RC: the people responsible for the delivery, last file of every run.
FileGroup responsiblesGroup() {
    // Only list is set; the group holds the one writer above and no when condition.
    return {.list = {{writeResponsibles}}};
}

void ARQUIVO_RESPONSAVEIS(RunContext& run) {
    writeGroup(responsiblesGroup(), run);
}

} // namespace kavra
