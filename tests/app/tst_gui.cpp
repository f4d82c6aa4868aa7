#include "TestDatabase.h"

#include "app/ExportForm.h"
#include "app/MainWindow.h"
#include "app/StatusListView.h"
#include "data/Connection.h"
#include "export/ExportRun.h"
#include "report/ErrorReport.h"
#include "widgets/Dialogs.h"
#include "widgets/FolderPicker.h"
#include "widgets/FormStack.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

using namespace kavra;
using namespace kavra::app;

namespace {
// Answers every dialog at once and keeps what it was shown.
class TestDialogs : public Dialogs {
public:
    void show(const UserMessage& m) override { messages << m.text; }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override {
        return answer;
    }
    QStringList messages;
    std::optional<QString> answer;
};

// A form that closes itself as soon as it is shown, after an optional action.
class SelfClosingForm : public QDialog {
public:
    std::function<void()> onShown;
    int result = QDialog::Accepted;

protected:
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        QTimer::singleShot(0, this, [this] {
            if (onShown)
                onShown();
            done(result);
        });
    }
};
} // namespace

// The desktop forms, offscreen, with every message box answered by the test.
class TestGui : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { dialogs.messages.clear(); }
    void cleanupTestCase();
    void runThroughTheForm();
    void cancelClickEndsTheRunAfterItsFile_data();
    void cancelClickEndsTheRunAfterItsFile();
    void monthChangeRule();
    void gerarArquivosTwiceGivesAFreshForm();
    void sairTwiceEndsTheProgram();
    void sixthNestedFormGivesZero();
    void folderPickerMessages();
    void statusListColoursAndCurrentLine();
    void reportGroupsByTipoThenId();

private:
    ExportForm* openForm(MainWindow& window);
    std::unique_ptr<test::ProgramFixture> program;
    std::unique_ptr<QTemporaryDir> root;
    TestDialogs dialogs;
};

void TestGui::initTestCase() {
    Dialogs::install(&dialogs);
    program = std::make_unique<test::ProgramFixture>();
    QVERIFY(program->withDatabase());
    QVERIFY(Connection::start().ok());
    QSqlQuery q(Connection::database());
    QVERIFY(q.exec("INSERT INTO KAVRA_RESP (CODIGO, GESTOR_NOME) VALUES (1, 'Ana')"));
    root = std::make_unique<QTemporaryDir>();
}

void TestGui::cleanupTestCase() {
    Dialogs::install(nullptr);
    Connection::close();
}

ExportForm* TestGui::openForm(MainWindow& window) {
    window.gerarArquivos();
    ExportForm* form = window.exportForm();
    if (!form)
        return nullptr;
    form->cboMesDAK->setCurrentIndex(2);
    form->edCaminho->setText(root->path() + "/");
    form->edMunicipio->setText("035");
    form->edEmpresa->setText("1");
    return form;
}

void TestGui::runThroughTheForm() {
    MainWindow window("ana");
    window.show();
    ExportForm* form = openForm(window);
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QString("Gera Arquivo TXT"));
    QTest::mouseClick(form->btnGeraArq, Qt::LeftButton);
    QCOMPARE(dialogs.messages, QStringList{"Arquivos Gerados Com Sucesso!"});
    const auto& lines = form->engine().statusList().lines();
    QVERIFY(lines.size() > 10); // at least the nine payroll names and RC
    QCOMPARE(lines.last().name, QString("RC201103.CTR"));
    QCOMPARE(lines.last().status, FileStatus::ComSucesso);
    QVERIFY(form->btnGeraArq->isEnabled());
    QVERIFY(!form->btnVisualizar->isVisible());
    QCOMPARE(form->GTodos->value(), 0);
    QVERIFY(form->lblStatus->text().isEmpty());
    QCOMPARE(window.statusPanel(3)->text(), QString("Usuário: ana"));
}

void TestGui::cancelClickEndsTheRunAfterItsFile_data() {
    QTest::addColumn<QString>("clickedDuring");
    QTest::addColumn<int>("expectedLines");
    // A March run for a prefeitura writes, in this order: OR UO RE DE PA EP PG,
    // GE CB XC UG OD, BR BD RX DX, lists the nine payroll files, then RC.
    QTest::newRow("first file") << "OR201103.BAS" << 1;
    QTest::newRow("last file of the budget group") << "PG201103.ORC" << 7;
    QTest::newRow("first file of the next group") << "GE201103.BAS" << 8;
    QTest::newRow("balance file") << "BD201103.BAL" << 14;
}

