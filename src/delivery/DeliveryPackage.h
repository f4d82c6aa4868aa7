#pragma once

#include "export/ExportRun.h"
#include "export/StatusList.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace kavra {

// What the run that wrote the files left to say of them.
struct DeliveryOutcome {
    RunResult result = RunResult::Success;
    QStringList dadosIncorretos; // the run's files with status "Dados incorretos"
    QStringList anteriores;      // the folder's files of an earlier run (they go too)
};

// What the manifest says of the run besides its files.
struct DeliveryInfo {
    QString municipio;
    QString entidade; // "1 - PREFEITURA MUNICIPAL ..."
    QString versao;   // program version
    QDateTime geradoEm; // when the run that wrote the files ended
    DeliveryOutcome outcome;
};

// The outcome of a run from its status lines: its month folder's files with
// "Dados incorretos" (not the opening budget's folder), and the paths of the
// earlier run's files (ExportRun::filesOfEarlierRun) by name.
DeliveryOutcome deliveryOutcome(RunResult result, const QList<StatusLine>& lines,
                                const QString& monthFolder, const QStringList& earlierFiles);

// The question asked before a month is packaged after a run with errors, or
// with an earlier run's files beside its own; empty when all is well.
QString packagingQuestion(const DeliveryOutcome& outcome);

struct DeliveryResult {
    bool ok = false;
    QString zipPath;
    QStringList files; // the export files put in the package, in name order
    QString error;     // why nothing was written, for the user
};

// The month's delivery: the export files of `monthFolder` named with `stamp`
// (a catalogue code's letters, the stamp and its extension: BR201103.BAL; no
// other file of the folder) zipped into ENTREGA_<stamp>.zip beside the folder,
// with MANIFESTO.TXT listing each file's record type, records, bytes and
// SHA-256. Each file is read once: the manifest describes exactly the bytes
// zipped, even if the file changes meanwhile. The folder itself is left as the
// court takes it. The zip is complete or absent: an old package stays until
// the new one is whole. The folder is locked like a run, so no run rewrites it
// meanwhile. `fileTaken` (when given) hears each file's name once its bytes
// are read.
DeliveryResult writeDeliveryPackage(const QString& monthFolder, const QString& stamp,
                                    const DeliveryInfo& info,
                                    const std::function<void(const QString&)>& fileTaken = {});

// The manifest's name inside the package.
inline constexpr const char* kManifestName = "MANIFESTO.TXT";

} // namespace kavra
