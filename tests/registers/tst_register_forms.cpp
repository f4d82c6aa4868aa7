/*
 * Qt Test suite that drives the register forms against a database prepared by FormsFixture:
 * organs, managers, responsibles, works, payroll types, the category search and the extra-budget
 * relationship grids. Each test builds a form, clicks its buttons or sends it keys, then checks
 * three things: widget state, the messages and questions the recording dialogs object captured,
 * and rows read back with SQL. init runs before every test and resets the recorder. It also
 * rebuilds one baseline: database unlocked, dependent tables emptied, organ 'AA' and entity 1
 * pointing to it. A test that must confirm something sets answerYes to true. The first Excluir in
 * organAddEditDelete shows that, without it, the recorded answer is no. Helpers type into fields,
 * find list rows, walk the focus chain and answer modal searches from a polling timer.
 */
#include "FormsFixture.h"

#include "data/Connection.h"
#include "data/Query.h"
#include "data/VeltSettings.h"
#include "registers/CadObras.h"
#include "registers/Folha.h"
#include "registers/Gestores.h"
#include "registers/Lista.h"
#include "registers/M9.h"
#include "registers/OrgaoDAK.h"
#include "registers/PesCATEC.h"
#include "registers/PesquisaEmpresa.h"
#include "registers/Responsaveis.h"
#include "widgets/Dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

using namespace kavra;
using namespace kavra::app;
using test::exec;

using Recorder = kavra::test::RecordingDialogs;

namespace {
// Runs `sql` on the connection Connection::database() gives and returns firstValue of it. Callers
// convert with toInt or toString, or compare with a QVariant. Many queries join columns with || so
// one comparison checks several fields, e.g. "ANA112011-01-01" for NOME, EMPRESA, TIPO and
// DT_INICIO.
QVariant scalar(const QString& sql) {
    return firstValue(Connection::database(), Sql(sql));
}

// Opens the list row whose first column is `key`.
bool openRow(RegisterForm& form, const QString& key) {
    // Goes through the grid's model row by row and compares the trimmed text of column 0, so a key
    // shown with surrounding blanks still matches. It loads the first matching row through
    // openListRow, the same call tests also make directly. It returns false when no row matches,
    // for instance once the row was deleted.
    const auto* model = form.grid->model();
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->index(r, 0).data().toString().trimmed() == key) {
            form.openListRow(r);
            return true;
        }
    return false;
}

// Those of `among` in the order the Tab key meets them: the focus chain from
// the first of them, once round.
QList<QWidget*> tabWalk(const QList<QWidget*>& among) {
    // Starts at among.first() and follows nextInFocusChain, keeping only members of `among` in the
    // order they are met. It stops on returning to the start or at a null link. Comparing the
    // result with `among` checks membership and order at once. Example: with among = {a, b} and a
    // chain a → x → b → a, the result is {a, b}; with a → b2 → a it is {a}. `among` must not be
    // empty, and a widget listed twice is collected once.
    QList<QWidget*> met;
    QWidget* w = among.first();
    do {
        if (among.contains(w))
            met << w;
        w = w->nextInFocusChain();
    } while (w && w != among.first());
    return met;
}

// Replaces the field's whole content the way a typist would: focus, select all, insert. Masked
// fields take the digits from their first position, so "01012011" in a date field is stored as
// 2011-01-01 in managerNeedsAnExistingEntity.
void type(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    e->insert(text);
}
} // namespace

// QTest runs the private slots in declaration order and calls init before each one. A slot with a
// _data twin runs once per row of that table.
class TestRegisterForms : public QObject {
    Q_OBJECT
private slots:
    // Runs once before every test; if the fixture cannot open, QTest skips all the test functions.
    void initTestCase();
    void init();
    void organAddEditDelete();
    // Supplies rows for the test below; each row names SQL to run first, an action on organ AA and
    // a fragment of the only expected message.
    void refusalsKeepWhatTheUserTyped_data();
    void refusalsKeepWhatTheUserTyped();
    void rowChangedElsewhereIsTold();
    void townHallImport();
    void managerNeedsAnExistingEntity();
    void responsiblesRowIsCreatedOnFirstOpening();
    void workStartsAsMunicipalWorkAndTakesItsOrgan();
    void organPickerListsAndPaints();
    void workWithoutOrganRefusedAndBrokenWorksListed();
    void closingWhileEditingAsks();
    void impossibleDateRefusedWhenLeft();
    void searchIgnoresCaseAndAccentsAndStays();
    void arrowsMoveBetweenFieldsNotCodes();
    void tabOrderIsTheFieldTables();
    void f2OpensTheFieldsSearch();
    void payrollTypesAddedAndRemoved();
    void payrollPairRefusedKeepsTheEntry();
    void categorySearchByLeadingDigits();
    void extraRevenueGridPaintsMarksAndSaves();
    void f2PicksTheCourtCodeFromTheList();
    void duplicationAskedAndSaved();
    void refusedRelationshipSaveKeepsTheGrid();
    void extraVoltarAsksBeforeDroppingChanges();

private:
    // Owns the database set-up and the recording dialogs. m_dialogs is a reference into it, so
    // m_forms must stay declared first, because members are initialised in declaration order.
    test::FormsFixture m_forms;
    Recorder& m_dialogs = m_forms.dialogs;
};

void TestRegisterForms::initTestCase() {
    QVERIFY(m_forms.open());
}

// Gives every test the same starting data, and any failing statement fails the test. BLOQBANCO
// goes back to 'N' because several tests lock the database. TABEMPRESA is emptied before
// ORGAO_PRESTACAO, and the organ is inserted before the entity that names it.
// refusalsKeepWhatTheUserTyped shows an organ used by an entity cannot be deleted, so the reverse
// order would fail.
void TestRegisterForms::init() {
    m_dialogs.reset();
    for (const char* sql :
         {"UPDATE CADCLI SET BLOQBANCO = 'N'", "DELETE FROM RECDIS", "DELETE FROM DESDIS",
          "DELETE FROM KAVRA_GEST", "DELETE FROM KAVRA_OBRA", "DELETE FROM KAVRA_RESP",
          "DELETE FROM TABEMPRESA", "DELETE FROM ORGAO_PRESTACAO",
          "INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, NOME_ORG, CNPJ_ORG, ENDERECO_ORG, CEP_ORG, "
          "FONE_ORG, FAX_ORG, EMAIL_ORG, TIPO_ORG) VALUES ('AA', 'PREFEITURA', "
          "'12.345.678/0001-90', "
          "'RUA A, 1', '12345000', '1133334444', '1133335555', 'pm@x.br', '00')",
          "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODIGO_ORG) VALUES (1, 'PREFEITURA', 'AA')"})
        QVERIFY(exec(sql));
}

