/*
 * Exercises the error report's print preview and the package information dialog through the forms
 * fixture, whose RecordingDialogs answer the file and message dialogs the code opens. A test sets
 * saveAs to choose what the save dialog returns, then reads saveInitial and messages to see which
 * path was proposed and what was said. init resets those recordings before each test, so one
 * test's answers never reach the next.
 */
#include "FormsFixture.h"

#include "app/PackageInfo.h"
#include "app/ReportPreview.h"
#include "export/DataCheck.h"
#include "report/ErrorReport.h"

#include <QAction>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using namespace kavra;
using namespace kavra::app;

// The error report's preview and the other dialogs of the export form.
class TestReportPreview : public QObject {
    Q_OBJECT
private slots:
    void init() { dialogs.reset(); }
    void previewSavesThePdf();
    void pdfStartsInTheExportRootNamedForTheMonth();
    void previewAndPackageInformationCloseByButton();

private:
    test::FormsFixture forms;
    // A reference into the fixture, so the tests set answers and read recordings directly.
    test::RecordingDialogs& dialogs = forms.dialogs;
};

void TestReportPreview::previewSavesThePdf() {
    // The fifth header field is left empty here; the next test fills it with the month that ends
    // up in the proposed PDF name.
    ErrorReport report({"2011", "PREFEITURA DE TESTE", "", "", {}},
                       {{28, "E", "EMPENHO", "EMPENHO: 1", "sem CPF", "Compras"}});
    QPrinter printer(QPrinter::HighResolution);
    ReportPreview preview(report, &printer);
    QAction* save = nullptr;
    // Looks the save action up by its visible text across every tool bar of the preview; if
    // several match, the last one found is kept.
    for (QToolBar* bar : preview.findChildren<QToolBar*>())
        for (QAction* a : bar->actions())
            if (a->text() == "Salvar PDF")
                save = a;
    QVERIFY2(save, "no \"Salvar PDF\" on the preview's tool bar");
    QTemporaryDir dir;
    // Each case pairs the path the save dialog answers with whether a PDF should land there: a
    // bare name gets .pdf added, and a path inside a missing folder cannot be written.
    const auto cases = {
        std::pair{dir.filePath("relatorio"), true}, // ".pdf" is added
        std::pair{dir.filePath("sem pasta/relatorio.pdf"), false},
    };
    for (const auto& [path, written] : cases) {
        dialogs.messages.clear();
        dialogs.saveAs = path;
        save->trigger();
        // Rebuilds the name the preview writes to, e.g. dir/relatorio becomes dir/relatorio.pdf,
        // so the size check looks at the right file.
        const QString pdf = path.endsWith(".pdf") ? path : path + ".pdf";
        // A written report is any file above 1000 bytes; a file that is not there has size 0, so
        // the failing case compares false.
        QCOMPARE(QFileInfo(pdf).size() > 1000, written);
        // Exactly one message either way: a note starting with the saved-path text on success, or
        // a failure message that does not start with it.
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages.first().startsWith("Relatório salvo em:"), written);
    }
    // Cancelling the file choice writes and says nothing.
    dialogs.messages.clear();
    // With no answer recorded, the save dialog comes back as if the user cancelled it.
    dialogs.saveAs.reset();
    save->trigger();
    QVERIFY(dialogs.messages.isEmpty());
}

void TestReportPreview::pdfStartsInTheExportRootNamedForTheMonth() {
    QTemporaryDir exportRoot;
    const struct {
        QString title;
        QString folder;
        QString initial;
    } cases[] = {
        {ErrorReport::defaultTitle(), exportRoot.path(),
         exportRoot.filePath("RELATORIO_DE_ERROS_201103.pdf")},
        {verificaCadastrosTitle(), exportRoot.path(),
         exportRoot.filePath("VERIFICACAO_DOS_CADASTROS_201103.pdf")},
        // A root that is not there: the home folder.
        {ErrorReport::defaultTitle(), exportRoot.filePath("sumiu"),
         QDir::home().filePath("RELATORIO_DE_ERROS_201103.pdf")},
    };
    for (const auto& c : cases) {
        ErrorReport report({"2011", "PREFEITURA DE TESTE", "", "", "03 - Março"},
                           {{28, "E", "EMPENHO", "EMPENHO: 1", "sem CPF", "Compras"}}, c.title);
        QPrinter printer(QPrinter::HighResolution);
        ReportPreview preview(report, &printer);
        preview.setPdfFolder(c.folder);
        // Clearing saveAs makes savePdf stop at the dialog, and emptying saveInitial makes sure
        // only this row's proposal is compared.
        dialogs.saveAs.reset();
        dialogs.saveInitial.clear();
        preview.savePdf();
        QCOMPARE(dialogs.saveInitial, c.initial);
    }
}

void TestReportPreview::previewAndPackageInformationCloseByButton() {
    // Finds the dialog's close button by its text, mnemonic ampersand included; returns null when
    // no button matches, which QVERIFY2 then reports with the dialog's window title.
    const auto fechar = [](QWidget* w) -> QPushButton* {
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == "&Fechar")
                return b;
        return nullptr;
    };
    // A report with no lines is enough here, since only the dialogs' buttons are used.
    ErrorReport report({"2011", "PREFEITURA DE TESTE", "", "", {}}, {});
    QPrinter printer(QPrinter::HighResolution);
    ReportPreview preview(report, &printer);
    PackageInfo info;
    for (QDialog* dialog : std::initializer_list<QDialog*>{&preview, &info}) {
        dialog->show();
        QPushButton* button = fechar(dialog);
        QVERIFY2(button, dialog->windowTitle().toUtf8());
        QVERIFY(button->isVisible());
        // A real mouse click only acts on a shown, enabled button, which is why each dialog is
        // shown first; both must end hidden with the Rejected result.
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
    }
}

QTEST_MAIN(TestReportPreview)
#include "tst_report_preview.moc"
