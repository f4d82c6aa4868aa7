#include "TestDatabase.h"

#include "data/Connection.h"
#include "data/Query.h"
#include "data/VeltSettings.h"
#include "registers/PayrollTypes.h"
#include "registers/RegisterList.h"
#include "registers/RegisterModel.h"
#include "registers/Registers.h"
#include "registers/TypedDate.h"

#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTest>

using namespace kavra;
using test::exec;

namespace {
QSqlDatabase db() {
    return Connection::database();
}

QVariant scalar(const QString& sql) {
    return firstValue(db(), Sql(sql));
}

int count(const QString& where) {
    return scalar("SELECT COUNT(*) FROM ORGAO_PRESTACAO WHERE " + where).toInt();
}

QString firstText(const std::optional<ErrorTranslation>& t) {
    return t && !t->messages.isEmpty() ? t->messages[0].text : QString();
}
} // namespace

class TestRegisterModel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { Connection::close(); }
    void init();
    void organRoundTripWithTheCodeTheDatabaseGives();
    void refusalsAreTranslatedAndKeepTheEdits_data();
    void refusalsAreTranslatedAndKeepTheEdits();
    void refusedDeletionBringsTheRowBack();
    void saveFailingHalfWayStoresNothing();
    void rowChangedElsewhereIsNotOverwritten_data();
    void rowChangedElsewhereIsNotOverwritten();
    void managerWithoutAnEntityIsNotStored();
    void worksKeepTheColumnsOfTheExport();
    void workNeedsARegisteredOrgan_data();
    void workNeedsARegisteredOrgan();
    void searchTextIsBound();
    void searchIgnoresCaseAndAccents();
    void typedDates();
    void listOrderAndCodes();
    void townHallData();
    void payrollPairs();
    void payrollPairChecks();
    void categorySearchMatchesLeadingDigits();

private:
    std::unique_ptr<test::ProgramFixture> m_program;
};

void TestRegisterModel::initTestCase() {
    m_program = std::make_unique<test::ProgramFixture>();
    QVERIFY(m_program->withConnection());
}

// Town hall AA used by entity 1, organ 01 used by none.
void TestRegisterModel::init() {
    for (const char* sql :
         {"UPDATE CADCLI SET BLOQBANCO = 'N'", "DELETE FROM KAVRA_GEST", "DELETE FROM KAVRA_OBRA",
          "DELETE FROM TABEMPRESA", "DELETE FROM ORGAO_PRESTACAO",
          "INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, NOME_ORG, CNPJ_ORG, ENDERECO_ORG, CEP_ORG, "
          "FONE_ORG, FAX_ORG, EMAIL_ORG, TIPO_ORG, CODIGO_MUN_ORG) VALUES ('AA', 'PREFEITURA', "
          "'12345678000190', 'RUA A, 1', '12345000', '1133334444', '1133335555', 'pm@x.br', "
          "'00', 35)",
          "INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, NOME_ORG) VALUES ('01', 'CAMARA')",
          "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODIGO_ORG) VALUES (1, 'PREFEITURA', 'AA')"})
        QVERIFY(exec(sql));
}

void TestRegisterModel::organRoundTripWithTheCodeTheDatabaseGives() {
    RegisterModel m(db(), organsTable());
    m.insert({{"CODIGO_ORG", "0"}});
    m.setValue("NOME_ORG", "FUNDO DE SAÚDE");
    m.setValue("CODIGO_MUN_ORG", "35");
    m.setValue("EMAIL_ORG", ""); // empty is stored as NULL
    QCOMPARE(m.save(), std::nullopt);
    // 01 is taken: the first free two-digit code.
    QCOMPARE(m.value("CODIGO_ORG").toString(), "02");
    QCOMPARE(scalar("SELECT NOME_ORG FROM ORGAO_PRESTACAO WHERE CODIGO_ORG = '02' AND "
                    "CODIGO_MUN_ORG = 35 AND EMAIL_ORG IS NULL"),
             QVariant("FUNDO DE SAÚDE"));
    QVERIFY(m.edit());
    m.setValue("NOME_ORG", "FUNDO MUNICIPAL");
    QCOMPARE(m.save(), std::nullopt);
    QCOMPARE(count("CODIGO_ORG = '02' AND NOME_ORG = 'FUNDO MUNICIPAL'"), 1);
    QVERIFY(m.remove());
    QCOMPARE(m.save(), std::nullopt);
    QCOMPARE(count("CODIGO_ORG = '02'"), 0);
    QVERIFY(!m.hasRow());
    QVERIFY(!m.remove()); // nothing loaded: nothing to delete
}

