#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace kavra {

// "Não foi possível <action> o arquivo "<path>": <reason>", the one wording of
// every file failure the program reports.
QString fileErrorText(const QString& action, const QString& path, const QString& reason);

// The system's text for the last failed file call, for when Qt reports a
// failed buffered write without a reason.
QString lastSystemError();

// A file's bytes handed over a piece at a time; an empty piece ends the file.
// A source that cannot give its bytes sets `error` (a whole message for the
// user) and returns an empty piece.
using FileContent = std::function<QByteArray(QString* error)>;

// Replaces a whole file: the bytes go to a temporary file beside it, which takes
// the file's name only once every byte is on disk. On failure the old file is
// left as it was and errorText (when given) says why. Every file the program
// writes, other than the export files themselves, goes through here.
bool saveWholeFile(const QString& path, const FileContent& content, QString* errorText = nullptr);
bool saveWholeFile(const QString& path, const QByteArray& bytes, QString* errorText = nullptr);

} // namespace kavra
