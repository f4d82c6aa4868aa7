#pragma once

#include "export/ErrorLog.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <memory>

class QPagedPaintDevice;
class QTextDocument;

namespace kavra {

// Header lines of the report: the period its entries are of, and the client.
struct ReportHeader {
    QString exercicio;
    QString nome;
    QString endereco;
    QString cgc;
    QString referencia; // "03 - Março"; no line when empty
    // The client's name, address and tax number from the client record, for
    // the run's financial `year` (the record's own MEXER only stands in for an
    // empty one: hosts leave it empty or 0) and reference `month` (0: none).
    // A client record that cannot be read sets errorText.
    static ReportHeader fromClient(const QSqlDatabase& db, const QString& year, int month = 0,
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
    // The name a saved copy is offered under: the title before its " - ",
    // plain, with the run's year and month ("RELATORIO_DE_ERROS_201103.pdf").
    QString pdfFileName() const;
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
