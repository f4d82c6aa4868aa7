#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace kavra::test {

// Every entry of a zip, name to contents; empty when it cannot be read.
QMap<QString, QByteArray> zipEntries(const QString& path);

} // namespace kavra::test
