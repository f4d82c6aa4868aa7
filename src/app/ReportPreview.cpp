/*
 * Previews an ErrorReport on the given printer, redrawing through report.print whenever the
 * preview asks for pages. It opens at zoom 1.0 and maximised over the primary screen's available
 * area. A Salvar PDF action is added to the tool bar, and a button row adds Salvar PDF and Fechar.
 * savePdf asks for a file name and writes it through writePdf, reporting success or failure either
 * way.
 */
#include "app/ReportPreview.h"

#include "report/ErrorReport.h"
#include "widgets/Dialogs.h"

#include <QAction>
#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QGuiApplication>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QStyle>
#include <QToolBar>

namespace kavra::app {

ReportPreview::ReportPreview(ErrorReport& report, QPrinter* printer, QWidget* parent)
    : QPrintPreviewDialog(printer, parent), m_report(report) {
    setWindowTitle(report.title());
    // paintRequested fires each time the preview rebuilds its pages, so the report is drawn again
    // on each change of printer or layout.
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* p) { m_report.print(p); });
    // The zoom widget is an internal child of the dialog; if it is not found, the default zoom
    // stays.
    if (auto* pages = findChild<QPrintPreviewWidget*>()) {
        pages->setZoomMode(QPrintPreviewWidget::CustomZoom);
        pages->setZoomFactor(1.0);
    }
    m_savePdf = new QAction(style()->standardIcon(QStyle::SP_DialogSaveButton),
                            QStringLiteral("Salvar PDF"), this);
    m_savePdf->setToolTip(QStringLiteral("Salvar PDF"));
    connect(m_savePdf, &QAction::triggered, this, &ReportPreview::savePdf);
    if (auto* bar = findChild<QToolBar*>()) {
        bar->addSeparator();
        bar->addAction(m_savePdf);
    } else {
        addAction(m_savePdf);
    }
    // Buttons of its own under the pages: without a window manager only Esc
    // closed the preview, and the tool bar is for the mouse.
    if (auto* column = qobject_cast<QBoxLayout*>(layout())) {
        auto* buttons = new QDialogButtonBox(this);
        auto* save = buttons->addButton(QStringLiteral("&Salvar PDF"), QDialogButtonBox::ActionRole);
        auto* close = buttons->addButton(QStringLiteral("&Fechar"), QDialogButtonBox::RejectRole);
        // The button triggers the same action as the tool bar, so both paths run savePdf.
        connect(save, &QPushButton::clicked, m_savePdf, &QAction::trigger);
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
        column->addWidget(buttons);
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);
}

void ReportPreview::savePdf() {
    // Starts in m_pdfFolder only when it is set and exists, else in the home folder.
    const QDir folder =
        !m_pdfFolder.isEmpty() && QDir(m_pdfFolder).exists() ? QDir(m_pdfFolder) : QDir::home();
    const auto chosen = Dialogs::current().askSaveFileName(
        QStringLiteral("Salvar PDF"), folder.filePath(m_report.pdfFileName()),
        QStringLiteral("Arquivos PDF (*.pdf)"));
    // An empty optional means the user cancelled.
    if (!chosen)
        return;
    QString path = *chosen;
    // The suffix check ignores case: "relatorio" becomes "relatorio.pdf", while "X.PDF" is kept as
    // it is.
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    QString error;
    if (m_report.writePdf(path, &error))
        showMessage(
            attention(QStringLiteral("Relatório salvo em:\n") + QDir::toNativeSeparators(path)));
    else
        showMessage(errorMessage(error.isEmpty()
                                     ? QStringLiteral("O relatório não pôde ser salvo em %1.")
                                           .arg(QDir::toNativeSeparators(path))
                                     : error));
}

} // namespace kavra::app