void TestRegisterModel::refusalsAreTranslatedAndKeepTheEdits_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("code"); // the code typed on the new row
    QTest::addColumn<QString>("message");
    QTest::newRow("duplicate key") << ""
                                   << "AA"
                                   << "Violação de Chave Primária! Registro já Existe";
    QTest::newRow("locked database") << "UPDATE CADCLI SET BLOQBANCO = 'S', BLOQNOME = 'ADM'"
                                     << "07"
                                     << "Usuário responsável pelo bloqueio: ADM";
}

void TestRegisterModel::refusalsAreTranslatedAndKeepTheEdits() {
    QFETCH(QString, setup);
    QFETCH(QString, code);
    QFETCH(QString, message);
    if (!setup.isEmpty())
        QVERIFY(exec(setup));
    RegisterModel m(db(), organsTable());
    m.insert({{"CODIGO_ORG", "0"}});
    m.setValue("CODIGO_ORG", code);
    m.setValue("NOME_ORG", "NOVO");
    const auto refusal = m.save();
    QVERIFY2(firstText(refusal).contains(message), qPrintable(firstText(refusal)));
    QCOMPARE(m.state(), RegisterModel::State::Insert);
    QCOMPARE(m.value("NOME_ORG").toString(), "NOVO");
    QCOMPARE(count("NOME_ORG = 'NOVO'"), 0);
}

void TestRegisterModel::refusedDeletionBringsTheRowBack() {
    RegisterModel m(db(), organsTable());
    QVERIFY(m.load("AA"));
    QVERIFY(m.remove());
    const auto refusal = m.save();
    QVERIFY2(firstText(refusal).contains("Erro de chave estrangeira:\nFK_TABEMPRESA_ORGAO"),
             qPrintable(firstText(refusal)));
    QCOMPARE(m.pendingCount(), 0);
    QVERIFY(m.hasRow());
    QCOMPARE(count("CODIGO_ORG = 'AA'"), 1);
    // A code that entities name cannot be changed either.
    QVERIFY(m.edit());
    m.setValue("CODIGO_ORG", "AB");
    QVERIFY(firstText(m.save()).contains("FK_TABEMPRESA_ORGAO"));
}

void TestRegisterModel::saveFailingHalfWayStoresNothing() {
    RegisterModel m(db(), organsTable());
    m.insert({{"CODIGO_ORG", "10"}, {"NOME_ORG", "PRIMEIRO"}});
    m.post();
    QVERIFY(m.load("01"));
    QVERIFY(m.edit());
    m.setValue("NOME_ORG", "CAMARA EDITADA");
    m.post();
    m.insert({{"CODIGO_ORG", "AA"}, {"NOME_ORG", "REPETIDO"}}); // the third change is refused
    QCOMPARE(m.pendingCount(), 3);
    QVERIFY(firstText(m.save()).contains("PK_ORGAO_PRESTACAO"));
    QCOMPARE(count("CODIGO_ORG = '10'"), 0);
    QCOMPARE(count("NOME_ORG = 'CAMARA'"), 1);
    QCOMPARE(m.pendingCount(), 3);
    QCOMPARE(m.value("NOME_ORG").toString(), "REPETIDO");
    // Corrected, the same save stores all three.
    m.setValue("CODIGO_ORG", "11");
    QCOMPARE(m.save(), std::nullopt);
    QCOMPARE(count("CODIGO_ORG IN ('10', '11') OR NOME_ORG = 'CAMARA EDITADA'"), 3);
}