void TestRegisterForms::organAddEditDelete() {
    OrgaoDAK form;
    form.show();
    // Only the organ seeded by init exists, so the counter starts at one.
    QCOMPARE(form.lblRegistros->text(), ".: 1 Registros encontrados.");
    // Browsing: the row buttons and the list; no editor, no Ok.
    QVERIFY(form.btnInserir->isEnabled() && !form.btnOk->isEnabled());
    QVERIFY(!form.edNome->isEnabled() && form.grid->isEnabled());
    QVERIFY(!form.btnImportar->isEnabled() && form.btnAjuda->isEnabled());

    // Inserir switches to editing: Ok on, Inserir and the list off. The new row shows code "0"
    // until the database assigns one.
    form.btnInserir->click();
    QVERIFY(form.btnOk->isEnabled() && !form.btnInserir->isEnabled() && !form.grid->isEnabled());
    QCOMPARE(form.edCodigo->text(), "0");
    QCOMPARE(form.tabs->currentWidget(), form.tabCadastro);
    // The editable name field has a white base. After saving, the read-only field turns to the
    // other colour checked below.
    QCOMPARE(form.edNome->palette().color(QPalette::Base), QColor(255, 255, 255));
    type(form.edNome, "FUNDO DE SAÚDE");
    form.cboTipo->setCurrentIndex(form.cboTipo->findData("04"));
    form.btnOk->click();
    QCOMPARE(m_dialogs.messages, QStringList{"Alteração Salva Com Sucesso!"});
    // Messages are cleared after each check so the next comparison sees only what the next action
    // produced.
    m_dialogs.messages.clear();
    QCOMPARE(form.edCodigo->text(), "01"); // the database's code
    QCOMPARE(form.lblRegistros->text(), ".: 2 Registros encontrados.");
    QCOMPARE(scalar("SELECT NOME_ORG || TIPO_ORG FROM ORGAO_PRESTACAO WHERE CODIGO_ORG = '01'"),
             QVariant("FUNDO DE SAÚDE04"));
    QVERIFY(!form.edNome->isEnabled());
    QCOMPARE(form.edNome->palette().color(QPalette::Base), QColor(236, 233, 216));

    form.btnAlterar->click();
    // Alterar puts the cursor in the code field first, not in the name.
    QCOMPARE(form.focusWidget(), form.edCodigo);
    type(form.edNome, "FUNDO MUNICIPAL");
    form.btnOk->click();
    QCOMPARE(m_dialogs.messages, QStringList{"Alteração Salva Com Sucesso!"});
    m_dialogs.messages.clear();
    QCOMPARE(scalar("SELECT NOME_ORG FROM ORGAO_PRESTACAO WHERE CODIGO_ORG = '01'"),
             QVariant("FUNDO MUNICIPAL"));

    // Cancelar puts the row back as read.
    form.btnAlterar->click();
    // Cancelar rereads the saved row, so the typed "DESCARTADO" disappears and the stored name
    // returns.
    type(form.edNome, "DESCARTADO");
    form.btnCancelar->click();
    QCOMPARE(form.edNome->text(), "FUNDO MUNICIPAL");

    // Excluir asks first; "Não" keeps the organ.
    form.btnExcluir->click();
    // answerYes is still unset here, so the question is answered no and the row count stays at
    // one.
    QCOMPARE(m_dialogs.questions,
             QStringList{"Confirma a exclusão de Orgão \"01 - FUNDO MUNICIPAL\"?"});
    QCOMPARE(scalar("SELECT COUNT(*) FROM ORGAO_PRESTACAO WHERE CODIGO_ORG = '01'").toInt(), 1);
    // The second Excluir, confirmed, removes organ 01 and the counter falls back to one.
    m_dialogs.answerYes = true;
    form.btnExcluir->click();
    QCOMPARE(scalar("SELECT COUNT(*) FROM ORGAO_PRESTACAO WHERE CODIGO_ORG = '01'").toInt(), 0);
    QCOMPARE(form.lblRegistros->text(), ".: 1 Registros encontrados.");
    form.btnExcluir->click(); // nothing loaded now: nothing happens, nothing asked
    QCOMPARE(m_dialogs.questions.size(), 2);
    QCOMPARE(m_dialogs.messages, QStringList());

    // Searches bind the text, quotes included.
    form.rbCodigo->setChecked(true);
    // The code search finds the seeded AA. The description search with a quote returns no rows and
    // produces no message, so the quote reached the query as data rather than as SQL text.
    form.edPesquisa->setText("AA");
    form.btnPesquisar->click();
    QCOMPARE(form.listRows(), 1);
    form.rbDescricao->setChecked(true);
    form.edPesquisa->setText("D'AGUA");
    form.btnPesquisar->click();
    QCOMPARE(form.listRows(), 0);
    QCOMPARE(m_dialogs.messages, QStringList());
}

void TestRegisterForms::refusalsKeepWhatTheUserTyped_data() {
    // The setup column holds SQL run before the form opens; an empty value runs nothing.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("action"); // insert, edit or delete the organ AA
    QTest::addColumn<QString>("message");
    // Typing code AA on a new row collides with the organ init seeded.
    QTest::newRow("duplicate key") << ""
                                   << "insert"
                                   << "Violação de Chave Primária!";
    // Entity 1 in TABEMPRESA names organ AA, so deleting AA is refused.
    QTest::newRow("organ used by an entity") << ""
                                             << "delete"
                                             << "Erro de chave estrangeira:";
    // Setting BLOQBANCO to 'S' makes the form refuse to save while the database is locked.
    QTest::newRow("locked database") << "UPDATE CADCLI SET BLOQBANCO = 'S', BLOQNOME = 'ADM'"
                                     << "edit"
                                     << "bloqueado para manutenção!";
}

void TestRegisterForms::refusalsKeepWhatTheUserTyped() {
    QFETCH(QString, setup);
    QFETCH(QString, action);
    QFETCH(QString, message);
    // Only the locked-database row has setup SQL to run.
    if (!setup.isEmpty())
        QVERIFY(exec(setup));
    OrgaoDAK form;
    form.show();
    // Insert types the colliding code; edit and delete load the existing AA row instead.
    if (action == "insert") {
        form.btnInserir->click();
        type(form.edCodigo, "AA");
    } else {
        QVERIFY(openRow(form, "AA"));
    }
    if (action == "delete") {
        m_dialogs.answerYes = true;
        form.btnExcluir->click();
    } else {
        if (action == "edit")
            form.btnAlterar->click();
        type(form.edNome, "TYPED");
        form.btnOk->click();
    }
    // After each refusal there is exactly one message, and the table still holds one organ named
    // PREFEITURA, so nothing was written.
    QCOMPARE(m_dialogs.messages.size(), 1);
    QVERIFY2(m_dialogs.messages[0].contains(message), qPrintable(m_dialogs.messages[0]));
    QCOMPARE(scalar("SELECT COUNT(*) FROM ORGAO_PRESTACAO").toInt(), 1);
    QCOMPARE(scalar("SELECT NOME_ORG FROM ORGAO_PRESTACAO").toString(), "PREFEITURA");
    // A refused delete reloads the row and returns to browsing. A refused save stays in editing
    // with the typed text, ready for a second try.
    if (action == "delete") { // the row comes back, the form browses
        QVERIFY(form.btnInserir->isEnabled());
        QCOMPARE(form.edNome->text(), "PREFEITURA");
    } else { // still editing what was typed, to be corrected or cancelled
        QVERIFY(form.btnOk->isEnabled() && form.edNome->isEnabled());
        QCOMPARE(form.edNome->text(), "TYPED");
        // Unlocks for the retry. The other two rows were never locked, so this changes nothing for
        // them.
        QVERIFY(exec("UPDATE CADCLI SET BLOQBANCO = 'N'"));
        // The retried insert needs a free code; init leaves only AA, so "02" is unused.
        if (action == "insert")
            type(form.edCodigo, "02");
        form.btnOk->click();
        // The retry adds only the success message, and the typed name is stored once.
        QCOMPARE(m_dialogs.messages.size(), 2);
        QCOMPARE(m_dialogs.messages[1], "Alteração Salva Com Sucesso!");
        QCOMPARE(scalar("SELECT COUNT(*) FROM ORGAO_PRESTACAO WHERE NOME_ORG = 'TYPED'").toInt(),
                 1);
    }
}

// Edits the phone, then changes the same row through a second, independent connection before
// pressing Ok.
void TestRegisterForms::rowChangedElsewhereIsTold() {
    OrgaoDAK form;
    form.show();
    QVERIFY(openRow(form, "AA"));
    form.btnAlterar->click();
    type(form.edFone, "1100000000");
    {
        QString error;
        QSqlDatabase other = Connection::open("other", m_forms.program().databasePath(),
                                              VeltSettings::read(), &error);
        QVERIFY2(other.isOpen(), qPrintable(error));
        QVERIFY(QSqlQuery(other).exec("UPDATE ORGAO_PRESTACAO SET NOME_ORG = 'OUTRO NOME'"));
        other.close();
    }
    QSqlDatabase::removeDatabase("other");
    // Ok is refused with the changed-elsewhere message. The other connection's name stays and the
    // old phone stays in the database, while the typed phone remains in the field, still editable.
    form.btnOk->click();
    QCOMPARE(m_dialogs.messages.size(), 1);
    QVERIFY(m_dialogs.messages[0].contains("alterado ou excluído por outro usuário"));
    QCOMPARE(scalar("SELECT NOME_ORG || FONE_ORG FROM ORGAO_PRESTACAO"),
             QVariant("OUTRO NOME1133334444"));
    QCOMPARE(form.edFone->text(), "1100000000");
    QVERIFY(form.btnOk->isEnabled());
}

