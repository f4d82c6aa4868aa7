#include "export/files/BalanceFiles.h"

#include "data/OrganFilter.h"
#include "export/ErrorLog.h"
#include "export/RecordHelpers.h"
#include "export/files/FileGroups.h"
#include "export/files/GroupRecord.h"
#include "export/files/RevenueBalance.h"
#include "export/files/TBalanceteDespesa.h"

namespace kavra {

namespace {

// A balance file: written by the run itself, so its rows count as exported.
FileDefinition balanceFile(const QString& code, const QString& label) {
    FileDefinition definition;
    definition.code = code;
    definition.extension = QStringLiteral(".BAL");
    definition.label = label;
    definition.driverFile = true;
    return definition;
}

Sql extraRevenueStatement(const RunContext& run) {
    return Sql(QStringLiteral(
                   "SELECT E.CODIGO_ORG, E.EMPRESA, R.BALCO_TCE,"
                   " CAST(SUM(A.VAREC) AS DOUBLE PRECISION) AS ACUMULADO,"
                   " COALESCE((SELECT CAST(SUM(MA.VAREC) AS DOUBLE PRECISION) FROM RECEIT MA"
                   " INNER JOIN RECDIS MR ON MR.FICHA = MA.FICHA"
                   " INNER JOIN RECTAB MT ON MT.CODRE = MR.CODRE") +
               OrganFilter::joins(QStringLiteral("MR.EMPRESA"), QStringLiteral("ME"),
                                  QStringLiteral("MO")) +
               QStringLiteral(" WHERE (MR.EXTRA='S') AND (MA.DTLAN BETWEEN ")) +
           run.firstDayParam() + QStringLiteral(" AND ") + run.lastDayParam() +
           QStringLiteral(") AND (ME.CODIGO_ORG = E.CODIGO_ORG) AND (ME.EMPRESA = E.EMPRESA)"
                          " AND (MR.BALCO_TCE = R.BALCO_TCE)), 0) AS MES"
                          " FROM RECEIT A INNER JOIN RECDIS R ON R.FICHA = A.FICHA"
                          " INNER JOIN RECTAB T ON T.CODRE = R.CODRE") +
           OrganFilter::joins(QStringLiteral("R.EMPRESA")) +
           QStringLiteral(" WHERE (R.EXTRA='S') AND (A.DTLAN <= ") + run.lastDayParam() +
           QStringLiteral(") AND (R.EXP_TCE = 'S') AND (") + run.organCondition() +
           QStringLiteral(") GROUP BY E.CODIGO_ORG, E.EMPRESA, R.BALCO_TCE");
}

// RX and DX share their record: the item's court code and its two amounts.
void writeExtraBalance(const RunContext& run, const QString& type, const Row& r, FileWriter& out) {
    out.write(entityHead(run, type, r)
                  .plain(SoNumeros(r.text(QStringLiteral("BALCO_TCE"))))
                  .plain(competencia(run))
                  .text(QStringLiteral("C"), 1)
                  .amount(0)
                  .amount(0)
                  .amount(r.amount(QStringLiteral("MES")))
                  .amount(r.amount(QStringLiteral("ACUMULADO"))));
}

void writeExpenseBalanceRow(const RunContext& run, const ExpenseBalanceRow& b, FileWriter& out) {
    Record record = registryHead(run, QStringLiteral("302"))
                        .code(b.codigoOrg, 2)
                        .code(QString::number(b.empresa), 2)
                        .code(b.funcao, 2)
                        .code(b.subfuncao, 3)
                        .code(b.programa, 4)
                        .text(b.projtip, 1)
                        .code(b.projativ, 3)
                        .code(b.acao, 4)
                        .digits(b.catec, 8)
                        .plain(SoNumeros(b.referencia))
                        .text(b.tipo, 1);
    for (double amount : b.amounts)
        record.amount(amount);
    out.write(record);
}

// BD's log entries, after the type of its record.
constexpr int kSeqBalancete = 302;

// What the log says of a ficha that BD leaves out. Both tables may miss it:
// the one entry names both, within the log's 256 characters.
ErrorLogEntry leftOutEntry(const FichaLeftOut& f) {
    QStringList missing, solutions;
    if (f.catecMissing) {
        missing << QStringLiteral("CLASSIFICAÇÃO %1 NÃO CADASTRADA NA TABELA DE CATEGORIAS")
                       .arg(f.catec);
        solutions << QStringLiteral("INCLUA A CLASSIFICAÇÃO NA TABELA DE CATEGORIAS ECONÔMICAS "
                                    "OU CORRIJA A CLASSIFICAÇÃO DA FICHA NO MODULO \"ORÇAMENTO\"");
    }
    if (f.projativMissing) {
        missing << QStringLiteral("PROJETO/ATIVIDADE %1 NÃO CADASTRADO NA TABELA DE PROJETOS E "
                                  "ATIVIDADES")
                       .arg(f.projativ);
        solutions << QStringLiteral("INCLUA O PROJETO/ATIVIDADE NA TABELA DE PROJETOS E "
                                    "ATIVIDADES OU CORRIJA O PROJETO/ATIVIDADE DA FICHA NO "
                                    "MODULO \"ORÇAMENTO\"");
    }
    return {kSeqBalancete, QStringLiteral("E"), QStringLiteral("BALANCETE"),
            QStringLiteral("FICHA: %1").arg(f.ficha),
            missing.join(QStringLiteral(" E ")) +
                QStringLiteral(": O BALANCETE DE DESPESAS (BD) DEIXA A FICHA DE FORA, COM "
                               "DOTAÇÃO E MOVIMENTOS, QUE OS DEMAIS ARQUIVOS INFORMAM"),
            solutions.join(QStringLiteral("; "))};
}

} // namespace

// Each group's month amount is a conditional sum over the group's own rows: the
// month's payments are among those up to the last day. Read per group from the
// payments view, it walked the entity's commitments once per group. A group
// without a court code has no month amount (its code matches no other row).
// The year's payments up to the month are most of the table: "+ 0" reads it in
// storage order rather than through the date index.
Sql extraExpenseStatement(const RunContext& run) {
    return Sql(QStringLiteral("SELECT E.CODIGO_ORG, E.EMPRESA, B.BALCO_TCE,"
                              " SUM(A.VAPAG) AS ACUMULADO,"
                              " IIF(B.BALCO_TCE IS NULL, 0,"
                              " COALESCE(SUM(IIF(A.DTPAG >= ")) +
           run.firstDayParam() +
           QStringLiteral(", A.VAPAG, 0)), 0)) AS MES"
                          " FROM VIEWVAPAG A INNER JOIN DESDIS B ON B.FICHA = A.FICHA") +
           OrganFilter::joins(QStringLiteral("B.EMPRESA")) +
           QStringLiteral(" WHERE (B.EXTRA = 'S') AND (A.DTPAG + 0 <= ") + run.lastDayParam() +
           QStringLiteral(") AND (") + run.organCondition() +
           QStringLiteral(") GROUP BY E.CODIGO_ORG, E.EMPRESA, B.BALCO_TCE");
}

namespace {

void writeRevenueBalance(RunContext& run) {
    // The revenue balance is merged from a few grouped reads, built where a query would run.
    std::vector<RevenueBalanceLine> revenue;
    run.writeFile(
        balanceFile(QStringLiteral("BR"),
                    QStringLiteral("301. BALANCETES DE RECEITAS ORÇAMENTÁRIAS")),
        [&] {
            revenue = revenueBalance(run.database(),
                                     {run.firstDay(), run.lastDay(), run.municipioValue()});
            return int(revenue.size());
        },
        [&](int i, FileWriter& out) { out.write(revenueBalanceRecord(run, revenue[size_t(i)])); });
}

void writeExpenseBalance(RunContext& run) {
    // The expense balance comes from the builder's table, built where a query would run.
    // The fichas it cannot carry are logged with its first line, so the file
    // ends "Dados incorretos"; without a line the log still names them.
    ExpenseBalanceTable table;
    std::vector<FichaLeftOut> leftOut;
    const auto logLeftOut = [&](const std::function<void(const ErrorLogEntry&)>& log) {
        for (const FichaLeftOut& f : leftOut)
            log(leftOutEntry(f));
    };
    run.writeFile(
        balanceFile(QStringLiteral("BD"),
                    QStringLiteral("302. BALANCETES DE DESPESAS ORÇAMENTÁRIAS")),
        [&] {
            const ExpenseBalanceInputs inputs{run.firstDay(), run.lastDay(), run.municipioValue()};
            TBalanceteDespesa::GeraQuadro(run.database(), inputs, table, run.observer());
            leftOut = TBalanceteDespesa::fichasLeftOut(run.database(), inputs);
            return table.count();
        },
        [&](int i, FileWriter& out) {
            writeExpenseBalanceRow(run, table.rows()[size_t(i)], out);
            if (i == 0)
                logLeftOut([&out](const ErrorLogEntry& e) {
                    out.error(e.seq, e.tipo, e.id, e.erro, e.solucao);
                });
        });
    if (table.isEmpty())
        logLeftOut([&run](const ErrorLogEntry& e) {
            run.logError(e.seq, e.tipo, e.id, e.erro, e.solucao);
        });
}

void writeExtraRevenueBalance(RunContext& run) {
    FileDefinition rx = balanceFile(
        QStringLiteral("RX"), QStringLiteral("303. BALANCETES DE RECEITAS EXTRA-ORÇAMENTARIAS"));
    rx.statement = extraRevenueStatement(run);
    rx.writeRow = [&run](const Row& r, FileWriter& out) {
        writeExtraBalance(run, QStringLiteral("303"), r, out);
    };
    run.writeFile(rx);
}

void writeExtraExpenseBalance(RunContext& run) {
    FileDefinition dx = balanceFile(
        QStringLiteral("DX"), QStringLiteral("304. BALANCETES DE DESPESA EXTRA-ORÇAMENTARIAS"));
    dx.statement = extraExpenseStatement(run);
    dx.writeRow = [&run](const Row& r, FileWriter& out) {
        writeExtraBalance(run, QStringLiteral("304"), r, out);
    };
    run.writeFile(dx);
}

} // namespace

// BR, BD, RX, DX: the month's balances of budget and extra-budget revenue and expense.
FileGroup balanceGroup() {
    return {.list = {{writeRevenueBalance},
                     {writeExpenseBalance},
                     {writeExtraRevenueBalance},
                     {writeExtraExpenseBalance}}};
}

void BALANCETES(RunContext& run) {
    writeGroup(balanceGroup(), run);
}

} // namespace kavra
