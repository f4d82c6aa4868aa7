/*
 * GUI tests for the mapping forms DAKEntidade, FRMFonte and DAKUnidade, driven by clicks, keys and
 * grid edits, with their results checked in the database and in painted cell colours. init
 * rebuilds the same organs, entities, fund sources and court table before each test. Dialogs go to
 * the fixture's recorder, so tests read its messages and questions instead of answering real
 * boxes. The F2 pickers are answered by answerPicker, which is armed before the key press so it
 * can act while the picker is up.
 */
#include "FormsFixture.h"

#include "data/Connection.h"
#include "data/DataPacket.h"
#include "data/FolderCodes.h"
#include "data/Query.h"
#include "registers/MappingForms.h"
#include "registers/OrgaoDAK.h"
#include "widgets/Dialogs.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace kavra;
using namespace kavra::app;
using test::exec;

using Recorder = kavra::test::RecordingDialogs;

namespace {
// Runs the query on the application's own connection and returns its first value, so checks see
// what a save actually stored and not what the grid shows.
QVariant scalar(const QString& sql) {
    return firstValue(Connection::database(), Sql(sql));
}

// Grabs the grid's viewport as an image and samples one pixel 2 pixels in from the cell's top-left
// corner, off its border. This tests the colour actually painted, including on the current cell,
// not a model role.
QColor cellColour(QTableView* grid, int row, int column) {
    const QImage image = grid->viewport()->grab().toImage();
    return image.pixel(grid->columnViewportPosition(column) + 2,
                       grid->rowViewportPosition(row) + 2);
}

// Answers the picker that F2 opens: the row of that code, then OK or Voltar.
template <typename Picker> void answerPicker(const QString& code, bool accept) {
    // The lambda retries on a new 10 ms timer until a visible picker of the given type exists, so
    // it works however long the picker takes to open.
    QTimer::singleShot(10, [code, accept] {
        Picker* picker = nullptr;
        // When several visible pickers of that type exist, the last one found among the top-level
        // widgets is used.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<Picker*>(w); p && p->isVisible())
                picker = p;
        if (!picker) // not up yet
            return answerPicker<Picker>(code, accept);
        // Each row whose first column, trimmed, equals the code is selected, so with duplicates
        // the last match wins. With no match the selection is left as the picker had it.
        for (int r = 0; r < picker->grid->model()->rowCount(); ++r)
            if (picker->grid->model()->index(r, 0).data().toString().trimmed() == code)
                picker->grid->selectRow(r);
        accept ? picker->accept() : picker->reject();
    });
}

// The exact notice a successful OK records; tests compare whole lists, so each further save adds
// another copy.
const QString kSaved = QStringLiteral("Alteração Salva Com Sucesso!");
} // namespace

// Each slot builds its own form, so no window state carries over; database rows are rebuilt by
// init.
class TestMappingForms : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void unmappedCellsAreRed();
    void organChosenWithF2();
    void refusedSaveKeepsTheGrid();
    void fundSourceChosenFromTheCourtTable();
    void unitNumbersTyped();
    void unknownOrganIsMarkedAndNotStored();
    void impossibleLawDateRefused();
    void voltarAsksBeforeDroppingChanges();

private:
    // Opened once in initTestCase and shared by every slot.
    test::FormsFixture m_forms;
    // Declared after m_forms, so it binds to the recorder of a fixture that is already
    // constructed.
    Recorder& m_dialogs = m_forms.dialogs;
};

void TestMappingForms::initTestCase() {
    // A failure here fails initTestCase, and Qt Test then runs none of the other slots.
    QVERIFY(m_forms.open());
}