void TestRegisterForms::townHallImport() {
    OrgaoDAK form;
    form.show();
    // A new organ with code 05, name CAMARA and CNPJ "999" typed before Importar.
    form.btnInserir->click();
    type(form.edCodigo, "05");
    type(form.edNome, "CAMARA");
    type(form.edCnpj, "999");
    // Importar keeps the typed code and name and fills the contact fields from organ AA's row,
    // overwriting the typed CNPJ. It leaves the type combo unselected.
    form.btnImportar->click();
    QCOMPARE(form.edCodigo->text(), "05");
    QCOMPARE(form.edNome->text(), "CAMARA");
    QCOMPARE(form.edCnpj->text(), "12.345.678/0001-90");
    QCOMPARE(form.edEmail->text(), "pm@x.br");
    QCOMPARE(form.cboTipo->currentIndex(), -1);
    // The stored CEP and fax come from AA's row, proving the imported values are saved rather than
    // only shown.
    form.btnOk->click();
    QCOMPARE(scalar("SELECT NOME_ORG || CEP_ORG || FAX_ORG FROM ORGAO_PRESTACAO WHERE "
                    "CODIGO_ORG = '05'"),
             QVariant("CAMARA123450001133335555"));

    QCOMPARE(m_dialogs.messages, QStringList{"Alteração Salva Com Sucesso!"});
    m_dialogs.messages.clear();
    // With the entity and organ AA gone, Importar cannot find its source. It reports that and
    // leaves the fields already filled.
    QVERIFY(exec("DELETE FROM TABEMPRESA"));
    QVERIFY(exec("DELETE FROM ORGAO_PRESTACAO WHERE CODIGO_ORG = 'AA'"));
    QVERIFY(openRow(form, "05"));
    form.btnAlterar->click();
    form.btnImportar->click();
    QCOMPARE(m_dialogs.messages,
             QStringList{"Não foi possivel localizar o Orgão \"Prefeitura\", pois não foi "
                         "localizado nenhum Orgão com o Código \"AA\""});
    QCOMPARE(form.edCnpj->text(), "12.345.678/0001-90");
}

void TestRegisterForms::managerNeedsAnExistingEntity() {
    Gestores form;
    form.show();
    form.btnInserir->click();
    // Inserir on managers starts at the entity number.
    QCOMPARE(form.focusWidget(), form.edEmpresa);
    type(form.edEmpresa, "1");
    // empresaDigitada is called directly because typing alone does not run the lookup in this
    // test. Entity 1 gives its name.
    form.empresaDigitada();
    QCOMPARE(form.edNomeEmpresa->text(), "PREFEITURA");
    type(form.edEmpresa, "77");
    // An unknown entity gives one message and clears both the number and the name.
    form.empresaDigitada();
    QCOMPARE(m_dialogs.messages, QStringList{"Código Não Localizado..."});
    QCOMPARE(form.edEmpresa->text(), "");
    QCOMPARE(form.edNomeEmpresa->text(), "");
    type(form.edNome, "ANA");
    form.cboTipo->setCurrentIndex(form.cboTipo->findData("1"));
    type(form.edInicio, "01012011");
    // Ok with the entity field empty is refused as a required field, and no manager row is
    // written.
    form.btnOk->click();
    QCOMPARE(m_dialogs.messages.size(), 2);
    QVERIFY(m_dialogs.messages[1].contains("Campo de Preencimento Obrigatório!!!"));
    QCOMPARE(scalar("SELECT COUNT(*) FROM KAVRA_GEST").toInt(), 0);

    // With entity 1 restored, Ok stores the row without adding a message. Traced: ANA, entity 1,
    // type "1" and "01012011" become "ANA112011-01-01".
    type(form.edEmpresa, "1");
    form.empresaDigitada();
    form.btnOk->click();
    QCOMPARE(m_dialogs.messages.size(), 2);
    QCOMPARE(scalar("SELECT NOME || EMPRESA || TIPO || DT_INICIO FROM KAVRA_GEST"),
             QVariant("ANA112011-01-01"));
    // The code comes from the save and the list now shows the new manager.
    QVERIFY(form.edCodigo->text().toInt() > 0);
    QCOMPARE(form.listRows(), 1);
}

void TestRegisterForms::responsiblesRowIsCreatedOnFirstOpening() {
    {
        Responsaveis form;
        QVERIFY(!form.btnInserir->isVisible() && !form.btnExcluir->isVisible());
        QCOMPARE(form.btnVoltar->text(), "Sai&r");
        // Showing the form creates row CODIGO 1 with a null manager name, and it does so without
        // any message.
        form.show();
        QCOMPARE(m_dialogs.messages, QStringList());
        QCOMPARE(scalar("SELECT COUNT(*) FROM KAVRA_RESP WHERE CODIGO = 1 AND GESTOR_NOME IS NULL")
                     .toInt(),
                 1);
        QCOMPARE(form.listRows(), 1);
        form.btnAlterar->click();
        // CPF and CNPJ fields accept 11 and 14 characters.
        QCOMPARE(form.edGestorCpf->maxLength(), 11);
        QCOMPARE(form.edEmpCnpj->maxLength(), 14);
        type(form.edGestorNome, "MARIA");
        // The combo shows the cargo's code followed by its meaning, while findData selects by the
        // bare code.
        form.cboGestorCargo->setCurrentIndex(form.cboGestorCargo->findData("00"));
        QCOMPARE(form.cboGestorCargo->currentText(), "00 - Prefeito");
        form.btnOk->click();
    }
    QCOMPARE(scalar("SELECT GESTOR_NOME || GESTOR_CARGO FROM KAVRA_RESP"), QVariant("MARIA00"));
    // Opening again finds the row and creates nothing.
    Responsaveis again;
    again.show();
    QCOMPARE(again.edGestorNome->text(), "MARIA");
    QCOMPARE(scalar("SELECT COUNT(*) FROM KAVRA_RESP").toInt(), 1);
}

void TestRegisterForms::workStartsAsMunicipalWorkAndTakesItsOrgan() {
    CadObras form;
    form.show();
    form.btnInserir->click();
    // An unknown organ code leaves the name empty and produces no message; a known one fills the
    // name.
    type(form.edOrgao, "ZZ");
    form.orgaoDigitado();
    QCOMPARE(form.edNomeOrgao->text(), ""); // unknown: nothing changes, nothing said
    type(form.edOrgao, "AA");
    form.orgaoDigitado();
    QCOMPARE(form.edNomeOrgao->text(), "PREFEITURA");
    // 600 characters are typed but the description keeps 510.
    form.edDescricao->setPlainText(QString(600, 'd'));
    QCOMPARE(form.edDescricao->toPlainText().size(), 510);
    // The value "1.234,50" is read with a dot for thousands and a comma for decimals, so it is
    // stored as 1234.5. The date "15032011" is stored as 2011-03-15.
    type(form.edValor, "1.234,50");
    type(form.edPrestacao, "15032011");
    form.btnOk->click();
    QCOMPARE(m_dialogs.messages, QStringList());
    // TIPO_OBR holds 'O' although no kind was chosen, so a new work starts with that kind. The
    // organ typed is stored too.
    QCOMPARE(scalar("SELECT TIPO_OBR || ORGAO_OBR || DATA_PRESTACAO_OBR FROM KAVRA_OBRA "
                    "WHERE VALOR_OBR = 1234.5"),
             QVariant("OAA2011-03-15"));
    QCOMPARE(form.listRows(), 1);
    // The list's description column holds 255 of the 510 characters stored.
    QCOMPARE(form.grid->model()->index(0, 2).data().toString().size(), 255);
    // The amount column's delegate formats 1234.5 as "1.234,50" under the default QLocale, so this
    // check depends on the locale the fixture runs with.
    const auto* amount = qobject_cast<QStyledItemDelegate*>(form.grid->itemDelegateForColumn(3));
    QVERIFY(amount);
    QCOMPARE(amount->displayText(1234.5, QLocale()), "1.234,50");
}

void TestRegisterForms::organPickerListsAndPaints() {
    // Two extra organs plus the seeded AA give the picker three rows.
    QVERIFY(exec("INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, NOME_ORG) VALUES ('02', 'CAMARA')"));
    QVERIFY(exec("INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, NOME_ORG) VALUES ('03', 'FUNDO')"));
    OrganPicker picker(OrganPicker::Kind::FLOrgao);
    picker.show();
    QCOMPARE(picker.rows(), 3);
    QCOMPARE(picker.windowTitle(), "D A K - Orgãos");
    picker.grid->selectRow(1);
    // codigo and nome report the selected row, whichever organ sorts there.
    const QString code = picker.codigo();
    QCOMPARE(picker.nome(),
             scalar("SELECT NOME_ORG FROM ORGAO_PRESTACAO WHERE CODIGO_ORG = '" + code + "'")
                 .toString());
    // Odd records (239, 239, 230), even (247, 247, 239), the current one (247, 222, 156).
    const QImage image = picker.grid->viewport()->grab().toImage();
    // Samples a pixel 4 px inside the right edge and 2 px below the top of a column-1 cell. The
    // grab is taken after selectRow so the current-row colour is painted.
    auto colourOf = [&](int row) {
        return QColor(
            image.pixel(picker.grid->columnViewportPosition(1) + picker.grid->columnWidth(1) - 4,
                        picker.grid->rowViewportPosition(row) + 2));
    };
    // Rows 0 and 2 are the first and third records, both odd, and row 1 is current.
    QCOMPARE(colourOf(0), QColor(239, 239, 230));
    QCOMPARE(colourOf(1), QColor(247, 222, 156));
    QCOMPARE(colourOf(2), QColor(239, 239, 230));
    // Once row 2 is current, row 1 shows its own even-record colour.
    picker.grid->selectRow(2);
    const QImage again = picker.grid->viewport()->grab().toImage();
    QCOMPARE(
        QColor(again.pixel(picker.grid->columnViewportPosition(1) + picker.grid->columnWidth(1) - 4,
                           picker.grid->rowViewportPosition(1) + 2)),
        QColor(247, 247, 239));
}

