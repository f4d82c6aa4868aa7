/*
 * Builds a report header from the client record. It turns error entries into an HTML document,
 * grouped by consecutive runs of TIPO and ID, and builds that document once per report. print
 * paginates the document on A4 with a page footer. writePdf prints into memory and then saves the
 * bytes as a whole.
 */
#include "report/ErrorReport.h"

#include "data/DatabaseError.h"
#include "data/ExportInputs.h"
#include "data/Query.h"
#include "data/SaveFile.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextDocument>

namespace kavra {

namespace {
// Newlines become <br> so multi-line error and solution texts keep their breaks in HTML.
QString esc(const QString& s) {
    return s.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}
// The height, in millimetres, kept free at the bottom of each page for the footer line and the
// page number.
constexpr qreal kFooterMm = 12.0;
} // namespace

ReportHeader ReportHeader::fromClient(const QSqlDatabase& db, const QString& year, int month,
                                      QString* errorText) {
    ReportHeader h;
    h.exercicio = year.trimmed();
    // Only months 1 to 12 index the list. For example, 3 picks item 2; 0 or 13 leaves referencia
    // empty, so no month line is printed.
    if (month >= 1 && month <= 12)
        h.referencia = ExportInputs::monthItems().at(month - 1);
    try {
        QSqlQuery q = runStatement(db, QStringLiteral("SELECT * FROM CADCLI"));
        // With no client row, the header carries only the year and the month, and errorText is not
        // set.
        if (!fetchNext(q))
            return h;
        const QSqlRecord r = q.record();
        // A column missing from CADCLI reads as an empty string instead of failing.
        auto text = [&](const char* name) {
            const int i = r.indexOf(QLatin1String(name));
            return i < 0 ? QString() : q.value(i).toString().trimmed();
        };
        // MEXER is used only when no year was passed and MEXER is not "0". If both are empty, the
        // year stays empty.
        if (h.exercicio.isEmpty() && text("MEXER") != QLatin1String("0"))
            h.exercicio = text("MEXER");
        h.nome = text("CLNT1");
        h.endereco = text("ENDERE");
        h.cgc = text("CGC");
    } catch (const DatabaseError& e) {
        // Whatever was filled before the error is still returned, together with the message.
        if (errorText)
            *errorText =
                QStringLiteral("Os dados do cliente (CADCLI) não puderam ser lidos:\n") + e.text();
    }
    return h;
}

ErrorReport::ErrorReport(ReportHeader header, QList<ErrorLogEntry> entries, QString title)
    : m_header(std::move(header)), m_entries(std::move(entries)), m_title(std::move(title)) {}

ErrorReport::~ErrorReport() = default;

QString ErrorReport::pdfFileName() const {
    QString name;
    // Accents dropped: the name travels by mail and to other systems.
    for (const QChar c : m_title.section(QStringLiteral(" - "), 0, 0).normalized(QString::NormalizationForm_D))
        if (c.isLetterOrNumber() && c.unicode() < 128)
            name += c;
        else if (c.isSpace())
            name += QLatin1Char('_');
    // The month is the first two characters of referencia. The suffix is added only when both the
    // year and the month are present.
    const QString month = m_header.referencia.left(2);
    if (!m_header.exercicio.isEmpty() && !month.isEmpty())
        name += QLatin1Char('_') + m_header.exercicio + month;
    return name + QStringLiteral(".pdf");
}

QList<ErrorReport::Group> ErrorReport::groups(const QList<ErrorLogEntry>& entries) {
    QList<Group> out;
    for (const ErrorLogEntry& e : entries) {
        // A new group starts only when TIPO or ID differs from the previous entry. Entries are
        // never reordered, so a pair that comes back after another pair forms a second group.
        if (out.isEmpty() || out.last().tipo != e.tipo || out.last().id != e.id)
            out.append({e.tipo, e.id, {}});
        out.last().entries.append(e);
    }
    return out;
}

QTextDocument* ErrorReport::document() {
    // The document is built on the first call and reused by print and by later calls.
    if (m_document)
        return m_document.get();
    QString html =
        QStringLiteral("<html><body style='font-family:Arial,Helvetica,sans-serif; font-size:9pt'>"
                       "<table width='100%' cellspacing='0' cellpadding='0'><tr><td>"
                       "<b>Exercício: %1</b>%2<br><b>%3</b><br>%4<br>%5</td></tr></table>"
                       "<hr><p align='center' style='font-size:12pt'><b>%6</b></p><hr>")
            .arg(esc(m_header.exercicio),
                 m_header.referencia.isEmpty()
                     ? QString()
                     : QStringLiteral("<br><b>Mês de Referência: %1</b>")
                           .arg(esc(m_header.referencia)),
                 esc(m_header.nome), esc(m_header.endereco), esc(m_header.cgc), esc(title()));
    for (const Group& g : groups(m_entries)) {
        html +=
            QStringLiteral("<table width='100%' border='1' cellspacing='0' cellpadding='3' "
                           "style='border-color:#555; margin-top:6px'><tr><td bgcolor='#e8e8e8'>"
                           "<b>Tipo:</b> %1 &nbsp;&nbsp;&nbsp; <b>ID:</b> %2</td></tr></table>")
                .arg(esc(g.tipo), esc(g.id));
        for (const ErrorLogEntry& e : g.entries)
            html +=
                QStringLiteral("<table width='100%' cellspacing='0' cellpadding='2'>"
                               "<tr><td width='12%' valign='top'><b>Erro:</b></td><td>%1</td></tr>"
                               "<tr><td valign='top'><b>Solução:</b></td><td>%2</td></tr></table>")
                    .arg(esc(e.erro), esc(e.solucao));
    }
    html += QStringLiteral("</body></html>");
    // The document is owned by m_document, so the pointer returned lives as long as the report.
    m_document = std::make_unique<QTextDocument>();
    m_document->setHtml(html);
    return m_document.get();
}

void ErrorReport::print(QPagedPaintDevice* device) {
    // A4 portrait, with margins of 15 mm left, 12 top, 15 right and 10 bottom.
    device->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(15, 12, 15, 10), QPageLayout::Millimeter));
    QTextDocument* doc = document();
    // Laying out against the device makes font metrics and page size use its resolution and not
    // the screen's.
    doc->documentLayout()->setPaintDevice(device);
    // Device pixels per millimetre. For example, at 300 dpi this is about 11.81, so the 12 mm
    // footer is about 141.7 px.
    const qreal dpmm = device->logicalDpiY() / 25.4;
    const QRectF page = device->pageLayout().paintRectPixels(device->logicalDpiX());
    const qreal footer = kFooterMm * dpmm;
    const QSizeF body(page.width(), page.height() - footer);
    // Setting the page size to the body makes pageCount split the text into slices of body height.
    doc->setPageSize(body);
    doc->setDocumentMargin(0);
    const int pages = doc->pageCount();
    QPainter painter(device);
    for (int p = 0; p < pages; ++p) {
        if (p > 0)
            device->newPage();
        painter.save();
        // Shifting up by p body heights and clipping to that band draws only page p's slice, at
        // the top of the sheet.
        painter.translate(0, -p * body.height());
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = QRectF(0, p * body.height(), body.width(), body.height());
        painter.setClipRect(ctx.clip);
        doc->documentLayout()->draw(&painter, ctx);
        painter.restore();
        // The rule sits 35% of the way into the footer strip, and the text box under it is 60% of
        // the footer high. Together they stay inside the footer (about 49.6 px and 85 px at 300
        // dpi).
        const qreal y = body.height() + footer * 0.35;
        // 0.2 mm wide, but never under 1 device pixel.
        painter.setPen(QPen(Qt::black, qMax<qreal>(1.0, dpmm * 0.2)));
        painter.drawLine(QPointF(0, y), QPointF(body.width(), y));
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(8);
        painter.setFont(f);
        painter.drawText(QRectF(0, y, body.width(), footer * 0.6),
                         Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("Página %1 de %2").arg(p + 1).arg(pages));
    }
}

bool ErrorReport::writePdf(const QString& path, QString* errorText) {
    // Rendered in memory and saved whole: the PDF writer does not report a
    // failed write, the save does.
    QByteArray bytes;
    {
        // The inner scope destroys the writer and the buffer, so the PDF is complete in bytes
        // before it is saved.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // 300 dpi fixes the pixel scale that print's millimetre conversions work from.
        writer.setResolution(300);
        writer.setTitle(title());
        print(&writer);
    }
    return saveWholeFile(path, bytes, errorText);
}

} // namespace kavra
