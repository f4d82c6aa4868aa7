#include "data/OrganFilter.h"
#include "export/RecordHelpers.h"
#include "export/files/FileGroups.h"
#include "export/files/GroupRecord.h"
#include "export/files/Managers.h"

namespace kavra {

namespace {

const QString kLco = QStringLiteral(".LCO");

// Every contract of the municipality's entities, whatever its date: the court
// receives the whole register each month. The works it builds, when known.
Sql contractsSql(const RunContext& run, const QString& columns, const QString& supplierJoin) {
    return Sql(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM CONTRATOS C") +
               supplierJoin + OrganFilter::joins(QStringLiteral("C.EMPRESA"), QStringLiteral("Z")) +
               QStringLiteral(" LEFT JOIN CADOBRA B ON B.SEQUENCIAL = C.NUMOBRA WHERE ")) +
           run.organCondition();
}

// Fields 1 to 5 of both records: head, the expense orderer's CPF (eleven
// digits, zeros when none is registered), contract number and signature date.
Record contractHead(const RunContext& run, const QString& type, const QString& cpf, const Row& r) {
    return Record()
        .text(type, 3)
        .text(run.inputs().municipio, 3)
        .code(SoNumeros(cpf), 11)
        .digits(r.text(QStringLiteral("CODIGO")), 12)
        .date(r.date(QStringLiteral("DTASSI")));
}

void writeContracts(RunContext& run) {
    const QString coCpf = gestorDoTipo(run, kOrdenadorDespesa).cpf;
    run.writeFile(groupFile(
        QStringLiteral("CO"), kLco, QStringLiteral("511. CONTRATOS"),
        contractsSql(run,
                     QStringLiteral("C.CODIGO, C.DTASSI, C.TIPOCO, C.VIGENI, C.VIGENF, C.OBJETO,"
                                    " C.VALCON, C.NUMOBRA, B.DATAINI, B.DATACON"),
                     {}),
        [&run, &coCpf](const Row& r, FileWriter& out) {
            // Works contracts are "E"; every other kind, an empty one included, "O".
            const QString kind = r.text(QStringLiteral("TIPOCO")).trimmed() == QLatin1String("O1")
                                     ? QStringLiteral("E")
                                     : QStringLiteral("O");
            out.write(contractHead(run, QStringLiteral("511"), coCpf, r)
                          .text(kind, 1)
                          .text(QStringLiteral("OR"), 2)
                          .digits(r.text(QStringLiteral("CODIGO")), 12)
                          .date(r.date(QStringLiteral("DTASSI")))
                          .date(r.date(QStringLiteral("VIGENI")))
                          .date(r.date(QStringLiteral("VIGENF")))
                          .text(r.text(QStringLiteral("OBJETO")), 255)
                          .amount(r.amount(QStringLiteral("VALCON")))
                          .date(r.date(QStringLiteral("DATAINI")))
                          .text(QStringLiteral("O"), 1)
                          .code(r.text(QStringLiteral("NUMOBRA")), 4)
                          .date(r.date(QStringLiteral("DATACON"))));
        }));
}

void writeContracted(RunContext& run) {
    // The kind of person is read as typed and reduced to its digits here: a
    // conversion to a number in the statement fails the run on an empty or
    // lettered kind, and gives the same digit for every kind it accepts.
    const QString ctCpf = gestorDoTipo(run, kOrdenadorDespesa).cpf;
    run.writeFile(groupFile(
        QStringLiteral("CT"), kLco, QStringLiteral("513. CONTRATADOS"),
        contractsSql(run,
                     QStringLiteral("C.CODIGO, C.DTASSI, F.TIPO_EMPRESA, F.INSMF, F.NOME, F.ENDER,"
                                    " F.TELEF, F.CEP, F.CEPCI, F.UF"),
                     QStringLiteral(" INNER JOIN DESFOR F ON F.CODIF = C.CODIF")),
        [&run, &ctCpf](const Row& r, FileWriter& out) {
            out.write(contractHead(run, QStringLiteral("513"), ctCpf, r)
                          .digits(r.text(QStringLiteral("TIPO_EMPRESA")), 1)
                          .digits(r.text(QStringLiteral("INSMF")), 25)
                          .text(r.text(QStringLiteral("NOME")), 60)
                          .text(r.text(QStringLiteral("ENDER")), 255)
                          .text(r.text(QStringLiteral("TELEF")), 11)
                          .text(r.text(QStringLiteral("CEP")), 8)
                          .text(r.text(QStringLiteral("CEPCI")), 30)
                          .text(r.text(QStringLiteral("UF")), 2));
        }));
}

} // namespace

// CO, CT: the contracts of the municipality's organs and the parties contracted.
FileGroup contractGroup() {
    return {.when = &ExportInputs::contratos, .list = {{writeContracts}, {writeContracted}}};
}

void ARQUIVOS_CONTRATOS(RunContext& run) {
    writeGroup(contractGroup(), run);
}

} // namespace kavra