namespace {
// Grabs the whole viewport on each call and samples 2 px inside the top-left corner of the cell.
QColor listCellColour(QTableView* grid, int row, int column) {
    const QImage image = grid->viewport()->grab().toImage();
    return QColor(
        image.pixel(grid->columnViewportPosition(column) + 2, grid->rowViewportPosition(row) + 2));
}
} // namespace

// A work needs a registered organ to be stored; those stored without one
// (elsewhere, or before) are listed and marked so they can be mended.
void TestRegisterForms::workWithoutOrganRefusedAndBrokenWorksListed() {
    // Work 3 has registered organ AA, work 4 has organ 77 which is not registered, and work 7 has
    // no organ.
    for (const char* sql :
         {"INSERT INTO KAVRA_OBRA (CODIGO_OBR, DESCRICAO_OBR, ORGAO_OBR) VALUES (3, 'PONTE', 'AA')",
          "INSERT INTO KAVRA_OBRA (CODIGO_OBR, DESCRICAO_OBR, ORGAO_OBR) VALUES (4, 'ESCOLA', "
          "'77')",
          "INSERT INTO KAVRA_OBRA (CODIGO_OBR, DESCRICAO_OBR) VALUES (7, 'PRAÇA')"})
        QVERIFY(exec(sql));
    CadObras form;
    form.show();
    QCOMPARE(form.listRows(), 3);
    auto* list = form.grid->model();
    QCOMPARE(list->headerData(5, Qt::Horizontal).toString(), " ORGÃO");
    // The model keeps the raw code "77" in column 5. workOrganShown builds the text: a code with
    // the flag false gets "(não cadastrado)", a null gets "(sem Orgão)", and a registered code
    // shows as it is.
    QCOMPARE(list->index(1, 5).data().toString(), "77");
    QCOMPARE(workOrganShown("77", false), "77 (não cadastrado)");
    QCOMPARE(workOrganShown(QVariant(), false), "(sem Orgão)");
    QCOMPARE(workOrganShown("AA", true), "AA");
    // The two rows without a registered organ are painted in the marking colour and the row with
    // AA is not.
    QVERIFY(listCellColour(form.grid, 0, 5) != QColor(255, 128, 128));
    QCOMPARE(listCellColour(form.grid, 1, 5), QColor(255, 128, 128));
    QCOMPARE(listCellColour(form.grid, 2, 5), QColor(255, 128, 128));
    QVERIFY(!form.grid->isColumnHidden(5) && form.grid->isColumnHidden(6));

    // The work of an unknown organ opens; saved as it is, it is refused.
    form.openListRow(1);
    QCOMPARE(form.edOrgao->text(), "77");
    QCOMPARE(form.edNomeOrgao->text(), "");
    form.btnAlterar->click();
    form.btnOk->click();
    QCOMPARE(m_dialogs.messages.size(), 1);
    QVERIFY2(m_dialogs.messages[0].startsWith("O Orgão \"77\" não está cadastrado!"),
             qPrintable(m_dialogs.messages[0]));
    QVERIFY(form.editing());
    // With AA typed and looked up, Ok stores the organ without a further message.
    type(form.edOrgao, "AA");
    form.orgaoDigitado();
    QCOMPARE(form.edNomeOrgao->text(), "PREFEITURA");
    form.btnOk->click();
    QCOMPARE(m_dialogs.messages.size(), 1);
    QCOMPARE(scalar("SELECT ORGAO_OBR FROM KAVRA_OBRA WHERE CODIGO_OBR = 4"), QVariant("AA"));

    // The work without organ can be deleted.
    form.openListRow(2);
    // Row 2 is work 7. A work without organ can still be deleted once confirmed, leaving two
    // works.
    QCOMPARE(form.edCodigo->text(), "7");
    m_dialogs.answerYes = true;
    form.btnExcluir->click();
    QCOMPARE(m_dialogs.questions, QStringList{"Confirma a exclusão de Obra \"7 - PRAÇA\"?"});
    QCOMPARE(scalar("SELECT COUNT(*) FROM KAVRA_OBRA").toInt(), 2);

    // A new work with a description and a value only: refused, still typed.
    form.btnInserir->click();
    // A new work without organ is refused with its own message. The typed description stays and no
    // row is added.
    form.edDescricao->setPlainText("MURO");
    type(form.edValor, "100,00");
    form.btnOk->click();
    QCOMPARE(m_dialogs.messages.size(), 2);
    QVERIFY2(m_dialogs.messages[1].startsWith("Informe o Orgão pertencente à Obra!"),
             qPrintable(m_dialogs.messages[1]));
    QVERIFY(form.editing());
    QCOMPARE(form.edDescricao->toPlainText(), "MURO");
    QCOMPARE(scalar("SELECT COUNT(*) FROM KAVRA_OBRA").toInt(), 2);
    // An unknown organ typed leaves no name behind and is refused the same way.
    type(form.edOrgao, "AA");
    form.orgaoDigitado();
    type(form.edOrgao, "ZZ");
    form.orgaoDigitado();
    QCOMPARE(form.edNomeOrgao->text(), "");
    form.btnOk->click();
    QVERIFY(m_dialogs.messages.last().startsWith("O Orgão \"ZZ\" não está cadastrado!"));
    QCOMPARE(scalar("SELECT COUNT(*) FROM KAVRA_OBRA").toInt(), 2);
}

// The window's close button in edit mode asks before the edits are dropped.
void TestRegisterForms::closingWhileEditingAsks() {
    OrgaoDAK form;
    form.show();
    form.btnInserir->click();
    type(form.edNome, "FUNDO");
    // While editing, close() returns false when the discard question is answered no. The form
    // stays visible and editing, and its typed text is kept.
    QVERIFY(!form.close());
    QCOMPARE(m_dialogs.questions, QStringList{"Descartar as alterações?"});
    QVERIFY(form.isVisible() && form.editing());
    QCOMPARE(form.edNome->text(), "FUNDO");
    m_dialogs.answerYes = true;
    // Answered yes, the form closes and leaves editing without storing the new organ.
    QVERIFY(form.close());
    QVERIFY(!form.editing());
    QCOMPARE(scalar("SELECT COUNT(*) FROM ORGAO_PRESTACAO").toInt(), 1);
    // Browsing, it closes without a question.
    form.show();
    QVERIFY(form.close());
    QCOMPARE(m_dialogs.questions.size(), 2);
}

// 31/02/2011 is refused as its field is left and by Ok; it never reaches
// the database, and the field keeps the cursor to be corrected.
void TestRegisterForms::impossibleDateRefusedWhenLeft() {
    Gestores form;
    form.show();
    // Keys and focus changes reach only the active window, so the test waits for activation before
    // typing.
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.btnInserir->click();
    type(form.edEmpresa, "1");
    form.empresaDigitada();
    type(form.edNome, "ANA");
    form.edInicio->setFocus();
    // Typing from position 0 writes the digits over the date mask.
    form.edInicio->setCursorPosition(0);
    QTest::keyClicks(form.edInicio, "31022011");
    QTest::keyClick(form.edInicio, Qt::Key_Tab);
    // The check on leaving the field may arrive through the event loop, so QTRY_COMPARE waits for
    // the message. The cursor is then sent back to the date field.
    QTRY_COMPARE(m_dialogs.messages.size(), 1);
    QVERIFY2(m_dialogs.messages[0].startsWith("Data inválida: 31/02/2011"),
             qPrintable(m_dialogs.messages[0]));
    QCOMPARE(QApplication::focusWidget(), form.edInicio);
    // Ok refuses it too, nothing stored, nothing from the database.
    form.btnOk->click();
    QCOMPARE(m_dialogs.messages.size(), 2);
    QVERIFY(m_dialogs.messages[1].startsWith("Data inválida: 31/02/2011"));
    QCOMPARE(scalar("SELECT COUNT(*) FROM KAVRA_GEST").toInt(), 0);
    QVERIFY(form.editing());
    // Corrected, it is stored; an empty date is no date.
    form.edInicio->setCursorPosition(0);
    QTest::keyClicks(form.edInicio, "28022011");
    QTest::keyClick(form.edInicio, Qt::Key_Tab);
    // The short wait lets any deferred check run. No new message and the focus on edFim show
    // 28/02/2011 was accepted.
    QTest::qWait(20);
    QCOMPARE(m_dialogs.messages.size(), 2);
    QCOMPARE(QApplication::focusWidget(), form.edFim);
    form.btnOk->click();
    QCOMPARE(m_dialogs.messages.size(), 2);
    // The end date left empty is stored as NULL, shown by COALESCE as '-'.
    QCOMPARE(scalar("SELECT DT_INICIO || '/' || COALESCE(DT_FIM, '-') FROM KAVRA_GEST"),
             QVariant("2011-02-28/-"));
}

