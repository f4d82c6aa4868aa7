#include "AnswerModal.h"
#include "DesktopFixture.h"
#include "HeldRun.h"
#include "TestFiles.h"
#include "ZipEntries.h"

#include "app/ExportForm.h"
#include "app/MainWindow.h"
#include "app/ReportPreview.h"
#include "export/DataCheck.h"
#include "report/ErrorReport.h"
#include "widgets/FolderPicker.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

using namespace kavra;
using namespace kavra::app;

// The export form in the main window, offscreen: its fields, its buttons and what
// it shows of a run, with every message box answered by the test.
class TestExportForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(desktop.open()); }
    void init() { desktop.freshDialogs(); }
    void runThroughTheForm();
    void cancelledRunShowsItsErrorsAndTheEarlierFiles();
    void packageAfterErrorsNamesTheIncorrectFiles();
    void refusalSendsFocusToItsField_data();
    void refusalSendsFocusToItsField();
    void typedEntityShowsItsOwnName();
    void exportFormKeepsItsShapeAndButtons();
    void monthChangeRule();
    void verificarCadastrosShowsTheFindings();
    void reportNamesTheRunsMonthAndYear();

private:
    test::DesktopFixture desktop;
    test::RecordingDialogs& dialogs = desktop.dialogs;
};

void TestExportForm::runThroughTheForm() {
    MainWindow window("ana");
    window.show();
    ExportForm* form = desktop.openForm(window);
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QString("Gera Arquivo TXT"));
    // The run bar, with the file the list was at when it moved.
    QList<std::pair<int, QString>> todos;
    connect(form->GTodos, &QProgressBar::valueChanged, form, [&](int value) {
        const auto& lines = form->statusList().lines();
        todos.append({value, lines.isEmpty() ? QString() : lines.last().name});
    });
    QSignalSpy finished(form, &ExportForm::runFinished);
    QTest::mouseClick(form->btnGeraArq, Qt::LeftButton);
    QVERIFY(form->isRunning());
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.first().first().value<RunResult>(), RunResult::Success);
    QCOMPARE(dialogs.messages, QStringList{"Arquivos Gerados Com Sucesso!"});
    const auto& lines = form->statusList().lines();
    QVERIFY(lines.size() > 10); // at least the nine payroll names and RC
    QCOMPARE(lines.last().name, QString("RC201103.CTR"));
    QCOMPARE(lines.last().status, FileStatus::ComSucesso);
    QVERIFY(!lines.last().path.isEmpty());
    // 100% on the last file, then back to 0 at the end, never beyond.
    QVERIFY(!todos.isEmpty());
    const auto full =
        std::find_if(todos.cbegin(), todos.cend(), [](auto& t) { return t.first == 100; });
    QVERIFY2(full != todos.cend(), "the run bar never reached 100%");
    QCOMPARE(full->second, QString("RC201103.CTR"));
    QCOMPARE(todos.last().first, 0);
    for (const auto& t : todos)
        QVERIFY(t.first <= 100);
    QVERIFY(form->btnGeraArq->isEnabled());
    QVERIFY(!form->btnVisualizar->isVisible());
    QCOMPARE(form->GTodos->value(), 0);
    QVERIFY(form->lblStatus->text().isEmpty());
    QCOMPARE(form->inputs().nomeEmpresa, QString("1 - PREFEITURA DE TESTE"));
    QVERIFY(!test::hasWorkerConnection());
    QCOMPARE(window.statusPanel(3)->text(), QString("Usuário: ana"));

    // The month's delivery package, written off the GUI thread and told.
    QVERIFY(form->btnPacote->isVisible());
    dialogs.messages.clear();
    QTest::mouseClick(form->btnPacote, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages.size(), 1, 30000);
    const QString zip = QDir(form->edCaminho->text()).filePath("ENTREGA_201103.zip");
    QVERIFY2(dialogs.messages.first().startsWith("Pacote de entrega gravado com ") &&
                 dialogs.messages.first().endsWith(QDir::toNativeSeparators(zip)),
             qPrintable(dialogs.messages.first()));
    QVERIFY(QFileInfo(zip).size() > 100);
    QVERIFY(form->btnPacote->isEnabled());
    // The manifest names the entity as the form shows it.
    QVERIFY(
        test::zipEntries(zip)["MANIFESTO.TXT"].contains("Entidade: 1 - PREFEITURA DE TESTE\r\n"));
}

