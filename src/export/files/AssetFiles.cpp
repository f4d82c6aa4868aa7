#include "data/OrganFilter.h"
#include "export/RecordHelpers.h"
#include "export/files/FileGroups.h"
#include "export/files/GroupRecord.h"
#include "export/files/Managers.h"

namespace kavra {

namespace {

const QString kPat = QStringLiteral(".PAT");

const QString kCompetence =
    QStringLiteral("EXTRACT(YEAR FROM M.DATA_MOV) AS ANO, EXTRACT(MONTH FROM M.DATA_MOV) AS MES");

// The movements of one kind of the municipality's assets. January carries
// every movement up to its end, earlier years included; any other month its
// own movements only. Movements of one asset come by date, so the lines keep
// their order from run to run.
Sql movementsSql(const RunContext& run, const QString& columns, const QString& kind) {
    Sql sql = Sql(QStringLiteral("SELECT DISTINCT ") + columns +
                  QStringLiteral(" FROM PT_MOVBEM M"
                                 " INNER JOIN PT_CADPAT P ON P.CODIGO_PAT = M.CODIGO_PAT_MOV") +
                  OrganFilter::joins(QStringLiteral("P.EMPRESA_PAT"), QStringLiteral("Z")) +
                  QStringLiteral(" WHERE ") + kind + QStringLiteral(" AND (M.DATA_MOV <= ")) +
              run.lastDayParam();
    if (run.inputs().month != 1)
        sql += Sql(QStringLiteral(" AND M.DATA_MOV >= ")) + run.firstDayParam();
    return sql + QStringLiteral(") AND ") + run.organCondition() +
           QStringLiteral(" ORDER BY M.CODIGO_PAT_MOV, M.DATA_MOV");
}

const QString kIncorporation = QStringLiteral("(M.TIPO_MOV = 'A')");
// The columns of BP and BO.
const QString kIncorporationColumns =
    QStringLiteral("M.CODIGO_PAT_MOV, M.DATA_MOV, P.DISCR_PAT, P.CODIGO_TIP_PAT,"
                   " Z.CODIGO_ORG, Z.EMPRESA, M.VALOR_MOV, ") +
    kCompetence;

QString budgetReference(const RunContext& run) {
    return run.mexer() + QStringLiteral("00");
}

// Fields 1 to 3 of every asset record: type, municipality, asset code.
Record assetHead(const RunContext& run, const QString& type, const Row& r) {
    return Record()
        .text(type, 3)
        .text(run.inputs().municipio, 3)
        .code(r.text(QStringLiteral("CODIGO_PAT_MOV")), 20);
}

// The asset manager as the records carry it: the CPF is cleaned, not padded.
Record& manager(Record& rec, const Gestor& g) {
    return rec.text(g.cpf, 11).text(g.ingresso, 1).text(g.vinculo, 1).digits(g.nomeacao, 10);
}

// BO's and RB's fields 4 to 12: date, competence, budget reference, organ,
// entity and the manager.
Record unitControl(const RunContext& run, const QString& type, const Row& r, const Gestor& g) {
    Record rec = assetHead(run, type, r)
                     .date(r.date(QStringLiteral("DATA_MOV")))
                     .plain(competenciaMovimento(r))
                     .plain(budgetReference(run))
                     .code(r.text(QStringLiteral("CODIGO_ORG")), 2)
                     .code(r.text(QStringLiteral("EMPRESA")), 2);
    return manager(rec, g);
}

// With the opening budget the asset files are not asked for: each is
// reported empty. Otherwise its statement runs.
void writeAssetFile(RunContext& run, FileDefinition definition, const Sql& statement) {
    if (run.inputs().inicial) {
        run.writeFile(
            definition, [] { return 0; }, [](int, FileWriter&) {});
        return;
    }
    definition.statement = statement;
    run.writeFile(definition);
}

void writeIncorporations(RunContext& run) {
    const Gestor bpManager = gestorDoTipo(run, kResponsavelPatrimonio);
    writeAssetFile(
        run,
        groupFile(QStringLiteral("BP"), kPat,
                  QStringLiteral("980. BENS INCORPORADOS AO PATRIMÔNIO DO MUNICÍPIO"), {},
                  [&run, &bpManager](const Row& r, FileWriter& out) {
                      Record rec = assetHead(run, QStringLiteral("980"), r)
                                       .plain(competenciaMovimento(r))
                                       .date(r.date(QStringLiteral("DATA_MOV")))
                                       .text(r.text(QStringLiteral("DISCR_PAT")), 510)
                                       .plain(r.plain(QStringLiteral("CODIGO_TIP_PAT")))
                                       .plain(QStringLiteral("1"))
                                       .plain(budgetReference(run))
                                       .code(r.text(QStringLiteral("CODIGO_ORG")), 2)
                                       .code(r.text(QStringLiteral("EMPRESA")), 2);
                      out.write(
                          manager(rec, bpManager).amount(r.amount(QStringLiteral("VALOR_MOV"))));
                  }),
        movementsSql(run, kIncorporationColumns, kIncorporation));
}

void writeUnitControl(RunContext& run) {
    const Gestor boManager = gestorDoTipo(run, kResponsavelPatrimonio);
    writeAssetFile(run,
                   groupFile(QStringLiteral("BO"), kPat,
                             QStringLiteral("981. CONTROLE BENS POR UNIDADE ORÇAMENTÁRIA"), {},
                             [&run, &boManager](const Row& r, FileWriter& out) {
                                 out.write(unitControl(run, QStringLiteral("981"), r, boManager));
                             }),
                   movementsSql(run, kIncorporationColumns, kIncorporation));
}

void writeRevaluations(RunContext& run) {
    // Revaluations are kind 1, write-offs (the only other kind selected) 2.
    const Gestor rbManager = gestorDoTipo(run, kResponsavelPatrimonio);
    writeAssetFile(
        run,
        groupFile(QStringLiteral("RB"), kPat,
                  QStringLiteral("982. REAVALIAÇÕES E BAIXAS DE BENS DO MUNICÍPIO"), {},
                  [&run, &rbManager](const Row& r, FileWriter& out) {
                      // A CHAR column comes padded with blanks.
                      const bool revaluation =
                          r.text(QStringLiteral("TIPO_MOV")).trimmed() == QLatin1String("R");
                      out.write(unitControl(run, QStringLiteral("982"), r, rbManager)
                                    .plain(revaluation ? QStringLiteral("1") : QStringLiteral("2"))
                                    .amount(r.amount(QStringLiteral("VALOR_MOV")))
                                    .text(r.text(QStringLiteral("HISTORICO_MOV")), 255));
                  }),
        movementsSql(run,
                     QStringLiteral("M.CODIGO_PAT_MOV, M.DATA_MOV, Z.CODIGO_ORG, Z.EMPRESA,"
                                    " M.VALOR_MOV, M.TIPO_MOV, M.HISTORICO_MOV, ") +
                         kCompetence,
                     QStringLiteral("(M.TIPO_MOV IN ('R','B'))")));
}

void writeCommitmentControl(RunContext& run) {
    writeAssetFile(run,
                   groupFile(QStringLiteral("BN"), kPat,
                             QStringLiteral("983. CONTROLE DE BENS POR NOTAS DE EMPENHOS"), {},
                             [&run](const Row& r, FileWriter& out) {
                                 out.write(assetHead(run, QStringLiteral("983"), r)
                                               .plain(budgetReference(run))
                                               .code(r.text(QStringLiteral("CODIGO_ORG")), 2)
                                               .code(r.text(QStringLiteral("EMPRESA")), 2)
                                               .date(r.date(QStringLiteral("DATA_MOV")))
                                               .digits(r.text(QStringLiteral("NEMPG_PAT")), 8)
                                               .plain(competenciaMovimento(r)));
                             }),
                   movementsSql(run,
                                QStringLiteral("M.CODIGO_PAT_MOV, Z.CODIGO_ORG, Z.EMPRESA,"
                                               " P.NEMPG_PAT, M.DATA_MOV, ") +
                                    kCompetence,
                                kIncorporation));
}

} // namespace

// BP, BO, RB, BN: the assets incorporated (by the municipality and by budget
// unit), revalued or written off, and the commitments that bought them.
FileGroup assetGroup() {
    return {.when = &ExportInputs::patrimonio,
            .list = {{writeIncorporations},
                     {writeUnitControl},
                     {writeRevaluations},
                     {writeCommitmentControl}}};
}

void ARQUIVOS_PATRIMONIO(RunContext& run) {
    writeGroup(assetGroup(), run);
}

} // namespace kavra
