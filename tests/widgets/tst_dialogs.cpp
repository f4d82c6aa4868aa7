#include "AnswerModal.h"
#include "FormsFixture.h"
#include "TestFiles.h"

#include "data/Connection.h"
#include "widgets/Dialogs.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kavra;
using namespace kavra::app;

// The program's own message boxes and file dialog, as the user meets them.
class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    void init() { dialogs.reset(); }
    void fileDialogIsQtsOwnInPortuguese();
    void enterClosesAMessageWhateverHasTheFocus();

private:
    test::FormsFixture forms;
    test::RecordingDialogs& dialogs = forms.dialogs;
};

void TestDialogs::fileDialogIsQtsOwnInPortuguese() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("03"));
    QVERIFY(test::writeDated(dir.filePath("relatorio.pdf"), "%PDF",
                             QDateTime(QDate(2011, 4, 2), QTime(10, 0))));
    // The columns: no system locale's "13 Dec", no "Folder".
    QFileSystemModel files;
    files.setRootPath(dir.path());
    QAbstractProxyModel* columns = portugueseFileColumns(&files);
    columns->setSourceModel(&files);
    QTRY_COMPARE(files.rowCount(files.index(dir.path())), 2);
    const QModelIndex pdf = columns->mapFromSource(files.index(dir.filePath("relatorio.pdf")));
    const QModelIndex folder = columns->mapFromSource(files.index(dir.filePath("03")));
    QCOMPARE(pdf.siblingAtColumn(2).data().toString(), QString("Arquivo PDF"));
    QCOMPARE(pdf.siblingAtColumn(3).data().toString(), QString("02/04/2011 10:00"));
    QCOMPARE(folder.siblingAtColumn(2).data().toString(), QString("Pasta"));
    QCOMPARE(pdf.siblingAtColumn(0).data().toString(), QString("relatorio.pdf"));

    // "Salvar PDF" asks in Qt's own dialog, in the folder and with the name offered.
    Dialogs::install(nullptr);
    const auto back = qScopeGuard([this] { Dialogs::install(&dialogs); });
    bool qtOwn = false, withColumns = false;
    QString shownFolder, offered;
    const auto closer = test::answerModal<QFileDialog>([&](QFileDialog* box) {
        qtOwn = box->testOption(QFileDialog::DontUseNativeDialog);
        withColumns = box->proxyModel() != nullptr;
        shownFolder = box->directory().absolutePath();
        offered = box->selectedFiles().value(0);
        box->reject();
    });
    const auto chosen = Dialogs::current().askSaveFileName(
        "Salvar PDF", dir.filePath("RELATORIO_DE_ERROS_201103.pdf"), "Arquivos PDF (*.pdf)");
    QVERIFY(!chosen);
    QVERIFY(qtOwn);
    QVERIFY(withColumns);
    QCOMPARE(shownFolder, QDir(dir.path()).absolutePath());
    QCOMPARE(offered, dir.filePath("RELATORIO_DE_ERROS_201103.pdf"));
}

// The start-up message comes before any window of the program: Enter must
// close it even when its button does not hold the focus.
void TestDialogs::enterClosesAMessageWhateverHasTheFocus() {
    Dialogs::install(nullptr);
    const auto back = qScopeGuard([this] { Dialogs::install(&dialogs); });
    bool closedByEnter = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // The text has the focus, as a click on it gives it.
        auto* text = box->findChild<QLabel*>("qt_msgbox_label");
        if (text) {
            text->setFocusPolicy(Qt::ClickFocus);
            text->setFocus();
        }
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box,
                        Qt::Key_Return);
        closedByEnter = !box->isVisible();
        if (!closedByEnter)
            box->done(0); // never left waiting for an answer
    });
    Dialogs::current().show(Connection::startFailure("Device or resource busy"));
    QVERIFY(closedByEnter);
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
