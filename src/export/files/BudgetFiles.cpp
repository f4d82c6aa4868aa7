/*
 * Writes the budget files: organs and units into .BAS, and the budget law, revenue and expense by
 * category, projects, elements and programs into .ORC. Each writer builds a SELECT, mostly limited
 * by the run's organ condition and the OrganFilter joins, and passes it to run.writeFile through
 * groupFile with a callback that builds one record per row. budgetGroup binds the writers to a
 * folder and pairs each with its condition; ARQUIVOS_ORCAMENTO picks the opening or month group by
 * the folder.
 */
#include "data/OrganFilter.h"
#include "export/RecordHelpers.h"
#include "export/files/FileGroups.h"
#include "export/files/GroupRecord.h"

namespace kavra {

namespace {

// Both a folder name and the test that tells the opening budget from a month.
const QString kOpeningFolder = QStringLiteral("00");

// Budget rows of the municipality: DESORC with its category, entity E, organ O and project.
Sql approvedBudgetFrom(const RunContext& run) {
    // Ends with the organ condition, so callers append the GROUP BY directly; the inner joins
    // leave out DESORC rows whose category or project is missing from its table.
    return Sql(QStringLiteral(" FROM DESORC INNER JOIN TABCATEC ON TABCATEC.CATEC = DESORC.CATEC") +
               OrganFilter::joins(QStringLiteral("DESORC.EMPRESA")) +
               QStringLiteral(
                   " INNER JOIN TABPROJATIV ON TABPROJATIV.PROJATIV = DESORC.PROJATIV WHERE ")) +
           run.organCondition();
}

// The programme classification of table `t`, the project code split in its
// kind (first character) and number (characters 2 to 4).
QString projectColumns(const QString& t) {
    // A project "2001" gives PROJTIP "2" and PROJATIV "001"; grouping on the whole project code
    // keeps both parts single-valued in each group.
    return QStringLiteral("E.CODIGO_ORG, E.EMPRESA, %1.FUNCAO, %1.SUBFUNCAO, %1.PROGRAMA,"
                          " SUBSTRING(%1.PROJATIV FROM 1 FOR 1) AS PROJTIP,"
                          " SUBSTRING(%1.PROJATIV FROM 2 FOR 3) AS PROJATIV, %1.ACAO")
        .arg(t);
}

QString projectGroup(const QString& t) {
    // Callers append their extra grouped columns after a comma, matching what they select beyond
    // projectColumns.
    return QStringLiteral(" GROUP BY E.CODIGO_ORG, E.EMPRESA, %1.FUNCAO, %1.SUBFUNCAO, %1.PROGRAMA,"
                          " %1.PROJATIV, %1.ACAO")
        .arg(t);
}

// The fields follow the order projectColumns selects them in; PA and EP both start their records
// with it.
Record projectHead(const RunContext& run, const QString& type, const Row& r) {
    return entityHead(run, type, r)
        .code(r.text(QStringLiteral("FUNCAO")), 2)
        .code(r.text(QStringLiteral("SUBFUNCAO")), 3)
        .code(r.text(QStringLiteral("PROGRAMA")), 4)
        .text(r.text(QStringLiteral("PROJTIP")), 1)
        .code(r.text(QStringLiteral("PROJATIV")), 3)
        .code(r.text(QStringLiteral("ACAO")), 4);
}

// The budget law record: approved total, supplement percentage and the total
// with the supplement; a missing percentage or date is logged.
void writeBudgetData(const Row& r, FileWriter& out) {
    const double valor = r.amount(QStringLiteral("VALOR"));
    const bool hasPerc = !r.isNull(QStringLiteral("PERC"));
    const double perc = r.amount(QStringLiteral("PERC"));
    const QString percText = hasPerc ? FormataValor(2, perc) : QStringLiteral("0.00");
    // With VALOR 1000 and PERC 10 the total is 1000 + 10 * 1000 / 100 = 1100; a NULL percentage
    // writes "0.00" and leaves the total at 1000.
    const double total = hasPerc ? valor + perc * valor / 100 : valor;
    const QDate dtLei = r.date(QStringLiteral("DTLEI"));
    // The record is written before any log entry, so missing values still give a line.
    out.write(registryHead(out.run(), QStringLiteral("200"))
                  .text(r.text(QStringLiteral("NUM_LEI")), 10)
                  .amount(valor)
                  .plain(percText)
                  .amount(total)
                  .date(dtLei)
                  .date(dtLei)
                  .date(r.date(QStringLiteral("DTPUBLIC"))));

    const QString tipo = QStringLiteral("OÇAMENTO");
    const QString solucao =
        QStringLiteral("INFORME NO MODULO \"ORÇAMENTO\"> PARÂMETROS> ORÇAMENTÁRIO");
    // Compares the text, so a zero percentage is logged the same as a missing one.
    if (percText == QLatin1String("0.00"))
        out.error(200, tipo, {},
                  QStringLiteral("VALOR DO PERCENTUAL DE SUPLEMENTAÇÃO NÃO INFORMADO"), solucao);
    if (r.isNull(QStringLiteral("DTLEI")))
        out.error(200, tipo, {}, QStringLiteral("DATA DA LEI NÃO PREENCHIDA"), solucao);
    if (r.isNull(QStringLiteral("DTPUBLIC")))
        out.error(200, tipo, {}, QStringLiteral("DATA DA PUBLICAÇÃO NÃO PREENCHIDA"), solucao);
}

const QString kBas = QStringLiteral(".BAS");
const QString kOrc = QStringLiteral(".ORC");

void writeOrgans(RunContext& run, const QString& folder) {
    run.writeFile(groupFile(
        QStringLiteral("OR"), kBas, QStringLiteral("103. ÓRGÃOS"),
        QStringLiteral("SELECT CODIGO_ORG, CODIGO_MUN_ORG, TIPO_ORG, NOME_ORG, CNPJ_ORG,"
                       " ENDERECO_ORG, CEP_ORG, FONE_ORG, FAX_ORG, EMAIL_ORG"
                       " FROM ORGAO_PRESTACAO O WHERE ") +
            run.organCondition(),
        [&run](const Row& r, FileWriter& out) {
            out.write(registryHead(run, QStringLiteral("103"))
                          .code(r.text(QStringLiteral("CODIGO_ORG")), 2)
                          .code(r.text(QStringLiteral("TIPO_ORG")), 2)
                          .text(r.text(QStringLiteral("NOME_ORG")), 80)
                          .text(r.text(QStringLiteral("CNPJ_ORG")), 14)
                          .text(r.text(QStringLiteral("ENDERECO_ORG")), 255)
                          .text(r.text(QStringLiteral("CEP_ORG")), 8)
                          .text(r.text(QStringLiteral("FONE_ORG")), 11)
                          .text(r.text(QStringLiteral("FAX_ORG")), 11)
                          .text(r.text(QStringLiteral("EMAIL_ORG")), 50));
        },
        folder));
}

void writeUnits(RunContext& run, const QString& folder) {
    run.writeFile(groupFile(
        QStringLiteral("UO"), kBas, QStringLiteral("104. UNIDADES ORÇAMENTÁRIAS"),
        QStringLiteral(
            "SELECT E.CODIGO_ORG, E.EMPRESA, O.TIPO_ORG, E.NOME, E.ADM FROM TABEMPRESA E"
            " INNER JOIN ORGAO_PRESTACAO O ON O.CODIGO_ORG = E.CODIGO_ORG WHERE ") +
            run.organCondition(),
        [&run](const Row& r, FileWriter& out) {
            out.write(entityHead(run, QStringLiteral("104"), r)
                          .code(r.text(QStringLiteral("TIPO_ORG")), 2)
                          .text(r.text(QStringLiteral("NOME")), 80)
                          .text(r.text(QStringLiteral("ADM")), 1));
        },
        folder));
}

// An aggregate without GROUP BY, so the query yields exactly one row; the total sums every DESORC
// row and the law's data come from the first PARAMORC row.
void writeBudgetLaw(RunContext& run, const QString& folder) {
    run.writeFile(groupFile(
        QStringLiteral("DO"), kOrc, QStringLiteral("200. DADOS DO OÇAMENTO"),
        QStringLiteral(
            "SELECT (SELECT FIRST 1 LEI FROM PARAMORC) AS NUM_LEI,"
            " SUM(DESORC.DOTAC) AS VALOR, (SELECT FIRST 1 PERCE FROM PARAMORC) AS PERC,"
            " (SELECT FIRST 1 DTLEI FROM PARAMORC) AS DTLEI,"
            " (SELECT FIRST 1 DTPUBLICACAO FROM PARAMORC) AS DTPUBLIC FROM DESORC"),
        writeBudgetData, folder));
}

void writeRevenueByCategory(RunContext& run, const QString& folder) {
    run.writeFile(groupFile(
        QStringLiteral("RE"), kOrc,
        QStringLiteral("201. ORÇAMENTO DA RECEITA POR CATEGORIA ECONÔMICA"),
        QStringLiteral("SELECT E.CODIGO_ORG, E.EMPRESA, RECORC.CODRE, RECTAB.NOMRE,"
                       " SUM(RECORC.TOTOR) AS TOTOR FROM RECORC"
                       " INNER JOIN RECTAB ON RECTAB.CODRE = RECORC.CODRE") +
            OrganFilter::joins(QStringLiteral("RECORC.EMPRESA")) + QStringLiteral(" WHERE ") +
            run.organCondition() +
            QStringLiteral(" GROUP BY E.CODIGO_ORG, E.EMPRESA, RECORC.CODRE, RECTAB.NOMRE"),
        [&run](const Row& r, FileWriter& out) {
            // The code is SoNumeros of CODRE with "00" appended, held to 12 characters.
            out.write(
                entityHead(run, QStringLiteral("201"), r)
                    .text(SoNumeros(r.text(QStringLiteral("CODRE"))) + QStringLiteral("00"), 12)
                    .text(r.text(QStringLiteral("NOMRE")), 120)
                    .amount(r.amount(QStringLiteral("TOTOR"))));
        },
        folder));
}

void writeExpenseByCategory(RunContext& run, const QString& folder) {
    run.writeFile(groupFile(
        QStringLiteral("DE"), kOrc,
        QStringLiteral("202. ORÇAMENTO DE DESPESA POR CATEGORIA ECONÔMICA"),
        QStringLiteral("SELECT E.CODIGO_ORG, E.EMPRESA, DESORC.CATEC, TABCATEC.NOME,"
                       " SUM(DESORC.DOTAC) AS DOTAC FROM DESORC"
                       " INNER JOIN TABCATEC ON TABCATEC.CATEC = DESORC.CATEC") +
            OrganFilter::joins(QStringLiteral("DESORC.EMPRESA")) + QStringLiteral(" WHERE ") +
            run.organCondition() +
            QStringLiteral(" GROUP BY E.CODIGO_ORG, E.EMPRESA, DESORC.CATEC, TABCATEC.NOME"),
        [&run](const Row& r, FileWriter& out) {
            out.write(entityHead(run, QStringLiteral("202"), r)
                          .digits(r.text(QStringLiteral("CATEC")), 8)
                          .text(r.text(QStringLiteral("NOME")), 120)
                          .amount(r.amount(QStringLiteral("DOTAC"))));
        },
        folder));
}

// An indicator left empty (NULL or blank) takes the project's name.
void writeProjects(RunContext& run, const QString& folder) {
    // ESFERA 10 or 20 gives 'F', any other value, NULL included, 'S'. Grouping also takes the raw
    // ESFERA and indicator, so rows with ESFERA 10 and 20 of one project give two 'F' records.
    run.writeFile(groupFile(
        QStringLiteral("PA"), kOrc,
        QStringLiteral("203. ORÇAMENTO DE DESPESAS POR PROJETOS E ATIVIDADES"),
        Sql(QStringLiteral("SELECT ") + projectColumns(QStringLiteral("DESORC")) +
            QStringLiteral(", CASE WHEN DESORC.ESFERA IN (10,20) THEN 'F' ELSE 'S' END AS ESFERA,"
                           " TABPROJATIV.NOME, COALESCE(NULLIF(TRIM(TABPROJATIV.INDICADOR), ''),"
                           " TABPROJATIV.NOME) AS INDICADOR, SUM(DESORC.DOTAC) AS DOTAC")) +
            approvedBudgetFrom(run) + projectGroup(QStringLiteral("DESORC")) +
            QStringLiteral(", DESORC.ESFERA, TABPROJATIV.NOME, TABPROJATIV.INDICADOR"),
        [&run](const Row& r, FileWriter& out) {
            out.write(projectHead(run, QStringLiteral("203"), r)
                          .text(r.text(QStringLiteral("ESFERA")), 1)
                          .text(r.text(QStringLiteral("NOME")), 120)
                          .text(r.text(QStringLiteral("INDICADOR")), 255)
                          .amount(r.amount(QStringLiteral("DOTAC"))));
        },
        folder));
}

// The opening budget lists the approved elements; a month lists its special
// and extraordinary credits.
void writeElements(RunContext& run, const QString& folder) {
    // The opening budget sums the approved DESORC allocations; a month sums the DESALD entries
    // dated within it on fichas whose credit is ES or EX, by project and category.
    const Sql epSql =
        folder == kOpeningFolder
            ? Sql(QStringLiteral("SELECT ") + projectColumns(QStringLiteral("DESORC")) +
                  QStringLiteral(", DESORC.CATEC, SUM(DESORC.DOTAC) AS DOTAC")) +
                  approvedBudgetFrom(run) + projectGroup(QStringLiteral("DESORC")) +
                  QStringLiteral(", DESORC.CATEC")
            : Sql(QStringLiteral("SELECT ") + projectColumns(QStringLiteral("DESDIS")) +
                  QStringLiteral(", DESDIS.CATEC, SUM(DESALD.VALOR) AS DOTAC FROM DESALD"
                                 " INNER JOIN DESDIS ON DESDIS.FICHA = DESALD.FICHA") +
                  OrganFilter::joins(QStringLiteral("DESDIS.EMPRESA")) +
                  QStringLiteral(" WHERE DESALD.DTLAN >= ")) +
                  run.firstDayParam() + QStringLiteral(" AND DESALD.DTLAN <= ") +
                  run.lastDayParam() + QStringLiteral(" AND ") + run.organCondition() +
                  QStringLiteral(" AND (DESDIS.CREDITO = 'ES' OR DESDIS.CREDITO = 'EX')") +
                  projectGroup(QStringLiteral("DESDIS")) + QStringLiteral(", DESDIS.CATEC");
    run.writeFile(groupFile(
        QStringLiteral("EP"), kOrc,
        QStringLiteral("204. ELEMENTOS DE DESPESAS POR PROJETOS E ATIVIDADES"), epSql,
        [&run](const Row& r, FileWriter& out) {
            out.write(projectHead(run, QStringLiteral("204"), r)
                          .digits(r.text(QStringLiteral("CATEC")), 8)
                          .amount(r.amount(QStringLiteral("DOTAC"))));
        },
        folder));
}

void writePrograms(RunContext& run, const QString& folder) {
    // Every TABPROGRAMA row, with no organ condition, since the record carries no organ or entity.
    run.writeFile(groupFile(
        QStringLiteral("PG"), kOrc, QStringLiteral("205. PROGRAMAS DE GOVERNO"),
        QStringLiteral("SELECT PROGRAMA, NOME FROM TABPROGRAMA"),
        [&run](const Row& r, FileWriter& out) {
            out.write(registryHead(run, QStringLiteral("205"))
                          .code(r.text(QStringLiteral("PROGRAMA")), 4)
                          .text(r.text(QStringLiteral("NOME")), 120));
        },
        folder));
}

// The budget set: organs and units (.BAS) and the budget (.ORC), into the
// folder "00" for the opening budget or (empty) into the month folder.
FileGroup budgetGroup(Condition when, const QString& folder) {
    // The folder is captured by value because the returned entries outlive this call's reference
    // parameter.
    const auto into = [&folder](void (*write)(RunContext&, const QString&)) {
        return [folder, write](RunContext& run) { write(run, folder); };
    };
    const bool opening = folder == kOpeningFolder;
    const Condition openingOnly = [opening](const ExportInputs&) { return opening; };
    const Condition townHallOrChamber = &ExportInputs::prefeituraOuCamara;
    // DO runs only in the opening group; every other file needs prefeituraOuCamara.
    return {.when = std::move(when),
            .folderName = folder,
            .list = {{townHallOrChamber, into(writeOrgans)},
                     {townHallOrChamber, into(writeUnits)},
                     {openingOnly, into(writeBudgetLaw)},
                     {townHallOrChamber, into(writeRevenueByCategory)},
                     {townHallOrChamber, into(writeExpenseByCategory)},
                     {townHallOrChamber, into(writeProjects)},
                     {townHallOrChamber, into(writeElements)},
                     {townHallOrChamber, into(writePrograms)}}};
}

} // namespace

void ARQUIVOS_ORCAMENTO(RunContext& run, const QString& pasta) {
    // Any folder other than "00" gives the month group, whose own folder is empty.
    writeGroup(pasta == kOpeningFolder ? openingBudgetGroup() : monthBudgetGroup(), run);
}

FileGroup openingBudgetGroup() {
    return budgetGroup(&ExportInputs::inicial, kOpeningFolder);
}

FileGroup monthBudgetGroup() {
    // No condition of its own, unlike the opening group, which needs ExportInputs::inicial.
    return budgetGroup({}, {});
}

} // namespace kavra