// Organs AA and 01; entity 1 without organ, entity 2 of AA; fund source 01
// unmapped and 02 mapped to "2"; the court's table with codes 1, 2 and 5.
void TestMappingForms::init() {
    // Clears what the previous test left recorded, so message and question counts start from this
    // test alone.
    m_dialogs.reset();
    // The first statement undoes the lock that refusedSaveKeepsTheGrid sets. The tables are
    // emptied before the rows each test expects are inserted again.
    for (const char* sql :
         {"UPDATE CADCLI SET BLOQBANCO = 'N'", "DELETE FROM DESDIS", "DELETE FROM TABUNIDADE",
          "DELETE FROM TABEMPRESA", "DELETE FROM ORGAO_PRESTACAO", "DELETE FROM FONCODIGO",
          "INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, NOME_ORG) VALUES ('AA', 'PREFEITURA')",
          "INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, NOME_ORG) VALUES ('01', 'CAMARA')",
          "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'CAMARA MUNICIPAL')",
          "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODIGO_ORG) VALUES (2, 'PREFEITURA', 'AA')",
          "INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC, TIPO) VALUES ('01', 'TESOURO', 'T')",
          "INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC, TIPO, FONCODIGOTCE) VALUES "
          "('02', 'ESTADO', 'V', '2')"})
        QVERIFY(exec(sql));
    // The court's table is written under this path. fundSourceChosenFromTheCourtTable deletes the
    // file, so it is written again before every test.
    QVERIFY(QDir().mkpath(CaminhoBase("TD")));
    // Three string columns with year, code and description; only codes 1, 2 and 5 exist, so 8
    // later counts as a code the table lacks.
    DataPacket court;
    court.fields = {
        {"ANO", "string", 4, {}}, {"CODIGO", "string", 20, {}}, {"DESCRICAO", "string", 80, {}}};
    court.rows = {{"2011", "1", "TESOURO"}, {"2011", "2", "ESTADO"}, {"2011", "5", "UNIÃO"}};
    QVERIFY(writeDataPacket(courtFundSourcesPath(), court));
}

// The mapping column of a row without a code is light red, current or not;
// the other cells keep the list colours.
void TestMappingForms::unmappedCellsAreRed() {
    FRMFonte form;
    form.show();
    QCOMPARE(form.windowTitle(), "(VELT - DAK)");
    QCOMPARE(form.grid->model()->headerData(1, Qt::Horizontal).toString(), "Código do TCE");
    // Row 0 is fund source 01 with no court code; row 1 is 02, mapped to "2". The two list colours
    // alternate: 239,239,230 on row 0 and 247,247,239 on row 1.
    const QColor red(255, 128, 128);
    QCOMPARE(cellColour(form.grid, 0, 1), red); // the current cell too
    QCOMPARE(cellColour(form.grid, 1, 1), QColor(247, 247, 239));
    QCOMPARE(cellColour(form.grid, 0, 2), QColor(239, 239, 230));
    // Mapped by typing, the cell takes the row's colour; blanked again, red.
    form.grid->setCurrentIndex(form.grid->model()->index(1, 2));
    QVERIFY(form.grid->model()->setData(form.grid->model()->index(0, 1), "1"));
    QCOMPARE(cellColour(form.grid, 0, 1), QColor(239, 239, 230));
    // Two spaces count as no code, so the blank is taken trimmed.
    QVERIFY(form.grid->model()->setData(form.grid->model()->index(1, 1), "  "));
    QCOMPARE(cellColour(form.grid, 1, 1), red);
}

// F2 and OK store the organ chosen; F2 then Voltar on the form stores nothing.
void TestMappingForms::organChosenWithF2() {
    {
        DAKEntidade form;
        form.show();
        // The form opens on row 0, entity 1, which has no organ yet, hence red.
        QCOMPARE(form.currentRow(), 0);
        QCOMPARE(cellColour(form.grid, 0, 1), QColor(255, 128, 128));
        // Armed before F2 so the timer finds the picker that the key opens.
        answerPicker<OrganPicker>("01", true);
        QTest::keyClick(form.grid, Qt::Key_F2);
        // The pick lands in the grid at once; the database changes only on OK.
        QCOMPARE(form.grid->model()->index(0, 1).data().toString(), "01");
        form.btnOk->click();
        QCOMPARE(m_dialogs.messages, QStringList{kSaved});
        QCOMPARE(scalar("SELECT CODIGO_ORG FROM TABEMPRESA WHERE EMPRESA = 1"), QVariant("01"));

        form.grid->setCurrentIndex(form.grid->model()->index(1, 1));
        answerPicker<OrganPicker>("01", true);
        QTest::keyClick(form.grid, Qt::Key_F2);
        // Row 1 still holds the "01" from the previous accepted pick, so the check below proves
        // the cancelled pick changed nothing.
        answerPicker<OrganPicker>("AA", false); // cancelled: no change
        QTest::keyClick(form.grid, Qt::Key_F2);
        QCOMPARE(form.grid->model()->index(1, 1).data().toString(), "01");
        form.btnVoltar->click();
    }
    // The form left scope with row 1 edited but never saved, so entity 2 keeps its organ from
    // init.
    QCOMPARE(scalar("SELECT CODIGO_ORG FROM TABEMPRESA WHERE EMPRESA = 2"), QVariant("AA"));
    // OK without a change still saves and says so.
    DAKEntidade again;
    again.show();
    again.btnOk->click();
    // Messages accumulate across both forms within this test.
    QCOMPARE(m_dialogs.messages, (QStringList{kSaved, kSaved}));
}