void TestGui::cancelClickEndsTheRunAfterItsFile() {
    QFETCH(QString, clickedDuring);
    QFETCH(int, expectedLines);
    MainWindow window("ana");
    window.show();
    ExportForm* form = openForm(window);
    QVERIFY(form);
    const StatusList& list = form->engine().statusList();
    // The click is only queued when the file's line appears: it reaches the
    // button when the running form processes pending events, as a user's does.
    bool queued = false;
    int clicks = 0;
    bool clickedWhileRunning = false;
    connect(&list, &StatusList::lineReported, form, [&, form](int row) {
        const StatusLine& line = list.lines().at(row);
        if (queued || line.name != clickedDuring || line.status != FileStatus::SendoPreenchido)
            return;
        queued = true;
        QTimer::singleShot(0, form->BitParar, [&, form] {
            ++clicks;
            clickedWhileRunning = form->isRunning();
            QTest::mouseClick(form->BitParar, Qt::LeftButton);
        });
    });
    QTest::mouseClick(form->btnGeraArq, Qt::LeftButton);

    QVERIFY(queued);
    QCOMPARE(clicks, 1);
    QVERIFY(clickedWhileRunning);
    QCOMPARE(dialogs.messages, QStringList{"Operação Cancelada!!"});
    // The file being written when the click came is finished; nothing follows it.
    QCOMPARE(list.lines().size(), expectedLines);
    QCOMPARE(list.lines().last().name, clickedDuring);
    for (const StatusLine& line : list.lines())
        QVERIFY2(line.status != FileStatus::SendoPreenchido,
                 qPrintable(line.name + " left being filled"));
    // Idle again: a new run can start, the bars and label are cleared.
    QVERIFY(!form->isRunning());
    QVERIFY(form->btnGeraArq->isEnabled());
    QVERIFY(form->btnVisualizar->isEnabled());
    QVERIFY(form->btnVisualizar->isHidden());
    QCOMPARE(form->GParte->value(), 0);
    QCOMPARE(form->GTodos->value(), 0);
    QVERIFY(form->lblStatus->text().isEmpty());
}

void TestGui::monthChangeRule() {
    MainWindow window("ana");
    ExportForm* form = openForm(window);
    form->cboMesDAK->setCurrentIndex(0);
    QVERIFY(form->chINICIAL->isChecked());
    form->cboMesDAK->setCurrentIndex(1);
    QVERIFY(!form->chINICIAL->isChecked());
    form->chINICIAL->setChecked(true); // the user may tick it again
    QVERIFY(form->inputs().inicial);
    QCOMPARE(form->inputs().month, 2);
}

void TestGui::gerarArquivosTwiceGivesAFreshForm() {
    MainWindow window("ana");
    window.show();
    window.gerarArquivos();
    QPointer<ExportForm> first = window.exportForm();
    QVERIFY(first);
    window.gerarArquivos();
    QApplication::processEvents();
    QTRY_VERIFY(first.isNull());
    QVERIFY(window.exportForm());
    QCOMPARE(window.workArea()->subWindowList().size(), 1);
}

void TestGui::sairTwiceEndsTheProgram() {
    MainWindow window("ana");
    window.show();
    window.gerarArquivos();
    QVERIFY(window.exportForm());
    window.sair();
    QTRY_VERIFY(!window.exportForm());
    QVERIFY(window.isVisible());
    window.sair();
    QVERIFY(!window.isVisible());
}

void TestGui::sixthNestedFormGivesZero() {
    QList<int> results;
    std::function<void(int)> nest = [&](int depth) {
        auto* form = new SelfClosingForm;
        form->onShown = [&, depth] {
            if (depth < 6)
                nest(depth + 1);
        };
        results << ExibeFormulario(form);
        delete form;
    };
    nest(1);
    // Innermost first: the sixth request found no free level.
    QCOMPARE(results, (QList<int>{0, 1, 1, 1, 1, 1}));
    QCOMPARE(backgroundLevelsInUse(), 0);
}