// "agua" finds "ÁGUA", Enter searches, and the search stays after Ok and Excluir.
void TestRegisterForms::searchIgnoresCaseAndAccentsAndStays() {
    // Together with AA's PREFEITURA, the table holds four organs.
    for (const char* sql :
         {"INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, NOME_ORG) VALUES ('01', 'ÁGUA E ESGOTO')",
          "INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, NOME_ORG) VALUES ('02', 'CÂMARA MUNICIPAL')",
          "INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, NOME_ORG) VALUES ('03', 'FUNDO DE ÁGUA')"})
        QVERIFY(exec(sql));
    OrgaoDAK form;
    form.show();
    QCOMPARE(form.btnPesquisar->text(), "&Pesquisar");
    // Reads column 2 of every list row, in the order shown.
    auto names = [&] {
        QStringList got;
        for (int r = 0; r < form.grid->model()->rowCount(); ++r)
            got << form.grid->model()->index(r, 2).data().toString();
        return got;
    };
    form.edPesquisa->setFocus();
    form.edPesquisa->setText("camara");
    // Return and, below, keypad Enter both run the search. Lowercase "camara" finds "CÂMARA
    // MUNICIPAL".
    QTest::keyClick(form.edPesquisa, Qt::Key_Return);
    QCOMPARE(names(), QStringList{"CÂMARA MUNICIPAL"});
    QCOMPARE(form.lblRegistros->text(), ".: 1 Registros encontrados.");
    form.edPesquisa->setText("AGUA");
    QTest::keyClick(form.edPesquisa, Qt::Key_Enter);
    QCOMPARE(names(), QStringList({"ÁGUA E ESGOTO", "FUNDO DE ÁGUA"}));

    // Ok on a found organ: the list is read again with the same search.
    form.openListRow(1);
    form.btnAlterar->click();
    type(form.edNome, "FUNDO DE AGUA");
    form.btnOk->click();
    QCOMPARE(names(), QStringList({"ÁGUA E ESGOTO", "FUNDO DE AGUA"}));
    m_dialogs.answerYes = true;
    // Deleting row 0 leaves one match, and the search text and counter keep the filtered state.
    form.openListRow(0);
    form.btnExcluir->click();
    QCOMPARE(names(), QStringList{"FUNDO DE AGUA"});
    QCOMPARE(form.edPesquisa->text(), "AGUA");
    QCOMPARE(form.lblRegistros->text(), ".: 1 Registros encontrados.");

    // Every name, as people order them: JOÃO before JOSÉ, accents aside.
    QVERIFY(exec("INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, NOME_ORG) VALUES ('04', 'JOSÉ')"));
    QVERIFY(exec("INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, NOME_ORG) VALUES ('05', 'JOÃO')"));
    // An empty search lists every organ. JOÃO comes before JOSÉ because the letters after "JO" are
    // compared with accents set aside, and A comes before S.
    form.edPesquisa->clear();
    form.btnPesquisar->click();
    QCOMPARE(names(),
             QStringList({"CÂMARA MUNICIPAL", "FUNDO DE AGUA", "JOÃO", "JOSÉ", "PREFEITURA"}));
    // The managers' list is in that order as soon as it opens, with the
    // role's meaning beside its code.
    for (const char* sql : {"INSERT INTO KAVRA_GEST (CODIGO, EMPRESA, NOME, TIPO) VALUES "
                            "(1, 1, 'JOSÉ ROBERTO', '3')",
                            "INSERT INTO KAVRA_GEST (CODIGO, EMPRESA, NOME, TIPO) VALUES "
                            "(2, 1, 'JOÃO BATISTA', '1')"})
        QVERIFY(exec(sql));
    // JOSÉ ROBERTO is inserted first but JOÃO BATISTA is listed first, so the managers' list sorts
    // the same way when it opens.
    Gestores managers;
    managers.show();
    const auto* list = managers.grid->model();
    QCOMPARE(list->index(0, 1).data().toString() + "|" + list->index(1, 1).data().toString(),
             QStringLiteral("JOÃO BATISTA|JOSÉ ROBERTO"));
    // TIPO '1' is listed as its code and meaning.
    QCOMPARE(list->index(0, 4).data().toString(), "1 - ORDENADOR DE DESPESA");
}

// Up and Down move between the fields; on a drop-down they move too and never
// change its code, which Alt+Down opens.
void TestRegisterForms::arrowsMoveBetweenFieldsNotCodes() {
    Gestores form;
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.btnInserir->click();
    // Inserir puts the cursor on the entity number. The arrow checks start from CPF.
    QCOMPARE(QApplication::focusWidget(), form.edEmpresa);
    form.edCpf->setFocus();
    QTest::keyClick(form.edCpf, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), form.edNome);
    QTest::keyClick(form.edNome, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), form.cboIngresso);
    // Down on a drop-down moves to the next field and leaves it unselected, index -1.
    QTest::keyClick(form.cboIngresso, Qt::Key_Down);
    QCOMPARE(form.cboIngresso->currentIndex(), -1);
    QCOMPARE(QApplication::focusWidget(), form.cboVinculo);
    form.cboVinculo->setCurrentIndex(form.cboVinculo->findData("E"));
    // Up on cboVinculo keeps "E" and goes back to the previous field.
    QTest::keyClick(form.cboVinculo, Qt::Key_Up);
    QCOMPARE(form.cboVinculo->currentData().toString(), "E");
    QCOMPARE(QApplication::focusWidget(), form.cboIngresso);
    QTest::keyClick(form.cboIngresso, Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), form.edNome);
    form.cboTipo->setFocus();
    // Alt+Down opens the list instead of moving. The popup appears through the event loop, so
    // QTRY_VERIFY waits for it, and closing it keeps index -1.
    QTest::keyClick(form.cboTipo, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(form.cboTipo->view()->isVisible());
    form.cboTipo->hidePopup();
    QCOMPARE(form.cboTipo->currentIndex(), -1);

    // The payroll types' drop-down keeps its type the same way.
    Folha types;
    types.show();
    QApplication::setActiveWindow(&types);
    QVERIFY(QTest::qWaitForWindowActive(&types));
    types.cboTipo->setCurrentIndex(types.cboTipo->findData("IN"));
    types.cboTipo->setFocus();
    // PageDown, PageUp, End, Home and one wheel notch, a delta of -120, all leave the selected
    // type "IN".
    for (const Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_End, Qt::Key_Home})
        QTest::keyClick(types.cboTipo, key);
    QWheelEvent wheel(QPointF(5, 5), types.cboTipo->mapToGlobal(QPointF(5, 5)), {}, {0, -120},
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(types.cboTipo, &wheel);
    QCOMPARE(types.cboTipo->currentData().toString(), "IN");
    QTest::keyClick(types.cboTipo, Qt::Key_Down);
    QCOMPARE(types.cboTipo->currentData().toString(), "IN");
    // Down leaves the combo for the add button, and Shift+Tab comes back to it.
    QCOMPARE(QApplication::focusWidget(), types.btnAdicionar);
    QTest::keyClick(types.btnAdicionar, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), types.cboTipo);
    QTest::keyClick(types.cboTipo, Qt::Key_Up);
    QCOMPARE(types.cboTipo->currentData().toString(), "IN");
    QVERIFY(QApplication::focusWidget() != types.cboTipo);
}

