/*
 * Exercises TBalanceteDespesa::GeraQuadro, which fills an ExpenseBalanceTable with one row per
 * classification of a municipality's budget fichas and their amounts for a month. It also
 * exercises TBalanceteDespesa::fichasLeftOut, which lists the fichas the table cannot carry. init
 * gives each test a fresh GeneratorFixture holding organs, entities, economic codes, projects and
 * one supplier. Each test then loads fichas and movements and calls build, which turns a month of
 * 2011 into its first-to-last-day range for municipality 35. A WaitRecorder passed as the observer
 * keeps every wait-window call, so the progress steps can be checked, including that the window
 * closes when a statement throws.
 */
#include "GeneratorFixture.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "export/files/TBalanceteDespesa.h"

#include <QTest>

using namespace kavra;
using kavra::test::GeneratorFixture;

namespace {
// Organs 01 and 02 belong to municipality 35 and organ 09 to 99. Entities 1, 9 and 10 hang from
// organ 01, entity 2 from 02, entity 20 from the other municipality and entity 30 from no organ.
// Only projects 2001 and 1002 and the two listed economic codes are known.
const char* const kSetup[] = {
    "INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, CODIGO_MUN_ORG) VALUES ('01', 35)",
    "INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, CODIGO_MUN_ORG) VALUES ('02', 35)",
    "INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, CODIGO_MUN_ORG) VALUES ('09', 99)",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODIGO_ORG) VALUES (1, 'PREFEITURA', '01')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODIGO_ORG) VALUES (2, 'CAMARA', '02')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODIGO_ORG) VALUES (9, 'FUNDO', '01')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODIGO_ORG) VALUES (10, 'INSTITUTO', '01')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODIGO_ORG) VALUES (20, 'OUTRO', '09')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODIGO_ORG) VALUES (30, 'SEM ORGAO', NULL)",
    "INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.3.90.30.00', 'MATERIAL')",
    "INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.3.90.39.00', 'SERVICOS')",
    "INSERT INTO TABPROJATIV (PROJATIV) VALUES ('2001')",
    "INSERT INTO TABPROJATIV (PROJATIV) VALUES ('1002')",
    "INSERT INTO DESFOR (CODIF) VALUES (1)",
};

// A budget ficha of entity `empresa`; the classification varies by CATEC and FUNCAO.
QString ficha(int number, int empresa, const QString& catec, double dotac,
              const QString& funcao = QStringLiteral("'04'"), const QString& extra = "N",
              const QString& projativ = "2001") {
    // funcao goes in unquoted so callers can pass NULL or an empty literal, while the other text
    // arguments land inside quotes. Subfunction, programme and action are fixed, so fichas differ
    // in classification only through entity, function, project and category. The four-string arg
    // call fills %3 to %6 in one pass.
    return QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FUNCAO, SUBFUNCAO, PROGRAMA,"
                          " PROJATIV, ACAO, CATEC, DOTAC) VALUES (%1, %2, '%3', %4, '122', '0002',"
                          " '%5', '0003', '%6', %7)")
        .arg(number)
        .arg(empresa)
        .arg(extra, funcao, projativ, catec)
        .arg(dotac);
}

using Amounts = std::array<double, kBalanceAmountCount>;

// Observer that keeps the wait window's calls.
class WaitRecorder : public test::RunRecorder {
public:
    void waitShown(const QString& text) override { calls << "shown " + text; }
    // Progress is kept as value/maximum, so a run of five steps reads 1/5 through 5/5.
    void waitProgress(int value, int maximum) override {
        calls << QStringLiteral("%1/%2").arg(value).arg(maximum);
    }
    void waitClosed() override { calls << "closed"; }
    QStringList calls;
};
} // namespace

// The expense balance table: what each movement counts in, which classifications
// appear, their order, and the table's reuse.
class TestExpenseBalanceBuilder : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void classesMovementsBySignKindAndDate();
    void keepsOnlyBudgetFichasOfTheMunicipalityWithKnownCodes();
    void fichasLeftOutThatMovedUpToTheMonth();
    void ordersByOrganThenEntityAsNumber();
    void secondRunReusesTheTable();
    void nullClassificationGetsOnlyItsOwnMovements();
    void waitWindowClosesAlsoWhenAStatementFails();

