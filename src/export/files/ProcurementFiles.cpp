#include "data/OrganFilter.h"
#include "export/RecordHelpers.h"
#include "export/files/FileGroups.h"
#include "export/files/GroupRecord.h"
#include "export/files/Managers.h"

#include <QTime>
#include <utility>

namespace kavra {

namespace {

const QString kLco = QStringLiteral(".LCO");

// KAVRA_GEST.TIPO of the procurement manager ("RESPONSÁVEL LICITAÇÃO").
const QString kResponsavelLicitacao = QStringLiteral("3");

// Record type and municipality: procurement records carry no budget reference there.
Record head(const RunContext& run, const QString& type) {
    return Record().text(type, 3).text(run.inputs().municipio, 3);
}

// A code looked up in a table of exact texts. A text the table does not know
// gives an empty code, never the code of the record before.
using CodeTable = std::initializer_list<std::pair<const char*, const char*>>;
QString lookup(const CodeTable& table, const QString& value) {
    for (const auto& [text, code] : table)
        if (value == QString::fromUtf8(text))
            return QString::fromUtf8(code);
    return {};
}

const CodeTable kModality{{"CCO2", "1"}, {"TOM3", "2"}, {"CON4", "3"}, {"CCO5", "1"},
                          {"TOM6", "2"}, {"CON7", "3"}, {"PP01", "6"}, {"PE01", "6"}};
const CodeTable kCriterion{{"Menor Preco Unitario", "1"},
                           {"Menor Preco Global", "1"},
                           {"Melhor Tecnica", "2"},
                           {"Tecnica e Preco", "3"}};
const CodeTable kPublication{{"Diário Oficial da União", "1"},
                             {"Diário Oficial do Estado", "2"},
                             {"Diário Oficial do Município", "3"},
                             {"Jornal de Grande Circulação", "4"},
                             {"Jornal Regional", "3"},
                             {"Quadro de Aviso", "5"},
                             {"Outros", "9"}};

// The role is read from the word the typed CARGO is a piece of ("PRES" is a
// president, "PRESIDENTE DA COMISSAO" nothing); the last word that matches wins.
// An empty CARGO is a piece of every word but names no role.
QString roleCode(const QString& cargo) {
    const QString upper = cargo.toUpper();
    if (upper.isEmpty())
        return {};
    QString code;
    if (QStringLiteral("PRESIDENTE").contains(upper))
        code = QStringLiteral("1");
    if (QStringLiteral("MEMBRO").contains(upper))
        code = QStringLiteral("2");
    if (QStringLiteral("SUPLENTE").contains(upper))
        code = QStringLiteral("3");
    return code;
}

// The kind of person is stored as text that should hold a number; it is read
// as text so that an empty or lettered value cannot abort the month's run.
// Without a digit, the kind follows the document, as in the commitments: a
// CPF (eleven digits) is a natural person ("2"), anything else a company ("1").
QString personKind(const QString& stored, const QString& document) {
    bool ok = false;
    const qlonglong number = SoNumeros(stored).toLongLong(&ok);
    if (ok)
        return QString::number(number);
    return SoNumeros(document).size() == 11 ? QStringLiteral("2") : QStringLiteral("1");
}

// "HHMM" once the text field drops the colon; an opening time never typed stays empty.
QString openingTime(const Row& r) {
    const QVariant v = r.value(QStringLiteral("HORABE"));
    if (v.isNull())
        return {};
    const QTime t = v.typeId() == QMetaType::QDateTime ? v.toDateTime().time() : v.toTime();
    return t.toString(QStringLiteral("HH:mm"));
}

QString cpfForm(const QString& cpf) {
    return ZerosEsquerda(11, SoNumeros(cpf));
}

// The processes adjudicated and homologated in the month.
Sql homologatedInMonth(const RunContext& run) {
    return Sql(QStringLiteral(" WHERE (A.DTADJ IS NOT NULL) AND A.DTHOM BETWEEN ")) +
           run.firstDayParam() + QStringLiteral(" AND ") + run.lastDayParam();
}

// One row per member of every commission linked to the process.
Sql processesSql(const RunContext& run) {
    return Sql(QStringLiteral(
               "SELECT A.NUMLIC, A.MODLIC, A.DISCR7, A.DTPUB, A.NROPUBL, A.DISCR, A.NUMPRO,"
               " EXTRACT(YEAR FROM A.DATAE) AS ANO, EXTRACT(MONTH FROM A.DATAE) AS MES,"
               " A.VALOR, A.DTHOM, A.DTENV, A.DATAE, A.HORABE, M.CODCOMISS, M.DATA, B.CPF,"
               " B.NOME FROM CADLIC A LEFT JOIN LICITCOMISS C ON C.NUMLIC = A.NUMLIC"
               " INNER JOIN COMISSAO M ON M.CODCOMISS = C.CODCOMISS"
               " INNER JOIN MEMBROS B ON B.CODCOMISS = M.CODCOMISS")) +
           homologatedInMonth(run);
}

// The publication number counts across the file, so the rows come in one
// order from run to run.
Sql publicationsSql(const RunContext& run) {
    return Sql(QStringLiteral(
               "SELECT A.NUMLIC, A.DATAE, A.TIPOPUBL, A.NOMPUBL, A.DTPUB FROM CADLIC A")) +
           homologatedInMonth(run) + QStringLiteral(" ORDER BY A.DATAE, A.NUMLIC");
}

Sql biddersSql(const RunContext& run) {
    return Sql(QStringLiteral(
               "SELECT PROLIC.NUMLIC, CADLIC.DATAE, DESFOR.TIPO_EMPRESA, DESFOR.INSMF,"
               " PROLIC.NOME, DESFOR.ENDER, DESFOR.TELEF, DESFOR.CEP, DESFOR.CEPCI, DESFOR.UF"
               " FROM PROLIC INNER JOIN CADLIC ON CADLIC.NUMLIC = PROLIC.NUMLIC"
               " INNER JOIN DESFOR ON DESFOR.CODIF = PROLIC.CODIF"
               " WHERE (CADLIC.DTHOM IS NOT NULL) AND CADLIC.DTHOM BETWEEN ")) +
           run.firstDayParam() + QStringLiteral(" AND ") + run.lastDayParam() +
           QStringLiteral(" ORDER BY PROLIC.NUMLIC, DESFOR.NOME");
}

// The winning quotation (SUBEM 1) of each item.
Sql itemsSql(const RunContext& run) {
    return Sql(QStringLiteral(
               "SELECT CADLIC.DATAE, CADPRO.NUMLIC, DESFOR.INSMF, CADPRO.ITEM, CADEST.DISC1,"
               " DESFOR.CODTIP, CADEST.UNID1, CADPRO.QUAN1, CADPRO.VAUN1,"
               " COALESCE((CADPRO.QUAN1 * CADPRO.VAUN1), 0) AS VALOR"
               " FROM CADPRO INNER JOIN CADLIC ON CADLIC.NUMLIC = CADPRO.NUMLIC"
               " INNER JOIN CADEST ON CADPRO.CADPRO = CADEST.CADPRO"
               " INNER JOIN DESFOR ON DESFOR.CODIF = CADPRO.CODIF"
               " WHERE (CADLIC.DTADJ IS NOT NULL) AND (CADPRO.SUBEM = 1)"
               " AND CADLIC.DTHOM BETWEEN ")) +
           run.firstDayParam() + QStringLiteral(" AND ") + run.lastDayParam() +
           QStringLiteral(" ORDER BY CADLIC.DATAE, CADPRO.NUMLIC, DESFOR.INSMF, CADPRO.ITEM,"
                          " CADEST.DISC1, DESFOR.TIPO_EMPRESA, DESFOR.INSMF");
}

// Every process's winning quotations summed by allocation, on the fichas of
// the municipality's entities; no month: the court receives them all every
// month. The losing bids are quotations too: summing them would allocate each
// item once per bidder.
Sql allocationsSql(const RunContext& run) {
    return Sql(QStringLiteral("SELECT Z.CODIGO_ORG, Z.EMPRESA, D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA,"
                              " SUBSTRING(D.PROJATIV FROM 1 FOR 1) AS PROJTIP,"
                              " SUBSTRING(D.PROJATIV FROM 2 FOR 3) AS PROJATIV, D.ACAO, D.CATEC,"
                              " P.NUMLIC, L.DATAE, P.FICHA, SUM(P.VATO1) AS VALOR"
                              " FROM CADPRO P INNER JOIN CADLIC L ON L.NUMLIC = P.NUMLIC"
                              " INNER JOIN DESDIS D ON D.FICHA = P.FICHA") +
               OrganFilter::joins(QStringLiteral("D.EMPRESA"), QStringLiteral("Z")) +
               QStringLiteral(" INNER JOIN TABPROJATIV T ON T.PROJATIV = D.PROJATIV WHERE ")) +
           run.organCondition() + QStringLiteral(" AND (P.SUBEM = 1)") +
           QStringLiteral(" GROUP BY Z.CODIGO_ORG, Z.EMPRESA, D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA,"
                          " D.PROJATIV, D.ACAO, D.CATEC, P.NUMLIC, L.DATAE, P.FICHA");
}

void writeProcesses(RunContext& run) {
    // Read once, before the first record: the first file must not wait on
    // a lookup per row.
    const Gestor gestor = gestorDoTipo(run, kResponsavelLicitacao);
    run.writeFile(runFile(QStringLiteral("LI"), kLco, QStringLiteral("501. LICITAÇÕES"),
                          processesSql(run), [&run, &gestor](const Row& r, FileWriter& out) {
                              out.write(
                                  head(run, QStringLiteral("501"))
                                      .date(r.date(QStringLiteral("DTENV")))
                                      .text(r.text(QStringLiteral("NUMLIC")), 15)
                                      .text(QStringLiteral("1"), 1)
                                      .text(r.text(QStringLiteral("DISCR")), 512)
                                      .amount(r.amount(QStringLiteral("VALOR")))
                                      .text(cpfForm(gestor.cpf), 11)
                                      .text(gestor.nome, 40)
                                      .text(cpfForm(r.text(QStringLiteral("CPF"))), 11)
                                      .date(r.date(QStringLiteral("DATA")))
                                      .code(SoNumeros(r.text(QStringLiteral("CODCOMISS"))), 2)
                                      .text(cpfForm(gestor.cpf), 11)
                                      .text(gestor.nome, 40)
                                      .date(r.date(QStringLiteral("DTHOM")))
                                      .text(openingTime(r), 5)
                                      .date(r.date(QStringLiteral("DATAE")))
                                      .text(lookup(kModality, r.text(QStringLiteral("MODLIC"))), 1)
                                      .text(lookup(kCriterion, r.text(QStringLiteral("DISCR7"))), 1)
                                      .amount(0)
                                      .text({}, 510)
                                      .text({}, 510)
                                      .text({}, 255)
                                      .text({}, 255));
                          }));
}

void writePublications(RunContext& run) {
    int publication = 0;
    run.writeFile(runFile(
        QStringLiteral("PE"), kLco, QStringLiteral("502. PUBLICAÇÕES DE EDITAIS DE LICITAÇÃO"),
        publicationsSql(run), [&run, &publication](const Row& r, FileWriter& out) {
            // "00" pattern, then cut to two characters: the hundredth is "10".
            ++publication;
            out.write(head(run, QStringLiteral("502"))
                          .date(r.date(QStringLiteral("DATAE")))
                          .text(r.text(QStringLiteral("NUMLIC")), 15)
                          .text(QStringLiteral("%1").arg(publication, 2, 10, QLatin1Char('0')), 2)
                          .text(lookup(kPublication, r.text(QStringLiteral("TIPOPUBL"))), 1)
                          .text(r.text(QStringLiteral("NOMPUBL")), 255)
                          .date(r.date(QStringLiteral("DTPUB"))));
        }));
}

void writeCommissions(RunContext& run) {
    run.writeFile(runFile(
        QStringLiteral("CL"), kLco, QStringLiteral("503. COMISSÕES DE LICITAÇÃO"),
        Sql(QStringLiteral("SELECT M.CPF, C.DATA, C.CODCOMISS, C.PORTARIA, C.TIPO, C.DT_FIM_PI"
                           " FROM COMISSAO C INNER JOIN MEMBROS M ON M.CODCOMISS = C.CODCOMISS")),
        [&run](const Row& r, FileWriter& out) {
            const QString portaria = r.text(QStringLiteral("PORTARIA"));
            out.write(head(run, QStringLiteral("503"))
                          .text(cpfForm(r.text(QStringLiteral("CPF"))), 11)
                          .date(r.date(QStringLiteral("DATA")))
                          .code(r.text(QStringLiteral("CODCOMISS")), 2)
                          .text(portaria, 15)
                          .text(r.text(QStringLiteral("TIPO")) == QLatin1String("P")
                                    ? QStringLiteral("1")
                                    : QStringLiteral("2"),
                                1)
                          .date(r.date(QStringLiteral("DT_FIM_PI")))
                          .text(portaria, 15));
        }));
}

void writeCommissionMembers(RunContext& run) {
    run.writeFile(runFile(
        QStringLiteral("MC"), kLco, QStringLiteral("504. MEMBROS DAS COMISSÕES DE LICITAÇÃO"),
        Sql(QStringLiteral("SELECT M.CPF, C.DATA, C.CODCOMISS, M.NOME, M.ENDERECO, M.TELEFONE,"
                           " M.CARGO, C.DT_INI_PI, C.DT_FIM_PI FROM MEMBROS M"
                           " INNER JOIN COMISSAO C ON M.CODCOMISS = C.CODCOMISS")),
        [&run](const Row& r, FileWriter& out) {
            const QString cpf = cpfForm(r.text(QStringLiteral("CPF")));
            out.write(head(run, QStringLiteral("504"))
                          .text(cpf, 11)
                          .date(r.date(QStringLiteral("DATA")))
                          .code(r.text(QStringLiteral("CODCOMISS")), 2)
                          .text(cpf, 11)
                          .text(r.text(QStringLiteral("NOME")), 60)
                          .text(r.text(QStringLiteral("ENDERECO")), 255)
                          .text(r.text(QStringLiteral("TELEFONE")), 11)
                          .text(roleCode(r.text(QStringLiteral("CARGO"))), 1)
                          .date(r.date(QStringLiteral("DT_INI_PI")))
                          .date(r.date(QStringLiteral("DT_FIM_PI"))));
        }));
}

void writeBidders(RunContext& run) {
    run.writeFile(runFile(QStringLiteral("LT"), kLco, QStringLiteral("505. LICITANTES"),
                          biddersSql(run), [&run](const Row& r, FileWriter& out) {
                              const QString insmf = r.text(QStringLiteral("INSMF"));
                              // The bidder's name as the process recorded it (PROLIC.NOME).
                              Record rec = head(run, QStringLiteral("505"));
                              rec.date(r.date(QStringLiteral("DATAE")))
                                  .text(r.text(QStringLiteral("NUMLIC")), 15)
                                  .text(personKind(r.text(QStringLiteral("TIPO_EMPRESA")), insmf),
                                        1)
                                  .digits(insmf, 25);
                              out.write(supplierContact(rec, r));
                          }));
}

void writeItems(RunContext& run) {
    // The kind of person comes from CODTIP here, not from TIPO_EMPRESA as in LT.
    run.writeFile(runFile(QStringLiteral("TL"), kLco, QStringLiteral("506. ITENS DAS LICITAÇÕES"),
                          itemsSql(run), [&run](const Row& r, FileWriter& out) {
                              const QString insmf = r.text(QStringLiteral("INSMF"));
                              out.write(
                                  head(run, QStringLiteral("506"))
                                      .date(r.date(QStringLiteral("DATAE")))
                                      .text(r.text(QStringLiteral("NUMLIC")), 15)
                                      .plain(r.text(QStringLiteral("ITEM")))
                                      .text(r.text(QStringLiteral("DISC1")), 255)
                                      .text(r.text(QStringLiteral("UNID1")), 10)
                                      .amount(r.amount(QStringLiteral("QUAN1")))
                                      .amount(r.amount(QStringLiteral("VAUN1")))
                                      .amount(r.amount(QStringLiteral("VALOR")))
                                      .text(personKind(r.text(QStringLiteral("CODTIP")), insmf), 1)
                                      .digits(insmf, 25));
                          }));
}

void writeAllocations(RunContext& run) {
    run.writeFile(
        runFile(QStringLiteral("DL"), kLco, QStringLiteral("507. DOTAÇÃO UTILIZADAS EM LICITAÇÕES"),
                allocationsSql(run), [&run](const Row& r, FileWriter& out) {
                    Record rec = head(run, QStringLiteral("507"));
                    rec.date(r.date(QStringLiteral("DATAE")))
                        .text(r.text(QStringLiteral("NUMLIC")), 15)
                        .plain(run.mexer() + QStringLiteral("00"));
                    out.write(allocationFields(rec, r).amount(r.amount(QStringLiteral("VALOR"))));
                }));
}

} // namespace

// LI, PE, CL, MC, LT, TL, DL: the processes homologated in the month with
// their publications, bidders and items; the commissions with their members
// and the allocations of every process.
FileGroup procurementGroup() {
    return {.when = &ExportInputs::licitacao,
            .list = {{writeProcesses},
                     {writePublications},
                     {writeCommissions},
                     {writeCommissionMembers},
                     {writeBidders},
                     {writeItems},
                     {writeAllocations}}};
}

void ARQUIVOS_LICITACOES(RunContext& run) {
    writeGroup(procurementGroup(), run);
}

} // namespace kavra
