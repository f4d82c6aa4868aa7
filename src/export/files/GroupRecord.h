#pragma once

#include "export/ExportRun.h"

namespace kavra {

// The three fields that open the records of every group: record type,
// municipality and budget reference (the year followed by "00").
inline Record registryHead(const ExportRun& run, const QString& type) {
    return Record()
        .text(type, 3)
        .text(run.inputs().municipio, 3)
        .plain(run.mexer() + QStringLiteral("00"));
}

// The head followed by the organ and the entity as two-character codes.
inline Record entityHead(const ExportRun& run, const QString& type, const Row& row,
                         const QString& organColumn = QStringLiteral("CODIGO_ORG"),
                         const QString& entityColumn = QStringLiteral("EMPRESA")) {
    return registryHead(run, type).code(row.text(organColumn), 2).code(row.text(entityColumn), 2);
}

// A file of these groups (never a driver file: its rows do not count as exported).
inline FileSpec groupFile(const QString& code, const QString& extension, const QString& label,
                          const QString& sql, const QVariantList& binds,
                          std::function<void(const Row&, FileWriter&)> writeRow,
                          const QString& folderName = {}) {
    FileSpec spec;
    spec.code = code;
    spec.extension = extension;
    spec.label = label;
    spec.sql = sql;
    spec.binds = binds;
    spec.writeRow = std::move(writeRow);
    spec.folderName = folderName;
    return spec;
}

} // namespace kavra