// Tab, Enter, Up and Down go through a form's fields in its table's order;
// the works' order is the one they are read in, page by page.
void TestRegisterForms::tabOrderIsTheFieldTables() {
    CadObras works;
    // The kind group must hold exactly two radio buttons for the list below to be indexed.
    const QList<QRadioButton*> kinds = works.rgTipo->findChildren<QRadioButton*>();
    QCOMPARE(kinds.size(), 2);
    // The expected Tab order of the works form. The form is not shown, which is enough because the
    // focus chain exists without showing.
    const QList<QWidget*> read = {
        works.edCodigo,      works.edInicio,    kinds[0],          kinds[1],
        works.edPrestacao,   works.edRegistro,  works.edOrgao,     works.btnOrgao,
        works.edDescricao,   works.cboExecucao, works.edTermino,   works.edValor,
        works.edRegEng,      works.edNomeEng,   works.edCpfEng,    works.edInicioEng,
        works.edCnpjEmp,     works.edNomeEmp,   works.edRegEmp,    works.edFoneEmp,
        works.edEnderecoEmp, works.edCepEmp,    works.edCidadeEmp, works.edUfEmp};
    QCOMPARE(tabWalk(read), read);

    OrgaoDAK organs;
    Gestores managers;
    Responsaveis responsibles;
    // Each form's tableOrder must be the order its focus chain meets those widgets.
    for (const RegisterForm* form :
         {static_cast<RegisterForm*>(&organs), static_cast<RegisterForm*>(&managers),
          static_cast<RegisterForm*>(&responsibles)})
        QCOMPARE(tabWalk(form->tableOrder()), form->tableOrder());
    QCOMPARE(organs.tableOrder().size(), 11); // ten fields and the import
    QCOMPARE(organs.tableOrder().last(), organs.btnImportar);
    // On managers the entity's search button sits between the entity number and the CPF.
    QCOMPARE(managers.tableOrder().mid(0, 3),
             (QList<QWidget*>{managers.edEmpresa, managers.btnEmpresa, managers.edCpf}));

    // Enter through the three frames of the responsibles, as the table lists them.
    responsibles.show();
    QApplication::setActiveWindow(&responsibles);
    QVERIFY(QTest::qWaitForWindowActive(&responsibles));
    responsibles.btnAlterar->click();
    // After Alterar the cursor is on the first listed field. The loop starts at 1, and each Return
    // must land on the next widget in the table.
    const QList<QWidget*>& order = responsibles.tableOrder();
    QCOMPARE(order.size(), 12);
    QCOMPARE(QApplication::focusWidget(), responsibles.edGestorCpf);
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), order[i]);
    }
    // Up from the last field returns to the one before it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), order[order.size() - 2]);
    responsibles.cancelar();
}

// F2 in the entity number opens its search, as the "..." button does (only
// while editing); the entity chosen comes back with its name.
void TestRegisterForms::f2OpensTheFieldsSearch() {
    Gestores form;
    form.show();
    int opened = 0;
    // F2 opens the search modally and keyClick returns only after it closes. A 10 ms timer
    // therefore polls the top-level widgets for a visible PesquisaEmpresa, picks its first row and
    // accepts it. The timer has no parent and deletes itself once it has answered.
    auto answer = [&opened] {
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, &opened] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* search = qobject_cast<PesquisaEmpresa*>(w);
                    search && search->isVisible()) {
                    timer->stop();
                    timer->deleteLater();
                    ++opened;
                    search->grid()->selectRow(0);
                    search->accept();
                    return;
                }
        });
        timer->start(10);
    };
    // Browsing: F2 opens nothing, so no answering timer is armed; `opened` stays 0.
    QTest::keyClick(form.edEmpresa, Qt::Key_F2); // browsing: nothing opens
    QCOMPARE(opened, 0);
    form.btnInserir->click();
    answer();
    QTest::keyClick(form.edEmpresa, Qt::Key_F2);
    // The checks right after keyClick show the search ran and was answered inside that call. The
    // first row is entity 1, and its name is filled in.
    QCOMPARE(opened, 1);
    QCOMPARE(form.edEmpresa->text(), "1");
    QCOMPARE(form.edNomeEmpresa->text(), "PREFEITURA");
    QCOMPARE(form.btnEmpresa->toolTip(), "F2 - para Selecionar");
}

namespace {
QStringList payrollPairs() {
    // Reads every pair straight from the table as "CATEC TIPO", sorted on that text, to compare
    // the stored state with the grid.
    QSqlQuery q(Connection::database());
    q.exec("SELECT CATEC || ' ' || TIPO FROM KAVRA_FOLHA ORDER BY 1");
    QStringList got;
    while (q.next())
        got << q.value(0).toString();
    return got;
}

void typeCategory(Folha& form, const QString& digits) {
    // Clears the masked field and types digits through key events, so the mask inserts its dots:
    // "31901100" becomes "3.1.90.11.00".
    form.edCatec->setFocus();
    form.edCatec->clear();
    QTest::keyClicks(form.edCatec, digits);
}
} // namespace

void TestRegisterForms::payrollTypesAddedAndRemoved() {
    // The table starts with one pair, 3.3.90.30.00 PN, and the type combo starts unselected.
    QVERIFY(exec("DELETE FROM KAVRA_FOLHA"));
    QVERIFY(exec("INSERT INTO KAVRA_FOLHA (CATEC, TIPO) VALUES ('3.3.90.30.00', 'PN')"));
    Folha form;
    form.show();
    QCOMPARE(form.windowTitle(), "Identificação dos Tipos da Folha de Pagamento");
    QCOMPARE(form.rows(), 1);
    QCOMPARE(form.cboTipo->currentIndex(), -1);
    QCOMPARE(form.cboTipo->itemText(2), "AD - para Ativo 13º Salário");

    // Checks before anything is stored, each sending the focus to its field.
    typeCategory(form, "3190110");
    // Seven digits make an incomplete category. Return still moves to the type, but Adicionar
    // refuses the account and puts the cursor back on the category.
    QTest::keyClick(form.edCatec, Qt::Key_Return); // partly typed, it still moves on
    QCOMPARE(form.focusWidget(), form.cboTipo);
    form.cboTipo->setCurrentIndex(form.cboTipo->findData("AN"));
    form.btnAdicionar->click();
    QCOMPARE(m_dialogs.messages, QStringList{"A Conta Selecionada é Inválida!"});
    QCOMPARE(form.focusWidget(), form.edCatec);
    typeCategory(form, "31901100");
    QCOMPARE(form.edCatec->text(), "3.1.90.11.00");
    // A valid category with no type is refused, and the cursor goes to the type. Neither refusal
    // writes a pair.
    form.cboTipo->setCurrentIndex(-1);
    form.btnAdicionar->click();
    QCOMPARE(m_dialogs.messages.last(), "Selecione um Tipo de Folha de Pagamento!");
    QCOMPARE(form.focusWidget(), form.cboTipo);
    QCOMPARE(payrollPairs(), QStringList{"3.3.90.30.00 PN"});

    // Two types of one category are two rows; the entry is cleared after each.
    m_dialogs.messages.clear();
    // The same category with AN and then AD gives two rows. After each add the category shows only
    // the mask's dots and the type is unselected.
    for (const char* type : {"AN", "AD"}) {
        typeCategory(form, "31901100");
        form.cboTipo->setCurrentIndex(form.cboTipo->findData(type));
        form.btnAdicionar->click();
        QCOMPARE(form.edCatec->text(), "...."); // the mask's dots, nothing typed
        QCOMPARE(form.cboTipo->currentIndex(), -1);
    }
    QCOMPARE(payrollPairs(),
             QStringList({"3.1.90.11.00 AD", "3.1.90.11.00 AN", "3.3.90.30.00 PN"}));
    QCOMPARE(form.rows(), 3);

    // A listed row copied into the entry and added again: nothing new, nothing said.
    form.copiarLinha(2);
    QCOMPARE(form.edCatec->text(), "3.3.90.30.00");
    QCOMPARE(form.cboTipo->currentData().toString(), "PN");
    form.grid->selectRow(0);
    // Adding a pair that exists stores nothing and says nothing. It moves the current row from 0
    // to the existing pair, row 2.
    form.btnAdicionar->click();
    QCOMPARE(payrollPairs().size(), 3);
    QCOMPARE(m_dialogs.messages, QStringList());
    QCOMPARE(form.grid->currentIndex().row(), 2); // the list shows the pair that exists
    QCOMPARE(form.grid->model()->index(2, 1).data().toString(), "PN - para Pensionista Normal");

    // Excluir Item removes the current row once confirmed.
    form.grid->selectRow(2);
    // The first Excluir is answered no and keeps three pairs; the confirmed one removes PN.
    form.btnExcluir->click();
    QCOMPARE(m_dialogs.questions,
             QStringList{"Confirma a exclusão de \"3.3.90.30.00 PN - para Pensionista Normal\"?"});
    QCOMPARE(payrollPairs().size(), 3);
    m_dialogs.answerYes = true;
    form.btnExcluir->click();
    QCOMPARE(payrollPairs(), QStringList({"3.1.90.11.00 AD", "3.1.90.11.00 AN"}));
    QCOMPARE(form.rows(), 2);
}

