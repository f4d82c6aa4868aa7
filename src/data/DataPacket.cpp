/*
 * Writes and reads a table as an XML DATAPACKET: the field metadata comes first, then one ROW
 * element per record whose attributes are named after the fields. The writer builds the XML in
 * stages into an in-memory buffer and hands saveWholeFile one chunk at a time, so a large table is
 * never held whole as XML. The reader rebuilds the fields and rows, lining up each row's values
 * with the field order.
 */
#include "data/DataPacket.h"

#include "data/SaveFile.h"

#include <QBuffer>
#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace kavra {

qsizetype DataPacket::fieldIndex(const QString& name) const {
    // The name match ignores case and the first match wins; -1 means no field has that name.
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool writeDataPacket(const QString& path, const DataPacket& packet, QString* errorText) {
    // The packet's own rows are served by index through the streaming overload.
    return writeDataPacket(
        path, packet.fields, packet.rows.size(), [&](qsizetype i) { return packet.rows.at(i); },
        errorText);
}

bool writeDataPacket(const QString& path, const QList<DataPacketField>& fields, qsizetype rowCount,
                     const std::function<QStringList(qsizetype)>& row, QString* errorText) {
    // The XML is made a few rows at a time and handed to the file as it grows.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&buffer);
    // Head writes everything up to the opening ROWDATA; Rows writes up to 1024 rows per step; Tail
    // closes the open elements; Done adds nothing.
    enum { Head, Rows, Tail, Done } stage = Head;
    qsizetype next = 0;
    const auto step = [&] {
        switch (stage) {
        case Head:
            xml.writeStartDocument(QStringLiteral("1.0"), true);
            xml.writeStartElement(QStringLiteral("DATAPACKET"));
            xml.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
            xml.writeStartElement(QStringLiteral("METADATA"));
            xml.writeStartElement(QStringLiteral("FIELDS"));
            for (const DataPacketField& f : fields) {
                xml.writeEmptyElement(QStringLiteral("FIELD"));
                xml.writeAttribute(QStringLiteral("attrname"), f.name);
                xml.writeAttribute(QStringLiteral("fieldtype"), f.type);
                if (!f.subtype.isEmpty())
                    xml.writeAttribute(QStringLiteral("SUBTYPE"), f.subtype);
                if (f.width > 0)
                    xml.writeAttribute(QStringLiteral("WIDTH"), QString::number(f.width));
            }
            xml.writeEndElement(); // FIELDS
            xml.writeEmptyElement(QStringLiteral("PARAMS"));
            xml.writeEndElement(); // METADATA
            xml.writeStartElement(QStringLiteral("ROWDATA"));
            stage = Rows;
            break;
        case Rows:
            // With 2500 rows, three steps write rows 0–1023, 1024–2047 and 2048–2499, and only
            // then does the stage move to Tail.
            for (const qsizetype end = qMin(rowCount, next + 1024); next < end; ++next) {
                const QStringList values = row(next);
                xml.writeEmptyElement(QStringLiteral("ROW"));
                // Values beyond the field count are ignored, and fields with no value get no
                // attribute.
                for (qsizetype i = 0; i < fields.size() && i < values.size(); ++i)
                    if (!values.at(i).isNull())
                        xml.writeAttribute(fields.at(i).name, values.at(i));
            }
            if (next >= rowCount)
                stage = Tail;
            break;
        case Tail:
            xml.writeEndElement(); // ROWDATA
            xml.writeEndElement(); // DATAPACKET
            xml.writeEndDocument();
            stage = Done;
            break;
        case Done:
            break;
        }
    };
    const auto piece = [&](QString*) {
        // A step may write nothing yet (the writer holds an open tag back).
        while (buffer.buffer().isEmpty() && stage != Done)
            step();
        QByteArray bytes = buffer.buffer();
        // Clearing and rewinding lets the next step write from the start of the emptied buffer.
        buffer.buffer().clear();
        buffer.seek(0);
        return bytes;
    };
    return saveWholeFile(path, piece, errorText);
}

std::optional<DataPacket> readDataPacket(const QString& path, QString* errorText) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (errorText)
            *errorText = file.errorString();
        return std::nullopt;
    }
    DataPacket packet;
    QXmlStreamReader xml(&file);
    bool sawRoot = false;
    while (!xml.atEnd()) {
        // Only start elements matter, and FIELD and ROW are taken wherever they appear in the
        // document.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("DATAPACKET")) {
            sawRoot = true;
        } else if (name == QLatin1String("FIELD")) {
            const auto a = xml.attributes();
            packet.fields.append({a.value(QLatin1String("attrname")).toString(),
                                  a.value(QLatin1String("fieldtype")).toString(),
                                  a.value(QLatin1String("WIDTH")).toInt(),
                                  a.value(QLatin1String("SUBTYPE")).toString()});
        } else if (name == QLatin1String("ROW")) {
            QStringList row;
            const auto a = xml.attributes();
            for (const DataPacketField& f : packet.fields)
                row << (a.hasAttribute(f.name) ? a.value(f.name).toString() : QString());
            packet.rows.append(row);
        }
    }
    // A readable file with no DATAPACKET element is rejected with "DATAPACKET ausente".
    if (xml.hasError() || !sawRoot) {
        if (errorText)
            *errorText = xml.hasError() ? xml.errorString() : QStringLiteral("DATAPACKET ausente");
        return std::nullopt;
    }
    return packet;
}

} // namespace kavra
