/*
 * Defines four registers (organs, managers, responsibles and works) and the fixed code lists their
 * drop-downs offer. Each register has a RegisterTable, which gives the table, its key column, the
 * columns stored, a select of one row by key (the ? is the key) and the columns that select adds
 * beyond the stored ones. Works also get a check run with the write transaction before a row is
 * stored. Each register also has a RegisterList, which gives the list's select and which of its
 * fields is the name and which the sort key, counted from 0. The organ helpers and townHallData
 * read ORGAO_PRESTACAO, which every register here shares.
 */
#include "registers/Registers.h"

#include "data/Query.h"
#include "data/WriteTransaction.h"

#include <QSqlQuery>

namespace kavra {

namespace {
// Keeps the entries in the order given, duplicates included. The literals are read as UTF-8
// because the texts carry accents such as "Câmara".
CodeList codes(std::initializer_list<std::pair<const char*, const char*>> entries) {
    CodeList list;
    for (const auto& [code, text] : entries)
        list.append({QString::fromUtf8(code), QString::fromUtf8(text)});
    return list;
}

// SkipEmptyParts drops the empty pieces that doubled or trailing spaces would leave, so a stray
// blank in a column string never yields a column with an empty name.
QStringList split(const char* columns) {
    return QString::fromLatin1(columns).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}
} // namespace

// Organ codes are text, so the key CODIGO_ORG is compared as a string. The row select reads every
// column, and there are no added columns and no check.
RegisterTable organsTable() {
    const QStringList columns = split("CODIGO_MUN_ORG NOME_ORG CNPJ_ORG ENDERECO_ORG CEP_ORG "
                                      "FONE_ORG FAX_ORG EMAIL_ORG TIPO_ORG CODIGO_ORG");
    return {QStringLiteral("ORGAO_PRESTACAO"),
            QStringLiteral("CODIGO_ORG"),
            columns,
            QStringLiteral("SELECT * FROM ORGAO_PRESTACAO WHERE CODIGO_ORG = ?"),
            {}};
}

// The fields count from 0 (CODIGO_ORG 0, TIPO_ORG 1, NOME_ORG 2), so name and sort both point at
// NOME_ORG. numericCode is false because organ codes are text such as "AA".
RegisterList organsList() {
    return {.select = QStringLiteral(
                "SELECT CODIGO_ORG, TIPO_ORG, NOME_ORG, CNPJ_ORG FROM ORGAO_PRESTACAO"),
            .codeColumn = QStringLiteral("CODIGO_ORG"),
            .numericCode = false,
            .nameColumn = QStringLiteral("NOME_ORG"),
            .orderBy = QStringLiteral("NOME_ORG"),
            .orderedWithoutSearch = false,
            .nameField = 2,
            .sortField = 2};
}

// The inner join means a manager whose EMPRESA has no TABEMPRESA row is not returned by this
// select. The entity's name is aliased NOME_1 so it does not collide with the manager's own
// G.NOME.
RegisterTable managersTable() {
    // NOME_1, the entity's name, proves the entity exists: a manager cannot be
    // stored without it.
    return {QStringLiteral("KAVRA_GEST"),
            QStringLiteral("CODIGO"),
            split("CODIGO EMPRESA CPF INGRESSO VINCULO NOMEACAO DT_INICIO DT_FIM NOME CARGO TIPO"),
            QStringLiteral("SELECT G.CODIGO, G.EMPRESA, G.CPF, G.INGRESSO, G.VINCULO, G.NOMEACAO, "
                           "G.DT_INICIO, G.DT_FIM, G.NOME, G.CARGO, G.TIPO, E.NOME AS NOME_1 "
                           "FROM KAVRA_GEST G INNER JOIN TABEMPRESA E ON E.EMPRESA = G.EMPRESA "
                           "WHERE G.CODIGO = ?"),
            {QStringLiteral("NOME_1")}};
}

// Field 1 is NOME, which serves as both the name and the sort field. CODIGO is marked numeric.
RegisterList managersList() {
    return {.select =
                QStringLiteral("SELECT CODIGO, NOME, DT_INICIO, DT_FIM, TIPO FROM KAVRA_GEST"),
            .codeColumn = QStringLiteral("CODIGO"),
            .numericCode = true,
            .nameColumn = QStringLiteral("NOME"),
            .orderBy = QStringLiteral("NOME"),
            .nameField = 1,
            .sortField = 1};
}

// Thirteen stored columns keyed by the numeric CODIGO. The select reads the whole row, with no
// added columns and no check.
RegisterTable responsiblesTable() {
    return {QStringLiteral("KAVRA_RESP"),
            QStringLiteral("CODIGO"),
            split("CODIGO GESTOR_CPF GESTOR_NOME GESTOR_CARGO CONT_CPF CONT_CRC CONT_NOME "
                  "EMP_CNPJ EMP_NOME INF_CPF INF_NOME INF_CNPJ INF_EMPRESA"),
            QStringLiteral("SELECT * FROM KAVRA_RESP WHERE CODIGO = ?"),
            {}};
}

// Field 1 of the select is GESTOR_NOME, the name shown and sorted on.
RegisterList responsiblesList() {
    return {.select = QStringLiteral("SELECT CODIGO, GESTOR_NOME, GESTOR_CARGO FROM KAVRA_RESP"),
            .codeColumn = QStringLiteral("CODIGO"),
            .numericCode = true,
            .nameColumn = QStringLiteral("GESTOR_NOME"),
            .orderBy = QStringLiteral("GESTOR_NOME"),
            .nameField = 1,
            .sortField = 1};
}

// Only the 22 listed columns are stored; the joined NOME_ORG is read but is not among them.
RegisterTable worksTable() {
    // NUMERO_OBR and UNI_ORCAMENTARIA_OBR belong to the export: never written here.
    const QStringList columns = split(
        "CODIGO_OBR DATA_INI_OBR TIPO_OBR DESCRICAO_OBR TIPO_EXEC_OBR DATA_TERMINO_OBR VALOR_OBR "
        "REGISTRO_OBR REG_ENGENHEIRO_OBR NOME_ENGENHEIRO_OBR CPF_ENGENHEIRO_OBR "
        "DATA_INI_ENGENHEIRO_OBR CNPJ_EMP_ENGENHEIRO_OBR NOME_EMP_ENGENHEIRO_OBR REG_EMP_OBR "
        "FONE_EMP_OBR ENDERECO_EMP_OBR CEP_EMP_OBR CIDADE_EMP_OBR UF_EMP_OBR ORGAO_OBR "
        "DATA_PRESTACAO_OBR");
    // Each column is prefixed with the W alias because the join brings in a second table. For
    // example, "CODIGO_OBR" becomes "W.CODIGO_OBR", and the list, joined by ", ", fills %1.
    QStringList qualified;
    for (const QString& c : columns)
        qualified << QStringLiteral("W.") + c;
    // A left join: a work whose organ is missing or unknown can still be
    // opened, mended or deleted. The organ is checked when the work is stored.
    return {QStringLiteral("KAVRA_OBRA"),
            QStringLiteral("CODIGO_OBR"),
            columns,
            QStringLiteral("SELECT %1, O.NOME_ORG FROM KAVRA_OBRA W LEFT JOIN ORGAO_PRESTACAO O "
                           "ON O.CODIGO_ORG = W.ORGAO_OBR WHERE W.CODIGO_OBR = ?")
                .arg(qualified.join(QStringLiteral(", "))),
            {},
            [](WriteTransaction& t, const QVariantMap& row) {
                // required is true, so a work is refused both when ORGAO_OBR is empty and when it
                // names no registered organ.
                return organProblem(t, row.value(QStringLiteral("ORGAO_OBR")), true);
            }};
}

// Every work, those whose organ is missing or unknown included: the list is
// where they are found to be mended. The organ as registered (null when it
// is not) and the whole description for the search come after the shown fields.
RegisterList worksList() {
    // Field order: CODIGO_OBR 0, DATA_INI_OBR 1, DESCRICAO 2, VALOR_OBR 3, NOME_ENGENHEIRO_OBR 4,
    // ORGAO_OBR 5, ORGAO_CADASTRADO 6, DESCRICAO_BUSCA 7. So nameField 7 is the 1000-character
    // search text, while field 2 keeps only 255. Both are cast to VARCHAR so a bounded string
    // comes back. No sortField is given here.
    return {.select = QStringLiteral(
                "SELECT W.CODIGO_OBR, W.DATA_INI_OBR, CAST(SUBSTRING(W.DESCRICAO_OBR FROM 1 FOR "
                "255) AS VARCHAR(255)) AS DESCRICAO, W.VALOR_OBR, W.NOME_ENGENHEIRO_OBR, "
                "W.ORGAO_OBR, O.CODIGO_ORG AS ORGAO_CADASTRADO, CAST(SUBSTRING(W.DESCRICAO_OBR "
                "FROM 1 FOR 1000) AS VARCHAR(1000)) AS DESCRICAO_BUSCA FROM KAVRA_OBRA W LEFT "
                "JOIN ORGAO_PRESTACAO O ON O.CODIGO_ORG = W.ORGAO_OBR"),
            .codeColumn = QStringLiteral("W.CODIGO_OBR"),
            .numericCode = true,
            .nameColumn = QStringLiteral("W.DESCRICAO_OBR"),
            .orderBy = QStringLiteral("W.CODIGO_OBR"),
            .nameField = 7};
}

// The code is trimmed before every test, so " AA " is looked up as "AA", and a code made only of
// blanks counts as empty.
std::optional<UserMessage> organProblem(WriteTransaction& t, const QVariant& code, bool required) {
    const QString typed = code.toString().trimmed();
    if (typed.isEmpty()) {
        if (!required)
            return std::nullopt;
        return attention(QStringLiteral("Informe o Orgão pertencente à Obra!\r\rSem Orgão, a "
                                        "Obra não vai para o arquivo \"OS....OSE\". Digite o "
                                        "código do Orgão ou selecione-o no botão \"...\" (F2)."),
                         MessageIcon::Warning);
    }
    // The count runs through t, the saving transaction.
    const QList<QVariantList> found = t.select(
        QStringLiteral("SELECT COUNT(*) FROM ORGAO_PRESTACAO WHERE CODIGO_ORG = ?"), {typed});
    // An empty result is taken like a count of 0: both fall through to the unknown-organ message.
    if (!found.isEmpty() && found[0].value(0).toInt() > 0)
        return std::nullopt;
    return attention(unknownOrganText(typed), MessageIcon::Warning);
}

// The code is trimmed so stray blanks are not quoted to the user; \r\r leaves an empty line
// between the two sentences.
QString unknownOrganText(const QString& code) {
    return QStringLiteral("O Orgão \"%1\" não está cadastrado!\r\rInforme o código de um "
                          "Orgão do Cadastro de Orgãos, ou selecione-o na lista.")
        .arg(code.trimmed());
}

// For example, "" or "  " gives "(sem Orgão)", "AB" not registered gives "AB (não cadastrado)",
// and "AB" registered gives just "AB".
QString workOrganShown(const QVariant& code, bool registered) {
    const QString c = code.toString().trimmed();
    if (c.isEmpty())
        return QStringLiteral("(sem Orgão)");
    return registered ? c : c + QStringLiteral(" (não cadastrado)");
}

// The function-local static is built once, on the first call, and every caller shares the same
// list. Entry order is the order the drop-down shows.
const CodeList& organKinds() {
    static const CodeList list = codes({{"00", "Prefeitura Municipal"},
                                        {"01", "Gabinete do Prefeito"},
                                        {"02", "Câmara Municipal"},
                                        {"03", "Secretaria Municipal"},
                                        {"04", "Fundo Especial"},
                                        {"05", "Autarquia"},
                                        {"06", "Fundação Pública"},
                                        {"07", "Instituto de Previdência"},
                                        {"08", "Empresa Pública"},
                                        {"09", "Sociedade de Economia Mista"},
                                        {"10", "Procuradoria Municipal"},
                                        {"20", "Subsecretaria"},
                                        {"30", "Coordenadoria"},
                                        {"31", "Diretoria"},
                                        {"32", "Departamento"},
                                        {"33", "Divisão"},
                                        {"40", "Célula"},
                                        {"41", "Núcleo"},
                                        {"42", "Centro"},
                                        {"90", "Outras Unidades Administrativas"},
                                        {"99", "Reserva de Contingência"}});
    return list;
}

// The stored code stays bare while the shown text leads with it. For example, {"03", "Secretário"}
// becomes {"03", "03 - Secretário"}.
const CodeList& posts() {
    static const CodeList list = [] {
        const CodeList names = codes({{"00", "Prefeito"},
                                      {"01", "Vice-Prefeito"},
                                      {"02", "Presidente da Câmara"},
                                      {"03", "Secretário"},
                                      {"04", "Coordenador ou Gerente de Fundo"},
                                      {"05", "Superintendente de Órgão"},
                                      {"06", "Presidente de Órgão"},
                                      {"10", "Procurador Municipal"},
                                      {"11", "Diretor Geral de Órgão"},
                                      {"20", "Subsecretário"},
                                      {"30", "Coordenador"},
                                      {"31", "Diretor"},
                                      {"32", "Diretor de Departamento"},
                                      {"33", "Diretor de Divisão"},
                                      {"40", "Gerente de Célula"},
                                      {"41", "Diretor de Núcleo"},
                                      {"42", "Diretor de Centro"},
                                      {"50", "Diretor de Função"},
                                      {"51", "Diretor de Programa"},
                                      {"52", "Diretor de Sub-programa"},
                                      {"53", "Gerente de Projeto"},
                                      {"54", "Coordenador de Atividade"},
                                      {"55", "Diretor de Subfunção"},
                                      {"56", "Agente Público"},
                                      {"57", "Pensionista"},
                                      {"58", "Vereador"},
                                      {"90", "Outros Cargos"}});
        CodeList shown;
        for (const auto& [code, text] : names)
            shown.append({code, code + QStringLiteral(" - ") + text});
        return shown;
    }();
    return list;
}

// Single-letter codes; like the other lists, built once and returned by reference.
const CodeList& entryForms() {
    static const CodeList list = codes({{"C", "Nomeação de Cargo Efetivo"},
                                        {"M", "Admissão em Emprego Público"},
                                        {"N", "Nomeação de Cargo Comissionado"},
                                        {"T", "Contratação por Tempo Determinado"},
                                        {"R", "Regime Especial"},
                                        {"D", "Contratação por Temporária (autônomos)"},
                                        {"G", "Estágio ou Bolsa"},
                                        {"E", "Eleição"},
                                        {"P", "Beneficiário de pensão"},
                                        {"V", "Convênio"},
                                        {"S", "Cargo Político Administrativo"}});
    return list;
}

const CodeList& bonds() {
    static const CodeList list = codes({{"J", "Cargo Efetivo"},
                                        {"M", "Emprego Público"},
                                        {"E", "Cargo Comissionado"},
                                        {"L", "Cargo Eletivo"},
                                        {"F", "Estagiário ou Bolsista"},
                                        {"H", "Prestador de Serviço (contratos)"},
                                        {"I", "Regime Especial"},
                                        {"P", "Pensionista"},
                                        {"V", "Conveniado"},
                                        {"S", "Político Administrativo"}});
    return list;
}

// Numeric codes "1" to "3" stored in KAVRA_GEST.TIPO.
const CodeList& managerRoles() {
    static const CodeList list = codes({{"1", "ORDENADOR DE DESPESA"},
                                        {"2", "RESPONSÁVEL PATRIMONIO"},
                                        {"3", "RESPONSÁVEL LICITAÇÃO"}});
    return list;
}

const CodeList& executionKinds() {
    static const CodeList list = codes({{"D", "Administração Direta"},
                                        {"I", "Administração Indireta"},
                                        {"M", "Administração Mista"}});
    return list;
}

const CodeList& workKinds() {
    static const CodeList list = codes({{"O", "Obras Municipais"}, {"S", "Serviço Engenharia"}});
    return list;
}

// The order matters: townHallData reads each column by its position in this list.
const QStringList& townHallImportColumns() {
    static const QStringList columns =
        split("CNPJ_ORG ENDERECO_ORG CEP_ORG FONE_ORG FAX_ORG EMAIL_ORG");
    return columns;
}

// The column list is joined with bare commas into the select. For example, the query begins
// "SELECT CNPJ_ORG,ENDERECO_ORG,…", and the town hall's code is appended through Sql::param.
std::optional<QVariantMap> townHallData(const QSqlDatabase& db) {
    QSqlQuery q = runStatement(db, Sql(QStringLiteral("SELECT %1 FROM ORGAO_PRESTACAO WHERE "
                                                      "CODIGO_ORG = ")
                                           .arg(townHallImportColumns().join(u','))) +
                                       Sql::param(kTownHallOrgan));
    // Only the first row fetched is read; with no row, nullopt is returned.
    if (!fetchNext(q))
        return std::nullopt;
    QVariantMap values;
    // The keys are the column names and the values are taken by position, so the map lines up with
    // townHallImportColumns.
    for (int i = 0; i < townHallImportColumns().size(); ++i)
        values.insert(townHallImportColumns()[i], q.value(i));
    return values;
}

} // namespace kavra