// A cancelled run's log can be reviewed, and the month folder's files that it
// did not rewrite are listed as an earlier run's, with their own date.
void TestExportForm::cancelledRunShowsItsErrorsAndTheEarlierFiles() {
    QTemporaryDir own;
    const QString month = own.filePath("03");
    QVERIFY(QDir().mkpath(month));
    const QDateTime written(QDate(2011, 4, 2), QTime(10, 0));
    const auto earlier = [&](const QString& name, const QByteArray& bytes) {
        return test::writeDated(month + "/" + name, bytes, written);
    };
    QVERIFY(earlier("CL201103.LCO", "\"1\"\r\n\"2\"\r\n"));
    QVERIFY(earlier("OR201103.BAS", "old\r\n")); // rewritten by the run
    QVERIFY(earlier("BR201102.BAL", "x\r\n"));   // another month's
    QVERIFY(earlier("FP201103.CPF", "x\r\n"));   // the payroll system's
    QVERIFY(earlier("notas.txt", "x\r\n"));
    test::HeldRun run(desktop);
    ExportForm* form = run.form;
    QVERIFY(form);
    form->edCaminho->setText(own.path() + "/");
    form->chINICIAL->setChecked(true); // the opening budget's law record logs an error
    QSignalSpy finished(form, &ExportForm::runFinished);
    QVERIFY(run.hold());
    QTest::mouseClick(form->BitParar, Qt::LeftButton);
    run.gate.open();
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.first().first().value<RunResult>(), RunResult::Cancelled);
    QCOMPARE(dialogs.messages, QStringList{"Operação Cancelada!!"});

    QVERIFY(!form->errorEntries().isEmpty());
    QVERIFY(!form->btnVisualizar->isHidden());
    QVERIFY(form->btnVisualizar->isEnabled());
    QVERIFY(form->btnPacote->isHidden());
    const StatusList& list = form->statusList();
    QStringList fromEarlier;
    for (const StatusLine& l : list.lines())
        if (l.status == FileStatus::GeracaoAnterior)
            fromEarlier << l.name;
    QCOMPARE(fromEarlier, QStringList{"CL201103.LCO"});
    const StatusLine& line = list.lines().last();
    QCOMPARE(line.name, QString("CL201103.LCO"));
    QCOMPARE(line.date, QString("02/04/2011"));
    QCOMPARE(line.lines, QString("2"));
    QCOMPARE(line.path, QDir::toNativeSeparators(month + "/CL201103.LCO"));
    QCOMPARE(caption(line.status), QString("De Geração Anterior"));
    // The run's own lines come first; the last of them is the file it finished.
    QCOMPARE(list.lines().at(list.lines().size() - 2).name, QString("GE201103.BAS"));
}

