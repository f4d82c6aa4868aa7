/*
 * Runs a fixed list of data checks against the database and turns every row they return into an
 * error-log entry. Each check pairs one SELECT with a type, a message and where to fix it. The
 * leading columns of each row form the entry's ID, and any trailing amount columns are appended to
 * its message. Statements are assembled from Sql pieces carrying the run's parameters (the month's
 * first and last day, the municipality) and from the shared join and filter helpers. A check's
 * position in the list is its sequence number in the log.
 */
#include "export/DataCheck.h"

#include "data/Liquidations.h"
#include "data/ManagingUnits.h"
#include "data/OrganFilter.h"
#include "data/Query.h"

#include <QLocale>
#include <QSqlRecord>

namespace kavra {

namespace {

// One kind of finding: its statement (every row is one finding, its columns
// joined as the ID), what is wrong and where to fix it.
struct Check {
    // The entry's type, shared by several checks (four use EMPENHO).
    QString tipo;
    // A SELECT whose column names become the labels of each finding, so its columns are aliased to
    // the names the user should read.
    Sql statement;
    QString erro;
    QString solucao;
    // The statement's last columns that are amounts: they go into the ERRO
    // of each finding, not into its ID.
    int amounts = 0;
};

// "NAME: value" of the columns first..last-1, blank-separated.
QString columnsOf(const QSqlQuery& q, int first, int last, bool amounts) {
    // Built once; amounts get a comma decimal and dot grouping, so 1234.5 prints as "1.234,50".
    static const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    QStringList parts;
    // Each part is the column's name or alias, a colon and its value; a NULL non-amount column
    // prints an empty value, as in "FICHA: 12 CONTA: ".
    for (int i = first; i < last; ++i)
        parts << q.record().fieldName(i) + QStringLiteral(": ") +
                     (amounts      ? brazil.toString(q.value(i).toDouble(), 'f', 2)
                      : q.isNull(i) ? QString() // the driver gives 0 for a NULL number
                                    : q.value(i).toString().trimmed());
    return parts.join(QStringLiteral(" "));
}

// " NOT EXISTS (SELECT 1 FROM <table> X WHERE X.<column> = <value>)": a value
// that an inner join with its table would lose.
QString notIn(const QString& table, const QString& column, const QString& value) {
    // The alias X keeps the subquery apart from the outer aliases, and value must name an outer
    // column: notIn("DESFOR", "CODIF", "A.CODIF") keeps rows whose supplier code has no DESFOR
    // row.
    return QStringLiteral(" NOT EXISTS (SELECT 1 FROM %1 X WHERE X.%2 = %3)")
        .arg(table, column, value);
}

// Prefixes of a solution text naming the menu; each check appends the item under it.
const QString kMenuRelacionamento = QStringLiteral("MENU \"RELACIONAMENTO DAS TABELAS\" > ");
const QString kMenuCadastros = QStringLiteral("MENU \"CADASTROS\" > ");

// Budget fichas D of the municipality with an appropriation or a movement in
// the year whose `column` is missing from `table`: the expense balance's
// builder joins both tables, the expense documents do not.
Sql fichasOutsideTable(const RunContext& run, const QString& column, const QString& table,
                       const QString& label) {
    // The label aliases the column so a finding reads "CLASSIFICACAO: value". The last conditions
    // keep only fichas with a nonzero appropriation, a commitment in DESPES or a DESALD row, so
    // unused fichas raise nothing.
    return Sql(QStringLiteral("SELECT D.FICHA, E.EMPRESA AS ENT, D.%1 AS %2 FROM DESDIS D")
                   .arg(column, label) +
               OrganFilter::joins(QStringLiteral("D.EMPRESA")) + QStringLiteral(" WHERE ") +
               ManagingUnits::budgetFicha() + QStringLiteral(" AND") +
               notIn(table, column, QStringLiteral("D.") + column) +
               QStringLiteral(" AND (D.DOTAC <> 0"
                              " OR EXISTS (SELECT 1 FROM DESPES P WHERE P.FICHA = D.FICHA)"
                              " OR EXISTS (SELECT 1 FROM DESALD S WHERE S.FICHA = D.FICHA)) AND ")) +
           run.organCondition() + QStringLiteral(" ORDER BY D.FICHA");
}

// Per commitment C of the municipality's budget fichas dated up to the month's
// last day, with everything up to that day: EMPENHO, ENT, its amount
// (EMPENHADO), its annulments (ANULADO, positive), its liquidations less their
// reversals (LIQUIDADO) and its payments less theirs (PAGO). The host books a
// returned payment on the annulment row (PKEMPA = the commitment), so what is
// booked on the commitment's annulments counts as its own, as SITUACAO counts it.
// Each sum reads its commitment's rows through the key; "+ 0" keeps the
// engine off the date indexes, which would read every movement up to the
// day once per commitment.
Sql commitmentBalances(const RunContext& run) {
    // Sums amount of source dated up to the last day for the commitment itself, plus the same sum
    // for every annulment row N of it (negative VADEM, PKEMPA pointing back), where a returned
    // payment is booked. COALESCE turns a missing sum into 0.
    const auto booked = [&run](const QString& source, const QString& amount,
                               const QString& date) {
        return Sql(QStringLiteral("COALESCE((SELECT SUM(M.%2) FROM %1 M"
                                  " WHERE M.PKEMP = C.PKEMP AND M.%3 + 0 <= ")
                       .arg(source, amount, date)) +
               run.lastDayParam() +
               QStringLiteral("), 0) + COALESCE((SELECT SUM(M.%2) FROM DESPES N"
                              " INNER JOIN %1 M ON M.PKEMP = N.PKEMP"
                              " WHERE N.PKEMPA = C.PKEMP AND N.VADEM < 0 AND M.%3 + 0 <= ")
                   .arg(source, amount, date) +
               run.lastDayParam() + QStringLiteral("), 0)");
    };
    // ANULADO negates the sum of the negative annulment rows: rows of -200 and -50 give 250. Only
    // positive VADEM rows are commitments, so annulments never appear as rows of their own. With
    // EMPENHADO 1000, ANULADO 250 and LIQUIDADO 800, the first balance check reports it because
    // 800 > 750. Every sum is cast to NUMERIC(18, 2) for the comparisons.
    return Sql(QStringLiteral("SELECT C.NEMPG AS EMPENHO, E.EMPRESA AS ENT,"
                              " CAST(C.VADEM AS NUMERIC(18, 2)) AS EMPENHADO,"
                              " CAST(-COALESCE((SELECT SUM(N.VADEM) FROM DESPES N"
                              " WHERE N.PKEMPA = C.PKEMP AND N.VADEM < 0 AND N.DATAE + 0 <= ")) +
           run.lastDayParam() + QStringLiteral("), 0) AS NUMERIC(18, 2)) AS ANULADO, CAST(") +
           booked(QStringLiteral("VIEWLIQ"), QStringLiteral("VADEM"), QStringLiteral("DATAE")) +
           QStringLiteral(" AS NUMERIC(18, 2)) AS LIQUIDADO, CAST(") +
           booked(QStringLiteral("VIEWVAPAG"), QStringLiteral("VAPAG"), QStringLiteral("DTPAG")) +
           QStringLiteral(" AS NUMERIC(18, 2)) AS PAGO FROM DESPES C"
                          " INNER JOIN DESDIS D ON D.FICHA = C.FICHA") +
           OrganFilter::joins(QStringLiteral("D.EMPRESA")) +
           QStringLiteral(" WHERE C.VADEM > 0 AND ") + ManagingUnits::budgetFicha() +
           QStringLiteral(" AND C.DATAE <= ") + run.lastDayParam() + QStringLiteral(" AND ") +
           run.organCondition();
}

QList<Check> checks(RunContext& run) {
    // municipality and month are fragments spliced into several statements below; each statement
    // carries its own copy of their parameters.
    const Sql municipality = run.organCondition();
    const Sql month = Sql(QStringLiteral(" BETWEEN ")) + run.firstDayParam() +
                      QStringLiteral(" AND ") + run.lastDayParam();
    // The month's commitments A of the municipality's budget fichas D, as NE reads them.
    const QString commitmentsFrom =
        QStringLiteral(" FROM DESPES A INNER JOIN DESDIS D ON D.FICHA = A.FICHA") +
        OrganFilter::joins(QStringLiteral("D.EMPRESA"));
    // A.VADEM > 0 keeps commitments and leaves out their annulments, which are DESPES rows with
    // negative VADEM; only those dated within the month count.
    const Sql commitmentsOfMonth =
        Sql(QStringLiteral(" WHERE A.VADEM > 0 AND ") + ManagingUnits::budgetFicha() +
            QStringLiteral(" AND A.DATAE")) +
        month + QStringLiteral(" AND ") + municipality;
    // Appended to the message of both ficha checks to say which files disagree.
    const QString documentos =
        QStringLiteral("O BALANCETE DA DESPESA (BD) DEIXA A FICHA DE FORA, ENQUANTO OS "
                       "DOCUMENTOS DE DESPESA (NE, LQ, NP...) A TRAZEM");
    // The order is part of the output: verificaCadastros numbers checks from 1 in this order, so
    // inserting one renumbers every later check. The MUNICÍPIO check selects from the one-row
    // RDB$DATABASE, so it gives exactly one finding, the entered code, when no organ exists for
    // the municipality, and none otherwise. The two balance checks pass 3 and 2 as amounts, so
    // only EMPENHO and ENT form their ID.
    return {
        {QStringLiteral("MUNICÍPIO"),
         Sql(QStringLiteral("SELECT CAST(")) + Sql::param(run.inputs().municipio) +
             QStringLiteral(" AS VARCHAR(3)) AS MUNICIPIO FROM RDB$DATABASE WHERE NOT EXISTS (") +
             OrganFilter::organsOf(run.municipio()) + QStringLiteral(")"),
         QStringLiteral("NENHUM ÓRGÃO CADASTRADO PARA O MUNICÍPIO: NENHUM ARQUIVO TRAZ DADOS E A "
                        "GERAÇÃO DOS ARQUIVOS É RECUSADA"),
         kMenuCadastros + QStringLiteral("ARQUIVO \"OR....BAS\" - CADASTRO DE ORGÃOS: CADASTRE O "
                                         "ÓRGÃO COM ESTE CÓDIGO DE MUNICÍPIO, OU CONFIRA O CÓDIGO "
                                         "INFORMADO")},
        {QStringLiteral("ENTIDADE"),
         Sql(QStringLiteral("SELECT E.EMPRESA AS ENTIDADE, E.NOME FROM TABEMPRESA E WHERE") +
             notIn(QStringLiteral("ORGAO_PRESTACAO"), QStringLiteral("CODIGO_ORG"),
                   QStringLiteral("E.CODIGO_ORG")) +
             QStringLiteral(" ORDER BY E.EMPRESA")),
         QStringLiteral("ENTIDADE SEM ÓRGÃO: NENHUM ARQUIVO TRAZ SEUS DADOS"),
         kMenuRelacionamento + QStringLiteral("ARQUIVO \"UO....BAS\" - RELACIONAMENTO ORGÃO PARA "
                                              "ENTIDADES DO VELT")},
        {QStringLiteral("ÓRGÃO"),
         Sql(QStringLiteral("SELECT O.CODIGO_ORG AS ORGAO, O.NOME_ORG AS NOME FROM ORGAO_PRESTACAO O"
                            " WHERE COALESCE(TRIM(O.CNPJ_ORG), '') = '' AND ")) +
             municipality + QStringLiteral(" ORDER BY O.CODIGO_ORG"),
         QStringLiteral("ÓRGÃO SEM CNPJ"),
         kMenuCadastros + QStringLiteral("ARQUIVO \"OR....BAS\" - CADASTRO DE ORGÃOS")},
        // The units the registry files write, as the unit form lists them.
        {QStringLiteral("UNIDADE GESTORA"),
         Sql(QStringLiteral("SELECT DISTINCT T.PODER, T.ORGAO, T.UNIDADE, T.NOME FROM TABUNIDADE T"
                            " INNER JOIN DESDIS D ON ") +
             ManagingUnits::fichaOfUnit() + OrganFilter::joins(QStringLiteral("D.EMPRESA")) +
             QStringLiteral(" WHERE ") + ManagingUnits::budgetFicha() +
             QStringLiteral(" AND T.CODAUDESP IS NULL AND ")) +
             municipality + QStringLiteral(" ORDER BY 1, 2, 3"),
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
        {QStringLiteral("FICHA DE DESPESA"),
         fichasOutsideTable(run, QStringLiteral("CATEC"), QStringLiteral("TABCATEC"),
                            QStringLiteral("CLASSIFICACAO")),
         QStringLiteral("FICHA COM MOVIMENTO NO EXERCÍCIO CUJA CLASSIFICAÇÃO ECONÔMICA NÃO ESTÁ NA "
                        "TABELA DE CATEGORIAS: ") +
             documentos,
         QStringLiteral("INCLUA A CATEGORIA NA TABELA DE CATEGORIAS ECONÔMICAS OU CORRIJA A "
                        "CLASSIFICAÇÃO DA FICHA NO MODULO \"ORÇAMENTO\"")},
        {QStringLiteral("FICHA DE DESPESA"),
         fichasOutsideTable(run, QStringLiteral("PROJATIV"), QStringLiteral("TABPROJATIV"),
                            QStringLiteral("PROJETO")),
         QStringLiteral("FICHA COM MOVIMENTO NO EXERCÍCIO CUJO PROJETO/ATIVIDADE NÃO ESTÁ NA "
                        "TABELA DE PROJETOS E ATIVIDADES: ") +
             documentos,
         QStringLiteral("INCLUA O PROJETO/ATIVIDADE NA TABELA DE PROJETOS E ATIVIDADES OU CORRIJA "
                        "O PROJETO/ATIVIDADE DA FICHA NO MODULO \"ORÇAMENTO\"")},
        // NE, LQ, NF, NP, CP and the reversals join the supplier.
        {QStringLiteral("EMPENHO"),
         Sql(QStringLiteral("SELECT A.NEMPG AS EMPENHO, E.EMPRESA AS ENT, A.CODIF AS FORNECEDOR") +
             commitmentsFrom) +
             commitmentsOfMonth + QStringLiteral(" AND") +
             notIn(QStringLiteral("DESFOR"), QStringLiteral("CODIF"), QStringLiteral("A.CODIF")) +
             QStringLiteral(" ORDER BY A.NEMPG, E.EMPRESA"),
         QStringLiteral("EMPENHO DO MÊS CUJO FORNECEDOR NÃO ESTÁ CADASTRADO: FICA FORA DOS ARQUIVOS "
                        "DE EMPENHOS, LIQUIDAÇÕES E PAGAMENTOS (NE, LQ, NF, NP, CP...)"),
         QStringLiteral("CADASTRE O FORNECEDOR OU CORRIJA O FORNECEDOR DO EMPENHO NO MODULO "
                        "\"CONTAS\"")},
        {QStringLiteral("EMPENHO"),
         Sql(QStringLiteral("SELECT A.NEMPG AS EMPENHO, E.EMPRESA AS ENT, C.CODIF AS FORNECEDOR") +
             commitmentsFrom + QStringLiteral(" INNER JOIN DESFOR C ON C.CODIF = A.CODIF")) +
             commitmentsOfMonth +
             // As NE judges it: no digit in the document, payroll classifications
             // (written with the payroll creditor) apart.
             QStringLiteral(" AND NOT (COALESCE(C.INSMF, '') SIMILAR TO '%[0-9]%')"
                            " AND NOT (COALESCE(A.CATEC, '') <> '' AND EXISTS"
                            " (SELECT 1 FROM KAVRA_FOLHA F WHERE F.CATEC = A.CATEC))"
                            " ORDER BY A.NEMPG, E.EMPRESA"),
         QStringLiteral("EMPENHO DO MÊS CUJO FORNECEDOR NÃO TEM CNPJ/CPF"),
         QStringLiteral("INFORME NO MODULO \"CONTAS\" CADASTRO DE FORNECEDOR")},
        {QStringLiteral("EMPENHO"),
         Sql(QStringLiteral("SELECT B.EMPENHO, B.ENT, B.EMPENHADO, B.ANULADO, B.LIQUIDADO FROM (")) +
             commitmentBalances(run) +
             QStringLiteral(") B WHERE B.LIQUIDADO > B.EMPENHADO - B.ANULADO ORDER BY 1, 2"),
         QStringLiteral("VALOR LIQUIDADO ATÉ O FIM DO MÊS MAIOR QUE O EMPENHADO MENOS AS ANULAÇÕES"),
         QStringLiteral("CONFIRA NO MODULO \"CONTAS\" AS LIQUIDAÇÕES, OS ESTORNOS E AS ANULAÇÕES DO "
                        "EMPENHO"),
         3},
        {QStringLiteral("EMPENHO"),
         Sql(QStringLiteral("SELECT B.EMPENHO, B.ENT, B.LIQUIDADO, B.PAGO FROM (")) +
             commitmentBalances(run) +
             QStringLiteral(") B WHERE B.PAGO > B.LIQUIDADO ORDER BY 1, 2"),
         QStringLiteral("VALOR PAGO ATÉ O FIM DO MÊS MAIOR QUE O LIQUIDADO"),
         QStringLiteral("CONFIRA NO MODULO \"CONTAS\" OS PAGAMENTOS, AS LIQUIDAÇÕES E SEUS "
                        "ESTORNOS DO EMPENHO"),
         2},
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
             QStringLiteral(" WHERE") +
             notIn(QStringLiteral("TABCATEC"), QStringLiteral("CATEC"), QStringLiteral("O.CATEC")) +
             QStringLiteral(" AND ")) +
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
    // seq advances for every check, including those with no rows, so a check's number does not
    // depend on what other checks found.
    int seq = 0;
    for (const Check& check : checks(run)) {
        ++seq;
        QSqlQuery q = runStatement(run.database(), check.statement);
        const int columns = q.record().count();
        // For the five-column LIQUIDADO check with amounts 3, idColumns is 2: EMPENHO and ENT form
        // the ID, and EMPENHADO, ANULADO and LIQUIDADO go in parentheses after the message.
        const int idColumns = columns - check.amounts;
        // Every row becomes one entry; a check that returns no rows adds nothing.
        while (fetchNext(q)) {
            QString erro = check.erro;
            // Checks without amount columns keep their message as written.
            if (check.amounts > 0)
                erro += QStringLiteral(" (") + columnsOf(q, idColumns, columns, true) +
                        QStringLiteral(")");
            found.append({seq, QStringLiteral("E"), check.tipo, columnsOf(q, 0, idColumns, false),
                          erro, check.solucao});
        }
    }
    return found;
}

} // namespace kavra
