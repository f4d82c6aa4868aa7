#pragma once

#include <QByteArray>
#include <QString>

namespace kavra {

// "Não foi possível <action> o arquivo "<path>": <reason>", the one wording of
// every file failure the program reports.
QString fileErrorText(const QString& action, const QString& path, const QString& reason);

// Replaces a whole file: the bytes go to a temporary file beside it, which takes
// the file's name only once every byte is on disk. On failure the old file is
// left as it was and errorText (when given) says why.
bool saveWholeFile(const QString& path, const QByteArray& bytes, QString* errorText = nullptr);

} // namespace kavra
