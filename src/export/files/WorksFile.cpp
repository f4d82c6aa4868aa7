#include "export/RecordHelpers.h"
#include "export/files/FileGroups.h"
#include "export/files/GroupRecord.h"

namespace kavra {

namespace {

// The works rendered in the month (KAVRA_OBRA, kept by the works register) of
// the municipality's organs, each with the entity numbered like its organ.
// Organ codes are free text ("AA" for a town hall): a code that is not all
// digits names no entity and its works are left out, where comparing the
// text to the entity number directly would fail the whole run.
Sql worksSql(const RunContext& run) {
    return Sql(QStringLiteral(
               "SELECT O.CODIGO_OBR, O.DATA_INI_OBR, O.TIPO_OBR, O.NUMERO_OBR,"
               " O.UNI_ORCAMENTARIA_OBR, O.DESCRICAO_OBR, O.TIPO_EXEC_OBR, O.DATA_TERMINO_OBR,"
               " O.VALOR_OBR, O.REGISTRO_OBR, O.REG_ENGENHEIRO_OBR, O.NOME_ENGENHEIRO_OBR,"
               " O.CPF_ENGENHEIRO_OBR, O.DATA_INI_ENGENHEIRO_OBR, O.CNPJ_EMP_ENGENHEIRO_OBR,"
               " O.NOME_EMP_ENGENHEIRO_OBR, O.REG_EMP_OBR, O.FONE_EMP_OBR, O.ENDERECO_EMP_OBR,"
               " O.CEP_EMP_OBR, O.CIDADE_EMP_OBR, O.UF_EMP_OBR, E.EMPRESA, E.CODIGO_ORG,"
               " P.NOME_ORG FROM KAVRA_OBRA O"
               " INNER JOIN ORGAO_PRESTACAO P ON P.CODIGO_ORG = O.ORGAO_OBR"
               " INNER JOIN TABEMPRESA E ON E.EMPRESA = CASE WHEN TRIM(P.CODIGO_ORG)"
               " SIMILAR TO '[0-9]+' THEN CAST(TRIM(P.CODIGO_ORG) AS INTEGER) END WHERE ")) +
           run.organCondition(QStringLiteral("P")) +
           QStringLiteral(" AND O.DATA_PRESTACAO_OBR BETWEEN ") + run.firstDayParam() +
           QStringLiteral(" AND ") + run.lastDayParam();
}

void writeWork(const RunContext& run, const Row& r, FileWriter& out) {
    // The engineer's and the firm's documents go out cleaned only, not padded.
    out.write(Record()
                  .text(QStringLiteral("901"), 3)
                  .text(run.inputs().municipio, 3)
                  .date(r.date(QStringLiteral("DATA_INI_OBR")))
                  .text(r.text(QStringLiteral("TIPO_OBR")), 1)
                  .code(r.text(QStringLiteral("CODIGO_OBR")), 4)
                  .plain(run.mexer() + QStringLiteral("00"))
                  .code(r.text(QStringLiteral("CODIGO_ORG")), 2)
                  .code(r.text(QStringLiteral("EMPRESA")), 2)
                  .text(r.text(QStringLiteral("DESCRICAO_OBR")), 510)
                  .text(r.text(QStringLiteral("TIPO_EXEC_OBR")), 1)
                  .date(r.date(QStringLiteral("DATA_TERMINO_OBR")))
                  .amount(r.amount(QStringLiteral("VALOR_OBR")))
                  .text(r.text(QStringLiteral("REGISTRO_OBR")), 25)
                  .text(r.text(QStringLiteral("REG_ENGENHEIRO_OBR")), 15)
                  .text(r.text(QStringLiteral("NOME_ENGENHEIRO_OBR")), 40)
                  .text(r.text(QStringLiteral("CPF_ENGENHEIRO_OBR")), 11)
                  .date(r.date(QStringLiteral("DATA_INI_ENGENHEIRO_OBR")))
                  .text(r.text(QStringLiteral("CNPJ_EMP_ENGENHEIRO_OBR")), 25)
                  .text(r.text(QStringLiteral("NOME_EMP_ENGENHEIRO_OBR")), 60)
                  .text(r.text(QStringLiteral("REG_EMP_OBR")), 25)
                  .text(r.text(QStringLiteral("FONE_EMP_OBR")), 11)
                  .text(r.text(QStringLiteral("ENDERECO_EMP_OBR")), 255)
                  .text(r.text(QStringLiteral("CEP_EMP_OBR")), 8)
                  .text(r.text(QStringLiteral("CIDADE_EMP_OBR")), 30)
                  .text(r.text(QStringLiteral("UF_EMP_OBR")), 2));
}

void writeWorks(RunContext& run) {
    run.writeFile(groupFile(QStringLiteral("OS"), QStringLiteral(".OSE"),
                            QStringLiteral("901. OBRAS MUNICIPAIS OU SERVIÇOS DE ENGENHARIA"),
                            worksSql(run),
                            [&run](const Row& r, FileWriter& out) { writeWork(run, r, out); }));
}

} // namespace

// OS: the public works and engineering services rendered in the month.
FileGroup worksGroup() {
    return {.when = &ExportInputs::obras, .list = {{writeWorks}}};
}

void ARQUIVOS_OBRAS_ENGENHARIA(RunContext& run) {
    writeGroup(worksGroup(), run);
}

} // namespace kavra
