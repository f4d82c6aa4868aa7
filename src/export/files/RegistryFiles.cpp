#include "data/ManagingUnits.h"
#include "data/OrganFilter.h"
#include "data/Query.h"
#include "export/RecordHelpers.h"
#include "export/files/FileGroups.h"
#include "export/files/GroupRecord.h"

#include <QHash>
#include <vector>

namespace kavra {

namespace {

const QString kBas = QStringLiteral(".BAS");

// The managing units of the municipality's budget fichas, with entity E and organ O.
QString unitsFrom() {
    return QStringLiteral(" FROM TABUNIDADE T INNER JOIN DESDIS D ON ") +
           ManagingUnits::fichaOfUnit() + OrganFilter::joins(QStringLiteral("D.EMPRESA"));
}

Sql unitsWhere(const RunContext& run) {
    return Sql(QStringLiteral(" WHERE ") + ManagingUnits::budgetFicha() + QStringLiteral(" AND ")) +
           run.organCondition();
}

const QString kUnitsOrder = QStringLiteral(" ORDER BY T.PODER, T.ORGAO, T.UNIDADE, T.NOME");

// Every manager once for each distinct unit combination of its entity.
Sql managersSql(const RunContext& run, const QString& extraCondition) {
    return Sql(QStringLiteral(
                   "SELECT DISTINCT T.CODAUDESP AS \"UNGESTORA\", E.CODIGO_ORG AS \"ORGAO\","
                   " E.EMPRESA AS \"UNORCAME\", G.CPF, G.INGRESSO, G.VINCULO, G.NOMEACAO,"
                   " G.DT_INICIO, G.DT_FIM, G.NOME, G.CARGO, G.TIPO,"
                   " EXTRACT(YEAR FROM G.DT_INICIO) AS ANO, EXTRACT(MONTH FROM G.DT_INICIO) AS "
                   "MES") +
               unitsFrom() + QStringLiteral(" INNER JOIN KAVRA_GEST G ON G.EMPRESA = E.EMPRESA")) +
           unitsWhere(run) + extraCondition + kUnitsOrder;
}

// Head, managing unit, organ and entity: the opening of GE, UG and OD.
Record unitHead(const RunContext& run, const QString& type, const Row& r) {
    return registryHead(run, type)
        .plain(r.plain(QStringLiteral("UNGESTORA")))
        .code(r.text(QStringLiteral("ORGAO")), 2)
        .code(r.text(QStringLiteral("UNORCAME")), 2);
}

// The manager's fields from the CPF to the office, shared by GE and OD.
void managerFields(Record& rec, const Row& r) {
    rec.digits(r.text(QStringLiteral("CPF")), 11)
        .text(r.text(QStringLiteral("INGRESSO")), 1)
        .text(r.text(QStringLiteral("VINCULO")), 1)
        .digits(r.text(QStringLiteral("NOMEACAO")), 10)
        .date(r.date(QStringLiteral("DT_INICIO")))
        .plain(r.text(QStringLiteral("ANO")) + ZerosEsquerda(2, r.text(QStringLiteral("MES"))))
        .text(r.text(QStringLiteral("NOME")), 40)
        .date(r.date(QStringLiteral("DT_FIM")))
        .code(r.text(QStringLiteral("CARGO")), 2);
}

// Type of a bank account for the court, from the host's account type.
QString bankAccountType(const QString& tipo) {
    static const QStringList twelve{
        QStringLiteral("ED"), QStringLiteral("EA"), QStringLiteral("FU"), QStringLiteral("FA"),
        QStringLiteral("QE"), QStringLiteral("CE"), QStringLiteral("DD"), QStringLiteral("TE")};
    static const QStringList ten{QStringLiteral("SD"), QStringLiteral("SA")};
    static const QStringList nine{QStringLiteral("PR"), QStringLiteral("AA")};
    if (twelve.contains(tipo))
        return QStringLiteral("12");
    if (ten.contains(tipo))
        return QStringLiteral("10");
    if (nine.contains(tipo))
        return QStringLiteral("09");
    return QStringLiteral("00");
}

// One block of the extra-budget statement: the ledger entries C of the accounts
// that the link table (DESDIS or RECDIS) names, one row per account (entity
// and ledger account), whatever the number of its fichas. An account linked
// by both tables belongs to the DESDIS blocks. The linked accounts are few:
// the ledger is reached from them through its account index, never read whole.
Sql extraBudgetBlock(const RunContext& run, const QString& balance, const QString& link,
                     const Sql& condition) {
    QString notInDesdis;
    if (link == QLatin1String("RECDIS"))
        notInDesdis = QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM DESDIS S WHERE"
                                     " S.BALCO = C.BALCO AND S.EMPRESA = C.EMPRESA)");
    return Sql(QStringLiteral("SELECT (SELECT MIN(L.BALCO_TCE) FROM %1 L WHERE L.BALCO = C.BALCO"
                              " AND L.EMPRESA = C.EMPRESA) AS BALCO_TCE, C.TITCO, %2 AS SALDO,"
                              " C.EMPRESA, C.BALCO FROM (SELECT DISTINCT K.BALCO, K.EMPRESA"
                              " FROM %1 K) K INNER JOIN CONDIA C ON C.BALCO = K.BALCO AND"
                              " C.EMPRESA = K.EMPRESA")
                   .arg(link, balance) +
               OrganFilter::joins(QStringLiteral("C.EMPRESA"), QStringLiteral("T")) +
               QStringLiteral(" WHERE ")) +
           condition + notInDesdis + QStringLiteral(" AND ") + run.organCondition() +
           QStringLiteral(" GROUP BY C.EMPRESA, C.BALCO, C.TITCO");
}

// Accounts moved in the month whose first entry is not before `start`, balance 0.
// `start` is never after the month's first day, so the month's own entry is
// already one "from start to the month's end": only entries before it are sought
// (a second per-row search over the ledger cost a minute on a large year).
Sql newAccountsSql(const RunContext& run, const QString& link, const QDate& start) {
    return extraBudgetBlock(
        run, QStringLiteral("CAST(0 AS DOUBLE PRECISION)"), link,
        Sql(QStringLiteral("C.DATAE BETWEEN ")) + run.firstDayParam() + QStringLiteral(" AND ") +
            run.lastDayParam() +
            QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM CONDIA X WHERE X.BALCO = C.BALCO"
                           " AND X.EMPRESA = C.EMPRESA AND X.DATAE < ") +
            Sql::param(start) + QStringLiteral(")"));
}

