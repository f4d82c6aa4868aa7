/*
 * Builds a month's delivery package. Each matching export file of the folder is read once into
 * memory, and its size, line count, SHA-256 and record type are taken from those same bytes. The
 * bytes and a manifest built from these facts are zipped in a memory buffer, with entries under
 * the month folder's name. The finished archive is then saved beside the folder in one write. The
 * folder is locked before any file is read. deliveryOutcome and packagingQuestion turn a run's
 * status into the warnings shown to the user and listed in the manifest.
 */
#include "delivery/DeliveryPackage.h"

#include "data/PlainText.h"
#include "data/SaveFile.h"
#include "export/FileCatalogue.h"
#include "export/FolderLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <zip.h>

namespace kavra {

namespace {

// What the manifest lists of one file; every field but modified comes from the bytes read, and
// modified only sets the entry's time in the zip.
struct FileFacts {
    QString name;
    QString recordType;
    qint64 records = 0;
    qint64 bytes = 0;
    QByteArray sha256;
    QDateTime modified;
};

// The whole file, read once: what is hashed is what is zipped.
bool readWhole(const QString& path, QByteArray& bytes, QString* error) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        bytes = file.readAll();
        // readAll gives back what it got even after a read error, so the device error is checked
        // as well as the open.
        if (file.error() == QFileDevice::NoError)
            return true;
    }
    *error = fileErrorText(QStringLiteral("ler"), path, file.errorString());
    return false;
}

FileFacts factsOf(const QString& name, const QByteArray& bytes) {
    FileFacts facts;
    facts.name = name;
    facts.bytes = bytes.size();
    // Records are counted as line breaks: "a\nb\n" gives 2, and a last line with no break is not
    // counted.
    facts.records = bytes.count('\n');
    facts.sha256 = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    // The record type is the first field, quoted: "301",...
    const QByteArray firstLine = bytes.left(bytes.indexOf('\n'));
    facts.recordType = QString::fromLatin1(firstLine.left(firstLine.indexOf(',')))
                           .remove(QLatin1Char('"'))
                           .trimmed();
    return facts;
}