private:
    ExpenseBalanceTable build(int month, ExpenseBalanceTable table = {});
    std::unique_ptr<GeneratorFixture> f;
    WaitRecorder observer;
};

// Every test starts from a new database with the base rows; the observer outlives the tests, so
// its calls are cleared here.
void TestExpenseBalanceBuilder::init() {
    f = std::make_unique<GeneratorFixture>();
    QVERIFY(f->ready());
    for (const char* sql : kSetup)
        QVERIFY(f->exec(QString::fromLatin1(sql)));
    observer.calls.clear();
}

void TestExpenseBalanceBuilder::cleanup() {
    f.reset();
}

// The table is taken by value, filled in place by GeraQuadro and returned, so a table built for an
// earlier month can be handed in to check reuse. For month 3 the range runs from 1 to 31 March
// 2011, that is, the first of April less one day.
ExpenseBalanceTable TestExpenseBalanceBuilder::build(int month, ExpenseBalanceTable table) {
    const QDate first(2011, month, 1);
    const ExpenseBalanceInputs in{first, first.addMonths(1).addDays(-1), 35};
    TBalanceteDespesa::GeraQuadro(Connection::database(), in, table, observer);
    return table;
}

// Fichas 1 and 2 share every classification field and are expected to merge into one row, while
// ficha 3 forms the second. The rows dated in April (the 999s, commitment 6 with its liquidation,
// and the 05.04 payment) are after the month and are expected to change nothing.
void TestExpenseBalanceBuilder::classesMovementsBySignKindAndDate() {
    QVERIFY(f->load({
        // Fichas 1 and 2 share a classification; 3 has an appropriation only.
        ficha(1, 1, "3.3.90.30.00", 10000),
        ficha(2, 1, "3.3.90.30.00", 500),
        ficha(3, 1, "3.3.90.39.00", 2500),
        // Budget changes: in March, before it, after it.
        "INSERT INTO DESALD (FICHA, DTLAN, IE, VALOR) VALUES (1, '10.03.2011', 1, 500)",
        "INSERT INTO DESALD (FICHA, DTLAN, IE, VALOR) VALUES (2, '15.02.2011', 1, 300)",
        "INSERT INTO DESALD (FICHA, DTLAN, IE, VALOR) VALUES (1, '20.03.2011', 2, -200)",
        "INSERT INTO DESALD (FICHA, DTLAN, IE, VALOR) VALUES (1, '05.01.2011', 3, -25)",
        "INSERT INTO DESALD (FICHA, DTLAN, IE, VALOR) VALUES (1, '21.03.2011', 8, -100)",
        "INSERT INTO DESALD (FICHA, DTLAN, IE, VALOR) VALUES (2, '10.02.2011', 9, -10)",
        "INSERT INTO DESALD (FICHA, DTLAN, IE, VALOR) VALUES (1, '22.03.2011', 9, 50)",
        "INSERT INTO DESALD (FICHA, DTLAN, IE, VALOR) VALUES (1, '12.02.2011', 8, 5)",
        "INSERT INTO DESALD (FICHA, DTLAN, IE, VALOR) VALUES (1, '01.04.2011', 1, 999)",
        "INSERT INTO DESALD (FICHA, DTLAN, IE, VALOR) VALUES (1, '01.04.2011', 8, -999)",
        // Commitments and annulments; 5 has no supplier row; 6 is after the month.
        "INSERT INTO DESPES (PKEMP, FICHA, CODIF, VADEM, DATAE) VALUES (1, 1, 1, 1000, '05.03.2011')",
        "INSERT INTO DESPES (PKEMP, FICHA, CODIF, VADEM, DATAE, PKEMPA)"
        " VALUES (2, 1, 1, -100, '06.03.2011', 1)",
        "INSERT INTO DESPES (PKEMP, FICHA, CODIF, VADEM, DATAE) VALUES (3, 2, 1, 400, '10.02.2011')",
        "INSERT INTO DESPES (PKEMP, FICHA, CODIF, VADEM, DATAE, PKEMPA)"
        " VALUES (4, 2, 1, -40, '11.02.2011', 3)",
        "INSERT INTO DESPES (PKEMP, FICHA, CODIF, VADEM, DATAE) VALUES (5, 1, 9999, 300, '07.03.2011')",
        "INSERT INTO DESPES (PKEMP, FICHA, CODIF, VADEM, DATAE) VALUES (6, 1, 1, 777, '01.04.2011')",
        // Liquidations and their reversals.
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (1, 1, '10.03.2011', 600)",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM) VALUES (1, 2, 1, '11.03.2011', -50)",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (3, 1, '20.02.2011', 200)",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM) VALUES (3, 2, 1, '21.02.2011', -20)",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (5, 1, '12.03.2011', 300)",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (6, 1, '02.04.2011', 777)",
        // Payments; the reversal is booked on the annulment row.
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (1, 1, '15.03.2011', 500)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (2, 1, '16.03.2011', -20)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (3, 1, '25.02.2011', 100)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (1, 2, '05.04.2011', 50)",
    }));
    const ExpenseBalanceTable table = build(3);
    QCOMPARE(table.count(), 2);

    // The order of the two classifications is not asserted, so the row with movements is found by
    // its category.
    const bool firstMoved = table.rows()[0].catec == "3.3.90.30.00";
    const ExpenseBalanceRow& moved = table.rows()[firstMoved ? 0 : 1];
    QCOMPARE(moved.codigoOrg, QString("01"));
    QCOMPARE(moved.empresa, 1);
    // Project 2001 is split into kind 2 and number 001, and referencia carries the month as
    // 201103.
    QCOMPARE(QStringList({moved.funcao, moved.subfuncao, moved.programa, moved.projtip,
                          moved.projativ, moved.acao, moved.catec, moved.referencia, moved.tipo}),
             QStringList({"04", "122", "0002", "2", "001", "0003", "3.3.90.30.00", "201103", "C"}));
    // Annulments, reductions and reversals are positive; the liquidation of
    // commitment 5 (no supplier row) counts in the month as up to date.
    const Amounts expected{10500, 500, 800,  200,  225, 100, 110, 50,  55, 11020, 1300, 1700,
                           100,   140, 980,  900,  1100, 50, 70,  500, 600, 20,   20};
    // Each amount is compared on its own and names its column when it fails.
    for (int i = 0; i < kBalanceAmountCount; ++i)
        QVERIFY2(moved.amounts[size_t(i)] == expected[size_t(i)], balanceAmountColumns()[size_t(i)]);

    const ExpenseBalanceRow& still = table.rows()[firstMoved ? 1 : 0];
    QCOMPARE(still.catec, QString("3.3.90.39.00"));
    // Ficha 3 never moved, so only its appropriation of 2500 shows, in Orcamento and SaldoDotac,
    // and every other column stays zero.
    Amounts appropriationOnly{};
    appropriationOnly[size_t(BalanceAmount::Orcamento)] = 2500;
    appropriationOnly[size_t(BalanceAmount::SaldoDotac)] = 2500;
    QVERIFY(still.amounts == appropriationOnly);
}