// Opening balances (entries IE 1, 2 and 3).
Sql openingBalancesSql(const RunContext& run, const QString& link) {
    return extraBudgetBlock(run, QStringLiteral("CAST(SUM((C.CREDI-C.DEBIT)) AS DOUBLE PRECISION)"),
                            link, QStringLiteral("C.IE IN (1,2,3)"));
}

// January lists the accounts opened in the month; later months the opening
// balances and the accounts opened after 2 January, by court code (then by
// account, so the lines come in a fixed order).
Sql extraBudgetSql(const RunContext& run) {
    const QString order = QStringLiteral(" ORDER BY 1, 4, 5");
    const QString desdis = QStringLiteral("DESDIS"), recdis = QStringLiteral("RECDIS");
    if (run.inputs().month == 1)
        return newAccountsSql(run, desdis, run.firstDay()) + order;
    const QDate secondDay(run.firstDay().year(), 1, 2);
    const QString unionAll = QStringLiteral(" UNION ALL ");
    return openingBalancesSql(run, desdis) + unionAll + newAccountsSql(run, desdis, secondDay) +
           unionAll + openingBalancesSql(run, recdis) + unionAll +
           newAccountsSql(run, recdis, secondDay) + order;
}

// One XC record: a court code and title as written, with the balance of every
// account that carries them.
struct ExtraBudgetLine {
    QString code;  // nine digits
    QString title; // as the first account gives it
    double saldo = 0;
};

// The record has no entity field: accounts of several entities (or of one
// entity under two dotted spellings of a code) that write the same code and
// title are one record for the court, their balances summed. Each account
// comes once from the statement, so none is counted twice.
std::vector<ExtraBudgetLine> extraBudgetLines(const RunContext& run) {
    QSqlQuery q = runStatement(run.database(), extraBudgetSql(run));
    const Row r(q);
    std::vector<ExtraBudgetLine> lines;
    QHash<QString, size_t> index; // written code and title -> line
    while (fetchNext(q)) {
        const QString code = itemCode(r);
        const QString title = r.text(QStringLiteral("TITCO"));
        const QString key = code + QLatin1Char(',') + CampoTexto(title, 80);
        const auto found = index.constFind(key);
        if (found == index.constEnd()) {
            index.insert(key, lines.size());
            lines.push_back({code, title, r.amount(QStringLiteral("SALDO"))});
        } else {
            lines[*found].saldo += r.amount(QStringLiteral("SALDO"));
        }
    }
    return lines;
}

void writeManagers(RunContext& run) {
    run.writeFile(groupFile(QStringLiteral("GE"), kBas, QStringLiteral("101. GESTORES"),
                            managersSql(run, {}), [&run](const Row& r, FileWriter& out) {
                                Record rec = unitHead(run, QStringLiteral("101"), r);
                                managerFields(rec, r);
                                rec.plain(r.text(QStringLiteral("TIPO")) == QLatin1String("1")
                                              ? QStringLiteral("1")
                                              : QStringLiteral("0"));
                                out.write(rec);
                            }));
}

