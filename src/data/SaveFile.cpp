#include "data/SaveFile.h"

#include <QDir>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace kavra {

QString fileErrorText(const QString& action, const QString& path, const QString& reason) {
    return QStringLiteral("Não foi possível %1 o arquivo \"%2\": %3")
        .arg(action, QDir::toNativeSeparators(path), reason);
}

QString lastSystemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool saveWholeFile(const QString& path, const FileContent& content, QString* errorText) {
    QSaveFile file(path);
    auto fail = [&](const QString& text) {
        file.cancelWriting();
        if (errorText)
            *errorText = text;
        return false;
    };
    auto writeFailed = [&] {
        QString reason = file.errorString();
        // A write refused when Qt's buffer reaches the disk can come back without a reason.
        if (reason.isEmpty() || reason == QLatin1String("Unknown error"))
            reason = lastSystemError();
        return fail(fileErrorText(QStringLiteral("gravar"), path, reason));
    };
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return writeFailed();
    for (;;) {
        QString sourceError;
        const QByteArray piece = content(&sourceError);
        if (!sourceError.isEmpty())
            return fail(sourceError);
        if (piece.isEmpty())
            break;
        errno = 0;
        if (file.write(piece) != piece.size())
            return writeFailed();
    }
    // QSaveFile buffers: a write that fails when the buffer goes to disk is only
    // seen by flush(), and commit() would still give the short file the name.
    errno = 0;
    if (!file.flush() || !file.commit())
        return writeFailed();
    return true;
}

bool saveWholeFile(const QString& path, const QByteArray& bytes, QString* errorText) {
    bool given = false;
    return saveWholeFile(
        path,
        [&](QString*) {
            if (given)
                return QByteArray();
            given = true;
            return bytes;
        },
        errorText);
}

} // namespace kavra
