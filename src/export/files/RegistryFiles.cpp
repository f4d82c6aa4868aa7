#include "export/ExportRun.h"
#include "export/OrganFilter.h"
#include "export/RecordHelpers.h"
#include "export/files/GroupRecord.h"

namespace kavra {

namespace {

const QString kBas = QStringLiteral(".BAS");

// The managing units of the municipality's budget fichas, with entity E and organ O.
QString unitsFrom() {
    return QStringLiteral(" FROM TABUNIDADE T INNER JOIN DESDIS D ON D.PODER = T.PODER"
                          " AND D.ORGAO = T.ORGAO AND D.UNIDADE = T.UNIDADE") +
           OrganFilter::joins(QStringLiteral("D.EMPRESA"));
}

QString unitsWhere() {
    return QStringLiteral(" WHERE D.EXTRA = 'N' AND ") + OrganFilter::condition();
}

const QString kUnitsOrder = QStringLiteral(" ORDER BY T.PODER, T.ORGAO, T.UNIDADE, T.NOME");

// Every manager once for each distinct unit combination of its entity.
QString managersSql(const QString& extraCondition) {
    return QStringLiteral(
               "SELECT DISTINCT T.CODAUDESP AS \"UNGESTORA\", E.CODIGO_ORG AS \"ORGAO\","
               " E.EMPRESA AS \"UNORCAME\", G.CPF, G.INGRESSO, G.VINCULO, G.NOMEACAO,"
               " G.DT_INICIO, G.DT_FIM, G.NOME, G.CARGO, G.TIPO,"
               " EXTRACT(YEAR FROM G.DT_INICIO) AS ANO, EXTRACT(MONTH FROM G.DT_INICIO) AS MES") +
           unitsFrom() + QStringLiteral(" INNER JOIN KAVRA_GEST G ON G.EMPRESA = E.EMPRESA") +
           unitsWhere() + extraCondition + kUnitsOrder;
}

// Head, managing unit, organ and entity: the opening of GE, UG and OD.
Record unitHead(const ExportRun& run, const QString& type, const Row& r) {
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

// "The account C is linked by a ficha of table L": the account's own entity and ledger code.
QString linkedBy(const QString& link, const QString& alias) {
    return QStringLiteral("EXISTS (SELECT 1 FROM %1 %2 WHERE %2.BALCO = C.BALCO AND"
                          " %2.EMPRESA = C.EMPRESA)")
        .arg(link, alias);
}

// One block of the extra-budget statement: the ledger entries C of the accounts
// that the link table L (DESDIS or RECDIS) names. The entries are read once per
// account, whatever the number of its fichas, and grouped by account, so two
// accounts sharing code, title and balance stay two lines. An account linked
// by both tables belongs to the DESDIS blocks.
QString extraBudgetBlock(const QString& balance, const QString& link, const QString& condition) {
    QString linked = linkedBy(link, QStringLiteral("L"));
    if (link == QLatin1String("RECDIS"))
        linked += QStringLiteral(" AND NOT ") + linkedBy(QStringLiteral("DESDIS"), QStringLiteral("S"));
    return QStringLiteral("SELECT (SELECT MIN(L.BALCO_TCE) FROM %1 L WHERE L.BALCO = C.BALCO"
                          " AND L.EMPRESA = C.EMPRESA) AS BALCO_TCE, C.TITCO, %2 AS SALDO,"
                          " C.EMPRESA, C.BALCO FROM CONDIA C")
               .arg(link, balance) +
           OrganFilter::joins(QStringLiteral("C.EMPRESA"), QStringLiteral("T")) +
           QStringLiteral(" WHERE ") + condition + QStringLiteral(" AND ") + linked +
           QStringLiteral(" AND ") + OrganFilter::condition() +
           QStringLiteral(" GROUP BY C.EMPRESA, C.BALCO, C.TITCO");
}

// Accounts moved in the month whose first entry is not before `start`, balance 0.
QString newAccountsSql(const QString& link, const QString& start, const ExportRun& run) {
    return extraBudgetBlock(
        QStringLiteral("CAST(0 AS DOUBLE PRECISION)"), link,
        QStringLiteral(
            "C.DATAE BETWEEN %1 AND %2"
            " AND EXISTS (SELECT 1 FROM CONDIA X WHERE %3 AND X.DATAE >= %4 AND X.DATAE <= %2)"
            " AND NOT EXISTS (SELECT 1 FROM CONDIA X WHERE %3 AND X.DATAE < %4)")
            .arg(run.sDtIni(), run.sDtFim(),
                 QStringLiteral("X.BALCO = C.BALCO AND X.EMPRESA = C.EMPRESA"), start));
}

// Opening balances (entries IE 1, 2 and 3).
QString openingBalancesSql(const QString& link) {
    return extraBudgetBlock(QStringLiteral("CAST(SUM((C.CREDI-C.DEBIT)) AS DOUBLE PRECISION)"),
                            link, QStringLiteral("C.IE IN (1,2,3)"));
}

// January lists the accounts opened in the month; later months the opening
// balances and the accounts opened after 2 January, by court code (then by
// account, so equal codes come in a fixed order).
QString extraBudgetSql(const ExportRun& run) {
    const QString order = QStringLiteral(" ORDER BY 1, 4, 5");
    if (run.inputs().month == 1)
        return newAccountsSql(QStringLiteral("DESDIS"), run.sDtIni(), run) + order;
    const QString secondDay = QStringLiteral("'02.01.%1'").arg(run.mexer().toInt());
    const QString unionAll = QStringLiteral(" UNION ALL ");
    return openingBalancesSql(QStringLiteral("DESDIS")) + unionAll +
           newAccountsSql(QStringLiteral("DESDIS"), secondDay, run) + unionAll +
           openingBalancesSql(QStringLiteral("RECDIS")) + unionAll +
           newAccountsSql(QStringLiteral("RECDIS"), secondDay, run) + order;
}

} // namespace

// GE, CB, XC, UG, OD: the municipality's managers, bank accounts, extra-budget
// accounts, managing units and expense orderers.
void ExportRun::ARQUIVOS_BASICOS() {
    ensureFolder({});
    const bool full = m_in.prefeituraOuCamara();
    const QVariantList mun{municipio()};

    if (full)
        writeFile(groupFile(QStringLiteral("GE"), kBas, QStringLiteral("101. GESTORES"),
                            managersSql({}), mun, [this](const Row& r, FileWriter& out) {
                                Record rec = unitHead(*this, QStringLiteral("101"), r);
                                managerFields(rec, r);
                                rec.plain(r.text(QStringLiteral("TIPO")) == QLatin1String("1")
                                              ? QStringLiteral("1")
                                              : QStringLiteral("0"));
                                out.write(rec);
                            }));

    writeFile(groupFile(
        QStringLiteral("CB"), kBas, QStringLiteral("106. CONTAS BANCÁRIAS DO MUNICÍPIO"),
        QStringLiteral("SELECT E.CODIGO_ORG, E.EMPRESA, C.BANCO, C.AGENCIA, C.CONTAC, C.DTLAN,"
                       " C.SALDOINICIAL, C.TIPO, C.BALCO, C.RECUR AS \"DESCRICAO\" FROM DESCON C") +
            OrganFilter::joins(QStringLiteral("C.EMPRESA")) +
            QStringLiteral(" LEFT JOIN VINGRUPO G ON G.VINGRUPO = C.VINGRUPO"
                           " LEFT JOIN VINCODIGO V ON V.VINGRUPO = C.VINGRUPO"
                           " AND V.VINCODIGO = C.VINCODIGO WHERE ") +
            OrganFilter::condition() + QStringLiteral(" AND C.BANCO <> '000'"),
        mun, [this](const Row& r, FileWriter& out) {
            // Investment accounts (3121...) are kind 2 and carry no type.
            const bool investment =
                r.text(QStringLiteral("BALCO")).left(4) == QLatin1String("3121");
            out.write(entityHead(*this, QStringLiteral("106"), r)
                          .code(r.text(QStringLiteral("BANCO")), 4)
                          .code(SoNumeros(r.text(QStringLiteral("AGENCIA"))), 6)
                          .code(SoNumeros(r.text(QStringLiteral("CONTAC"))), 10)
                          .plain(m_stamp)
                          .date(r.date(QStringLiteral("DTLAN")))
                          .amount(r.amount(QStringLiteral("SALDOINICIAL")))
                          .plain(investment ? QStringLiteral("2") : QStringLiteral("1"))
                          .plain(investment
                                     ? QString()
                                     : bankAccountType(r.text(QStringLiteral("TIPO")).trimmed()))
                          .text(r.text(QStringLiteral("DESCRICAO")), 255));
        }));

    if (!full)
        return;

    const QVariantList xcBinds = m_in.month == 1 ? mun : mun + mun + mun + mun;
    writeFile(
        groupFile(QStringLiteral("XC"), kBas, QStringLiteral("107. CONTAS EXTRA-ORÇAMENTÁRIAS"),
                  extraBudgetSql(*this), xcBinds, [this](const Row& r, FileWriter& out) {
                      out.write(registryHead(*this, QStringLiteral("107"))
                                    .plain(ZerosEsquerda(
                                        9, SoNumeros(r.text(QStringLiteral("BALCO_TCE")))))
                                    .plain(m_stamp)
                                    .text(r.text(QStringLiteral("TITCO")), 80)
                                    .amount(r.amount(QStringLiteral("SALDO"))));
                  }));

    writeFile(groupFile(
        QStringLiteral("UG"), kBas, QStringLiteral("108. UNIDADES GESTORAS"),
        QStringLiteral("SELECT DISTINCT T.CODAUDESP AS \"UNGESTORA\", E.CODIGO_ORG AS \"ORGAO\","
                       " E.EMPRESA AS \"UNORCAME\", T.NOME, T.LEI_NUMERO,"
                       " EXTRACT(YEAR FROM T.DT_LEI) AS \"DT_LEI\"") +
            unitsFrom() + unitsWhere() + kUnitsOrder,
        mun, [this](const Row& r, FileWriter& out) {
            const QString firstDay = m_mexer + QStringLiteral("0101");
            out.write(unitHead(*this, QStringLiteral("108"), r)
                          .plain(firstDay)
                          .plain(m_mexer + QStringLiteral("01"))
                          .text(r.text(QStringLiteral("NOME")), 80)
                          .plain(firstDay)
                          .text(r.text(QStringLiteral("LEI_NUMERO")) + QLatin1Char('/') +
                                    r.text(QStringLiteral("DT_LEI")),
                                10));
        }));

    writeFile(groupFile(QStringLiteral("OD"), kBas, QStringLiteral("109. ORDENADORES DE DESPESA"),
                        managersSql(QStringLiteral(" AND G.TIPO = '1'")), mun,
                        [this](const Row& r, FileWriter& out) {
                            Record rec = unitHead(*this, QStringLiteral("109"), r);
                            rec.date(r.date(QStringLiteral("DT_INICIO")));
                            managerFields(rec, r);
                            out.write(rec);
                        }));
}

} // namespace kavra