// A refused save shows why, changes nothing and leaves the grid as typed;
// the next OK stores it.
void TestMappingForms::refusedSaveKeepsTheGrid() {
    // With the lock set to 'S', every save is refused with the lock notice.
    QVERIFY(exec("UPDATE CADCLI SET BLOQBANCO = 'S', BLOQNOME = 'ADM'"));
    DAKEntidade form;
    form.show();
    // setCurrent writes into the current row, which is 0 here and 1 after the next line.
    QVERIFY(form.setCurrent("CODIGO_ORG", "AA"));
    form.grid->setCurrentIndex(form.grid->model()->index(1, 1));
    QVERIFY(form.setCurrent("CODIGO_ORG", "01"));
    form.btnOk->click();
    QVERIFY(!m_dialogs.messages.isEmpty());
    QVERIFY2(m_dialogs.messages.join(' ').contains("bloqueado para manutenção!"),
             qPrintable(m_dialogs.messages.join(' ')));
    // COALESCE turns NULL into '-' so an unset organ can be compared as text.
    QCOMPARE(scalar("SELECT COALESCE(CODIGO_ORG, '-') FROM TABEMPRESA WHERE EMPRESA = 1"),
             QVariant("-"));
    QCOMPARE(scalar("SELECT CODIGO_ORG FROM TABEMPRESA WHERE EMPRESA = 2"), QVariant("AA"));
    QCOMPARE(form.grid->model()->index(0, 1).data().toString(), "AA");
    QCOMPARE(form.grid->model()->index(1, 1).data().toString(), "01");
    // After the refusal the form stays open on the row that was current, with both edits still
    // pending.
    QCOMPARE(form.currentRow(), 1);
    QVERIFY(form.isVisible());
    // Only the lock is lifted; the next OK stores the same pending edits without retyping them.
    QVERIFY(exec("UPDATE CADCLI SET BLOQBANCO = 'N'"));
    m_dialogs.messages.clear();
    form.btnOk->click();
    QCOMPARE(m_dialogs.messages, QStringList{kSaved});
    // LIST joins the organs in EMPRESA order, so "AA/01" means entity 1 got AA and entity 2 got
    // 01.
    QCOMPARE(scalar("SELECT LIST(CODIGO_ORG, '/') FROM (SELECT CODIGO_ORG FROM TABEMPRESA "
                    "ORDER BY EMPRESA)")
                 .toString(),
             "AA/01");
    // The current row survives the save's re-read of the grid.
    QCOMPARE(form.currentRow(), 1);
}

void TestMappingForms::fundSourceChosenFromTheCourtTable() {
    {
        FRMFonte form;
        form.show();
        // The panel shows the court's entry for the current row, which is row 0, source 01.
        QCOMPARE(form.lblTce->text(), ""); // row 01 unmapped
        answerPicker<FLFonte>("5", true);
        QTest::keyClick(form.grid, Qt::Key_F2);
        // Seventeen blanks, the code, two spaces, then the description; the same layout
        // courtFundSourceText is tested for in tst_mapping_model.cpp.
        QCOMPARE(form.lblTce->text(), QString(17, ' ') + "5  UNIÃO");
        form.btnOk->click();
        QCOMPARE(m_dialogs.messages, QStringList{kSaved});
        QCOMPARE(scalar("SELECT FONCODIGOTCE FROM FONCODIGO WHERE FONCODIGO = '01'"),
                 QVariant("5"));
        // A code the court's table lacks empties the panel.
        QVERIFY(form.setCurrent("FONCODIGOTCE", "8"));
        // Leaving row 0 and returning makes the panel be filled again for the stored code "8".
        QTest::keyClick(form.grid, Qt::Key_Down);
        QTest::keyClick(form.grid, Qt::Key_Up);
        QCOMPARE(form.lblTce->text(), "");
    }
    // Without the court's file the form says so and still edits the codes.
    QVERIFY(QFile::remove(courtFundSourcesPath()));
    m_dialogs.messages.clear();
    FRMFonte form;
    form.show();
    // Polled with QTRY_COMPARE, so a notice raised after show() has returned is still caught.
    QTRY_COMPARE(m_dialogs.messages.size(), 1);
    QVERIFY2(m_dialogs.messages[0].contains("FONTE_RECURSO_RA.XML"),
             qPrintable(m_dialogs.messages[0]));
    FLFonte list;
    // Built on its own without the file, the list reports not loaded and has no rows instead of
    // failing.
    QVERIFY(!list.loaded());
    QCOMPARE(list.rows(), 0);
}