// Only fichas 1 and 7 survive, because each comment below marks why one ficha is dropped. Ficha 7
// differs from 1 only in project, so it forms its own row.
void TestExpenseBalanceBuilder::keepsOnlyBudgetFichasOfTheMunicipalityWithKnownCodes() {
    QVERIFY(f->load({
        ficha(1, 1, "3.3.90.30.00", 100),
        ficha(2, 1, "3.3.90.99.99", 200),                           // economic code unknown
        ficha(3, 1, "3.3.90.39.00", 300, "'04'", "N", "2999"),      // project unknown
        ficha(4, 1, "3.3.90.39.00", 400, "'04'", "S"),              // extra-budget
        ficha(5, 20, "3.3.90.30.00", 500),                          // other municipality
        ficha(6, 30, "3.3.90.30.00", 600),                          // entity without organ
        ficha(7, 1, "3.3.90.30.00", 700, "'04'", "N", "1002"),      // another project
    }));
    const ExpenseBalanceTable table = build(3);
    QStringList seen;
    // Each row prints as entity, then kind and number joined back into the project code, then the
    // appropriation; 1002 reads back as kind 1 plus 002.
    for (const ExpenseBalanceRow& r : table.rows())
        seen << QStringLiteral("%1 %2%3 %4").arg(r.empresa).arg(r.projtip, r.projativ).arg(
                    r.amounts[size_t(BalanceAmount::Orcamento)]);
    // Sorted, because row order is not under test here.
    seen.sort();
    QCOMPARE(seen, QStringList({"1 1002 700", "1 2001 100"}));
}

