/*
 * Builds the three mapping tables and runs MappingModel, a proxy over a QSqlQueryModel that shows
 * each row with the user's staged changes laid over the values read. open runs the table's select
 * and then reloads the known codes, which unmapped compares against the flagged column's shown
 * value. setData converts typed text by column kind before staging it in a RegisterModel, keyed by
 * the row as read; save stores every staged change and then reopens, so the grid shows what the
 * database now holds. The last functions find and read the court's fund-source file and build one
 * code's header-panel text.
 */
#include "registers/MappingModel.h"

#include "data/DataPacket.h"
#include "data/DatabaseError.h"
#include "data/FolderCodes.h"
#include "data/ManagingUnits.h"
#include "data/Query.h"
#include "registers/Registers.h"
#include "registers/TypedDate.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>

namespace kavra {

namespace {
using Kind = GridColumn::Kind;

// What a typed text becomes: NULL when empty; a text the column cannot take
// is kept as typed, for the database to refuse and the user to correct.
QVariant typed(const QVariant& value, Kind kind) {
    // Only text is converted; a value of any other type, such as a QDate from a date editor or a
    // null, is returned as given.
    if (value.typeId() != QMetaType::QString)
        return value;
    // Trimmed first, so a cell holding only spaces counts as empty.
    const QString text = value.toString().trimmed();
    switch (kind) {
    case Kind::Text:
        return text.isEmpty() ? QVariant() : QVariant(text);
    case Kind::Integer: {
        // An empty integer cell becomes a null that still carries the qint64 type, not an invalid
        // QVariant.
        if (text.isEmpty())
            return QVariant(QMetaType::fromType<qint64>());
        bool ok = false;
        const qint64 n = text.toLongLong(&ok);
        // For example, "123" becomes the number 123, while "12a" does not parse and is kept as the
        // text "12a".
        return ok ? QVariant(n) : QVariant(text);
    }
    case Kind::Date: {
        // Any result of readTypedDate other than Valid, empty text included, becomes a null QDate.
        const TypedDate d = readTypedDate(text);
        return d.kind == TypedDate::Kind::Valid ? QVariant(d.date)
                                                : QVariant(QMetaType::fromType<QDate>());
    }
    }
    // Reached only when kind holds a value outside the enum; the value then passes through
    // unchanged.
    return value;
}

// Null or whitespace-only; unmapped uses it on the flagged column.
bool blank(const QVariant& v) {
    return v.isNull() || v.toString().trimmed().isEmpty();
}
} // namespace

// An organ that is not registered drops the entity out of every file as a
// blank one does: it is marked alike, and a change to one is not stored.
MappingTable entityOrgans() {
    // Keyed by EMPRESA, and only CODIGO_ORG is editable, at most 2 characters. The lambda checks
    // each row's organ code as it is stored, and any problem comes back with the entity in front
    // and advice after it. Codes are also checked against ORGAO_PRESTACAO, so a code missing there
    // is marked as a blank one is.
    return {{QStringLiteral("TABEMPRESA"),
             QStringLiteral("EMPRESA"),
             {QStringLiteral("EMPRESA"), QStringLiteral("CODIGO_ORG")},
             {},
             {},
             [](WriteTransaction& t, const QVariantMap& row) -> std::optional<UserMessage> {
                 // The check's result is returned as it is; only its text is framed.
                 std::optional<UserMessage> problem =
                     organProblem(t, row.value(QStringLiteral("CODIGO_ORG")), false);
                 if (problem)
                     problem->text = QStringLiteral("Entidade %1: ")
                                         .arg(row.value(QStringLiteral("EMPRESA")).toString()) +
                                     problem->text +
                                     QStringLiteral("\r\rNada foi gravado. Corrija o código "
                                                    "(F2 para Selecionar) ou deixe-o em branco.");
                 return problem;
             }},
            QStringLiteral("SELECT EMPRESA, CODIGO_ORG, NOME FROM TABEMPRESA ORDER BY EMPRESA"),
            {{QStringLiteral("EMPRESA"), QStringLiteral("Empresa")},
             {QStringLiteral("CODIGO_ORG"), QStringLiteral("Orgão DAK"), Kind::Text, true, 2},
             {QStringLiteral("NOME"), QStringLiteral("Descrição da Unidade")}},
            QStringLiteral("CODIGO_ORG"),
            QStringLiteral("SELECT CODIGO_ORG FROM ORGAO_PRESTACAO")};
}

// The units the files name: those with a budget (not extra-budget) expense sheet.
MappingTable unitNumbers() {
    // Keyed by PODER, ORGAO and UNIDADE together. The select keeps only units for which DESDIS has
    // a row matching the two conditions that ManagingUnits splices into the SQL. CODAUDESP and
    // LEI_NUMERO are integers of up to 9 digits and DT_LEI is a date. With no known-codes
    // statement, only a blank CODAUDESP marks a row.
    return {{QStringLiteral("TABUNIDADE"),
             QStringLiteral("PODER ORGAO UNIDADE"),
             {QStringLiteral("PODER"), QStringLiteral("ORGAO"), QStringLiteral("UNIDADE"),
              QStringLiteral("CODAUDESP"), QStringLiteral("LEI_NUMERO"), QStringLiteral("DT_LEI")},
             {},
             {}},
            QStringLiteral("SELECT T.PODER, T.ORGAO, T.UNIDADE, T.CODAUDESP, T.NOME, "
                           "T.LEI_NUMERO, T.DT_LEI FROM TABUNIDADE T WHERE EXISTS (SELECT 1 "
                           "FROM DESDIS D WHERE ") +
                ManagingUnits::fichaOfUnit() + QStringLiteral(" AND ") +
                ManagingUnits::budgetFicha() +
                QStringLiteral(") ORDER BY T.PODER, T.ORGAO, T.UNIDADE, T.NOME"),
            {{QStringLiteral("PODER"), QStringLiteral("PODER")},
             {QStringLiteral("ORGAO"), QStringLiteral("ORGAO")},
             {QStringLiteral("UNIDADE"), QStringLiteral("UNIDADE")},
             {QStringLiteral("CODAUDESP"), QStringLiteral("COD. DAK"), Kind::Integer, true, 9},
             {QStringLiteral("NOME"), QStringLiteral("NOME")},
             {QStringLiteral("LEI_NUMERO"), QStringLiteral(" Nº LEI"), Kind::Integer, true, 9},
             {QStringLiteral("DT_LEI"), QStringLiteral(" DATA LEI"), Kind::Date, true, 10}},
            QStringLiteral("CODAUDESP")};
}

// One editable text column, FONCODIGOTCE, of at most 4 characters; with no known codes, only a
// blank one marks the row.
MappingTable fundSources() {
    return {{QStringLiteral("FONCODIGO"),
             QStringLiteral("FONCODIGO"),
             {QStringLiteral("FONCODIGO"), QStringLiteral("FONCODIGOTCE")},
             {},
             {}},
            QStringLiteral("SELECT FONCODIGO, FONCODIGOTCE, FONCODIGODESC FROM FONCODIGO "
                           "ORDER BY FONCODIGO"),
            {{QStringLiteral("FONCODIGO"), QStringLiteral("Código")},
             {QStringLiteral("FONCODIGOTCE"), QStringLiteral("Código do TCE"), Kind::Text, true, 4},
             {QStringLiteral("FONCODIGODESC"), QStringLiteral("Descrição")}},
            QStringLiteral("FONCODIGOTCE")};
}

// m_changes is built from m_mapping.table, the moved-in copy, which is declared and so initialised
// before it; the parameter itself is already moved from.
MappingModel::MappingModel(const QSqlDatabase& db, MappingTable mapping, QObject* parent)
    : QIdentityProxyModel(parent), m_db(db), m_mapping(std::move(mapping)),
      m_rows(new QSqlQueryModel(this)), m_changes(db, m_mapping.table) {
    setSourceModel(m_rows);
}

// The query model reads a block of rows now and the next as the grid scrolls.
bool MappingModel::open(QString* errorText) {
    try {
        // A failure may come as a thrown DatabaseError or be left in the query model's lastError,
        // so both are checked.
        m_rows->setQuery(runStatement(m_db, Sql(m_mapping.select), false));
    } catch (const DatabaseError& e) {
        if (errorText)
            *errorText = e.text();
        return false;
    }
    if (m_rows->lastError().isValid()) {
        if (errorText)
            *errorText = m_rows->lastError().text();
        return false;
    }
    // The known codes are read again on each open, so an organ registered since the last open
    // counts as mapped.
    return readKnownCodes(errorText);
}

bool MappingModel::readKnownCodes(QString* errorText) {
    // Cleared first, so a failed or empty read leaves no codes from an earlier open.
    m_known.clear();
    // With no statement the set stays empty and unmapped ignores it, so this is a success.
    if (m_mapping.knownCodes.isEmpty())
        return true;
    try {
        QSqlQuery q = runStatement(m_db, Sql(m_mapping.knownCodes));
        // Stored trimmed, to match the trimmed value that unmapped looks up.
        while (fetchNext(q))
            m_known.insert(q.value(0).toString().trimmed());
    } catch (const DatabaseError& e) {
        if (errorText)
            *errorText = e.text();
        return false;
    }
    return true;
}

// Linear search over the grid columns; -1 when the name is not one of them.
int MappingModel::columnOf(const QString& column) const {
    for (int i = 0; i < m_mapping.columns.size(); ++i)
        if (m_mapping.columns[i].column == column)
            return i;
    return -1;
}

int MappingModel::flaggedColumn() const {
    return columnOf(m_mapping.flagged);
}

// The key and written columns exactly as read, whatever is staged; this is the identity given to
// m_changes to stage a change and to find it again.
QVariantMap MappingModel::asRead(int row) const {
    const QSqlRecord rec = m_rows->record(row);
    QVariantMap values;
    for (const QString& c : m_mapping.table.columns)
        values.insert(c, rec.value(c));
    return values;
}

QVariant MappingModel::value(int row, const QString& column) const {
    // A change staged for this column wins; otherwise the value read is shown.
    if (const auto v = m_changes.staged(asRead(row), column))
        return *v;
    return m_rows->record(row).value(column);
}

bool MappingModel::unmapped(int row) const {
    // Example: with known codes {"AA", "01"}, a typed "01 " trims to "01" and is mapped, while
    // "ZZ" is marked just as a blank is.
    const QVariant v = value(row, m_mapping.flagged);
    return blank(v) ||
           (!m_mapping.knownCodes.isEmpty() && !m_known.contains(v.toString().trimmed()));
}

QVariant MappingModel::data(const QModelIndex& index, int role) const {
    // A long name cut by a narrow screen is read whole on hover.
    if (index.isValid() && role == Qt::ToolTipRole &&
        m_mapping.columns.value(index.column()).kind == Kind::Text) {
        // Text columns only; the tooltip holds the shown value trimmed, and an empty value gives
        // no tooltip.
        const QString text = value(index.row(), m_mapping.columns[index.column()].column)
                                 .toString()
                                 .trimmed();
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    // Roles other than display and edit, such as alignment, come from the query model unchanged.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QIdentityProxyModel::data(index, role);
    // Display and edit read the same value, so the editor opens on the staged change rather than
    // on what was read.
    return value(index.row(), m_mapping.columns.value(index.column()).column);
}

bool MappingModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // The flags check lets only the columns marked editable in the mapping accept a value.
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const GridColumn& c = m_mapping.columns[index.column()];
    // A date text that readTypedDate refuses is rejected here, and nothing is staged.
    if (c.kind == Kind::Date && value.typeId() == QMetaType::QString &&
        readTypedDate(value.toString()).refused())
        return false;
    m_changes.stage(asRead(index.row()), {{c.column, typed(value, c.kind)}});
    // The whole row is signalled, so every one of its cells repaints, including any mark that
    // depends on the flagged column.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

Qt::ItemFlags MappingModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QIdentityProxyModel::flags(index);
    // columns.value gives a default, non-editable column for any index past the grid's columns.
    if (index.isValid() && m_mapping.columns.value(index.column()).editable)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant MappingModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Headers come from the grid's columns; any other section falls back to the query model's
    // header.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_mapping.columns.size())
        return m_mapping.columns[section].header;
    return QIdentityProxyModel::headerData(section, orientation, role);
}

std::optional<ErrorTranslation> MappingModel::save() {
    // A refusal returns before reopening, so the grid keeps showing the staged values.
    if (auto refusal = m_changes.save())
        return refusal;
    // Reopening reads the rows and the known codes again; an error from it is not reported here.
    open(); // what was stored, as the database now has it
    return std::nullopt;
}

} // namespace kavra