void TestMappingForms::unitNumbersTyped() {
    // Two units of entity 2; the one at organ 099 has only a ficha with EXTRA = 'S', and the grid
    // shows one row, so it is left out.
    for (const char* sql :
         {"INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME) VALUES ('01', '002', '01', 'GAB')",
          "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME) VALUES ('01', '099', '01', 'RET')",
          "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE) VALUES "
          "(1, 2, 'N', '01', '002', '01')",
          "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE) VALUES "
          "(2, 2, 'S', '01', '099', '01')"})
        QVERIFY(exec(sql));
    DAKUnidade form;
    form.show();
    QCOMPARE(form.grid->model()->rowCount(), 1);
    QCOMPARE(form.grid->model()->headerData(3, Qt::Horizontal).toString(), "COD. DAK");
    // The header text keeps its leading space.
    QCOMPARE(form.grid->model()->headerData(6, Qt::Horizontal).toString(), " DATA LEI");
    // Typed in the cells' own editors: the date through its mask.
    for (const auto& [column, keys] : {std::pair{3, QString("12")}, std::pair{5, QString("1050")},
                                       std::pair{6, QString("10031993")}}) {
        const QModelIndex cell = form.grid->model()->index(0, column);
        form.grid->setCurrentIndex(cell);
        form.grid->edit(cell);
        // indexWidget also returns the delegate's open editor, which is how the test reaches it.
        QWidget* editor = form.grid->indexWidget(cell);
        QVERIFY(editor);
        // setText hands all the digits to the editor at once; the date editor's mask places them.
        qobject_cast<QLineEdit*>(editor)->setText(keys);
        QTest::keyClick(editor, Qt::Key_Return);
        // Return commits the value and closes the editor; QTRY waits for it to be gone.
        QTRY_VERIFY(!form.grid->indexWidget(cell)); // committed and closed
    }
    // "10031993" read as day 10, month 3, year 1993.
    QCOMPARE(form.grid->model()->index(0, 6).data(), QVariant(QDate(1993, 3, 10)));
    form.btnOk->click();
    QCOMPARE(m_dialogs.messages, QStringList{kSaved});
    QCOMPARE(scalar("SELECT CODAUDESP || '/' || LEI_NUMERO || '/' || DT_LEI FROM TABUNIDADE "
                    "WHERE ORGAO = '002'"),
             QVariant("12/1050/1993-03-10"));
}

