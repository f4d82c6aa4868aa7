#include "data/SaveFile.h"

#include <QDir>
#include <QSaveFile>

namespace kavra {

QString fileErrorText(const QString& action, const QString& path, const QString& reason) {
    return QStringLiteral("Não foi possível %1 o arquivo \"%2\": %3")
        .arg(action, QDir::toNativeSeparators(path), reason);
}

bool saveWholeFile(const QString& path, const QByteArray& bytes, QString* errorText) {
    QSaveFile file(path);
    auto fail = [&] {
        const QString reason = file.errorString();
        file.cancelWriting();
        if (errorText)
            *errorText = fileErrorText(QStringLiteral("gravar"), path, reason);
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail();
    // QSaveFile buffers: a write that fails when the buffer goes to disk is only
    // seen by flush(), and commit() would still give the short file the name.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return fail();
    if (!file.commit()) {
        if (errorText)
            *errorText = fileErrorText(QStringLiteral("gravar"), path, file.errorString());
        return false;
    }
    return true;
}

} // namespace kavra