QByteArray manifest(const QString& zipName, const DeliveryInfo& info,
                    const std::vector<FileFacts>& files) {
    QString text;
    text += QStringLiteral("Pacote de entrega: %1\r\n").arg(zipName);
    text += QStringLiteral("Arquivos gerados em: %1\r\n")
                .arg(info.geradoEm.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    // Names come from the database: a line break would forge a line of the manifest.
    text += QStringLiteral("Município: %1\r\n").arg(singleLine(info.municipio));
    text += QStringLiteral("Entidade: %1\r\n").arg(singleLine(info.entidade));
    text += QStringLiteral("Versão do programa: %1\r\n").arg(singleLine(info.versao));
    text += QStringLiteral("Resultado da geração: %1\r\n").arg(resultText(info.outcome.result));
    if (!info.outcome.dadosIncorretos.isEmpty())
        text += QStringLiteral("Arquivos com dados incorretos: %1\r\n")
                    .arg(info.outcome.dadosIncorretos.join(QStringLiteral(", ")));
    if (!info.outcome.anteriores.isEmpty())
        text += QStringLiteral("Arquivos de geração anterior: %1\r\n")
                    .arg(info.outcome.anteriores.join(QStringLiteral(", ")));
    // The file table follows the heading lines, one semicolon-separated row per file in the order
    // facts were gathered, which is name order.
    text += QStringLiteral("ARQUIVO;TIPO;REGISTROS;BYTES;SHA256\r\n");
    for (const FileFacts& f : files)
        text += QStringLiteral("%1;%2;%3;%4;%5\r\n")
                    .arg(f.name, f.recordType)
                    .arg(f.records)
                    .arg(f.bytes)
                    .arg(QString::fromLatin1(f.sha256));
    return text.toUtf8();
}

QString zipError(zip_t* archive) {
    return QString::fromLocal8Bit(zip_strerror(archive));
}

// The archive made in memory from the bytes that were hashed: entries
// MONTH/NAME, then the manifest.
bool zipInMemory(const QString& monthName, const std::vector<FileFacts>& facts,
                 const std::vector<QByteArray>& contents, const QByteArray& manifestBytes,
                 QByteArray& zipBytes, QString* error) {
    zip_error_t openError;
    zip_error_init(&openError);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &openError);
    zip_t* archive = target ? zip_open_from_source(target, ZIP_TRUNCATE, &openError) : nullptr;
    if (!archive) {
        *error = QString::fromLocal8Bit(zip_error_strerror(&openError));
        zip_error_fini(&openError);
        if (target)
            zip_source_free(target);
        return false;
    }
    zip_error_fini(&openError);
    // The target outlives the archive's closing: its bytes are read after.
    zip_source_keep(target);
    // The guard drops the reference kept above on every return, after zip_close or zip_discard has
    // released the archive's own.
    const auto release = qScopeGuard([target] { zip_source_free(target); });
    const auto add = [&](const QByteArray& entry, const QByteArray& bytes, const QDateTime& time) {
        // The entry reads straight from the caller's QByteArray until zip_close, which is why
        // writeDeliveryPackage keeps contents alive; the last argument 0 tells libzip not to free
        // it.
        zip_source_t* source =
            zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        const zip_int64_t index =
            source ? zip_file_add(archive, entry.constData(), source, ZIP_FL_ENC_UTF_8) : -1;
        // A source that zip_file_add refused still belongs to the caller and is freed here; once
        // added, the archive owns it.
        if (index < 0) {
            if (source)
                zip_source_free(source);
            return false;
        }
        // An entry keeps its file's time, as a copy of the folder would.
        return !time.isValid() ||
               zip_file_set_mtime(archive, zip_uint64_t(index), time_t(time.toSecsSinceEpoch()),
                                  0) == 0;
    };
    for (size_t i = 0; i < facts.size(); ++i) {
        if (!add((monthName + QLatin1Char('/') + facts[i].name).toUtf8(), contents[i],
                 facts[i].modified)) {
            *error = facts[i].name + QStringLiteral(": ") + zipError(archive);
            zip_discard(archive);
            return false;
        }
    }
    // The manifest is the last entry, at the archive's root rather than in the month directory. A
    // failed zip_close leaves the archive open, so its error can still be read and it must be
    // discarded.
    if (!add(QByteArray(kManifestName), manifestBytes, {}) || zip_close(archive) < 0) {
        *error = zipError(archive);
        zip_discard(archive);
        return false;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    // Only after the close does target hold the finished archive; its size comes from stat, and
    // opening it reads from the start.
    if (zip_source_stat(target, &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE) ||
        zip_source_open(target) < 0) {
        *error = QString::fromLocal8Bit(zip_error_strerror(zip_source_error(target)));
        return false;
    }
    zipBytes.resize(qsizetype(stat.size));
    const zip_int64_t got = zip_source_read(target, zipBytes.data(), stat.size);
    zip_source_close(target);
    if (got != zip_int64_t(stat.size)) {
        *error = QString::fromLocal8Bit(zip_error_strerror(zip_source_error(target)));
        return false;
    }
    return true;
}

} // namespace

DeliveryOutcome deliveryOutcome(RunResult result, const QList<StatusLine>& lines,
                                const QString& monthFolder, const QStringList& earlierFiles) {
    DeliveryOutcome outcome;
    outcome.result = result;
    // cleanPath drops a trailing separator and "." parts so the comparison is exact: "C:/dak/mes/"
    // becomes "C:/dak/mes", matching absolutePath of "C:/dak/mes/X.BAL".
    const QString folder = QDir::cleanPath(monthFolder);
    // Only lines marked DadosIncorretos whose file sits directly in this folder count, so the
    // run's files written to another folder are left out.
    for (const StatusLine& line : lines)
        if (line.status == FileStatus::DadosIncorretos &&
            QFileInfo(QDir::fromNativeSeparators(line.path)).absolutePath() == folder)
            outcome.dadosIncorretos << line.name;
    for (const QString& path : earlierFiles)
        outcome.anteriores << QFileInfo(path).fileName();
    return outcome;
}