void TestRegisterForms::payrollPairRefusedKeepsTheEntry() {
    QVERIFY(exec("DELETE FROM KAVRA_FOLHA"));
    QVERIFY(exec("INSERT INTO KAVRA_FOLHA (CATEC, TIPO) VALUES ('3.3.90.30.00', 'PN')"));
    // Locks the database before the form opens, so both adding and deleting meet the lock.
    QVERIFY(exec("UPDATE CADCLI SET BLOQBANCO = 'S', BLOQNOME = 'ADM'"));
    Folha form;
    form.show();
    typeCategory(form, "31901100");
    form.cboTipo->setCurrentIndex(form.cboTipo->findData("IN"));
    // The refused add keeps both the typed category and the chosen type.
    form.btnAdicionar->click();
    QCOMPARE(m_dialogs.messages.size(), 1);
    QVERIFY2(m_dialogs.messages[0].contains("bloqueado para manutenção!"),
             qPrintable(m_dialogs.messages[0]));
    QCOMPARE(form.edCatec->text(), "3.1.90.11.00");
    QCOMPARE(form.cboTipo->currentData().toString(), "IN");
    form.grid->selectRow(0);
    m_dialogs.answerYes = true;
    // The delete is also refused with a second message, and PN stays in the table and on the grid.
    form.btnExcluir->click();
    QCOMPARE(m_dialogs.messages.size(), 2);
    QCOMPARE(payrollPairs(), QStringList{"3.3.90.30.00 PN"});
    QCOMPARE(form.rows(), 1);

    // Unlocked, the same entry is stored.
    QVERIFY(exec("UPDATE CADCLI SET BLOQBANCO = 'N'"));
    // Once unlocked, the kept entry is added without retyping.
    form.btnAdicionar->click();
    QCOMPARE(payrollPairs(), QStringList({"3.1.90.11.00 IN", "3.3.90.30.00 PN"}));
}

void TestRegisterForms::categorySearchByLeadingDigits() {
    QVERIFY(exec("DELETE FROM TABCATEC"));
    // Two categories start with 3.1 and one with 3.3.
    for (const char* sql : {"INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.1.90.11.00', 'VENC')",
                            "INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.1.90.13.00', 'OBRIG')",
                            "INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.3.90.30.00', 'MAT')"})
        QVERIFY(exec(sql));
    PesCATEC search;
    search.show();
    QCOMPARE(search.windowTitle(), "FrmPesCATEC");
    QCOMPARE(search.grid->model()->rowCount(), 3);
    search.edCodigo->setFocus();
    // Typing "31" from position 0 fills the first two mask slots. Return then filters to codes
    // beginning 3.1, and the current row's code is the first of them.
    search.edCodigo->setCursorPosition(0);
    QTest::keyClicks(search.edCodigo, "31");
    QCOMPARE(search.edCodigo->displayText(), "3.1.__.__.__");
    QTest::keyClick(search.edCodigo, Qt::Key_Return);
    QCOMPARE(search.grid->model()->rowCount(), 2);
    QCOMPARE(search.catec(), "3.1.90.11.00");
    // The name filter "OBR" leaves only OBRIG, and pesquisar runs the same search Return does. No
    // message is shown at any step.
    search.edNome->setText("OBR");
    search.pesquisar();
    QCOMPARE(search.grid->model()->rowCount(), 1);
    QCOMPARE(search.catec(), "3.1.90.13.00");
    QCOMPARE(m_dialogs.messages, QStringList());
}

namespace {
// Revenue sheets 301 (a code of the court's table), 302 (no code) and 303 (a
// code the table lacks); expense sheets 401 (coded) and 402 (no code).
bool loadExtraSheets() {
    // Stops at the first failing statement and returns false so the caller's QVERIFY fails at
    // set-up. RECTAB and TABUNIDADE are emptied here because init empties only the sheets.
    for (
        const char* sql :
        {"DELETE FROM RECDIS", "DELETE FROM DESDIS", "DELETE FROM RECTAB", "DELETE FROM TABUNIDADE",
         "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('9.1.1.1.01.00', 'INSS RETIDO')",
         "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA, BALCO, BALCO_TCE, EXP_TCE) VALUES "
         "(301, '9.1.1.1.01.00', 1, 'S', '212101', '1.0003.0000', 'N')",
         "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA, BALCO) VALUES (302, '9.1.1.1.01.00', "
         "1, 'S', '212102')",
         "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA, BALCO, BALCO_TCE) VALUES (303, "
         "'9.1.1.1.01.00', 1, 'S', '212103', '777')",
         "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME) VALUES ('01', '099', '01', "
         "'0109901', 'RETENCOES')",
         "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO, BALCO, BALCO_TCE) VALUES (401, 1, 'S', "
         "'0109901', '212101', '100050000')",
         "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO, BALCO) VALUES (402, 1, 'S', "
         "'0109901', '212101')"})
        if (!exec(sql))
            return false;
    return true;
}

// Samples 3 px inside the right edge and 2 px below the top of the cell, grabbing the viewport
// again on each call.
QColor cellColour(QTableView* grid, int row, int column) {
    const QImage image = grid->viewport()->grab().toImage();
    return QColor(image.pixel(grid->columnViewportPosition(column) + grid->columnWidth(column) - 3,
                              grid->rowViewportPosition(row) + 2));
}

// Answers the list when it comes up: what `choose` does, then OK.
void whenListShows(std::function<void(Lista&)> choose) {
    // Polls every 10 ms for a visible Lista and runs `choose` on it before accept. `choose` is
    // copied into the timer's lambda. Any references it captured must still be alive when the list
    // opens, which holds because the list opens inside the caller's keyClick.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, choose] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* list = qobject_cast<Lista*>(w); list && list->isVisible()) {
                timer->stop();
                timer->deleteLater();
                choose(*list);
                list->accept();
                return;
            }
    });
    timer->start(10);
}
} // namespace