void TestRegisterModel::rowChangedElsewhereIsNotOverwritten_data() {
    QTest::addColumn<QString>("elsewhere");
    QTest::addColumn<bool>("deleting");
    QTest::newRow("changed, then edited")
        << "UPDATE ORGAO_PRESTACAO SET FONE_ORG = '999' WHERE CODIGO_ORG = '01'" << false;
    QTest::newRow("deleted, then edited")
        << "DELETE FROM ORGAO_PRESTACAO WHERE CODIGO_ORG = '01'" << false;
    QTest::newRow("changed, then deleted")
        << "UPDATE ORGAO_PRESTACAO SET FONE_ORG = '999' WHERE CODIGO_ORG = '01'" << true;
}

void TestRegisterModel::rowChangedElsewhereIsNotOverwritten() {
    QFETCH(QString, elsewhere);
    QFETCH(bool, deleting);
    RegisterModel m(db(), organsTable());
    QVERIFY(m.load("01"));

    // Another program's connection commits its change after the row was read.
    QString error;
    QSqlDatabase other =
        Connection::open("other", m_program->databasePath(), VeltSettings::read(), &error);
    auto closeOther = qScopeGuard([&] {
        other.close();
        other = {};
        QSqlDatabase::removeDatabase("other");
    });
    QVERIFY2(other.isOpen(), qPrintable(error));
    QVERIFY(QSqlQuery(other).exec(elsewhere));

    if (deleting) {
        QVERIFY(m.remove());
    } else {
        QVERIFY(m.edit());
        m.setValue("NOME_ORG", "MINHA VERSAO");
    }
    const auto refusal = m.save();
    QVERIFY(refusal.has_value());
    QCOMPARE(refusal->messages.size(), 1);
    QCOMPARE(refusal->messages[0].caption, "Atenção");
    QVERIFY(refusal->messages[0].text.contains("alterado ou excluído por outro usuário"));
    QCOMPARE(count("NOME_ORG = 'MINHA VERSAO'"), 0);
    QCOMPARE(count("CODIGO_ORG = '01' AND FONE_ORG = '999'"),
             elsewhere.startsWith("UPDATE") ? 1 : 0);
    if (!deleting)
        QCOMPARE(m.value("NOME_ORG").toString(), "MINHA VERSAO");
}

// The entity's name is read with the row; an entity that does not exist
// leaves it empty and the manager is refused before anything is written.
void TestRegisterModel::managerWithoutAnEntityIsNotStored() {
    RegisterModel m(db(), managersTable());
    m.insert({{"CODIGO", 0}, {"EMPRESA", 99}, {"NOME", "ANA"}, {"TIPO", "1"}});
    QCOMPARE(firstText(m.save()),
             "Atenção!!! \r\rCampo de Preencimento Obrigatório!!!\r\rFavor Informar um Valor");
    QCOMPARE(scalar("SELECT COUNT(*) FROM KAVRA_GEST").toInt(), 0);
    m.setValue("EMPRESA", 1);
    m.setValue("NOME_1", "PREFEITURA");
    QCOMPARE(m.save(), std::nullopt);
    QVERIFY(m.value("CODIGO").toInt() > 0);
    QCOMPARE(m.value("NOME_1").toString(), "PREFEITURA");
    QVERIFY(m.value("DT_INICIO").isNull());
}

void TestRegisterModel::worksKeepTheColumnsOfTheExport() {
    QVERIFY(exec("INSERT INTO KAVRA_OBRA (CODIGO_OBR, NUMERO_OBR, UNI_ORCAMENTARIA_OBR, ORGAO_OBR, "
                 "DESCRICAO_OBR, VALOR_OBR) VALUES (5, 77, 3, 'AA', 'PONTE', 10.5)"));
    RegisterModel m(db(), worksTable());
    QVERIFY(m.load(5));
    QCOMPARE(m.value("NOME_ORG").toString(), "PREFEITURA");
    QVERIFY(m.edit());
    m.setValue("DESCRICAO_OBR", QString(600, 'x'));
    m.setValue("DATA_PRESTACAO_OBR", QDate(2011, 3, 31));
    QCOMPARE(m.save(), std::nullopt);
    QCOMPARE(scalar("SELECT NUMERO_OBR || '/' || UNI_ORCAMENTARIA_OBR || '/' || "
                    "CHAR_LENGTH(DESCRICAO_OBR) FROM KAVRA_OBRA WHERE CODIGO_OBR = 5 AND "
                    "DATA_PRESTACAO_OBR = '31.03.2011'"),
             QVariant("77/3/600"));
    // A work whose organ does not exist can still be opened, to be mended.
    QVERIFY(exec("UPDATE KAVRA_OBRA SET ORGAO_OBR = 'ZZ'"));
    QVERIFY(m.load(5));
    QVERIFY(m.value("NOME_ORG").isNull());
}

