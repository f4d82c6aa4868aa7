/*
 * Tests MappingModel directly, without a form: opened over a definition such as entityOrgans,
 * unitNumbers or fundSources, edited with setData, stored with save. Edits stay pending until
 * save, which returns std::nullopt on success and an ErrorTranslation otherwise. A refused save
 * stores none of the edits and keeps every one pending. Each test builds its own GeneratorFixture
 * and loads kFixture. The first test then runs the export generators to show that saved mappings
 * reach the files.
 */
#include "GeneratorFixture.h"

#include "data/Connection.h"
#include "data/DataPacket.h"
#include "data/Query.h"
#include "data/VeltSettings.h"
#include "export/files/FileGroups.h"
#include "registers/MappingModel.h"

#include <QScopeGuard>
#include <QSqlQuery>
#include <QTest>

using namespace kavra;
using test::GeneratorFixture;

namespace {
// Reads the stored value through the application's connection, independent of the model under
// test.
QVariant scalar(const QString& sql) {
    return firstValue(Connection::database(), Sql(sql));
}

// Empty both when the save succeeded and when the translation has no message, so a non-empty
// result means a refusal with a reason.
QString firstText(const std::optional<ErrorTranslation>& t) {
    return t && !t->messages.isEmpty() ? t->messages[0].text : QString();
}

// Organ 01 of municipality 35; entities 1 (no organ yet) and 2; unit 01.002.01
// unnumbered with a budget sheet; unit 01.099.01 with an extra-budget sheet only;
// fund source 01 unmapped, used by a commitment of March.
const char* const kFixture[] = {
    "INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, CODIGO_MUN_ORG, TIPO_ORG) VALUES ('01', 35, '00')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, ADM) VALUES (1, 'PREFEITURA', 'D')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CAMARA')",
    "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME) VALUES ('01', '002', '01', 'GABINETE')",
    "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME) VALUES ('01', '099', '01', 'RETENCOES')",
    "INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC, TIPO) VALUES ('01', 'TESOURO', 'T')",
    "INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC, TIPO, FONCODIGOTCE) VALUES "
    "('02', 'ESTADO', 'V', '2')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, FONCODIGO) VALUES "
    "(1, 1, 'N', '01', '002', '01', '01')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE) VALUES "
    "(2, 1, 'S', '01', '099', '01')",
    "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA, CODIF, VADEM) VALUES "
    "(1, 3, '02.03.2011', 1, 1, 100)",
};

// Looks the column up by name, so the tests do not depend on the column order of each definition.
QModelIndex cell(const MappingModel& m, int row, const char* column) {
    return m.index(row, m.columnOf(QString::fromLatin1(column)));
}

// Drops the trailing CRLF and splits on commas; quoted fields keep their quotes, so compare with
// "\"5\"".
QList<QByteArray> fields(const QByteArray& file) {
    return file.trimmed().split(',');
}
} // namespace

class TestMappingModel : public QObject {
    Q_OBJECT
private slots:
    void mappingsReachTheExportFiles();
    void refusedSaveStoresNothingAndKeepsEveryEdit();
    void unitChangedElsewhereIsNotOverwritten();
    void textCellsShowTheirWholeTextOnHover();
    void largeTableIsReadAsItIsScrolled();
    void courtFundSourceText();
};

