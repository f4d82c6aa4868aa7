/*
 * Checks the export form's view of a StatusList. StatusListPresenter sits on the list as its
 * source model and supplies the row colours, line counts and status icons, while StatusListView
 * opens a line's file in the editor path saved by ExportParams. The list is fed either by
 * ESCREVE_ESTATUS, where a later report for the same path completes the line added for it, or by
 * applyReported, which replays lines taken from another list.
 */
#include "FormsFixture.h"
#include "TestFiles.h"

#include "app/StatusListView.h"
#include "data/ExportParams.h"
#include "export/StatusList.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace kavra;
using namespace kavra::app;

// The run's status list as the export form shows it.
class TestStatusListView : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(forms.open()); }
    void statusListColoursAndCurrentLine();
    void enterOnAStatusLineOpensItsFile();

private:
    test::FormsFixture forms;
};

void TestStatusListView::statusListColoursAndCurrentLine() {
    QTemporaryDir dir;
    StatusList list;
    StatusListPresenter presenter;
    presenter.setSourceModel(&list);
    // A thousand lines, so the colour check reaches rows far from the start; the alternation must
    // hold at 997 to 999 as well as at 0 to 2.
    for (int i = 0; i < 1000; ++i)
        list.ESCREVE_ESTATUS(dir.filePath(QString("AP%1.CPF").arg(i)), FileStatus::NaoGerado);
    for (int row : {0, 1, 2, 997, 998, 999}) {
        const QColor c = presenter.index(row, 3).data(Qt::BackgroundRole).value<QColor>();
        // Odd rows get the green shade and even rows the pale yellow one, e.g. row 999 is odd and
        // green, row 998 even and yellow.
        QCOMPARE(c, row % 2 ? QColor(210, 230, 210) : QColor(255, 255, 236));
    }
    // The finishing report completes the line added last.
    const QString path = dir.filePath("BR201103.BAL");
    list.ESCREVE_ESTATUS(path, FileStatus::SendoPreenchido);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // One CRLF-terminated line, so the finished report shows a count of 1 in column 2.
    f.write("x\r\n");
    f.close();
    list.ESCREVE_ESTATUS(path, FileStatus::ComSucesso);
    // The new line comes after the 1000 earlier ones, at row 1000, and becomes the current line.
    QCOMPARE(list.currentLine(), 1000);
    QCOMPARE(presenter.index(1000, 2).data().toString(), QString("1"));
    // A line reported as not generated shows no count.
    QCOMPARE(presenter.index(999, 2).data().toString(), QString());
    const QIcon icon = presenter.index(1000, 0).data(Qt::DecorationRole).value<QIcon>();
    // Icons are compared as 16-pixel images; the next check makes sure statusIcon(1) and
    // statusIcon(0) really differ, so this comparison proves something.
    QCOMPARE(icon.pixmap(16).toImage(), statusIcon(1).pixmap(16).toImage());
    QVERIFY(statusIcon(1).pixmap(16).toImage() != statusIcon(0).pixmap(16).toImage());
    // A list fed with the reported lines: a line being filled is added, its
    // finishing report completes it.
    StatusList copy;
    copy.applyReported(list.lines().at(0));
    // A copy of the finished line put back into its being-filled state with its count emptied, as
    // it is reported while the file is still written.
    StatusLine filling = list.lines().at(1000);
    filling.status = FileStatus::SendoPreenchido;
    filling.lines.clear();
    copy.applyReported(filling);
    QCOMPARE(copy.lines().size(), 2);
    QCOMPARE(copy.lines().at(1).status, FileStatus::SendoPreenchido);
    // The finished report for the same file replaces the being-filled line instead of adding a
    // third, and brings its count and status with it.
    copy.applyReported(list.lines().at(1000));
    QCOMPARE(copy.lines().size(), 2);
    QCOMPARE(copy.currentLine(), 1);
    QCOMPARE(copy.lines().at(0).name, QString("AP0.CPF"));
    QCOMPARE(copy.lines().at(1).lines, QString("1"));
    QCOMPARE(copy.lines().at(1).status, FileStatus::ComSucesso);
}

void TestStatusListView::enterOnAStatusLineOpensItsFile() {
    QTemporaryDir dir;
    const QString opened = dir.filePath("opened.txt");
    const QString editor = dir.filePath("editor.sh");
    // A shell script saved as the editor: it writes the path it gets as $1 into opened.txt, so the
    // test can read which file the view asked to open.
    QVERIFY(test::writeBytes(
        editor, QString("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n").arg(opened).toUtf8()));
    // Owner read, write and execute, so the script can be started as a program.
    QVERIFY(QFile::setPermissions(editor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(ExportParams::saveEditorPath(editor));
    // The saved editor path is cleared on leaving, even when a check fails, so later runs do not
    // start this script.
    const auto restore = qScopeGuard([] { ExportParams::saveEditorPath(QString()); });
    const QString file = dir.filePath("GE201103.BAS");
    QVERIFY(test::writeBytes(file, "x\r\n"));
    StatusList list;
    // Row 0 names a file never written; row 1 is the written GE file with its finished report.
    list.ESCREVE_ESTATUS(dir.filePath("AP201103.CPF"), FileStatus::NaoGerado);
    list.ESCREVE_ESTATUS(file, FileStatus::SendoPreenchido);
    list.ESCREVE_ESTATUS(file, FileStatus::ComSucesso);
    StatusListView view(&list);
    view.show();
    // A line without a saved file opens nothing.
    view.setCurrentIndex(view.model()->index(0, 0));
    // Return is pressed on each row in turn; only row 1 has a file on disk, so only it should
    // reach the script.
    QTest::keyClick(&view, Qt::Key_Return);
    view.setCurrentIndex(view.model()->index(1, 0));
    QTest::keyClick(&view, Qt::Key_Return);
    // The editor runs as a separate process, so both checks retry until the file appears and holds
    // the native form of the opened path.
    QTRY_VERIFY(QFile::exists(opened));
    QTRY_COMPARE(QString::fromUtf8(test::readAll(opened)), QDir::toNativeSeparators(file));
}

QTEST_MAIN(TestStatusListView)
#include "tst_status_list_view.moc"
