#include "GeneratorFixture.h"
#include "RunRecorder.h"
#include "TestDatabase.h"

#include "data/Connection.h"
#include "export/DataCheck.h"
#include "export/ExportRun.h"
#include "registers/MappingModel.h"

#include <QTest>

using namespace kavra;

namespace {
// "TIPO | ID" of every finding, in the check's order, with " | ERRO" when asked.
QStringList findingsOf(ExportRun& run, bool withErro = false) {
    QStringList found;
    for (const ErrorLogEntry& e : verificaCadastros(run)) {
        const QString line = e.tipo + QStringLiteral(" | ") + e.id;
        if (e.erro.isEmpty() || e.solucao.isEmpty())
            return {QStringLiteral("finding without ERRO or SOLUCAO: ") + line};
        found << (withErro ? line + QStringLiteral(" | ") + e.erro : line);
    }
    return found;
}

// Municipality 35 (organ 01, entities 1 and 9, with its CNPJ) and 99 (organ
// 02, entity 20); a supplier with a document; a classification and a project
// in their tables.
bool loadBase(test::GeneratorFixture& f) {
    return f.loadTwoOrgans() &&
           f.load({
               QStringLiteral("UPDATE ORGAO_PRESTACAO SET CNPJ_ORG = '12345678000195'"),
               QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (1, 'ACME', '12345678000195')"),
               QStringLiteral("INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.3.90.30.00', 'MATERIAL')"),
               QStringLiteral("INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('2001', 'MANUTENCAO')"),
           });
}
} // namespace

// The check before a run: what it finds on the demo with faults planted, and
// each kind of finding on a small fixture.
class TestDataCheck : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { Connection::close(); }
    void findsEachKindOfFault();
    void municipalityWithoutOrgan();
    void commitmentsWhoseSupplierIsMissing();
    void fichasOutsideTheirTables();
    void liquidatedOrPaidBeyondUpToTheMonthsEnd();
    void unitsAskedForANumberAreTheUnitFormsRows();
    void inputsCheckedAsTheRunChecksThem_data();
    void inputsCheckedAsTheRunChecksThem();
};

void TestDataCheck::findsEachKindOfFault() {
    test::ProgramFixture program;
    QVERIFY(program.withConnection(true));
    for (const char* sql : {
             // The town hall's organ without CNPJ.
             "UPDATE ORGAO_PRESTACAO SET CNPJ_ORG = ' ' WHERE CODIGO_ORG = 'AA'",
             // A managing unit of budget fichas without the court's number.
             "UPDATE TABUNIDADE SET CODAUDESP = NULL WHERE CODLO = '0100601'",
             // An extra-budget expense sheet not marked for the court.
             "UPDATE DESDIS SET EXP_TCE = 'N' WHERE FICHA = 91",
             // A payroll commitment of March whose payroll type is not configured
             // for its classification ("AN" is, "13" is not).
             "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA, CODIF, CATEC, VADEM, KAVRA_TIPOFOLHA)"
             " VALUES (1901, 901, '10.03.2011', 1, 1, '3.1.90.11.00', 100, '13')",
             // A supplier whose document is punctuation only, committed in March,
             // and one without document in April (another month).
             "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (901, 'SEM DIGITOS', './-')",
             "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA, CODIF, CATEC, VADEM)"
             " VALUES (1902, 902, '11.03.2011', 3, 901, '3.3.90.30.00', 50)",
             "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA, CODIF, CATEC, VADEM)"
             " VALUES (1903, 903, '01.04.2011', 3, 901, '3.3.90.30.00', 50)",
         })
        QVERIFY(test::exec(QString::fromLatin1(sql)));

    test::RunRecorder observer;
    ExportRun run(observer, Connection::database());
    ExportInputs in;
    in.month = 3;
    in.municipio = QStringLiteral("035");
    QVERIFY(!run.prepareToRead(in, QStringLiteral("2011")));
    QCOMPARE(findingsOf(run),
             QStringList({
                 "ENTIDADE | ENTIDADE: 5 NOME: FUNDO SOCIAL DE SOLIDARIEDADE",
                 "ÓRGÃO | ORGAO: AA NOME: PREFEITURA MUNICIPAL DE VILA NOVA DO ARAÇÁ",
                 // Unit 099 has no number either, but only extra-budget fichas:
                 // no file names it.
                 "UNIDADE GESTORA | PODER: 01 ORGAO: 006 UNIDADE: 01 NOME: SECRETARIA DE OBRAS E "
                 "SERVIÇOS URBANOS",
                 "FONTE DE RECURSO | FONTE: 99 NOME: RECURSOS A CLASSIFICAR",
                 "DESPESA EXTRA | FICHA: 91 CONTA: 212102",
                 "RECEITA EXTRA | FICHA: 192 CONTA: 212103",
                 // The demo's ficha whose category BD cannot join.
                 "FICHA DE DESPESA | FICHA: 11 ENT: 1 CLASSIFICACAO: 3.3.90.93.00",
                 // The demo's commitment without supplier document, and the
                 // planted one; payroll classifications (written with the payroll
                 // creditor) and April stay out.
                 "EMPENHO | EMPENHO: 15 ENT: 1 FORNECEDOR: 7",
                 "EMPENHO | EMPENHO: 902 ENT: 1 FORNECEDOR: 901",
                 "FOLHA DE PAGAMENTO | CLASSIFICACAO: 3.1.90.11.00 TIPO: 13",
                 "GESTOR | GESTOR: 2 NOME: MARIA HELENA DOS SANTOS",
                 // The budget row the demo counts in DO and in no DE line.
                 "ORÇAMENTO | CATEGORIA: 3.3.90.93.00 ENT: 1 VALOR: 5000",
             }));
}