// An organ that is not registered drops the entity out of every file: it is
// painted as a missing one, and a change naming one is refused with the
// entity and the code named; nothing of that save is stored.
void TestMappingForms::unknownOrganIsMarkedAndNotStored() {
    // Entity 6 names organ 77, which is absent from ORGAO_PRESTACAO, and appears as row 2.
    QVERIFY(exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODIGO_ORG) VALUES (6, 'FUNDO', '77')"));
    DAKEntidade form;
    form.show();
    const QColor red(255, 128, 128);
    // Its code is filled in, yet the cell is painted like an empty one.
    QCOMPARE(cellColour(form.grid, 2, 1), red); // stored elsewhere, not registered
    QCOMPARE(cellColour(form.grid, 1, 1), QColor(247, 247, 239));
    form.grid->setCurrentIndex(form.grid->model()->index(1, 1));
    // A code typed in the grid is checked against the registered organs as soon as it is set.
    QVERIFY(form.setCurrent("CODIGO_ORG", "ZZ"));
    QCOMPARE(cellColour(form.grid, 1, 1), red);
    form.grid->setCurrentIndex(form.grid->model()->index(0, 1));
    // Entity 1 gets a valid organ, but the refusal of row 1 keeps it from being stored.
    QVERIFY(form.setCurrent("CODIGO_ORG", "01"));
    form.btnOk->click();
    QCOMPARE(m_dialogs.messages.size(), 1);
    QVERIFY2(m_dialogs.messages[0].startsWith("Entidade 2: O Orgão \"ZZ\" não está cadastrado!"),
             qPrintable(m_dialogs.messages[0]));
    // The database still holds what init and this test inserted: entity 1 NULL, 2 AA, 6 77.
    QCOMPARE(scalar("SELECT LIST(COALESCE(CODIGO_ORG, '-'), '/') FROM (SELECT CODIGO_ORG FROM "
                    "TABEMPRESA ORDER BY EMPRESA)")
                 .toString(),
             "-/AA/77");
    // Corrected, everything is stored; the organ left as it was is not checked.
    form.grid->setCurrentIndex(form.grid->model()->index(1, 1));
    QVERIFY(form.setCurrent("CODIGO_ORG", "01"));
    form.btnOk->click();
    // last() because the earlier refusal is still in the list.
    QCOMPARE(m_dialogs.messages.last(), kSaved);
    QCOMPARE(scalar("SELECT LIST(COALESCE(CODIGO_ORG, '-'), '/') FROM (SELECT CODIGO_ORG FROM "
                    "TABEMPRESA ORDER BY EMPRESA)")
                 .toString(),
             "01/01/77");
}

// 31/02/2011 typed in the law's date is refused as the cell is left: the
// user is told and the cell keeps its date.
void TestMappingForms::impossibleLawDateRefused() {
    // The unit already has a law date, so the check below shows the refused entry left it
    // unchanged.
    for (const char* sql :
         {"INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME, DT_LEI) VALUES ('01', '002', "
          "'01', 'GAB', '10.03.1993')",
          "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE) VALUES "
          "(1, 2, 'N', '01', '002', '01')"})
        QVERIFY(exec(sql));
    DAKUnidade form;
    form.show();
    const QModelIndex cell = form.grid->model()->index(0, 6);
    // The 31st of February and a date of all zeros are both refused.
    for (const char* typed : {"31022011", "00002011"}) {
        form.grid->setCurrentIndex(cell);
        form.grid->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(form.grid->indexWidget(cell));
        QVERIFY(editor);
        editor->setText(typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!form.grid->indexWidget(cell));
        // The notice comes after the editor has closed, so it is polled for.
        QTRY_COMPARE(m_dialogs.messages.size(), 1);
        QVERIFY2(m_dialogs.messages[0].startsWith("Data inválida: "),
                 qPrintable(m_dialogs.messages[0]));
        QCOMPARE(cell.data(), QVariant(QDate(1993, 3, 10)));
        // The refusal leaves nothing pending, so a later OK would store nothing from it.
        QCOMPARE(form.model()->pendingCount(), 0);
        // Cleared so the next pass again expects exactly one message.
        m_dialogs.messages.clear();
    }
    // A bad date is reported, never asked about.
    QVERIFY(m_dialogs.questions.isEmpty());
}

void TestMappingForms::voltarAsksBeforeDroppingChanges() {
    DAKEntidade form;
    form.show();
    form.btnVoltar->click(); // nothing pending: closes without a question
    QVERIFY(!form.isVisible());
    QVERIFY(m_dialogs.questions.isEmpty());
    form.show();
    // Creates a pending change on row 0.
    QVERIFY(form.setCurrent("CODIGO_ORG", "01"));
    form.btnVoltar->click();
    // Not yet told to answer yes, the recorder says no, so the form stays open.
    QCOMPARE(m_dialogs.questions, QStringList{"Descartar as alterações?"});
    QVERIFY(form.isVisible());
    QVERIFY(!form.close()); // the window's close button asks the same
    QCOMPARE(m_dialogs.questions.size(), 2);
    // From now on the recorder answers yes, so the close discards the edit.
    m_dialogs.answerYes = true;
    QVERIFY(form.close());
    QVERIFY(!form.isVisible());
    // The discarded organ never reached entity 1.
    QCOMPARE(scalar("SELECT COALESCE(CODIGO_ORG, '-') FROM TABEMPRESA WHERE EMPRESA = 1"),
             QVariant("-"));
}

// QTEST_MAIN creates the QApplication these widget tests need.
QTEST_MAIN(TestMappingForms)
#include "tst_mapping_forms.moc"
