#include "RunRecorder.h"
#include "TestDatabase.h"

#include "data/Connection.h"
#include "export/DataCheck.h"
#include "export/ExportRun.h"

#include <QTest>

using namespace kavra;

// The check before a run, on the demo municipality's March with one fault of
// each kind the demo lacks planted: every kind found, by kind and item, and
// nothing the run itself would accept.
class TestDataCheck : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { Connection::close(); }
    void findsEachKindOfFault();
};

void TestDataCheck::findsEachKindOfFault() {
    test::ProgramFixture program;
    QVERIFY(program.withConnection(true));
    for (const char* sql : {
             // The town hall's organ without CNPJ.
             "UPDATE ORGAO_PRESTACAO SET CNPJ_ORG = ' ' WHERE CODIGO_ORG = 'AA'",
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
    QVERIFY(run.prepare(in, QStringLiteral("2011")));
    QStringList found;
    for (const ErrorLogEntry& e : verificaCadastros(run)) {
        found << e.tipo + QStringLiteral(" | ") + e.id;
        QVERIFY(!e.erro.isEmpty() && !e.solucao.isEmpty());
    }
    QCOMPARE(found,
             QStringList({
                 "ENTIDADE | ENTIDADE: 5 NOME: FUNDO SOCIAL DE SOLIDARIEDADE",
                 "ÓRGÃO | ORGAO: AA NOME: PREFEITURA MUNICIPAL DE VILA NOVA DO ARAÇÁ",
                 "UNIDADE GESTORA | UNIDADE: 0109901 NOME: RETENÇÕES E CONSIGNAÇÕES",
                 "FONTE DE RECURSO | FONTE: 99 NOME: RECURSOS A CLASSIFICAR",
                 "DESPESA EXTRA | FICHA: 91 CONTA: 212102",
                 "RECEITA EXTRA | FICHA: 192 CONTA: 212103",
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

QTEST_GUILESS_MAIN(TestDataCheck)
#include "tst_data_check.moc"