void TestDataCheck::municipalityWithoutOrgan() {
    test::GeneratorFixture f;
    QVERIFY(f.ready() && loadBase(f));
    ExportInputs in = f.inputs();
    in.municipio = QStringLiteral("999");
    ExportRun& run = f.prepare(in);
    QCOMPARE(findingsOf(run), QStringList{"MUNICÍPIO | MUNICIPIO: 999"});
    // The organ of 35 is there: nothing to say about it.
    QCOMPARE(findingsOf(f.prepare(f.inputs())), QStringList{});
}

void TestDataCheck::commitmentsWhoseSupplierIsMissing() {
    test::GeneratorFixture f;
    QVERIFY(f.ready() && loadBase(f));
    QVERIFY(f.load(QStringList{
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CATEC, PROJATIV) VALUES (1, 1, 'N', '3.3.90.30.00', '2001')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CATEC, PROJATIV) VALUES (2, 20, 'N', '3.3.90.30.00', '2001')",
        // Supplier 1 exists; 77 does not, nor does an empty one.
        "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA, CODIF, VADEM) VALUES (1, 10, '02.03.2011', 1, 1, 100)",
        "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA, CODIF, VADEM) VALUES (2, 11, '03.03.2011', 1, 77, 100)",
        "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA, CODIF, VADEM) VALUES (3, 12, '31.03.2011', 1, NULL, 100)",
        // Another month, and another municipality's entity.
        "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA, CODIF, VADEM) VALUES (4, 13, '01.04.2011', 1, 77, 100)",
        "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA, CODIF, VADEM) VALUES (5, 14, '03.03.2011', 2, 77, 100)",
        // The annulment of commitment 2 is no commitment of its own.
        "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA, CODIF, VADEM, PKEMPA) VALUES (6, 15, '04.03.2011', 1, 77, -100, 2)",
    }));
    QCOMPARE(findingsOf(f.prepare(f.inputs())),
             QStringList({"EMPENHO | EMPENHO: 11 ENT: 1 FORNECEDOR: 77",
                          "EMPENHO | EMPENHO: 12 ENT: 1 FORNECEDOR: "}));
}

void TestDataCheck::fichasOutsideTheirTables() {
    test::GeneratorFixture f;
    QVERIFY(f.ready() && loadBase(f));
    QVERIFY(f.load(QStringList{
        // In both tables.
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CATEC, PROJATIV, DOTAC) VALUES (1, 1, 'N', '3.3.90.30.00', '2001', 100)",
        // Classification outside its table, moved by a commitment of another month.
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CATEC, PROJATIV) VALUES (2, 1, 'N', '3.3.90.99.00', '2001')",
        "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA, CODIF, VADEM) VALUES (1, 1, '10.11.2011', 2, 1, 10)",
        // Project outside its table, moved by a budget change only.
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CATEC, PROJATIV) VALUES (3, 9, 'N', '3.3.90.30.00', '2999')",
        "INSERT INTO DESALD (FICHA, DTLAN, IE, VALOR) VALUES (3, '10.01.2011', 1, 50)",
        // No classification at all, with an appropriation.
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CATEC, PROJATIV, DOTAC) VALUES (4, 1, 'N', NULL, '2001', 50)",
        // Outside the tables but never moved; extra-budget; another municipality.
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CATEC, PROJATIV) VALUES (5, 1, 'N', '9.9.99.99.99', '9999')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CATEC, PROJATIV, DOTAC, BALCO_TCE, EXP_TCE) VALUES (6, 1, 'S', '9.9.99.99.99', '9999', 10, '100030000', 'S')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CATEC, PROJATIV, DOTAC) VALUES (7, 20, 'N', '9.9.99.99.99', '9999', 10)",
    }));
    QCOMPARE(findingsOf(f.prepare(f.inputs())),
             QStringList({"FICHA DE DESPESA | FICHA: 2 ENT: 1 CLASSIFICACAO: 3.3.90.99.00",
                          "FICHA DE DESPESA | FICHA: 4 ENT: 1 CLASSIFICACAO: ",
                          "FICHA DE DESPESA | FICHA: 3 ENT: 9 PROJETO: 2999"}));
}

