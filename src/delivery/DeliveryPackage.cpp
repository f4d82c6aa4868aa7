#include "delivery/DeliveryPackage.h"

#include "export/FolderLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <zip.h>

namespace kavra {

namespace {

struct FileFacts {
    QString name;
    QString recordType;
    qint64 records = 0;
    qint64 bytes = 0;
    QByteArray sha256;
};

// One pass over the file: its hash, its lines and the type of its first record.
bool readFacts(const QString& path, FileFacts& facts, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(path, file.errorString());
        return false;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    bool first = true;
    QByteArray firstLine;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(1 << 16);
        if (chunk.isEmpty() && file.error() != QFileDevice::NoError) {
            *error = QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(path, file.errorString());
            return false;
        }
        hash.addData(chunk);
        facts.bytes += chunk.size();
        facts.records += chunk.count('\n');
        if (first) {
            firstLine += chunk.left(chunk.indexOf('\n'));
            first = !chunk.contains('\n');
        }
    }
    facts.sha256 = hash.result().toHex();
    // The record type is the first field, quoted: "301",...
    facts.recordType = QString::fromLatin1(firstLine.left(firstLine.indexOf(',')))
                           .remove(QLatin1Char('"'))
                           .trimmed();
    return true;
}

QByteArray manifest(const QString& zipName, const DeliveryInfo& info,
                    const std::vector<FileFacts>& files) {
    QString text;
    text += QStringLiteral("Pacote de entrega: %1\r\n").arg(zipName);
    text += QStringLiteral("Arquivos gerados em: %1\r\n")
                .arg(info.geradoEm.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    text += QStringLiteral("Município: %1\r\n").arg(info.municipio);
    text += QStringLiteral("Entidade: %1\r\n").arg(info.entidade);
    text += QStringLiteral("Versão do programa: %1\r\n").arg(info.versao);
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

} // namespace

DeliveryResult writeDeliveryPackage(const QString& monthFolder, const QString& stamp,
                                    const DeliveryInfo& info) {
    DeliveryResult result;
    const QDir folder(monthFolder);
    if (!folder.exists()) {
        result.error = QStringLiteral("A pasta %1 não existe.").arg(QDir::toNativeSeparators(monthFolder));
        return result;
    }
    FolderLock lock;
    QString holder;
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

    const QRegularExpression exportName(
        QStringLiteral("^[A-Z]{2}%1\\.[A-Z]{3}$").arg(QRegularExpression::escape(stamp)));
    std::vector<FileFacts> facts;
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        if (!exportName.match(name).hasMatch())
            continue;
        FileFacts f;
        f.name = name;
        if (!readFacts(folder.filePath(name), f, &result.error))
            return result;
        facts.push_back(f);
        result.files << name;
    }
    if (facts.empty()) {
        result.error = QStringLiteral("Nenhum arquivo gerado de %1 na pasta %2.")
                           .arg(stamp, QDir::toNativeSeparators(monthFolder));
        return result;
    }

    QDir parent(monthFolder);
    parent.cdUp();
    const QString zipName = QStringLiteral("ENTREGA_%1.zip").arg(stamp);
    result.zipPath = parent.filePath(zipName);
    const QByteArray manifestBytes = manifest(zipName, info, facts);

    // libzip writes the archive under a temporary name and renames it in
    // zip_close, so a failure never leaves a short package under its name.
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(result.zipPath).constData(),
                              ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        result.error = QStringLiteral("Não foi possível criar o pacote %1: %2")
                           .arg(QDir::toNativeSeparators(result.zipPath),
                                QString::fromLocal8Bit(zip_error_strerror(&error)));
        zip_error_fini(&error);
        return result;
    }
    const QString monthName = QDir(monthFolder).dirName();
    auto fail = [&](const QString& what) {
        result.error = QStringLiteral("Não foi possível gravar o pacote %1 (%2): %3")
                           .arg(QDir::toNativeSeparators(result.zipPath), what, zipError(archive));
        zip_discard(archive);
        return result;
    };
    for (const FileFacts& f : facts) {
        zip_source_t* source =
            zip_source_file(archive, QFile::encodeName(folder.filePath(f.name)).constData(), 0, -1);
        const QByteArray entry = (monthName + QLatin1Char('/') + f.name).toUtf8();
        if (!source || zip_file_add(archive, entry.constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            if (source)
                zip_source_free(source);
            return fail(f.name);
        }
    }
    zip_source_t* source =
        zip_source_buffer(archive, manifestBytes.constData(), zip_uint64_t(manifestBytes.size()), 0);
    if (!source || zip_file_add(archive, kManifestName, source, ZIP_FL_ENC_UTF_8) < 0) {
        if (source)
            zip_source_free(source);
        return fail(QString::fromLatin1(kManifestName));
    }
    if (zip_close(archive) < 0)
        return fail(QStringLiteral("fechamento"));
    result.ok = true;
    return result;
}

} // namespace kavra