// What the user types in each grid is what the next export writes: the organ
// in UO, the unit's number and law in UG, the court's source in RP.
void TestMappingModel::mappingsReachTheExportFiles() {
    GeneratorFixture f;
    QVERIFY(f.ready());
    QVERIFY(f.load(kFixture));

    MappingModel entities(Connection::database(), entityOrgans());
    QVERIFY(entities.open());
    QCOMPARE(entities.rowCount(), 2);
    // Entity 1 has no organ, so its row counts as unmapped until the edit below.
    QVERIFY(entities.unmapped(0));
    QVERIFY(entities.setData(cell(entities, 0, "CODIGO_ORG"), "01"));
    QVERIFY(!entities.unmapped(0));
    QCOMPARE(entities.value(0, "NOME").toString(), "PREFEITURA");   // shown beside the change
    // The refused edit adds nothing, so only the organ change is pending.
    QVERIFY(!entities.setData(cell(entities, 0, "NOME"), "OUTRO")); // host's own column
    QCOMPARE(entities.pendingCount(), 1);

    MappingModel units(Connection::database(), unitNumbers());
    QVERIFY(units.open());
    QCOMPARE(units.rowCount(), 1); // the extra-budget unit is not numbered
    QVERIFY(units.setData(cell(units, 0, "CODAUDESP"), "7"));
    QVERIFY(units.setData(cell(units, 0, "LEI_NUMERO"), "1050"));
    // The date is given as day/month/year text and stored as a date.
    QVERIFY(units.setData(cell(units, 0, "DT_LEI"), "10/03/1993"));

    MappingModel sources(Connection::database(), fundSources());
    QVERIFY(sources.open());
    QVERIFY(sources.unmapped(0) && !sources.unmapped(1));
    QVERIFY(sources.setData(cell(sources, 0, "FONCODIGOTCE"), "9"));
    QVERIFY(sources.setData(cell(sources, 0, "FONCODIGOTCE"), "")); // back as read: no change
    QCOMPARE(sources.pendingCount(), 0);
    // After the cancelled "9", only "5" is pending for source 01.
    QVERIFY(sources.setData(cell(sources, 0, "FONCODIGOTCE"), "5"));

    // All three models save in turn; each must succeed.
    for (MappingModel* m : {&entities, &units, &sources})
        QCOMPARE(m->save(), std::nullopt);
    QCOMPARE(entities.pendingCount(), 0);
    QCOMPARE(entities.value(0, "CODIGO_ORG").toString(), "01"); // read again
    // Entity 2 was never edited and keeps a NULL organ.
    QCOMPARE(scalar("SELECT COUNT(*) FROM TABEMPRESA WHERE CODIGO_ORG IS NULL").toInt(), 1);

    // Runs the budget, basic and expense-document generators for the fixture's default inputs; the
    // March files land under 03/.
    ExportRun& run = f.prepare(f.inputs());
    ARQUIVOS_ORCAMENTO(run, QString());
    ARQUIVOS_BASICOS(run);
    DOCUMENTOS_DESPESA_II(run);
    // Entity 1 now carries organ 01, and the line shows its name and ADM 'D'.
    QCOMPARE(f.file("03/UO201103.BAS"),
             QByteArray("\"104\",\"035\",201100,\"01\",\"01\",\"00\",\"PREFEITURA\",\"D\"\r\n"));
    // The unit number 7 appears unquoted, and the law is written as its number and year separated
    // by a blank.
    QCOMPARE(f.file("03/UG201103.BAS"),
             QByteArray("\"108\",\"035\",201100,7,\"01\",\"01\",20110101,201101,\"GABINETE\","
                        "20110101,\"1050 1993\"\r\n"));
    // The eighth field of the commitment's line is the court code saved for source 01, which ficha
    // 1 uses.
    QCOMPARE(fields(f.file("03/RP201103.DCD")).value(7), QByteArray("\"5\""));
}

// Two rows changed, the second refused by the database: neither is stored,
// both stay as typed, and once corrected the same save stores both.
void TestMappingModel::refusedSaveStoresNothingAndKeepsEveryEdit() {
    GeneratorFixture f;
    QVERIFY(f.ready());
    QVERIFY(f.load(kFixture));
    // With the lock off, the only cause of refusal is the code that is too long.
    QVERIFY(f.exec("UPDATE CADCLI SET BLOQBANCO = 'N'"));
    MappingModel m(Connection::database(), entityOrgans());
    QVERIFY(m.open());
    QVERIFY(m.setData(cell(m, 0, "CODIGO_ORG"), "01"));
    QVERIFY(m.setData(cell(m, 1, "CODIGO_ORG"), "ABC")); // longer than the column
    const auto refusal = m.save();
    QVERIFY(!firstText(refusal).isEmpty());
    // Row 0 was valid, but a save is all or nothing, so neither organ is stored.
    QCOMPARE(scalar("SELECT COUNT(*) FROM TABEMPRESA WHERE CODIGO_ORG IS NOT NULL").toInt(), 0);
    QCOMPARE(m.pendingCount(), 2);
    QCOMPARE(m.value(0, "CODIGO_ORG").toString(), "01");
    QCOMPARE(m.value(1, "CODIGO_ORG").toString(), "ABC");

    // Only row 1 is corrected; row 0 is still pending, and the same save stores both.
    QVERIFY(m.setData(cell(m, 1, "CODIGO_ORG"), "01"));
    QCOMPARE(m.save(), std::nullopt);
    QCOMPARE(scalar("SELECT COUNT(*) FROM TABEMPRESA WHERE CODIGO_ORG = '01'").toInt(), 2);

    // A date that does not exist is refused as it is typed: nothing waits,
    // nothing reaches the database.
    MappingModel units(Connection::database(), unitNumbers());
    QVERIFY(units.open());
    // An impossible day, an all-zero date and a date with a blank month are each refused by
    // setData itself.
    for (const char* typed : {"31/02/1993", "00/00/1993", "12/  /1993"})
        QVERIFY(!units.setData(cell(units, 0, "DT_LEI"), typed));
    QCOMPARE(units.pendingCount(), 0);
    // The refused dates leave the value as read, NULL from the fixture.
    QVERIFY(units.value(0, "DT_LEI").isNull());
    QVERIFY(units.setData(cell(units, 0, "DT_LEI"), "28/02/1993"));
    QCOMPARE(units.value(0, "DT_LEI"), QVariant(QDate(1993, 2, 28)));
    // A mask with no digits is taken as clearing the date.
    QVERIFY(units.setData(cell(units, 0, "DT_LEI"), "__/__/____")); // emptied: no date
    QVERIFY(units.value(0, "DT_LEI").isNull());
}