// The fichas the table cannot carry, for the log: only budget fichas of the
// municipality, unknown in either table, that moved up to the month's end.
void TestExpenseBalanceBuilder::fichasLeftOutThatMovedUpToTheMonth() {
    // Ficha 2 moved on 31 March, the last day of the range, and ficha 3 in February, so movements
    // up to the month's end count. Ficha 4 of entity 9 moved in January and misses both codes.
    QVERIFY(f->load({
        ficha(1, 1, "3.3.90.30.00", 100),
        ficha(2, 1, "3.3.90.99.99", 200),
        ficha(3, 1, "3.3.90.39.00", 300, "'04'", "N", "2999"),
        ficha(4, 9, "3.3.90.99.98", 400, "'04'", "N", "2998"),
        ficha(5, 1, "3.3.90.99.99", 500),            // never moved
        ficha(6, 1, "3.3.90.99.99", 600),            // moved only in April
        ficha(7, 1, "3.3.90.99.99", 700, "'04'", "S"), // extra-budget
        ficha(8, 20, "3.3.90.99.99", 800),           // other municipality
        "INSERT INTO DESPES (PKEMP, FICHA, CODIF, VADEM, DATAE) VALUES (1, 1, 1, 10, '10.03.2011')",
        "INSERT INTO DESPES (PKEMP, FICHA, CODIF, VADEM, DATAE) VALUES (2, 2, 1, 20, '31.03.2011')",
        "INSERT INTO DESALD (FICHA, DTLAN, IE, VALOR) VALUES (3, '15.02.2011', 1, 30)",
        "INSERT INTO DESPES (PKEMP, FICHA, CODIF, VADEM, DATAE) VALUES (4, 4, 1, 40, '05.01.2011')",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (4, 1, '06.01.2011', 40)",
        "INSERT INTO DESPES (PKEMP, FICHA, CODIF, VADEM, DATAE) VALUES (6, 6, 1, 60, '01.04.2011')",
        "INSERT INTO DESALD (FICHA, DTLAN, IE, VALOR) VALUES (6, '02.04.2011', 1, 60)",
        "INSERT INTO DESPES (PKEMP, FICHA, CODIF, VADEM, DATAE) VALUES (7, 7, 1, 70, '10.03.2011')",
        "INSERT INTO DESPES (PKEMP, FICHA, CODIF, VADEM, DATAE) VALUES (8, 8, 1, 80, '10.03.2011')",
    }));
    const QDate first(2011, 3, 1);
    // Takes the same range and municipality as a build, but needs no table.
    const std::vector<FichaLeftOut> left = TBalanceteDespesa::fichasLeftOut(
        Connection::database(), {first, first.addMonths(1).addDays(-1), 35});
    QStringList seen;
    for (const FichaLeftOut& l : left)
        seen << QStringLiteral("%1 %2%3 %4%5")
                    .arg(l.ficha)
                    .arg(l.catec, l.catecMissing ? QStringLiteral("?") : QString(), l.projativ,
                         l.projativMissing ? QStringLiteral("?") : QString());
    // The list is compared unsorted, so its order is checked as well; ficha 1 is absent because
    // both of its codes are known.
    QCOMPARE(seen, QStringList({"2 3.3.90.99.99? 2001", "3 3.3.90.39.00 2999?",
                                "4 3.3.90.99.98? 2998?"}));
    // The table itself still carries the known ficha alone.
    QCOMPARE(build(3).count(), 1);
}

// Entities 2, 10, 9, 10 and 1 are loaded in that order. The table must sort by organ and then by
// entity as a number, which puts 9 before 10 where text order would not.
void TestExpenseBalanceBuilder::ordersByOrganThenEntityAsNumber() {
    QVERIFY(f->load({
        ficha(1, 2, "3.3.90.30.00", 1),
        ficha(2, 10, "3.3.90.30.00", 2),
        ficha(3, 9, "3.3.90.30.00", 3),
        ficha(4, 10, "3.3.90.39.00", 4),
        ficha(5, 1, "3.3.90.30.00", 5),
    }));
    const ExpenseBalanceTable table = build(3);
    QStringList order;
    for (const ExpenseBalanceRow& r : table.rows())
        order << r.codigoOrg + "/" + QString::number(r.empresa);
    // Entity 10 appears twice because its fichas 2 and 4 differ in category.
    QCOMPARE(order, QStringList({"01/1", "01/9", "01/10", "01/10", "02/2"}));
}