// A work is stored only with an organ of the register; nothing of a refused
// save is written, and the same row with a registered organ is stored.
void TestRegisterModel::workNeedsARegisteredOrgan_data() {
    QTest::addColumn<QVariant>("organ");
    QTest::addColumn<QString>("message");
    QTest::newRow("no organ") << QVariant() << "Informe o Orgão pertencente à Obra!";
    QTest::newRow("blank organ") << QVariant("  ") << "Informe o Orgão pertencente à Obra!";
    QTest::newRow("unknown organ") << QVariant("77") << "O Orgão \"77\" não está cadastrado!";
}

void TestRegisterModel::workNeedsARegisteredOrgan() {
    QFETCH(QVariant, organ);
    QFETCH(QString, message);
    RegisterModel m(db(), worksTable());
    m.insert({{"CODIGO_OBR", 0}, {"TIPO_OBR", "O"}, {"DESCRICAO_OBR", "PONTE"}});
    m.setValue("ORGAO_OBR", organ);
    const std::optional<ErrorTranslation> refusal = m.save();
    QVERIFY2(firstText(refusal).startsWith(message), qPrintable(firstText(refusal)));
    QCOMPARE(scalar("SELECT COUNT(*) FROM KAVRA_OBRA").toInt(), 0);
    QVERIFY(m.editing());
    m.setValue("ORGAO_OBR", "01");
    QCOMPARE(m.save(), std::nullopt);
    QCOMPARE(scalar("SELECT ORGAO_OBR FROM KAVRA_OBRA"), QVariant("01"));
    QCOMPARE(m.value("NOME_ORG").toString(), "CAMARA");
}

// A code is bound into the statement; a search by name reads every row in
// the name's order and the list model keeps those that contain the text.
void TestRegisterModel::searchTextIsBound() {
    struct Case {
        std::optional<SearchBy> by;
        QString text;
        QStringList codes;
    };
    const QList<Case> cases = {{SearchBy::Code, "AA", {"AA"}},
                               {SearchBy::Code, "0'", {}},
                               {SearchBy::Code, "AAA", {}},
                               {SearchBy::Code, " aa", {"AA"}},
                               {SearchBy::Name, "", {"CAMARA", "PREFEITURA"}},
                               {SearchBy::Name, "REF", {"PREFEITURA"}},
                               {SearchBy::Name, "D'AGUA", {}},
                               {std::nullopt, "", {"AA", "01"}}};
    for (const Case& c : cases) {
        QSqlQueryModel rows;
        rows.setQuery(runStatement(db(), listStatement(organsList(), c.by, c.text), false));
        while (rows.canFetchMore())
            rows.fetchMore();
        RegisterListModel list;
        list.setSourceModel(&rows);
        list.setSearchColumn(organsList().nameField);
        list.setSearchText(c.by == SearchBy::Name ? c.text : QString());
        QStringList got;
        for (int r = 0; r < list.rowCount(); ++r)
            got << list.index(r, c.by == SearchBy::Name ? 2 : 0).data().toString();
        if (!c.by)
            got.sort();
        QCOMPARE(got, c.by ? c.codes : QStringList({"01", "AA"}));
    }
    for (const char* typed : {"abc", "99999999999"}) { // no number, or too large for one
        QSqlQuery q = runStatement(db(), listStatement(worksList(), SearchBy::Code, typed));
        QVERIFY(!fetchNext(q));
    }
}

