/*
 * Copies one file to a destination path and builds that path for a month's export folder. The copy
 * checks that the source exists and creates a missing destination folder. It then streams the
 * source in 1 MiB pieces through a reader callback into saveWholeFile. Each failure becomes a
 * message naming the action and the path involved.
 */
#include "utilities/FileCopy.h"

#include "data/Month.h"
#include "data/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kavra {

CopyOutcome copyReplacing(const QString& source, const QString& destination) {
    if (!QFileInfo(source).isFile())
        return {CopyOutcome::SourceMissing, {}};
    const auto failed = [&](const QString& action, const QString& path, const QString& why) {
        return CopyOutcome{CopyOutcome::Failed, fileErrorText(action, path, why)};
    };
    const QDir folder = QFileInfo(destination).absoluteDir();
    // mkdir creates only the last folder level, so a destination whose grandparent folder is
    // missing fails here.
    if (!folder.exists() && !QDir().mkdir(folder.absolutePath()))
        return failed(QStringLiteral("criar a pasta de"), destination,
                      QStringLiteral("a pasta %1 não pôde ser criada").arg(folder.absolutePath()));
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("ler"), source, in.errorString());
    QString error;
    const bool copied = saveWholeFile(
        destination,
        [&](QString* readError) {
            // An empty piece with no device error marks the end of the source. When the device
            // reports an error, readError is also filled, so the message names the source rather
            // than the destination.
            const QByteArray piece = in.read(1 << 20);
            if (piece.isEmpty() && in.error() != QFileDevice::NoError)
                *readError = fileErrorText(QStringLiteral("ler"), source, in.errorString());
            return piece;
        },
        &error);
    if (!copied)
        return {CopyOutcome::Failed, error};
    return {CopyOutcome::Copied, {}};
}

QString copyDestination(const QString& root, int month, const QString& source) {
    // The copy keeps the source's own file name inside the month folder.
    return monthFolder(root, monthFolderName(month)) + QFileInfo(source).fileName();
}

} // namespace kavra