void TestExpenseBalanceBuilder::secondRunReusesTheTable() {
    // Ficha 1 commits 40 in February and 60 in March, while ficha 2 of entity 9 never moves.
    QVERIFY(f->load({
        ficha(1, 1, "3.3.90.30.00", 100),
        ficha(2, 9, "3.3.90.30.00", 200),
        "INSERT INTO DESPES (PKEMP, FICHA, CODIF, VADEM, DATAE) VALUES (1, 1, 1, 40, '10.02.2011')",
        "INSERT INTO DESPES (PKEMP, FICHA, CODIF, VADEM, DATAE) VALUES (2, 1, 1, 60, '10.03.2011')",
    }));
    const ExpenseBalanceTable fresh = build(3);
    // The February table is passed into the March build. Every row must then equal the fresh March
    // build, with its reference moved to 201103 and no February value left over.
    const ExpenseBalanceTable reused = build(3, build(2));
    QCOMPARE(reused.count(), 2);
    for (int i = 0; i < reused.count(); ++i) {
        const ExpenseBalanceRow& a = fresh.rows()[size_t(i)];
        const ExpenseBalanceRow& b = reused.rows()[size_t(i)];
        QCOMPARE(b.empresa, a.empresa);
        QCOMPARE(b.referencia, QString("201103"));
        QVERIFY(b.amounts == a.amounts);
    }
    // rows()[0] is entity 1, first under organ 01. The month's commitment is 60 alone, while
    // Empenho adds February's 40 for a total of 100.
    QCOMPARE(reused.rows()[0][BalanceAmount::EmpenhoMes], 60.0);
    QCOMPARE(reused.rows()[0][BalanceAmount::Empenho], 100.0);
}

// Fichas whose function is missing form their own classification and keep
// their movements; an empty function is another classification.
void TestExpenseBalanceBuilder::nullClassificationGetsOnlyItsOwnMovements() {
    // Two fichas of entity 1 differ only in their function: NULL against an empty string.
    QVERIFY(f->load({
        ficha(1, 1, "3.3.90.30.00", 100, "NULL"),
        ficha(2, 1, "3.3.90.30.00", 200, "''"),
        "INSERT INTO DESPES (PKEMP, FICHA, CODIF, VADEM, DATAE) VALUES (1, 1, 1, 11, '10.03.2011')",
        "INSERT INTO DESPES (PKEMP, FICHA, CODIF, VADEM, DATAE) VALUES (2, 2, 1, 22, '10.03.2011')",
    }));
    const ExpenseBalanceTable table = build(3);
    QStringList seen;
    for (const ExpenseBalanceRow& r : table.rows())
        seen << QStringLiteral("%1 %2").arg(r[BalanceAmount::Orcamento]).arg(
                    r[BalanceAmount::EmpenhoMes]);
    seen.sort();
    // Each row keeps its own appropriation and commitment, 100 with 11 and 200 with 22, rather
    // than one row taking both or the other's.
    QCOMPARE(seen, QStringList({"100 11", "200 22"}));
}

void TestExpenseBalanceBuilder::waitWindowClosesAlsoWhenAStatementFails() {
    // A single known ficha is enough to drive the full build through its progress steps.
    QVERIFY(f->load({ficha(1, 1, "3.3.90.30.00", 100)}));
    build(3);
    // One build shows the window with Aguarde..., advances five steps of five and then closes it.
    QCOMPARE(observer.calls,
             QStringList({"shown Aguarde...", "1/5", "2/5", "3/5", "4/5", "5/5", "closed"}));

    observer.calls.clear();
    // Dropping VIEWLIQ makes a statement of the build throw DatabaseError. The window must still
    // have been shown first and closed last.
    QVERIFY(f->exec("DROP VIEW VIEWLIQ"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, build(3));
    QCOMPARE(observer.calls.first(), QString("shown Aguarde..."));
    QCOMPARE(observer.calls.last(), QString("closed"));
}

// Runs the test slots without creating a GUI application object.
QTEST_GUILESS_MAIN(TestExpenseBalanceBuilder)
#include "tst_expense_balance_builder.moc"