void TestRegisterModel::searchIgnoresCaseAndAccents() {
    struct Case {
        const char* name;
        const char* typed;
        bool found;
    };
    const Case cases[] = {{"ÁGUA E ESGOTO", "agua", true},
                          {"ÁGUA E ESGOTO", "AGUA", true},
                          {"CÂMARA MUNICIPAL", "camara", true},
                          {"câmara", "CÂMARA", true},
                          {"FUNDAÇÃO", "fundacao", true},
                          {"PREFEITURA", "", true},
                          {"PREFEITURA", "  refe ", true},
                          {"CAMARA", "ÁGUA", false},
                          {"JOÃO", "joao", true},
                          {"JOÃO", "josé", false}};
    for (const Case& c : cases)
        QVERIFY2(searchMatches(QString::fromUtf8(c.name), QString::fromUtf8(c.typed)) == c.found,
                 qPrintable(QString::fromUtf8(c.name) + " / " + QString::fromUtf8(c.typed)));
}

// What the date mask gives back: nothing typed, a whole existing date, or a
// text refused as the field is left.
void TestRegisterModel::typedDates() {
    using K = TypedDate::Kind;
    const QList<std::tuple<QString, K, QDate>> cases = {
        {"", K::Empty, {}},
        {"__/__/____", K::Empty, {}},
        {"  /  /    ", K::Empty, {}},
        {"//", K::Empty, {}},
        {"01/02/2011", K::Valid, QDate(2011, 2, 1)},
        {"29/02/2012", K::Valid, QDate(2012, 2, 29)},
        {"29/02/2011", K::Impossible, {}},
        {"31/02/2011", K::Impossible, {}},
        {"31/04/2011", K::Impossible, {}},
        {"00/01/2011", K::Impossible, {}},
        {"10/13/2011", K::Impossible, {}},
        {"12/03/20__", K::Impossible, {}},
        {"12/__/2011", K::Impossible, {}},
    };
    for (const auto& [text, kind, date] : cases) {
        const TypedDate d = readTypedDate(text);
        QVERIFY2(d.kind == kind, qPrintable(text));
        QCOMPARE(d.date, date);
        QCOMPARE(d.refused(), kind == K::Impossible);
    }
    QVERIFY(impossibleDateMessage(" 31/02/2011 ").text.startsWith("Data inválida: 31/02/2011\r"));
}

// Names in the Portuguese order, codes with their meaning beside them.
void TestRegisterModel::listOrderAndCodes() {
    QVERIFY(exec("INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, NOME_ORG, TIPO_ORG) VALUES "
                 "('02', 'JOSÉ', '02')"));
    QVERIFY(exec("INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, NOME_ORG, TIPO_ORG) VALUES "
                 "('03', 'JOÃO', '77')"));
    QSqlQueryModel rows;
    rows.setQuery(runStatement(db(), listStatement(organsList(), SearchBy::Name, ""), false));
    while (rows.canFetchMore())
        rows.fetchMore();
    RegisterListModel list;
    list.setSourceModel(&rows);
    list.setCodes(1, organKinds());
    list.sort(organsList().sortField);
    QStringList got;
    for (int r = 0; r < list.rowCount(); ++r)
        got << list.index(r, 2).data().toString() + "|" + list.index(r, 1).data().toString();
    QCOMPARE(got, QStringList({"CAMARA|", "JOÃO|77", "JOSÉ|02 - Câmara Municipal",
                               "PREFEITURA|00 - Prefeitura Municipal"}));
    // The shown text, meaning included, is the cell's tip; an empty cell has none.
    QCOMPARE(list.index(2, 1).data(Qt::ToolTipRole).toString(), "02 - Câmara Municipal");
    QVERIFY(!list.index(0, 1).data(Qt::ToolTipRole).isValid());
    QCOMPARE(codeWithMeaning("1", managerRoles()), "1 - ORDENADOR DE DESPESA");
    QCOMPARE(codeWithMeaning("00", posts()), "00 - Prefeito"); // already with its code
}

void TestRegisterModel::townHallData() {
    const auto data = kavra::townHallData(db());
    QVERIFY(data.has_value());
    QCOMPARE(data->keys(), QStringList({"CEP_ORG", "CNPJ_ORG", "EMAIL_ORG", "ENDERECO_ORG",
                                        "FAX_ORG", "FONE_ORG"}));
    QCOMPARE(data->value("CNPJ_ORG").toString(), "12345678000190");
    QVERIFY(exec("DELETE FROM TABEMPRESA"));
    QVERIFY(exec("DELETE FROM ORGAO_PRESTACAO WHERE CODIGO_ORG = 'AA'"));
    QCOMPARE(kavra::townHallData(db()), std::nullopt);
}