void TestGui::folderPickerMessages() {
    QTemporaryDir dir;
    FolderPicker picker;
    picker.choose(dir.path());
    QCOMPARE(picker.statusPath(), QDir::toNativeSeparators(dir.path()) + "/");
    dialogs.answer = QString("Nova Pasta");
    picker.novaPasta();
    QVERIFY(QDir(dir.filePath("Nova Pasta")).exists());
    picker.novaPasta();
    QCOMPARE(dialogs.messages, QStringList{"Diretório Já Existe!"});
    picker.choose(dir.filePath("não existe"));
    picker.selecionar();
    picker.deletarPasta();
    QCOMPARE(dialogs.messages.mid(1),
             (QStringList{"Diretório Selecionado Não Existe ou Caminho Inválido!",
                          "Diretório Selecionado Não Existe ou Caminho Inválido!"}));
    QVERIFY(picker.DiretorioSelecionado().isEmpty());
    picker.choose(dir.filePath("Nova Pasta"));
    picker.deletarPasta();
    QVERIFY(!QDir(dir.filePath("Nova Pasta")).exists());
    picker.choose(dir.path());
    picker.selecionar();
    QCOMPARE(picker.DiretorioSelecionado(), QDir::toNativeSeparators(dir.path()) + "/");
    QCOMPARE(picker.result(), int(QDialog::Accepted));
    picker.sair();
    QVERIFY(picker.DiretorioSelecionado().isEmpty());
}

void TestGui::statusListColoursAndCurrentLine() {
    QTemporaryDir dir;
    StatusList list;
    StatusListPresenter presenter;
    presenter.setSourceModel(&list);
    for (int i = 0; i < 1000; ++i)
        list.ESCREVE_ESTATUS(dir.filePath(QString("AP%1.CPF").arg(i)), FileStatus::NaoGerado);
    for (int row : {0, 1, 2, 997, 998, 999}) {
        const QColor c = presenter.index(row, 3).data(Qt::BackgroundRole).value<QColor>();
        QCOMPARE(c, row % 2 ? QColor(210, 230, 210) : QColor(255, 255, 236));
    }
    // The finishing report completes the line added last.
    const QString path = dir.filePath("BR201103.BAL");
    list.ESCREVE_ESTATUS(path, FileStatus::SendoPreenchido);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x\r\n");
    f.close();
    list.ESCREVE_ESTATUS(path, FileStatus::ComSucesso);
    QCOMPARE(list.currentLine(), 1000);
    QCOMPARE(presenter.index(1000, 2).data().toString(), QString("1"));
    QCOMPARE(presenter.index(999, 2).data().toString(), QString());
    const QIcon icon = presenter.index(1000, 0).data(Qt::DecorationRole).value<QIcon>();
    QCOMPARE(icon.pixmap(16).toImage(), statusIcon(1).pixmap(16).toImage());
    QVERIFY(statusIcon(1).pixmap(16).toImage() != statusIcon(0).pixmap(16).toImage());
}

void TestGui::reportGroupsByTipoThenId() {
    const QList<ErrorLogEntry> entries = {
        {28, "E", "EMPENHO", "EMPENHO: 1 ENT: 1", "sem CPF", "Compras"},
        {28, "E", "EMPENHO", "EMPENHO: 1 ENT: 1", "sem endereço", "Compras"},
        {28, "E", "EMPENHO", "EMPENHO: 2 ENT: 1", "sem CPF", "Compras"},
        {200, "E", "OÇAMENTO", "", "Percentual ausente", "Orçamento"},
    };
    const auto groups = ErrorReport::groups(entries);
    QCOMPARE(groups.size(), 3);
    QCOMPARE(groups[0].entries.size(), 2);
    QCOMPARE(groups[2].tipo, QString("OÇAMENTO"));
    ErrorReport report({"2011", "PREFEITURA DE TESTE", "RUA A, 1", "12.345.678/0001-90"}, entries);
    const QString text = report.document()->toPlainText();
    QVERIFY(text.contains("Exercício: 2011"));
    QVERIFY(text.contains("RELATORIO DE ERROS - EXPORTAÇÃO DAK"));
    const qsizetype first = text.indexOf("ID: EMPENHO: 1 ENT: 1");
    const qsizetype second = text.indexOf("ID: EMPENHO: 2 ENT: 1");
    QVERIFY(first >= 0 && second > first);
    QCOMPARE(text.count("Tipo:"), 3);
    QCOMPARE(text.count("Erro:"), 4);
    QCOMPARE(text.count("Solução:"), 4);
    QVERIFY(text.indexOf("sem endereço") < second);
    QTemporaryDir dir;
    QVERIFY(report.writePdf(dir.filePath("r.pdf")));
    QVERIFY(QFileInfo(dir.filePath("r.pdf")).size() > 1000);
}

QTEST_MAIN(TestGui)
#include "tst_gui.moc"