void writeBankAccounts(RunContext& run) {
    run.writeFile(groupFile(
        QStringLiteral("CB"), kBas, QStringLiteral("106. CONTAS BANCÁRIAS DO MUNICÍPIO"),
        Sql(QStringLiteral(
                "SELECT E.CODIGO_ORG, E.EMPRESA, C.BANCO, C.AGENCIA, C.CONTAC, C.DTLAN,"
                " C.SALDOINICIAL, C.TIPO, C.BALCO, C.RECUR AS \"DESCRICAO\" FROM DESCON C") +
            OrganFilter::joins(QStringLiteral("C.EMPRESA")) +
            QStringLiteral(" LEFT JOIN VINGRUPO G ON G.VINGRUPO = C.VINGRUPO"
                           " LEFT JOIN VINCODIGO V ON V.VINGRUPO = C.VINGRUPO"
                           " AND V.VINCODIGO = C.VINCODIGO WHERE ")) +
            run.organCondition() + QStringLiteral(" AND C.BANCO <> '000'"),
        [&run](const Row& r, FileWriter& out) {
            // Investment accounts (3121...) are kind 2 and carry no type.
            const bool investment =
                r.text(QStringLiteral("BALCO")).left(4) == QLatin1String("3121");
            out.write(entityHead(run, QStringLiteral("106"), r)
                          .code(r.text(QStringLiteral("BANCO")), 4)
                          .code(SoNumeros(r.text(QStringLiteral("AGENCIA"))), 6)
                          .code(SoNumeros(r.text(QStringLiteral("CONTAC"))), 10)
                          .plain(run.referenceStamp())
                          .date(r.date(QStringLiteral("DTLAN")))
                          .amount(r.amount(QStringLiteral("SALDOINICIAL")))
                          .plain(investment ? QStringLiteral("2") : QStringLiteral("1"))
                          .plain(investment
                                     ? QString()
                                     : bankAccountType(r.text(QStringLiteral("TIPO")).trimmed()))
                          .text(r.text(QStringLiteral("DESCRICAO")), 255));
        }));
}

void writeExtraBudgetAccounts(RunContext& run) {
    std::vector<ExtraBudgetLine> extraBudget;
    run.writeFile(
        groupFile(QStringLiteral("XC"), kBas, QStringLiteral("107. CONTAS EXTRA-ORÇAMENTÁRIAS"), {},
                  {}),
        [&] {
            extraBudget = extraBudgetLines(run);
            return int(extraBudget.size());
        },
        [&](int i, FileWriter& out) {
            const ExtraBudgetLine& line = extraBudget[size_t(i)];
            out.write(registryHead(run, QStringLiteral("107"))
                          .plain(line.code)
                          .plain(run.referenceStamp())
                          .text(line.title, 80)
                          .amount(line.saldo));
        });
}

void writeManagingUnits(RunContext& run) {
    run.writeFile(
        groupFile(QStringLiteral("UG"), kBas, QStringLiteral("108. UNIDADES GESTORAS"),
                  Sql(QStringLiteral(
                          "SELECT DISTINCT T.CODAUDESP AS \"UNGESTORA\", E.CODIGO_ORG AS \"ORGAO\","
                          " E.EMPRESA AS \"UNORCAME\", T.NOME, T.LEI_NUMERO,"
                          " EXTRACT(YEAR FROM T.DT_LEI) AS \"DT_LEI\"") +
                      unitsFrom()) +
                      unitsWhere(run) + kUnitsOrder,
                  [&run](const Row& r, FileWriter& out) {
                      const QString firstDay = run.mexer() + QStringLiteral("0101");
                      out.write(unitHead(run, QStringLiteral("108"), r)
                                    .plain(firstDay)
                                    .plain(run.mexer() + QStringLiteral("01"))
                                    .text(r.text(QStringLiteral("NOME")), 80)
                                    .plain(firstDay)
                                    .text(r.text(QStringLiteral("LEI_NUMERO")) + QLatin1Char('/') +
                                              r.text(QStringLiteral("DT_LEI")),
                                          10));
                  }));
}

void writeExpenseOrderers(RunContext& run) {
    run.writeFile(groupFile(QStringLiteral("OD"), kBas,
                            QStringLiteral("109. ORDENADORES DE DESPESA"),
                            managersSql(run, QStringLiteral(" AND G.TIPO = '1'")),
                            [&run](const Row& r, FileWriter& out) {
                                Record rec = unitHead(run, QStringLiteral("109"), r);
                                rec.date(r.date(QStringLiteral("DT_INICIO")));
                                managerFields(rec, r);
                                out.write(rec);
                            }));
}

} // namespace

// GE, CB, XC, UG, OD: the municipality's managers, bank accounts, extra-budget
// accounts, managing units and expense orderers.
FileGroup registryGroup() {
    const Condition townHallOrChamber = &ExportInputs::prefeituraOuCamara;
    return {.list = {{townHallOrChamber, writeManagers},
                     {writeBankAccounts},
                     {townHallOrChamber, writeExtraBudgetAccounts},
                     {townHallOrChamber, writeManagingUnits},
                     {townHallOrChamber, writeExpenseOrderers}}};
}

void ARQUIVOS_BASICOS(RunContext& run) {
    writeGroup(registryGroup(), run);
}

} // namespace kavra