void TestDataCheck::liquidatedOrPaidBeyondUpToTheMonthsEnd() {
    test::GeneratorFixture f;
    QVERIFY(f.ready() && loadBase(f));
    QVERIFY(f.load(QStringList{
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CATEC, PROJATIV) VALUES (1, 1, 'N', '3.3.90.30.00', '2001')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CATEC, PROJATIV) VALUES (2, 20, 'N', '3.3.90.30.00', '2001')",
        // 1: 1000 committed, 300 annulled, 800 liquidated.
        "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA, CODIF, VADEM) VALUES (1, 1, '10.02.2011', 1, 1, 1000)",
        "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA, CODIF, VADEM, PKEMPA) VALUES (11, 101, '15.02.2011', 1, 1, -300, 1)",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (1, 1, '20.02.2011', 800)",
        // 2: 600 liquidated on 500, 100 of it reversed: within.
        "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA, CODIF, VADEM) VALUES (2, 2, '05.03.2011', 1, 1, 500)",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (2, 1, '06.03.2011', 600)",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM) VALUES (2, 2, 1, '07.03.2011', -100)",
        // 3: 500 liquidated, 600 paid.
        "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA, CODIF, VADEM) VALUES (3, 3, '05.03.2011', 1, 1, 500)",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (3, 1, '10.03.2011', 500)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (3, 1, '15.03.2011', 500)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (3, 2, '16.03.2011', 100)",
        // 4: 400 committed, liquidated and paid; then 100 annulled, its
        // liquidation reversed and the payment returned on the annulment row.
        "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA, CODIF, VADEM) VALUES (4, 4, '01.03.2011', 1, 1, 400)",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (4, 1, '02.03.2011', 400)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (4, 1, '03.03.2011', 400)",
        "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA, CODIF, VADEM, PKEMPA) VALUES (41, 104, '20.03.2011', 1, 1, -100, 4)",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM) VALUES (4, 2, 1, '20.03.2011', -100)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (41, 1, '20.03.2011', -100)",
        // 5: what goes beyond is dated after March.
        "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA, CODIF, VADEM) VALUES (5, 5, '01.03.2011', 1, 1, 100)",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (5, 1, '01.04.2011', 200)",
        "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA, CODIF, VADEM) VALUES (6, 6, '01.04.2011', 1, 1, 100)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (6, 1, '02.04.2011', 100)",
        // 7: amounts that do not add up exactly in binary: 100.1 + 200.2 on 300.3.
        "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA, CODIF, VADEM) VALUES (7, 7, '01.03.2011', 1, 1, 300.3)",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (7, 1, '02.03.2011', 100.1)",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (7, 2, '03.03.2011', 200.2)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (7, 1, '04.03.2011', 300.3)",
        // 8: another municipality's entity.
        "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA, CODIF, VADEM) VALUES (8, 8, '01.03.2011', 2, 1, 100)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (8, 1, '02.03.2011', 100)",
    }));
    const QString liquidado = QStringLiteral(
        "VALOR LIQUIDADO ATÉ O FIM DO MÊS MAIOR QUE O EMPENHADO MENOS AS ANULAÇÕES ");
    const QString pago = QStringLiteral("VALOR PAGO ATÉ O FIM DO MÊS MAIOR QUE O LIQUIDADO ");
    QCOMPARE(findingsOf(f.prepare(f.inputs()), true),
             QStringList({"EMPENHO | EMPENHO: 1 ENT: 1 | " + liquidado +
                              "(EMPENHADO: 1.000,00 ANULADO: 300,00 LIQUIDADO: 800,00)",
                          "EMPENHO | EMPENHO: 3 ENT: 1 | " + pago +
                              "(LIQUIDADO: 500,00 PAGO: 600,00)"}));
    // In April commitment 5's liquidation goes beyond, and 6 is paid unliquidated.
    QCOMPARE(findingsOf(f.prepare(f.inputs(4)), true),
             QStringList({"EMPENHO | EMPENHO: 1 ENT: 1 | " + liquidado +
                              "(EMPENHADO: 1.000,00 ANULADO: 300,00 LIQUIDADO: 800,00)",
                          "EMPENHO | EMPENHO: 5 ENT: 1 | " + liquidado +
                              "(EMPENHADO: 100,00 ANULADO: 0,00 LIQUIDADO: 200,00)",
                          "EMPENHO | EMPENHO: 3 ENT: 1 | " + pago +
                              "(LIQUIDADO: 500,00 PAGO: 600,00)",
                          "EMPENHO | EMPENHO: 6 ENT: 1 | " + pago +
                              "(LIQUIDADO: 0,00 PAGO: 100,00)"}));
}