void TestRegisterForms::extraRevenueGridPaintsMarksAndSaves() {
    QVERIFY(loadExtraSheets());
    // Makes sure the court's code table file exists before the grid reads it.
    QVERIFY(CourtCodes::readOrCreate(CourtCodes::defaultPath(), nullptr));
    M9 form(ExtraSide::Revenue);
    form.show();
    QCOMPARE(form.windowTitle(), "Relacionamento da Receita Extra Orçamentária");
    QCOMPARE(form.pTitulo->text(), "   Relacionamento da Receita Extra");
    auto* model = form.grid->model();
    QCOMPARE(model->rowCount(), 3);
    QStringList headers;
    for (int c = 0; c < model->columnCount(); ++c)
        headers << model->headerData(c, Qt::Horizontal).toString();
    // The check box column is first, then the court code, BALCO, sheet, name and revenue code.
    QCOMPARE(headers,
             QStringList({"TCE", "PLANO TCE", "BALCO", "FICHA", "NOME RECEITA", "COD RECEITA"}));
    QCOMPARE(model->index(0, 2).data().toString(), "21210101");
    // Row 0 is current. The label shows its court code after 17 spaces, without dots
    // ('1.0003.0000' as 100030000), followed by the name the table gives that code.
    QCOMPARE(form.lblTce->text(), QString(17, ' ') + "100030000  Contribuição Previdenciaria - "
                                                     "Regime Proprio");

    // Light red where the sheet has no code or one the court's table lacks.
    form.grid->setCurrentIndex(model->index(0, 4));
    // Only the court code cell of sheets 302 and 303 is marked. The sheet column of row 1 keeps
    // the plain colour.
    QCOMPARE(cellColour(form.grid, 0, 1), QColor(218, 218, 197));
    QCOMPARE(cellColour(form.grid, 1, 1), QColor(255, 128, 128));
    QCOMPARE(cellColour(form.grid, 2, 1), QColor(255, 128, 128));
    QCOMPARE(cellColour(form.grid, 1, 3), QColor(249, 249, 247));
    // Row 2's code 777 is not in the table, so the label is emptied.
    form.grid->setCurrentIndex(model->index(2, 4));
    QCOMPARE(form.lblTce->text(), QString());

    // Typed and marked on the grid, stored only by Salvar.
    QVERIFY(model->setData(model->index(1, 1), "100040000", Qt::EditRole));
    QCOMPARE(cellColour(form.grid, 1, 1), QColor(249, 249, 247));
    form.btnMarcar->click();
    QCOMPARE(model->index(2, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QVERIFY(model->setData(model->index(2, 0), Qt::Unchecked, Qt::CheckStateRole));
    // Nothing reaches the database before Salvar.
    QCOMPARE(scalar("SELECT COUNT(*) FROM RECDIS WHERE EXP_TCE = 'S' OR BALCO_TCE = '100040000'")
                 .toInt(),
             0);
    form.btnSalvar->click();
    QCOMPARE(m_dialogs.messages, QStringList{"Informações Salvas Com Sucesso!"});
    // Each sheet's FICHA, EXP_TCE and code ('-' when null) are joined in FICHA order. 301 keeps
    // its code and is now exported, 302 takes the typed code, and 303 stays unexported with 777.
    QCOMPARE(scalar("SELECT LIST(FICHA || EXP_TCE || COALESCE(BALCO_TCE, '-'), ' ') FROM "
                    "(SELECT * FROM RECDIS ORDER BY FICHA)")
                 .toString(),
             "301S1.0003.0000 302S100040000 303N777");
}

void TestRegisterForms::f2PicksTheCourtCodeFromTheList() {
    QVERIFY(loadExtraSheets());
    const QString file = CourtCodes::defaultPath();
    // Removing the file makes the list write the default table when it opens.
    QFile::remove(file);
    M9 form(ExtraSide::Expense);
    form.show();
    QCOMPARE(form.windowTitle(), "Relacionamento da Despesa Extra Orçamentária");
    QCOMPARE(form.grid->model()->headerData(5, Qt::Horizontal).toString(), "COD DESPESA");
    // Row 1 is sheet 402, which has no code. F2 on it opens the list, and the answer is written
    // into its court code cell.
    form.grid->setCurrentIndex(form.grid->model()->index(1, 1));
    QString header, status;
    int listed = 0;
    // The list's header, its status line with the sheet's CODLO and unit name, and its row count
    // are captured before searching. If a QCOMPARE fails in here, it returns only from the lambda.
    // The failure is still recorded and the list is still accepted.
    whenListShows([&](Lista& list) {
        header = list.pNome->text();
        status = list.lblStatus->text();
        listed = list.rows();
        list.edPesquisa->setText("previd");
        list.pesquisar();
        QCOMPARE(list.rows(), 4);
        list.grid->selectRow(1);
    });
    // The chosen code lands on the grid; it reaches DESDIS only when Salvar is pressed.
    QTest::keyClick(form.grid, Qt::Key_F2);
    QCOMPARE(header, "03 - Código da Despesa Extra");
    QCOMPARE(status, "0109901 - RETENCOES");
    QCOMPARE(listed, 28); // the default table, written as the list opened
    QVERIFY(QFile::exists(file));
    QCOMPARE(form.grid->model()->index(1, 1).data().toString(), "100040000");
    form.btnSalvar->click();
    QCOMPARE(scalar("SELECT BALCO_TCE FROM DESDIS WHERE FICHA = 402"), QVariant("100040000"));
}

void TestRegisterForms::duplicationAskedAndSaved() {
    QVERIFY(loadExtraSheets());
    M9 form(ExtraSide::Expense);
    form.show();
    // The first action of the grid's context menu duplicates a code to the rows with the same
    // BALCO.
    auto* duplicate = form.popup->actions().at(0);
    QCOMPARE(duplicate->text(), "Duplicar para o Mesmo BALCO");
    // The menu acts on the row right-clicked: one without a code gives nothing.
    auto rightClick = [&](int row) {
        emit form.grid->customContextMenuRequested(
            form.grid->visualRect(form.grid->model()->index(row, 4)).center());
        form.popup->hide();
    };
    // Finds a row by its sheet number in column 3, or returns -1 when the sheet is not listed.
    auto rowOf = [&](int ficha) {
        for (int r = 0; r < form.grid->model()->rowCount(); ++r)
            if (form.grid->model()->index(r, 3).data().toInt() == ficha)
                return r;
        return -1;
    };
    const int coded = rowOf(401);
    const int uncoded = rowOf(402);
    // The current row starts at 401, and the right click on 402 makes 402 current.
    form.grid->setCurrentIndex(form.grid->model()->index(coded, 1));
    rightClick(uncoded);
    QCOMPARE(form.grid->currentIndex().row(), uncoded);
    // On a row without a code the action asks nothing and copies nothing.
    duplicate->trigger();
    QCOMPARE(m_dialogs.questions, QStringList());
    // On 401 it asks to copy "100050000". Answered no, row 402 stays empty and no save message
    // appears.
    rightClick(coded);
    duplicate->trigger();
    QCOMPARE(m_dialogs.questions.size(), 1);
    QVERIFY(m_dialogs.questions[0].contains("\"100050000\""));
    QCOMPARE(form.grid->model()->index(uncoded, 1).data().toString(), "");
    QCOMPARE(m_dialogs.messages, QStringList());
    m_dialogs.answerYes = true;
    // Answered yes, the copy is saved at once with the success message, and 402 gets 401's code.
    duplicate->trigger();
    QCOMPARE(m_dialogs.messages, QStringList{"Informações Salvas Com Sucesso!"});
    QCOMPARE(scalar("SELECT BALCO_TCE FROM DESDIS WHERE FICHA = 402"), QVariant("100050000"));
}

// Voltar with changes not saved asks first; "Não" keeps the form and them.
void TestRegisterForms::extraVoltarAsksBeforeDroppingChanges() {
    QVERIFY(loadExtraSheets());
    M9 form(ExtraSide::Revenue);
    form.show();
    // Nothing changed, so Voltar closes without a question.
    form.btnVoltar->click(); // nothing changed: closes at once
    QVERIFY(!form.isVisible());
    form.show();
    // An unsaved code makes Voltar ask. No keeps the form open with the edit, and yes closes
    // without writing it.
    QVERIFY(
        form.grid->model()->setData(form.grid->model()->index(1, 1), "100040000", Qt::EditRole));
    form.btnVoltar->click();
    QCOMPARE(m_dialogs.questions, QStringList{"Descartar as alterações?"});
    QVERIFY(form.isVisible());
    QCOMPARE(form.grid->model()->index(1, 1).data().toString(), "100040000");
    m_dialogs.answerYes = true;
    form.btnVoltar->click();
    QVERIFY(!form.isVisible());
    QCOMPARE(scalar("SELECT COUNT(*) FROM RECDIS WHERE BALCO_TCE = '100040000'").toInt(), 0);
}

void TestRegisterForms::refusedRelationshipSaveKeepsTheGrid() {
    QVERIFY(loadExtraSheets());
    // Locking before the form opens makes Salvar refuse with the lock message.
    QVERIFY(exec("UPDATE CADCLI SET BLOQBANCO = 'S', BLOQNOME = 'ADM'"));
    M9 form(ExtraSide::Revenue);
    form.show();
    auto* model = form.grid->model();
    // Both the typed code and the marks from Marcar wait on the grid for Salvar.
    QVERIFY(model->setData(model->index(1, 1), "100040000", Qt::EditRole));
    form.btnMarcar->click();
    form.btnSalvar->click();
    QCOMPARE(m_dialogs.messages.size(), 1);
    QVERIFY2(m_dialogs.messages[0].contains("bloqueado para manutenção!"),
             qPrintable(m_dialogs.messages[0]));
    // The refusal writes nothing, and the grid keeps the typed code and the checks.
    QCOMPARE(scalar("SELECT COUNT(*) FROM RECDIS WHERE EXP_TCE = 'S' OR BALCO_TCE = '100040000'")
                 .toInt(),
             0);
    QCOMPARE(model->index(1, 1).data().toString(), "100040000");
    QCOMPARE(model->index(2, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QVERIFY(exec("UPDATE CADCLI SET BLOQBANCO = 'N'"));
    // Once unlocked, the same grid is saved and all three sheets are marked for export.
    form.btnSalvar->click();
    QCOMPARE(m_dialogs.messages.last(), "Informações Salvas Com Sucesso!");
    QCOMPARE(scalar("SELECT COUNT(*) FROM RECDIS WHERE EXP_TCE = 'S'").toInt(), 3);
}

// Creates the QApplication the widgets need and runs the test class. The moc include after it is
// required because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestRegisterForms)
#include "tst_register_forms.moc"
