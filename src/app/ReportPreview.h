#pragma once

#include <QPrintPreviewDialog>

class QAction;
class QPrinter;

namespace kavra {
class ErrorReport;
}

namespace kavra::app {

// The error report's screen preview: maximised, at the page's real size, with
// "Salvar PDF" beside printing.
class ReportPreview : public QPrintPreviewDialog {
    Q_OBJECT
public:
    // The printer outlives the preview; the report is drawn on it.
    ReportPreview(ErrorReport& report, QPrinter* printer, QWidget* parent = nullptr);

    ErrorReport& report() const { return m_report; }
    // Asks for a file and writes the report there; a failed write is told.
    void savePdf();
    // Where "Salvar PDF" starts (the export root); the home folder when unset or gone.
    void setPdfFolder(const QString& folder) { m_pdfFolder = folder; }

private:
    ErrorReport& m_report;
    QAction* m_savePdf = nullptr;
    QString m_pdfFolder;
};

} // namespace kavra::app
