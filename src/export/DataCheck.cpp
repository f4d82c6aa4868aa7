#include "export/DataCheck.h"

#include "export/Liquidations.h"
#include "export/OrganFilter.h"
#include "export/Query.h"

#include <QSqlRecord>

namespace kavra {

namespace {

// One kind of finding: its statement (every row is one finding, its columns
// joined as the ID), what is wrong and where to fix it.
struct Check {
    QString tipo;
    Sql statement;
    QString erro;
    QString solucao;
};

QString idOf(const QSqlQuery& q) {
    QStringList parts;
    for (int i = 0; i < q.record().count(); ++i)
        parts << q.record().fieldName(i) + QStringLiteral(": ") + q.value(i).toString().trimmed();
    return parts.join(QStringLiteral(" "));
}

const QString kMenuRelacionamento = QStringLiteral("MENU \"RELACIONAMENTO DAS TABELAS\" > ");
const QString kMenuCadastros = QStringLiteral("MENU \"CADASTROS\" > ");

QList<Check> checks(RunContext& run) {
    const Sql municipality = run.organCondition();
    const Sql month = Sql(QStringLiteral(" BETWEEN ")) + run.firstDayParam() +
                      QStringLiteral(" AND ") + run.lastDayParam();
    return {
        {QStringLiteral("ENTIDADE"),
         Sql(QStringLiteral("SELECT E.EMPRESA AS ENTIDADE, E.NOME FROM TABEMPRESA E WHERE NOT EXISTS"
                            " (SELECT 1 FROM ORGAO_PRESTACAO O WHERE O.CODIGO_ORG = E.CODIGO_ORG)"
                            " ORDER BY E.EMPRESA")),
         QStringLiteral("ENTIDADE SEM ÓRGÃO: NENHUM ARQUIVO TRAZ SEUS DADOS"),
         kMenuRelacionamento + QStringLiteral("ARQUIVO \"UO....BAS\" - RELACIONAMENTO ORGÃO PARA "
                                              "ENTIDADES DO VELT")},
        {QStringLiteral("ÓRGÃO"),
         Sql(QStringLiteral("SELECT O.CODIGO_ORG AS ORGAO, O.NOME_ORG AS NOME FROM ORGAO_PRESTACAO O"
                            " WHERE COALESCE(TRIM(O.CNPJ_ORG), '') = '' AND ")) +
             municipality + QStringLiteral(" ORDER BY O.CODIGO_ORG"),
         QStringLiteral("ÓRGÃO SEM CNPJ"),
         kMenuCadastros + QStringLiteral("ARQUIVO \"OR....BAS\" - CADASTRO DE ORGÃOS")},
        {QStringLiteral("UNIDADE GESTORA"),
         Sql(QStringLiteral("SELECT DISTINCT T.CODLO AS UNIDADE, T.NOME FROM TABUNIDADE T"
                            " INNER JOIN DESDIS D ON D.CODLO = T.CODLO") +
             OrganFilter::joins(QStringLiteral("D.EMPRESA")) +
             QStringLiteral(" WHERE T.CODAUDESP IS NULL AND ")) +
             municipality + QStringLiteral(" ORDER BY 1"),
         QStringLiteral("UNIDADE ORÇAMENTÁRIA SEM NÚMERO DO TRIBUNAL (COD. DAK)"),
         kMenuRelacionamento +
             QStringLiteral("ARQUIVO \"UG....BAS\" - INFORMAR NÚMERAÇÃO DAS UNIDADES GESTORAS")},
        {QStringLiteral("FONTE DE RECURSO"),
         Sql(QStringLiteral("SELECT DISTINCT F.FONCODIGO AS FONTE, F.FONCODIGODESC AS NOME"
                            " FROM FONCODIGO F INNER JOIN DESDIS D ON D.FONCODIGO = F.FONCODIGO") +
             OrganFilter::joins(QStringLiteral("D.EMPRESA")) +
             QStringLiteral(" WHERE COALESCE(TRIM(F.FONCODIGOTCE), '') = '' AND ")) +
             municipality + QStringLiteral(" ORDER BY 1"),
         QStringLiteral("FONTE DE RECURSO SEM CÓDIGO DO TRIBUNAL"),
         kMenuRelacionamento + QStringLiteral("RELACIONAMENTO DAS FONTES DE RECURSO")},
        {QStringLiteral("DESPESA EXTRA"),
         Sql(QStringLiteral("SELECT D.FICHA, D.BALCO AS CONTA FROM DESDIS D") +
             OrganFilter::joins(QStringLiteral("D.EMPRESA")) +
             QStringLiteral(" WHERE D.EXTRA = 'S' AND (COALESCE(TRIM(D.BALCO_TCE), '') = ''"
                            " OR COALESCE(D.EXP_TCE, '') <> 'S') AND ")) +
             municipality + QStringLiteral(" ORDER BY D.FICHA"),
         QStringLiteral("FICHA EXTRA-ORÇAMENTÁRIA SEM CÓDIGO DO TRIBUNAL OU NÃO MARCADA PARA ENVIO"),
         kMenuRelacionamento + QStringLiteral("RELACIONAMENTO DESPESA EXTRA")},
        {QStringLiteral("RECEITA EXTRA"),
         Sql(QStringLiteral("SELECT R.FICHA, R.BALCO AS CONTA FROM RECDIS R") +
             OrganFilter::joins(QStringLiteral("R.EMPRESA")) +
             QStringLiteral(" WHERE R.EXTRA = 'S' AND (COALESCE(TRIM(R.BALCO_TCE), '') = ''"
                            " OR COALESCE(R.EXP_TCE, '') <> 'S') AND ")) +
             municipality + QStringLiteral(" ORDER BY R.FICHA"),
         QStringLiteral("FICHA EXTRA-ORÇAMENTÁRIA SEM CÓDIGO DO TRIBUNAL OU NÃO MARCADA PARA ENVIO"),
         kMenuRelacionamento + QStringLiteral("RELACIONAMENTO RECEITA EXTRA")},
        {QStringLiteral("EMPENHO"),
         Sql(QStringLiteral("SELECT A.NEMPG AS EMPENHO, E.EMPRESA AS ENT, C.CODIF AS FORNECEDOR"
                            " FROM DESPES A INNER JOIN DESDIS D ON D.FICHA = A.FICHA"
                            " INNER JOIN DESFOR C ON C.CODIF = A.CODIF") +
             OrganFilter::joins(QStringLiteral("D.EMPRESA")) +
             QStringLiteral(" WHERE A.VADEM > 0 AND D.EXTRA = 'N' AND A.DATAE")) +
             month +
             // As NE judges it: no digit in the document, payroll classifications
             // (written with the payroll creditor) apart.
             QStringLiteral(" AND NOT (COALESCE(C.INSMF, '') SIMILAR TO '%[0-9]%')"
                            " AND NOT (COALESCE(A.CATEC, '') <> '' AND EXISTS"
                            " (SELECT 1 FROM KAVRA_FOLHA F WHERE F.CATEC = A.CATEC)) AND ") +
             municipality +
             QStringLiteral(" ORDER BY A.NEMPG, E.EMPRESA"),
         QStringLiteral("EMPENHO DO MÊS CUJO FORNECEDOR NÃO TEM CNPJ/CPF"),
         QStringLiteral("INFORME NO MODULO \"CONTAS\" CADASTRO DE FORNECEDOR")},
        {QStringLiteral("FOLHA DE PAGAMENTO"),
         Sql(QStringLiteral("SELECT DISTINCT A.CATEC AS CLASSIFICACAO, ") +
             payrollType(QStringLiteral("A")) +
             QStringLiteral(" AS TIPO FROM DESPES A INNER JOIN DESDIS D ON D.FICHA = A.FICHA") +
             OrganFilter::joins(QStringLiteral("D.EMPRESA")) +
             QStringLiteral(" WHERE COALESCE(TRIM(A.KAVRA_TIPOFOLHA), '') <> '' AND ") +
             payrollType(QStringLiteral("A")) +
             QStringLiteral(" <> '00' AND NOT EXISTS (SELECT 1 FROM KAVRA_FOLHA F WHERE ") +
             payrollPair(QStringLiteral("F"), QStringLiteral("A")) +
             QStringLiteral(") AND A.DATAE")) +
             month + QStringLiteral(" AND ") + municipality + QStringLiteral(" ORDER BY 1, 2"),
         QStringLiteral("CLASSIFICAÇÃO DE EMPENHO DE FOLHA SEM TIPO DE FOLHA CONFIGURADO"),
         kMenuRelacionamento +
             QStringLiteral("CONFIGURAÇÃO DOS TIPOS DE FOLHA DE PAGAMENTO PARA LIQUIDAÇÃO")},
        {QStringLiteral("GESTOR"),
         Sql(QStringLiteral("SELECT G.CODIGO AS GESTOR, G.NOME FROM KAVRA_GEST G"
                            " WHERE G.DT_INICIO IS NULL ORDER BY G.CODIGO")),
         QStringLiteral("GESTOR SEM DATA DE INÍCIO"),
         kMenuCadastros + QStringLiteral("ARQUIVO \"GE....BAS\" - CADASTRO DE GESTORES")},
        {QStringLiteral("ORÇAMENTO"),
         Sql(QStringLiteral("SELECT O.CATEC AS CATEGORIA, E.EMPRESA AS ENT,"
                            " CAST(SUM(O.DOTAC) AS NUMERIC(18, 2)) AS VALOR FROM DESORC O") +
             OrganFilter::joins(QStringLiteral("O.EMPRESA"), QStringLiteral("E"),
                                QStringLiteral("G")) +
             QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM TABCATEC T WHERE T.CATEC = O.CATEC)"
                            " AND ")) +
             run.organCondition(QStringLiteral("G")) +
             QStringLiteral(" GROUP BY O.CATEC, E.EMPRESA ORDER BY 1, 2"),
         QStringLiteral("DOTAÇÃO COM CATEGORIA ECONÔMICA QUE NÃO ESTÁ NA TABELA DE CATEGORIAS: "
                        "ENTRA NO TOTAL DO ORÇAMENTO (DO) E EM NENHUMA LINHA DE DE, PA OU EP"),
         QStringLiteral("INCLUA A CATEGORIA NA TABELA DE CATEGORIAS ECONÔMICAS OU CORRIJA A "
                        "DOTAÇÃO NO MODULO \"ORÇAMENTO\"")},
    };
}

} // namespace

QString verificaCadastrosTitle() {
    return QStringLiteral("VERIFICAÇÃO DOS CADASTROS - EXPORTAÇÃO DAK");
}

QList<ErrorLogEntry> verificaCadastros(RunContext& run) {
    QList<ErrorLogEntry> found;
    int seq = 0;
    for (const Check& check : checks(run)) {
        ++seq;
        QSqlQuery q = runStatement(run.database(), check.statement);
        while (fetchNext(q))
            found.append({seq, QStringLiteral("E"), check.tipo, idOf(q), check.erro, check.solucao});
    }
    return found;
}

} // namespace kavra