QString packagingQuestion(const DeliveryOutcome& outcome) {
    const QString comma = QStringLiteral(", ");
    QStringList parts;
    // Each concern is its own paragraph: WithErrors plus two earlier files give the error line,
    // the earlier list and the final question, separated by blank lines.
    if (outcome.result == RunResult::WithErrors)
        parts << QStringLiteral("A geração terminou com erros (veja \"Visualizar Erros\").");
    if (!outcome.dadosIncorretos.isEmpty())
        parts << QStringLiteral("Arquivos com \"Dados incorretos\":\n") +
                     outcome.dadosIncorretos.join(comma);
    if (!outcome.anteriores.isEmpty())
        parts << QStringLiteral("Arquivos de uma geração anterior, que também irão no pacote:\n") +
                     outcome.anteriores.join(comma);
    if (parts.isEmpty())
        return {};
    parts << QStringLiteral("Deseja gravar o pacote de entrega assim mesmo?");
    return parts.join(QStringLiteral("\n\n"));
}

DeliveryResult writeDeliveryPackage(const QString& monthFolder, const QString& stamp,
                                    const DeliveryInfo& info,
                                    const std::function<void(const QString&)>& fileTaken) {
    DeliveryResult result;
    const QDir folder(monthFolder);
    if (!folder.exists()) {
        result.error = QStringLiteral("A pasta %1 não existe.").arg(QDir::toNativeSeparators(monthFolder));
        return result;
    }
    FolderLock lock;
    QString holder;
    // Failed carries its error text in holder, so it is passed on as the user's message.
    switch (lock.lock(monthFolder, &holder)) {
    case FolderLock::Locked:
        break;
    case FolderLock::HeldByOther:
        result.error = QStringLiteral("A pasta %1 está em uso por outra geração (%2).")
                           .arg(QDir::toNativeSeparators(monthFolder), holder);
        return result;
    case FolderLock::Failed:
        result.error = holder;
        return result;
    }

    std::vector<FileFacts> facts;
    std::vector<QByteArray> contents; // kept until the archive is made from them
    // The name-sorted listing fixes the order of result.files, the manifest table and the zip
    // entries.
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        // Only the export files of this month, and only regular files: a link
        // to a device named like one would never end.
        if (!isExportFileOf(name, stamp) || !QFileInfo(folder.filePath(name)).isFile())
            continue;
        QByteArray bytes;
        // A file that cannot be read stops the package: the result returns with ok false and no
        // zip written.
        if (!readWhole(folder.filePath(name), bytes, &result.error))
            return result;
        if (fileTaken)
            fileTaken(name);
        facts.push_back(factsOf(name, bytes));
        facts.back().modified = QFileInfo(folder.filePath(name)).lastModified();
        // Moving keeps a single copy of each file's bytes, alive until zipInMemory has read them.
        contents.push_back(std::move(bytes));
        result.files << name;
    }
    if (facts.empty()) {
        result.error = QStringLiteral("Nenhum arquivo gerado de %1 na pasta %2.")
                           .arg(stamp, QDir::toNativeSeparators(monthFolder));
        return result;
    }

    QDir parent(monthFolder);
    // The package goes beside the month folder: stamp 201103 gives ENTREGA_201103.zip in the
    // folder's parent.
    parent.cdUp();
    const QString zipName = QStringLiteral("ENTREGA_%1.zip").arg(stamp);
    result.zipPath = parent.filePath(zipName);
    const QByteArray manifestBytes = manifest(zipName, info, facts);

    QByteArray zipBytes;
    if (!zipInMemory(QDir(monthFolder).dirName(), facts, contents, manifestBytes, zipBytes,
                     &result.error)) {
        result.error = QStringLiteral("Não foi possível montar o pacote %1: %2")
                           .arg(QDir::toNativeSeparators(result.zipPath), result.error);
        return result;
    }
    // Saved whole like every other file: complete under its name, or not there.
    result.ok = saveWholeFile(result.zipPath, zipBytes, &result.error);
    return result;
}

} // namespace kavra