// The check sends the user to the unit form for a unit without number: the
// form must list every unit the check asks about, and the check must not ask
// about a unit no file writes (only extra-budget fichas).
void TestDataCheck::unitsAskedForANumberAreTheUnitFormsRows() {
    test::GeneratorFixture f;
    QVERIFY(f.ready() && loadBase(f));
    QVERIFY(f.load(QStringList{
        "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME) VALUES ('01', '002', '01', '0100201', 'GABINETE')",
        "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME) VALUES ('01', '099', '01', '0109901', 'RETENCOES')",
        "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) VALUES ('01', '003', '01', '0100301', 'FINANCAS', 2)",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, CODLO, CATEC, PROJATIV) VALUES (1, 1, 'N', '01', '002', '01', '0100201', '3.3.90.30.00', '2001')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, CODLO, BALCO_TCE, EXP_TCE) VALUES (2, 1, 'S', '01', '099', '01', '0109901', '100030000', 'S')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, CODLO, CATEC, PROJATIV) VALUES (3, 1, 'N', '01', '003', '01', '0100301', '3.3.90.30.00', '2001')",
    }));
    QCOMPARE(findingsOf(f.prepare(f.inputs())),
             QStringList{"UNIDADE GESTORA | PODER: 01 ORGAO: 002 UNIDADE: 01 NOME: GABINETE"});

    MappingModel form(Connection::database(), unitNumbers());
    QVERIFY(form.open());
    QStringList unnumbered;
    for (int row = 0; row < form.rowCount(); ++row)
        if (form.unmapped(row))
            unnumbered << form.value(row, QStringLiteral("ORGAO")).toString();
    QCOMPARE(unnumbered, QStringList{"002"});
    QCOMPARE(form.rowCount(), 2);
}

void TestDataCheck::inputsCheckedAsTheRunChecksThem_data() {
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("municipio");
    QTest::addColumn<QString>("message"); // empty: checked
    QTest::addColumn<int>("focus");       // the InputField, -1 for none
    const QString municipio = QStringLiteral(
        "O Código do Município (%1) não é Válido!\nInforme somente números, no máximo três.");
    const int none = -1, month = int(InputField::Month), field = int(InputField::Municipio);
    QTest::newRow("good") << 3 << "2011" << "035" << "" << none;
    QTest::newRow("good, blanks around") << 3 << "2011" << " 35 " << "" << none;
    QTest::newRow("no month") << 0 << "2011" << "035" << "Escolha o Mês de Referência !" << month;
    QTest::newRow("year not a number") << 3 << "abcd" << "035" << "'abcd' não é um valor inteiro válido." << none;
    // 0201 reads as the number 201.
    QTest::newRow("year with a leading zero") << 3 << "0201" << "035" << "O Exercício (0201) não é Válido!" << none;
    // 2^32 + 35 wrapped to 35 when bound.
    QTest::newRow("municipality that wraps") << 3 << "2011" << "4294967331" << municipio.arg("4294967331") << field;
    QTest::newRow("municipality of four digits") << 3 << "2011" << "0035" << municipio.arg("0035") << field;
    QTest::newRow("municipality not digits") << 3 << "2011" << "35'" << municipio.arg("35'") << field;
    QTest::newRow("municipality empty") << 3 << "2011" << "" << municipio.arg("") << field;
}

void TestDataCheck::inputsCheckedAsTheRunChecksThem() {
    QFETCH(int, month);
    QFETCH(QString, year);
    QFETCH(QString, municipio);
    QFETCH(QString, message);
    QFETCH(int, focus);
    test::RunRecorder observer;
    ExportRun run(observer, QSqlDatabase());
    ExportInputs in;
    in.month = month;
    in.municipio = municipio;
    const std::optional<InputRefusal> refusal = run.prepareToRead(in, year);
    QCOMPARE(refusal ? refusal->message.text : QString(), message);
    QCOMPARE(refusal && refusal->field ? int(*refusal->field) : -1, focus);
    // What the statements bind is what the column holds, never a wrapped value.
    if (!refusal)
        QCOMPARE(run.municipioValue(), QVariant(35));
    else if (refusal->field == InputField::Municipio)
        QVERIFY(run.municipioValue().isNull());
}

QTEST_GUILESS_MAIN(TestDataCheck)
#include "tst_data_check.moc"