namespace kavra {

QString courtFundSourcesPath() {
    // The court's file inside the folder that CaminhoBase gives for "TD".
    return CaminhoBase(QStringLiteral("TD")) + QStringLiteral("FONTE_RECURSO_RA.XML");
}

std::optional<DataPacket> readCourtFundSources(QString* errorText) {
    const QString path = courtFundSourcesPath();
    QString reason;
    // readDataPacket fills reason when it cannot read the file; that reason is passed on in the
    // message.
    std::optional<DataPacket> table = readDataPacket(path, &reason);
    if (!table && errorText)
        *errorText = QStringLiteral("Não foi possível ler a tabela de Fontes de Recurso do "
                                    "TCE:\n%1\n%2")
                         .arg(path, reason);
    return table;
}

QString courtFundSourceText(const DataPacket& table, const QString& code) {
    // fieldIndex is negative when the table has no such field.
    const qsizetype codigo = table.fieldIndex(QStringLiteral("CODIGO"));
    const qsizetype descricao = table.fieldIndex(QStringLiteral("DESCRICAO"));
    // Without a CODIGO field, or for a blank code, there is no text; a missing DESCRICAO only
    // leaves the description empty, since value(-1) yields an empty string.
    if (codigo < 0 || code.trimmed().isEmpty())
        return {};
    // Both sides are trimmed and the first matching row wins; a code of " 100" matching row "100"
    // gives 17 blanks, "100", two blanks and that row's description.
    for (const QStringList& row : table.rows)
        if (row.value(codigo).trimmed() == code.trimmed())
            return QString(17, QLatin1Char(' ')) + row.value(codigo).trimmed() +
                   QStringLiteral("  ") + row.value(descricao).trimmed();
    return {};
}

} // namespace kavra