// The pair is the key: one category with two types, a pair added twice stored once.
void TestRegisterModel::payrollPairs() {
    QVERIFY(exec("DELETE FROM KAVRA_FOLHA"));
    auto pairs = [] {
        QSqlQuery q = runStatement(db(), payrollTypesList());
        QStringList got;
        while (fetchNext(q))
            got << q.value(0).toString() + ' ' + q.value(1).toString();
        got.sort();
        return got;
    };
    QCOMPARE(addPayrollType(db(), "3.1.90.11.00", "AN"), std::nullopt);
    QCOMPARE(addPayrollType(db(), "3.1.90.11.00", "AD"), std::nullopt);
    QCOMPARE(addPayrollType(db(), "3.1.90.11.00", "AN"), std::nullopt);
    QCOMPARE(pairs(), QStringList({"3.1.90.11.00 AD", "3.1.90.11.00 AN"}));

    // Removing one type leaves the other of the same category.
    QCOMPARE(removePayrollType(db(), "3.1.90.11.00", "AD"), std::nullopt);
    QCOMPARE(pairs(), QStringList({"3.1.90.11.00 AN"}));

    // A locked database refuses both, with the reason, and nothing changes.
    QVERIFY(exec("UPDATE CADCLI SET BLOQBANCO = 'S', BLOQNOME = 'ADM'"));
    QVERIFY(firstText(addPayrollType(db(), "3.1.90.13.00", "IN")).contains("bloqueado"));
    QVERIFY(firstText(removePayrollType(db(), "3.1.90.11.00", "AN")).contains("bloqueado"));
    QCOMPARE(pairs(), QStringList({"3.1.90.11.00 AN"}));
}

void TestRegisterModel::payrollPairChecks() {
    struct Case {
        QString catec, tipo;
        PairProblem problem;
    };
    const QList<Case> cases = {{"3.1.90.11.00", "AN", PairProblem::None},
                               {"3.1.90.11.0", "AN", PairProblem::InvalidCategory}, // seven digits
                               {"3.1.90.11.00", "", PairProblem::NoType},
                               {"", "", PairProblem::InvalidCategory},
                               {"3.1.90.11.000", "AN", PairProblem::InvalidCategory}};
    for (const Case& c : cases)
        QVERIFY(checkPair(c.catec, c.tipo) == c.problem);
    QCOMPARE(pairProblemMessage(PairProblem::InvalidCategory).text,
             "A Conta Selecionada é Inválida!");
    QCOMPARE(pairProblemMessage(PairProblem::NoType).text,
             "Selecione um Tipo de Folha de Pagamento!");
}

void TestRegisterModel::categorySearchMatchesLeadingDigits() {
    for (const char* sql :
         {"INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.1.90.11.00', 'VENCIMENTOS')",
          "INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.1.90.13.00', "
          "'OBRIGACOES D''AGUA')",
          "INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.3.90.30.00', 'MATERIAL')"})
        QVERIFY(exec(sql));
    auto found = [](const QString& code, const QString& name) {
        QSqlQuery q = runStatement(db(), categorySearch(code, name));
        QStringList got;
        while (fetchNext(q))
            got << q.value(0).toString();
        return got;
    };
    QCOMPARE(found("3.1.__.__.__", ""), QStringList({"3.1.90.11.00", "3.1.90.13.00"}));
    QCOMPARE(found("3.1.  .  .  ", ""), QStringList({"3.1.90.11.00", "3.1.90.13.00"}));
    QCOMPARE(found("_._.__.__.__", ""),
             QStringList({"3.1.90.11.00", "3.1.90.13.00", "3.3.90.30.00"}));
    QCOMPARE(found("_._.__.__.__", "D'AGUA"), QStringList({"3.1.90.13.00"}));
    QCOMPARE(found("3.3.__.__.__", "VENC"), QStringList());
    QCOMPARE(found("_._.__.__.__", QString(60, 'X')), QStringList()); // as long as the column
}

QTEST_GUILESS_MAIN(TestRegisterModel)
#include "tst_register_model.moc"
