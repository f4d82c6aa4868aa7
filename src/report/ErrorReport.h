#pragma once

#include "export/ErrorLog.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <memory>

class QPagedPaintDevice;
class QTextDocument;

namespace kavra {

// Header lines of the report, from the client record.
struct ReportHeader {
    QString exercicio;
    QString nome;
    QString endereco;
    QString cgc;
    // A client record that cannot be read leaves the header at the fallback
    // year and sets errorText.
    static ReportHeader fromClient(const QSqlDatabase& db, const QString& fallbackYear,
                                   QString* errorText = nullptr);
};

// The printed error report: entries in stored order, grouped by TIPO and then
// by ID, on A4 pages with a footer line.
class ErrorReport {
public:
    struct Group {
        QString tipo;
        QString id;
        QList<ErrorLogEntry> entries;
    };

    // `title` heads the pages (the error report's own by default).
    ErrorReport(ReportHeader header, QList<ErrorLogEntry> entries, QString title = defaultTitle());
    ~ErrorReport();

    static QString defaultTitle() { return QStringLiteral("RELATORIO DE ERROS - EXPORTAÇÃO DAK"); }
    const QString& title() const { return m_title; }
    static QList<Group> groups(const QList<ErrorLogEntry>& entries);
    QTextDocument* document();
    // Lays the report out on the device's A4 pages (millimetres) and paints them.
    void print(QPagedPaintDevice* device);
    bool writePdf(const QString& path, QString* errorText = nullptr);

private:
    ReportHeader m_header;
    QList<ErrorLogEntry> m_entries;
    QString m_title;
    std::unique_ptr<QTextDocument> m_document;
};

} // namespace kavra