// Before a month with errors is packaged the user is told which files are
// "Dados incorretos"; the package's manifest keeps the run's outcome.
void TestExportForm::packageAfterErrorsNamesTheIncorrectFiles() {
    // A March commitment of the organ's entity to a supplier without CNPJ/CPF.
    const char* const fixture[] = {
        "UPDATE TABEMPRESA SET CODIGO_ORG = '01' WHERE EMPRESA = 1",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CATEC) VALUES (2, 1, 'N', '3.3.90.30.00')",
        "INSERT INTO DESFOR (CODIF, NOME) VALUES (1, 'FORNECEDOR SEM DOCUMENTO')",
        "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA, CODIF, CATEC, VADEM, TPEM)"
        " VALUES (20, 7, '10.03.2011', 2, 1, '3.3.90.30.00', 100, 'OR')",
    };
    const auto restore = qScopeGuard([] {
        for (const char* undo : {"DELETE FROM DESPES", "DELETE FROM DESFOR", "DELETE FROM DESDIS",
                                 "UPDATE TABEMPRESA SET CODIGO_ORG = NULL WHERE EMPRESA = 1"})
            test::exec(undo);
    });
    for (const char* statement : fixture)
        QVERIFY2(test::exec(statement), statement);
    QTemporaryDir own;
    MainWindow window("ana");
    window.show();
    ExportForm* form = desktop.openForm(window);
    QVERIFY(form);
    form->edCaminho->setText(own.path() + "/");
    QSignalSpy finished(form, &ExportForm::runFinished);
    QTest::mouseClick(form->btnGeraArq, Qt::LeftButton);
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.first().first().value<RunResult>(), RunResult::WithErrors);
    QVERIFY(!form->btnPacote->isHidden());
    const QString zip = own.filePath("ENTREGA_201103.zip");

    // "Não": nothing is written.
    dialogs.messages.clear();
    dialogs.answerYes = false;
    QTest::mouseClick(form->btnPacote, Qt::LeftButton);
    QCOMPARE(dialogs.questions.size(), 1);
    const QString question = dialogs.questions.first();
    QVERIFY2(question.startsWith("A geração terminou com erros") &&
                 question.contains("\"Dados incorretos\":\nNE201103.DCD\n") &&
                 question.endsWith("Deseja gravar o pacote de entrega assim mesmo?"),
             qPrintable(question));
    QApplication::processEvents();
    QVERIFY(dialogs.messages.isEmpty());
    QVERIFY(!QFile::exists(zip));

    // "Sim": the package keeps the run's outcome.
    dialogs.answerYes = true;
    QTest::mouseClick(form->btnPacote, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages.size(), 1, 30000);
    QVERIFY2(dialogs.messages.first().startsWith("Pacote de entrega gravado"),
             qPrintable(dialogs.messages.first()));
    const QByteArray manifest = test::zipEntries(zip)["MANIFESTO.TXT"];
    QVERIFY2(manifest.contains("\r\nResultado da geração: Arquivos Gerados Com Erro\r\n"
                               "Arquivos com dados incorretos: NE201103.DCD\r\n"),
             manifest.constData());
}

void TestExportForm::refusalSendsFocusToItsField_data() {
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("empresa");
    QTest::addColumn<QString>("municipio");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<bool>("check"); // "Verificar Cadastros" in place of "Gerar Arquivos"
    QTest::newRow("no month") << -1 << "1"
                              << "035"
                              << "Escolha o Mês de Referência !"
                              << "cboMesDAK" << false;
    QTest::newRow("empty entity") << 2 << ""
                                  << "035"
                                  << "Entidade Contábil,\nNão Pode Ficar Vázio!"
                                  << "edEmpresa" << false;
    QTest::newRow("unknown entity") << 2 << "77"
                                    << "035"
                                    << "A Entidade Contábil (77) não foi encontrada!"
                                    << "edEmpresa" << false;
    QTest::newRow("municipality not digits")
        << 2 << "1"
        << "3x"
        << "O Código do Município (3x) não é Válido!\nInforme somente números, no máximo três."
        << "edMunicipio" << false;
    // It ran, said it had succeeded and offered the package of empty files.
    QTest::newRow("municipality without organ")
        << 2 << "1"
        << "999"
        << "Nenhum Órgão Cadastrado para o Município (999)!\nCadastre o órgão no menu "
           "\"Cadastros\" - \"Arquivo \"OR....BAS\" - Cadastro de Orgãos\" ou informe outro "
           "município."
        << "edMunicipio" << false;
    // The registers check takes the inputs as the run takes them (the field
    // holds three characters; a value that would wrap when bound is refused
    // by the same check on the command line).
    QTest::newRow("check: municipality not digits")
        << 2 << "1"
        << "3x"
        << "O Código do Município (3x) não é Válido!\nInforme somente números, no máximo três."
        << "edMunicipio" << true;
    QTest::newRow("check: no month") << -1 << "1"
                                     << "035"
                                     << "Escolha o Mês de Referência !"
                                     << "cboMesDAK" << true;
}

