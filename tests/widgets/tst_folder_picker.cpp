/*
 * Tests the folder picker dialog, with every message box answered by the RecordingDialogs held in
 * FormsFixture, which init clears before each test. One test goes through the picker's actions and
 * their messages for an existing folder, a missing path and a folder created twice. The other
 * checks that the status line keeps following the tree's current folder as arrow keys, a typed
 * name and a deletion move it.
 */
#include "FormsFixture.h"

#include "widgets/FolderPicker.h"

#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace kavra;
using namespace kavra::app;

// The folder picker, with every message box answered by the test.
class TestFolderPicker : public QObject {
    Q_OBJECT
private slots:
    void init() { dialogs.reset(); }
    void folderPickerMessages();
    void folderPickerLineFollowsTheCurrentFolder();

private:
    test::FormsFixture forms;
    test::RecordingDialogs& dialogs = forms.dialogs;
};

void TestFolderPicker::folderPickerMessages() {
    QTemporaryDir dir;
    FolderPicker picker;
    picker.choose(dir.path());
    // The status line shows the folder in native separators with a trailing slash.
    QCOMPARE(picker.statusPath(), QDir::toNativeSeparators(dir.path()) + "/");
    // The name the recorder returns when novaPasta asks for one.
    dialogs.answer = QString("Nova Pasta");
    picker.novaPasta();
    QVERIFY(QDir(dir.filePath("Nova Pasta")).exists());
    // Creating the same name again gives only the message, which becomes the recorder's first
    // entry.
    picker.novaPasta();
    QCOMPARE(dialogs.messages, QStringList{"Diretório Já Existe!"});
    picker.choose(dir.filePath("não existe"));
    // A missing folder is neither selected nor deleted; each attempt shows the same message and
    // leaves the selection empty.
    picker.selecionar();
    picker.deletarPasta();
    QCOMPARE(dialogs.messages.mid(1),
             (QStringList{"Diretório Selecionado Não Existe ou Caminho Inválido!",
                          "Diretório Selecionado Não Existe ou Caminho Inválido!"}));
    QVERIFY(picker.DiretorioSelecionado().isEmpty());
    picker.choose(dir.path());
    picker.selecionar();
    QCOMPARE(picker.DiretorioSelecionado(), QDir::toNativeSeparators(dir.path()) + "/");
    // A valid selection accepts the dialog; sair afterwards clears the selected folder again.
    QCOMPARE(picker.result(), int(QDialog::Accepted));
    picker.sair();
    QVERIFY(picker.DiretorioSelecionado().isEmpty());
}

void TestFolderPicker::folderPickerLineFollowsTheCurrentFolder() {
    QTemporaryDir dir;
    for (const char* name : {"alfa", "beta", "gama"})
        QVERIFY(QDir(dir.path()).mkdir(name));
    const auto line = [&](const QString& name) {
        return QDir::toNativeSeparators(dir.filePath(name)) + "/";
    };
    FolderPicker picker;
    picker.show();
    QTreeView* tree = picker.tree();
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    QVERIFY(model);
    picker.choose(dir.filePath("alfa"));
    // QFileSystemModel loads folders in the background, so the three folders are awaited before
    // any key is sent.
    QTRY_COMPARE(model->rowCount(model->index(dir.path())), 3);
    QCOMPARE(picker.statusPath(), line("alfa"));
    // The arrow keys move the highlight; the line follows it.
    QTest::keyClick(tree, Qt::Key_Down);
    const QString below = model->filePath(tree->currentIndex());
    QVERIFY(below != dir.filePath("alfa"));
    QCOMPARE(picker.statusPath(), QDir::toNativeSeparators(below) + "/");
    QTest::keyClick(tree, Qt::Key_Up);
    QCOMPARE(picker.statusPath(), line("alfa"));
    // Typing a name moves it too.
    tree->keyboardSearch("gama");
    QCOMPARE(model->filePath(tree->currentIndex()), dir.filePath("gama"));
    QCOMPARE(picker.statusPath(), line("gama"));
    // "Deletar Pasta" leaves the line on the folder above, never on the deleted one.
    picker.deletarPasta();
    QVERIFY(!QDir(dir.filePath("gama")).exists());
    QCOMPARE(picker.statusPath(), QDir::toNativeSeparators(dir.path()) + "/");
    // Deleting moves the tree's current index up to the parent folder.
    QCOMPARE(model->filePath(tree->currentIndex()), dir.path());
    picker.selecionar();
    QCOMPARE(picker.DiretorioSelecionado(), QDir::toNativeSeparators(dir.path()) + "/");
    // No message came up at any point of the walk, the deletion included.
    QVERIFY(dialogs.messages.isEmpty());
}

QTEST_MAIN(TestFolderPicker)
#include "tst_folder_picker.moc"