// The key has three columns; another program's number is kept and the
// user's edit waits.
// A name cut by a narrow column is read whole as the cell's tip; numbers and
// empty cells have none.
void TestMappingModel::textCellsShowTheirWholeTextOnHover() {
    GeneratorFixture f;
    QVERIFY(f.ready());
    QVERIFY(f.load(kFixture));
    MappingModel m(Connection::database(), unitNumbers());
    QVERIFY(m.open());
    QVERIFY(m.rowCount() > 0);
    // NOME has a tip with its whole text.
    QCOMPARE(cell(m, 0, "NOME").data(Qt::ToolTipRole).toString(), QString("GABINETE"));
    // CODAUDESP is NULL in the fixture, so this covers both a numeric column and an empty cell.
    QVERIFY(!cell(m, 0, "CODAUDESP").data(Qt::ToolTipRole).isValid());
}

void TestMappingModel::unitChangedElsewhereIsNotOverwritten() {
    GeneratorFixture f;
    QVERIFY(f.ready());
    QVERIFY(f.load(kFixture));
    // A second budget unit under the same organ, so the model reads two rows.
    QVERIFY(f.exec("INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME) VALUES "
                   "('01', '002', '02', 'VIZINHA')"));
    QVERIFY(f.exec("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE) VALUES "
                   "(3, 1, 'N', '01', '002', '02')"));
    MappingModel m(Connection::database(), unitNumbers());
    QVERIFY(m.open());
    QCOMPARE(m.rowCount(), 2);
    {
        QString error;
        // A second connection to the same database changes row 0 after the model has read it.
        QSqlDatabase other = Connection::open("other", Connection::database().databaseName(),
                                              VeltSettings::read(), &error);
        QVERIFY2(other.isOpen(), qPrintable(error));
        QVERIFY(QSqlQuery(other).exec("UPDATE TABUNIDADE SET CODAUDESP = 3 WHERE "
                                      "ORGAO = '002' AND UNIDADE = '01'"));
        // The QSqlDatabase goes out of scope before removeDatabase, since Qt warns about removing
        // a connection that is still in use.
        other.close();
    }
    QSqlDatabase::removeDatabase("other");
    QVERIFY(m.setData(cell(m, 0, "CODAUDESP"), "1"));
    QVERIFY(m.setData(cell(m, 1, "CODAUDESP"), "2"));
    // The save finds row 0 changed since it was read and is refused with the other-user message.
    const auto refusal = m.save();
    QVERIFY(firstText(refusal).contains("alterado ou excluído por outro usuário"));
    // The other connection's 3 is kept, and row 1's 2 is not stored either, since the save is all
    // or nothing.
    QCOMPARE(scalar("SELECT LIST(COALESCE(CODAUDESP, 0), '/') FROM (SELECT CODAUDESP FROM "
                    "TABUNIDADE WHERE ORGAO = '002' ORDER BY UNIDADE)")
                 .toString(),
             "3/0");
    QCOMPARE(m.pendingCount(), 2);
    QCOMPARE(m.value(0, "CODAUDESP").toInt(), 1);
}

// Thousands of fund sources: opening reads one block, scrolling the next.
void TestMappingModel::largeTableIsReadAsItIsScrolled() {
    GeneratorFixture f;
    QVERIFY(f.ready());
    // Inserts codes 0000 to 2999, padded to four digits and all without a court code.
    QVERIFY(f.exec("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 3000) DO BEGIN "
                   "INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC, TIPO) VALUES "
                   "(LPAD(:I, 4, '0'), 'FONTE ' || :I, 'T'); I = I + 1; END END"));
    MappingModel m(Connection::database(), fundSources());
    QVERIFY(m.open());
    // Opening reads one block, fewer than all 3000 rows.
    QVERIFY(m.rowCount() > 0 && m.rowCount() < 3000);
    QVERIFY(m.canFetchMore({}));
    while (m.canFetchMore({}))
        m.fetchMore({});
    QCOMPARE(m.rowCount(), 3000);
    // Row 2999 holds code "2999", so the rows come in code order.
    QCOMPARE(m.value(2999, "FONCODIGO").toString(), "2999");
    QVERIFY(m.unmapped(2999));
}

void TestMappingModel::courtFundSourceText() {
    DataPacket table;
    table.fields = {
        {"ANO", "string", 4, {}}, {"CODIGO", "string", 20, {}}, {"DESCRICAO", "string", 80, {}}};
    // The second row's code and description carry trailing blanks, and both are trimmed in the
    // expected text.
    table.rows = {{"2011", "1", "TESOURO"}, {"2011", "92  ", "PROPRIOS "}};
    const QString blanks(17, ' ');
    const struct {
        QString code;
        QString text;
    } cases[] = {
        {"1", blanks + "1  TESOURO"}, {"92", blanks + "92  PROPRIOS"}, {"7", ""}, {"", ""}};
    for (const auto& c : cases)
        QCOMPARE(kavra::courtFundSourceText(table, c.code), c.text);
}

// QTEST_MAIN provides the application object and runs every private slot in declaration order.
QTEST_MAIN(TestMappingModel)
#include "tst_mapping_model.moc"