void TestExportForm::refusalSendsFocusToItsField() {
    QFETCH(int, month);
    QFETCH(QString, empresa);
    QFETCH(QString, municipio);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    QFETCH(bool, check);
    MainWindow window("ana");
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    ExportForm* form = desktop.openForm(window);
    QVERIFY(form);
    form->cboMesDAK->setCurrentIndex(month);
    form->edEmpresa->setText(empresa);
    form->edMunicipio->setText(municipio);
    form->btnAjuda->setFocus();
    QSignalSpy finished(form, &ExportForm::runFinished);
    if (check) {
        QTest::mouseClick(form->btnVerificar, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!dialogs.messages.isEmpty(), 30000);
    } else {
        form->btnGeraArqClick();
        if (form->isRunning())
            QVERIFY(finished.wait(60000));
    }
    QCOMPARE(dialogs.messages, QStringList{message});
    QWidget* expected = focused == "cboMesDAK"   ? static_cast<QWidget*>(form->cboMesDAK)
                        : focused == "edEmpresa" ? static_cast<QWidget*>(form->edEmpresa)
                                                 : static_cast<QWidget*>(form->edMunicipio);
    QTRY_COMPARE(QApplication::focusWidget(), expected);
    QVERIFY(form->statusList().lines().isEmpty());
    QVERIFY(!form->btnPacote->isVisible());
}

void TestExportForm::typedEntityShowsItsOwnName() {
    MainWindow window("ana");
    window.show();
    ExportForm* form = desktop.openForm(window);
    QVERIFY(form);
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"1", "1 - PREFEITURA DE TESTE"},
                 {" 2 ", "2 - CAMARA DE TESTE"},
                 {"77", ""},
                 {"1 OR 1=1", ""},
                 {"", ""}};
    for (const auto& c : cases) {
        form->lblNome->setText("9 - NOME ANTERIOR");
        form->edEmpresa->setText(c.typed);
        emit form->edEmpresa->editingFinished();
        QCOMPARE(form->lblNome->text(), QString(c.shown));
        QCOMPARE(form->inputs().nomeEmpresa, QString(c.shown));
    }
    QVERIFY(dialogs.messages.isEmpty());
}

void TestExportForm::exportFormKeepsItsShapeAndButtons() {
    MainWindow window("ana");
    window.resize(800, 600);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    ExportForm* form = desktop.openForm(window);
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // Three digits in fields of their size, not the form's width.
    QVERIFY(form->edMunicipio->width() < 120);
    QVERIFY(form->edEmpresa->width() < 120);
    // The groups below the name stay where they are when the name goes.
    const auto groupsTop = [&] {
        QApplication::processEvents();
        return form->RzTipoEntidade->button(0)->mapTo(form, QPoint(0, 0)).y();
    };
    form->lblNome->setText("1 - PREFEITURA DE TESTE");
    const int withName = groupsTop();
    form->lblNome->clear();
    QCOMPARE(groupsTop(), withName);
    // "Cancelar" only while something runs; Enter in a field starts the run.
    QVERIFY(!form->BitParar->isEnabled());
    QVERIFY(form->btnGeraArq->isDefault());
    QSignalSpy finished(form, &ExportForm::runFinished);
    form->edEmpresa->setFocus();
    QTest::keyClick(form->edEmpresa, Qt::Key_Return);
    QTRY_VERIFY(form->isRunning());
    QVERIFY(form->BitParar->isEnabled());
    QVERIFY(finished.wait(60000));
    QVERIFY(!form->BitParar->isEnabled());
    QCOMPARE(dialogs.messages, QStringList{"Arquivos Gerados Com Sucesso!"});
    // The folder picker opens on the folder the form names.
    QString shown;
    const auto closer = test::answerModal<FolderPicker>([&](FolderPicker* picker) {
        shown = picker->statusPath();
        picker->sair();
    });
    form->escolherPasta();
    QCOMPARE(shown, QDir::toNativeSeparators(desktop.root()) + "/");
}

