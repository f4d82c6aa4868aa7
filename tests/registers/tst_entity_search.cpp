/*
 * Checks the entity search dialog against a database that the forms fixture opens once for the
 * whole case, with two entities added in initTestCase. init clears the recorded dialog messages
 * before each slot, so a slot sees only the messages it caused. One slot expects the grid to list
 * both rows and show no message. The other gives the dialog a connection that was added but never
 * opened, and expects an error text and exactly one message once the dialog is shown.
 */
#include "FormsFixture.h"

#include "registers/PesquisaEmpresa.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QTableView>
#include <QTest>

using namespace kavra;
using namespace kavra::app;

// The entity search ("Pesquisa de Empresas").
class TestEntitySearch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { dialogs.reset(); }
    void listsTheEntities();
    void entitySearchTellsAFailedRead();

private:
    test::FormsFixture forms;
    test::RecordingDialogs& dialogs = forms.dialogs;
};

void TestEntitySearch::initTestCase() {
    QVERIFY(forms.open());
    QVERIFY(test::exec("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA DE TESTE')"));
    QVERIFY(test::exec("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CAMARA DE TESTE')"));
}

void TestEntitySearch::listsTheEntities() {
    PesquisaEmpresa search;
    QCOMPARE(search.windowTitle(), QString("Pesquisa de Empresas"));
    QVERIFY(search.errorText().isEmpty());
    QCOMPARE(search.grid()->model()->rowCount(), 2);
    QApplication::processEvents();
    QVERIFY(dialogs.messages.isEmpty());
}

void TestEntitySearch::entitySearchTellsAFailedRead() {
    {
        QSqlDatabase closed = QSqlDatabase::addDatabase("QIBASE", "never-opened");
        PesquisaEmpresa search(nullptr, closed);
        QVERIFY(!search.errorText().isEmpty());
        search.show();
        QTRY_COMPARE(dialogs.messages.size(), 1);
        QVERIFY(dialogs.messages.first().startsWith("A lista de entidades não pôde ser lida"));
    }
    // Removed only after the block has destroyed the dialog and the local handle, because Qt warns
    // when a connection that is still in use is removed.
    QSqlDatabase::removeDatabase("never-opened");
}

QTEST_MAIN(TestEntitySearch)
#include "tst_entity_search.moc"
