#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kavra {

// A table kept as an XML data packet: DATAPACKET Version="2.0" with METADATA
// (FIELDS, PARAMS) and ROWDATA, one ROW per record, values as attributes.
struct DataPacketField {
    QString name;
    QString type;    // "string", "i4", "r8", "date", "bin.hex" (memo)
    int width = 0;   // text width; 0 when the type has none
    QString subtype; // "Text" for a memo
};

struct DataPacket {
    QList<DataPacketField> fields;
    QList<QStringList> rows; // values in field order; empty text for an absent attribute

    qsizetype fieldIndex(const QString& name) const;
};

bool writeDataPacket(const QString& path, const DataPacket& packet, QString* errorText = nullptr);
// The same with the rows made one at a time by `row` (0 to rowCount - 1): a
// long table is written without a second copy of it in memory.
bool writeDataPacket(const QString& path, const QList<DataPacketField>& fields, qsizetype rowCount,
                     const std::function<QStringList(qsizetype)>& row,
                     QString* errorText = nullptr);
std::optional<DataPacket> readDataPacket(const QString& path, QString* errorText = nullptr);

} // namespace kavra