void TestExportForm::monthChangeRule() {
    MainWindow window("ana");
    ExportForm* form = desktop.openForm(window);
    form->cboMesDAK->setCurrentIndex(0);
    QVERIFY(form->chINICIAL->isChecked());
    form->cboMesDAK->setCurrentIndex(1);
    QVERIFY(!form->chINICIAL->isChecked());
    form->chINICIAL->setChecked(true); // the user may tick it again
    QVERIFY(form->inputs().inicial);
    QCOMPARE(form->inputs().month, 2);
}

void TestExportForm::verificarCadastrosShowsTheFindings() {
    MainWindow window("ana");
    window.show();
    ExportForm* form = desktop.openForm(window);
    QVERIFY(form);
    dialogs.messages.clear();
    // The test entities have no organ: the check lists them in its own report,
    // previewed for printing, and the form is idle again afterwards.
    QString previewTitle;
    const auto closer = test::answerModal<ReportPreview>([&](ReportPreview* preview) {
        previewTitle = preview->windowTitle();
        preview->reject();
    });
    QTest::mouseClick(form->btnVerificar, Qt::LeftButton);
    QVERIFY(!form->btnGeraArq->isEnabled()); // no run while the check reads
    QTRY_COMPARE_WITH_TIMEOUT(previewTitle, verificaCadastrosTitle(), 30000);
    QTRY_VERIFY(form->btnGeraArq->isEnabled());
    QVERIFY(form->btnVerificar->isEnabled());
    QVERIFY(dialogs.messages.isEmpty());
}

// The report heads its pages with the run's reference month and financial
// year; a client record without its year (MEXER 0) printed "Exercício: 0".
void TestExportForm::reportNamesTheRunsMonthAndYear() {
    QVERIFY(test::exec("UPDATE CADCLI SET MEXER = 0"));
    const auto restore = qScopeGuard([] { test::exec("UPDATE CADCLI SET MEXER = NULL"); });
    QTemporaryDir own;
    MainWindow window("ana");
    window.show();
    ExportForm* form = desktop.openForm(window);
    QVERIFY(form);
    form->edCaminho->setText(own.path() + "/");
    form->chINICIAL->setChecked(true); // the opening budget logs an error
    QSignalSpy finished(form, &ExportForm::runFinished);
    QTest::mouseClick(form->btnGeraArq, Qt::LeftButton);
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.first().first().value<RunResult>(), RunResult::WithErrors);
    // The month box moves on after the run: the report stays the run's.
    form->cboMesDAK->setCurrentIndex(5);
    QStringList heads;
    const auto closer = test::answerModal<ReportPreview>([&](ReportPreview* preview) {
        const QString text = preview->report().document()->toPlainText();
        // A <br> is a line separator in the plain text.
        heads << text.left(text.indexOf("RELATORIO")).replace(QChar::LineSeparator, '\n').trimmed();
        preview->reject();
    });
    // "Visualizar Erros", then "Verificar Cadastros" for June.
    QTest::mouseClick(form->btnVisualizar, Qt::LeftButton);
    QTRY_COMPARE(heads.size(), 1);
    QTest::mouseClick(form->btnVerificar, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(heads.size(), 2, 30000);
    QCOMPARE(heads[0].section('\n', 0, 1),
             QString("Exercício: 2011\nMês de Referência: 03 - Março"));
    QCOMPARE(heads[1].section('\n', 0, 1),
             QString("Exercício: 2011\nMês de Referência: 06 - Junho"));
}

QTEST_MAIN(TestExportForm)
#include "tst_export_form.moc"
