#include "data/OrganFilter.h"
#include "export/RecordHelpers.h"
#include "export/files/FileGroups.h"
#include "export/files/GroupRecord.h"

namespace kavra {

namespace {

const QString kOut = QStringLiteral(".OUT");

// Every agreement dated in the month, whatever its entity: agreements carry none.
Sql agreementsSql(const RunContext& run) {
    return Sql(QStringLiteral(
               "SELECT DISTINCT A.DATA, A.CONVENIO, F.NOME, A.NUMCONV, A.ESPECIF, A.DTPUB,"
               " A.DTVENC, A.VALOR, F.BANCO, F.AGENC, F.CONTA, EXTRACT(YEAR FROM A.DATA) AS ANO,"
               " EXTRACT(MONTH FROM A.DATA) AS MES FROM CADCONV A"
               " INNER JOIN DESFOR F ON F.CODIF = A.CODIF WHERE A.DATA BETWEEN ")) +
           run.firstDayParam() + QStringLiteral(" AND ") + run.lastDayParam() +
           QStringLiteral(" ORDER BY A.DATA, A.CONVENIO");
}

void writeAgreement(const RunContext& run, const Row& r, FileWriter& out) {
    const double valor = r.amount(QStringLiteral("VALOR"));
    out.write(Record()
                  .text(QStringLiteral("802"), 3)
                  .text(run.inputs().municipio, 3)
                  .date(r.date(QStringLiteral("DATA")))
                  .plain(r.plain(QStringLiteral("CONVENIO")))
                  .plain(competenciaMovimento(r))
                  .text(r.text(QStringLiteral("NOME")), 60)
                  .text(r.text(QStringLiteral("NUMCONV")), 15)
                  .text(r.text(QStringLiteral("ESPECIF")), 255)
                  .date(r.date(QStringLiteral("DTPUB")))
                  .date(r.date(QStringLiteral("DTVENC")))
                  .amount(valor)
                  .code(r.text(QStringLiteral("BANCO")), 4)
                  .code(SoNumeros(r.text(QStringLiteral("AGENC"))), 6)
                  .code(SoNumeros(r.text(QStringLiteral("CONTA"))), 10)
                  .amount(valor));
}

// Per-diem grants of the budget commitments whose liquidation is dated in the month.
Sql perDiemsSql(const RunContext& run) {
    return Sql(QStringLiteral(
                   "SELECT Z.CODIGO_ORG, Z.EMPRESA, D.CPF, D.PORTARIA, D.DT_PORTARIA,"
                   " EXTRACT(YEAR FROM A.DATAE) AS ANO, EXTRACT(MONTH FROM A.DATAE) AS MES,"
                   " D.MOTIVO, D.CIDADE, D.UF, D.DT_SAIDA, D.DT_CHEGADA, D.QTD, D.VLR_UNI,"
                   " D.VLR_TOTAL, B.DATAE AS DTEMP, B.NEMPG, A.NUMSUB, A.PKEMP FROM KAVRA_DIARIA D"
                   " INNER JOIN VIEWLIQ A ON D.PKEMP = A.PKEMP AND D.NUMSUB = A.NUMSUB"
                   " INNER JOIN DESPES B ON B.PKEMP = A.PKEMP INNER JOIN DESDIS C ON C.FICHA = "
                   "B.FICHA") +
               OrganFilter::joins(QStringLiteral("C.EMPRESA"), QStringLiteral("Z")) +
               QStringLiteral(" WHERE A.DATAE BETWEEN ")) +
           run.firstDayParam() + QStringLiteral(" AND ") + run.lastDayParam() +
           QStringLiteral(" AND ") + run.organCondition() +
           QStringLiteral(" AND (C.EXTRA = 'N') ORDER BY A.DATAE, A.PKEMP, A.NUMSUB");
}

void writePerDiem(const RunContext& run, const Row& r, FileWriter& out) {
    out.write(entityHead(run, QStringLiteral("805"), r)
                  .digits(r.text(QStringLiteral("CPF")), 11)
                  .digits(r.text(QStringLiteral("PORTARIA")), 10)
                  .date(r.date(QStringLiteral("DT_PORTARIA")))
                  .plain(competenciaMovimento(r))
                  .text(r.text(QStringLiteral("MOTIVO")), 255)
                  .text(r.text(QStringLiteral("CIDADE")), 40)
                  .text(r.text(QStringLiteral("UF")), 2)
                  .date(r.date(QStringLiteral("DT_SAIDA")))
                  .date(r.date(QStringLiteral("DT_CHEGADA")))
                  .amount(r.amount(QStringLiteral("QTD")), 1)
                  .amount(r.amount(QStringLiteral("VLR_UNI")))
                  .amount(r.amount(QStringLiteral("VLR_TOTAL")))
                  .date(r.date(QStringLiteral("DTEMP")))
                  .digits(r.text(QStringLiteral("NEMPG")), 8)
                  .code(r.text(QStringLiteral("NUMSUB")), 3)
                  .digits(r.text(QStringLiteral("PKEMP")), 8));
}

// The month's postings of kind 10 on the accounts that expense fichas name.
// The fichas are taken once per account (D), so a posting on an account that
// two fichas of the entity share is still one record; the account's court
// code is the lowest of its fichas', as in the extra-budget account register.
Sql variationsSql(const RunContext& run) {
    return Sql(QStringLiteral(
                   "SELECT T.CODIGO_ORG, T.EMPRESA, D.BALCO_TCE, C.DATAE,"
                   " EXTRACT(YEAR FROM C.DATAE) AS ANO, EXTRACT(MONTH FROM C.DATAE) AS MES,"
                   " C.CREDI, C.DEBIT FROM CONDIA C"
                   " INNER JOIN (SELECT BALCO, EMPRESA, MIN(BALCO_TCE) AS BALCO_TCE FROM DESDIS"
                   " GROUP BY BALCO, EMPRESA) D ON D.BALCO = C.BALCO AND D.EMPRESA = C.EMPRESA") +
               OrganFilter::joins(QStringLiteral("C.EMPRESA"), QStringLiteral("T")) +
               QStringLiteral(" WHERE (C.IE = 10) AND C.DATAE BETWEEN ")) +
           run.firstDayParam() + QStringLiteral(" AND ") + run.lastDayParam() +
           QStringLiteral(" AND ") + run.organCondition() +
           QStringLiteral(" ORDER BY C.DATAE, T.EMPRESA, C.BALCO, C.DEBIT, C.CREDI");
}

// The value of a variation: a negative debit, else a negative credit, turned
// positive; else the positive debit, else the positive credit; 0 when both are 0.
double variationValue(double credi, double debit) {
    if (debit < 0)
        return -debit;
    if (credi < 0)
        return -credi;
    if (debit > 0)
        return debit;
    if (credi > 0)
        return credi;
    return 0;
}

void writeAgreements(RunContext& run) {
    FileDefinition cf =
        runFile(QStringLiteral("CF"), kOut, QStringLiteral("802. CONVÊNIOS FIRMADOS"), {},
                [&run](const Row& r, FileWriter& out) { writeAgreement(run, r, out); });
    if (run.inputs().inicial) {
        // With the opening budget the agreements are not asked for: reported empty.
        run.writeFile(
            cf, [] { return 0; }, [](int, FileWriter&) {});
    } else {
        cf.statement = agreementsSql(run);
        run.writeFile(cf);
    }
}

void writePerDiems(RunContext& run) {
    run.writeFile(runFile(QStringLiteral("DA"), kOut, QStringLiteral("805. DIÁRIAS"),
                          perDiemsSql(run),
                          [&run](const Row& r, FileWriter& out) { writePerDiem(run, r, out); }));
}

void writeVariations(RunContext& run) {
    run.writeFile(runFile(
        QStringLiteral("VI"), kOut,
        QStringLiteral("806. VARIAÇÕES INDEPENDENTES DA EXECUÇÃO ORÇAMENTÁRIA "),
        variationsSql(run), [&run](const Row& r, FileWriter& out) {
            // The account's digits, as XC registers it: a dotted code is not cut.
            out.write(entityHead(run, QStringLiteral("806"), r)
                          .plain(itemCode(r))
                          .date(r.date(QStringLiteral("DATAE")))
                          .plain(competenciaMovimento(r))
                          .amount(variationValue(r.amount(QStringLiteral("CREDI")),
                                                 r.amount(QStringLiteral("DEBIT")))));
        }));
}

} // namespace

// CF, DA, VI: agreements signed, per-diems and variations independent of the
// budget execution.
FileGroup otherMonthlyGroup() {
    return {.list = {{writeAgreements}, {writePerDiems}, {writeVariations}}};
}

void OUTROS_MENSAIS(RunContext& run) {
    writeGroup(otherMonthlyGroup(), run);
}

} // namespace kavra
