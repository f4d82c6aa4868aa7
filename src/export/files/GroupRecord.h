#pragma once

#include "export/RunContext.h"

namespace kavra {

// The three fields that open the records of every group: record type,
// municipality and budget reference (the year followed by "00").
inline Record registryHead(const RunContext& run, const QString& type) {
    return Record()
        .text(type, 3)
        .text(run.inputs().municipio, 3)
        .plain(run.mexer() + QStringLiteral("00"));
}

// The competence stamp of the revenue balances and the receipts: the first
// month of the financial year, whatever the reference month.
inline QString competencia(const RunContext& run) {
    return run.mexer() + QStringLiteral("01");
}

// The competence of a movement: its year (ANO) followed by its month (MES)
// in two digits, the columns that yearAndMonth() selects.
inline QString competenciaMovimento(const Row& r) {
    return r.text(QStringLiteral("ANO")) + ZerosEsquerda(2, r.text(QStringLiteral("MES")));
}

// An extra-budget item's court code (BALCO_TCE): its nine digits, bare.
inline QString itemCode(const Row& r) {
    return ZerosEsquerda(9, SoNumeros(r.text(QStringLiteral("BALCO_TCE"))));
}

// The head followed by the organ and the entity as two-character codes.
inline Record entityHead(const RunContext& run, const QString& type, const Row& row,
                         const QString& organColumn = QStringLiteral("CODIGO_ORG"),
                         const QString& entityColumn = QStringLiteral("EMPRESA")) {
    return registryHead(run, type).code(row.text(organColumn), 2).code(row.text(entityColumn), 2);
}

// A budget classification: function, sub-function, programme, kind and number
// of the project or activity, action and economic category (PROJTIP being
// PROJATIV's first character).
inline Record& classificationFields(Record& rec, const Row& r) {
    return rec.code(r.text(QStringLiteral("FUNCAO")), 2)
        .code(r.text(QStringLiteral("SUBFUNCAO")), 3)
        .code(r.text(QStringLiteral("PROGRAMA")), 4)
        .text(r.text(QStringLiteral("PROJTIP")), 1)
        .code(r.text(QStringLiteral("PROJATIV")), 3)
        .code(r.text(QStringLiteral("ACAO")), 4)
        .digits(r.text(QStringLiteral("CATEC")), 8);
}

// The allocation of a budget ficha: organ and entity, then its classification.
inline Record& allocationFields(Record& rec, const Row& r) {
    rec.code(r.text(QStringLiteral("CODIGO_ORG")), 2).code(r.text(QStringLiteral("EMPRESA")), 2);
    return classificationFields(rec, r);
}

// A supplier's name, address, telephone, postal code, city and state.
inline Record& supplierContact(Record& rec, const Row& r) {
    return rec.text(r.text(QStringLiteral("NOME")), 60)
        .text(r.text(QStringLiteral("ENDER")), 255)
        .text(r.text(QStringLiteral("TELEF")), 11)
        .text(r.text(QStringLiteral("CEP")), 8)
        .text(r.text(QStringLiteral("CEPCI")), 30)
        .text(r.text(QStringLiteral("UF")), 2);
}

// A file of a statement and its row layout.
inline FileDefinition groupFile(const QString& code, const QString& extension, const QString& label,
                                const Sql& statement,
                                std::function<void(const Row&, FileWriter&)> writeRow,
                                const QString& folderName = {}) {
    FileDefinition definition;
    definition.code = code;
    definition.extension = extension;
    definition.label = label;
    definition.statement = statement;
    definition.writeRow = std::move(writeRow);
    definition.folderName = folderName;
    return definition;
}

// A file that the run writes itself: its rows count as exported.
inline FileDefinition runFile(const QString& code, const QString& extension, const QString& label,
                              const Sql& statement,
                              std::function<void(const Row&, FileWriter&)> writeRow) {
    FileDefinition definition = groupFile(code, extension, label, statement, std::move(writeRow));
    definition.driverFile = true;
    return definition;
}

} // namespace kavra
