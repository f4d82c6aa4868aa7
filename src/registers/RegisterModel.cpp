/*
 * Keeps one register's detail row and a queue of pending changes and writes them to its table.
 * load or take set the row as read; insert and edit start editing, post moves the edit to the
 * queue, stage merges a grid's edits, and cancel drops everything. save checks required columns,
 * applies each change in one transaction, refuses updates and deletions whose row no longer
 * matches what was read, and reads the stored row back. listStatement builds the list tab's query
 * apart from the model's state.
 */
#include "registers/RegisterModel.h"

#include "data/DatabaseError.h"
#include "data/Query.h"
#include "data/TextRules.h"
#include "data/WriteTransaction.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace kavra {

namespace {

bool isBlank(const QVariant& v) {
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

// The driver and the client API give the same value as different types
// (int and qint64, QByteArray and QString for text blobs).
bool sameValue(const QVariant& a, const QVariant& b) {
    // NULL equals only NULL; dates compare as dates whichever side carries the type.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (a.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDate)
        return a.toDate() == b.toDate();
    if (a.typeId() == QMetaType::QDateTime || b.typeId() == QMetaType::QDateTime)
        return a.toDateTime() == b.toDateTime();
    bool na = false;
    bool nb = false;
    const double da = a.toDouble(&na);
    const double db = b.toDouble(&nb);
    // Numbers compare by value only when neither side is a string, so 1 and 1.0 match, but the
    // text "01" falls through to a text comparison with "1" and differs.
    if (na && nb && a.typeId() != QMetaType::QString && b.typeId() != QMetaType::QString)
        return da == db;
    // CHAR columns come padded with blanks through one path and not the other.
    return unpadded(a.toString()) == unpadded(b.toString());
}

UserMessage staleRowMessage() {
    return attention(QStringLiteral("Atenção!!! \r\rEste registro foi alterado ou excluído por "
                                    "outro usuário depois de ser lido.\rA Operação será "
                                    "cancelada e nada foi gravado.\r\rCancele e abra o registro "
                                    "novamente para ver os dados atuais."),
                     MessageIcon::Warning);
}

} // namespace

Sql listStatement(const RegisterList& list, std::optional<SearchBy> by, const QString& text) {
    Sql sql(list.select);
    if (by == SearchBy::Code) {
        if (list.numericCode) {
            sql += Sql(QStringLiteral(" WHERE ")) + Sql(list.codeColumn) +
                   Sql(QStringLiteral(" = "));
            bool ok = false;
            // The NULL keeps the statement valid; "= NULL" is never true, so the list comes back
            // empty.
            const int n = text.trimmed().toInt(&ok);
            // Not a number, or more than an integer column holds: no row has it.
            sql += ok ? Sql::param(n) : Sql(QStringLiteral("NULL"));
        } else {
            // Without case ("aa" finds "AA"); the cast lets a text longer than
            // the column find nothing instead of failing.
            sql += Sql(QStringLiteral(" WHERE UPPER(")) + Sql(list.codeColumn) +
                   Sql(QStringLiteral(") = UPPER(CAST(")) + Sql::param(text.trimmed()) +
                   Sql(QStringLiteral(" AS VARCHAR(255)))"));
        }
    }
    // Any search orders the rows; without one the order is the register's choice.
    if (by || list.orderedWithoutSearch)
        sql += Sql(QStringLiteral(" ORDER BY ")) + Sql(list.orderBy);
    return sql;
}

RegisterModel::RegisterModel(const QSqlDatabase& db, RegisterTable table)
    : m_db(db), m_table(std::move(table)) {}

QStringList RegisterModel::keyColumns() const {
    // A key "COD, ANO" or "COD ANO" gives the columns COD and ANO; repeated separators make no
    // empty parts.
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    return m_table.key.split(separators, Qt::SkipEmptyParts);
}

QString RegisterModel::keyCondition() const {
    QStringList parts;
    for (const QString& c : keyColumns())
        parts << c + QStringLiteral(" = ?");
    // Two key columns give "COD = ? AND ANO = ?", bound in the order keyValues returns.
    return parts.join(QStringLiteral(" AND "));
}

QVariantList RegisterModel::keyValues(const QVariantMap& row) const {
    QVariantList values;
    for (const QString& c : keyColumns())
        values << row.value(c);
    return values;
}

bool RegisterModel::load(const QVariant& key) {
    // A one-column key arrives bare and is wrapped so both shapes bind alike.
    const QVariantList parts =
        key.typeId() == QMetaType::QVariantList ? key.toList() : QVariantList{key};
    const QStringList pieces = m_table.detailSelect.split(QLatin1Char('?'));
    Sql statement(pieces.value(0));
    // Each '?' splits the text and the i-th gap takes the i-th key part: "WHERE COD = ? AND ANO =
    // ?" with [5, 7] binds 5 then 7; missing parts bind as invalid values.
    for (qsizetype i = 1; i < pieces.size(); ++i)
        statement += Sql::param(parts.value(i - 1)) + Sql(pieces[i]);
    QSqlQuery q = runStatement(m_db, statement);
    // The state changes only after the statement ran; a throw leaves the model as it was.
    m_state = State::Browse;
    m_row.clear();
    if (fetchNext(q)) {
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            m_row.insert(rec.fieldName(i).toUpper(), q.value(i));
    }
    m_asRead = m_row;
    return hasRow();
}

void RegisterModel::take(const QVariantMap& row) {
    m_state = State::Browse;
    m_row = row;
    m_asRead = row;
}

void RegisterModel::clear() {
    m_state = State::Browse;
    m_row.clear();
    m_asRead.clear();
}

void RegisterModel::setValue(const QString& column, const QVariant& value) {
    if (!editing())
        return;
    // Calls while browsing are ignored, so nothing changes a row that is not being edited.
    m_row.insert(column,
                 isBlank(value) && value.typeId() == QMetaType::QString ? QVariant() : value);
}

void RegisterModel::insert(const QVariantMap& defaults) {
    m_row.clear();
    m_asRead.clear();
    // Every written column starts present as NULL; defaults then override, and a default for a
    // column outside the table's list stays in the row but is never written by apply.
    for (const QString& c : m_table.columns)
        m_row.insert(c, QVariant());
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        m_row.insert(it.key(), it.value());
    m_state = State::Insert;
}

bool RegisterModel::edit() {
    // Already editing returns true without change; no row while browsing returns false.
    if (!hasRow() || editing())
        return editing();
    m_state = State::Edit;
    return true;
}

RegisterModel::Change RegisterModel::current() const {
    return {m_state == State::Insert ? Kind::Insert : Kind::Update, m_asRead, m_row};
}

void RegisterModel::post() {
    if (!editing())
        return;
    // The row as read is kept, so cancel can still restore it and the queued change is still
    // checked against it.
    m_pending << current();
    m_state = State::Browse;
}

bool RegisterModel::remove() {
    if (!hasRow() || editing())
        return false;
    // The row stays loaded until save; both maps are the row as read, used only for its key and
    // the stale check.
    m_pending << Change{Kind::Delete, m_asRead, m_asRead};
    return true;
}

void RegisterModel::cancel() {
    m_pending.clear();
    m_state = State::Browse;
    // Posted edits are dropped too, so the row returns to what was read.
    m_row = m_asRead;
}

bool RegisterModel::sameKey(const QVariantMap& a, const QVariantMap& b) const {
    const QVariantList ka = keyValues(a);
    const QVariantList kb = keyValues(b);
    for (qsizetype i = 0; i < ka.size(); ++i)
        if (!sameValue(ka[i], kb[i]))
            return false;
    return true;
}

void RegisterModel::stage(const QVariantMap& asRead, const QVariantMap& values) {
    QVariantMap row = asRead;
    // Only a queued update of the same key is merged; keys compare with sameValue, so an int and a
    // qint64 code match.
    auto it = std::find_if(m_pending.begin(), m_pending.end(), [&](const Change& c) {
        return c.kind == Kind::Update && sameKey(c.asRead, asRead);
    });
    if (it != m_pending.end())
        row = it->values;
    for (auto v = values.cbegin(); v != values.cend(); ++v)
        row.insert(v.key(), isBlank(v.value()) && v.value().typeId() == QMetaType::QString
                                ? QVariant()
                                : v.value());
    // Compared over written columns only: a grid that sets NOME to "B" and later back to "A" finds
    // the row unchanged, and the queued update is erased.
    const bool unchanged =
        std::all_of(m_table.columns.cbegin(), m_table.columns.cend(),
                    [&](const QString& c) { return sameValue(row.value(c), asRead.value(c)); });
    if (it != m_pending.end()) {
        if (unchanged)
            m_pending.erase(it);
        else
            it->values = row;
    } else if (!unchanged) {
        m_pending << Change{Kind::Update, asRead, row};
    }
}

std::optional<QVariant> RegisterModel::staged(const QVariantMap& asRead,
                                              const QString& column) const {
    for (const Change& c : m_pending)
        if (c.kind == Kind::Update && sameKey(c.asRead, asRead) && c.values.contains(column))
            return c.values.value(column);
    return std::nullopt;
}

int RegisterModel::pendingCount() const {
    // The edit in progress counts as one, though it is not in the queue.
    return static_cast<int>(m_pending.size()) + (editing() ? 1 : 0);
}

std::optional<QString> RegisterModel::missingRequired(const Change& c) const {
    if (c.kind == Kind::Delete)
        return std::nullopt;
    for (const QString& column : m_table.required)
        if (isBlank(c.values.value(column)))
            return QStringLiteral("Field '%1' must have a value").arg(column);
    return std::nullopt;
}

// Compares the row as it is now with the row as read, under a lock, so no
// one can change it between the check and the write.
void RegisterModel::checkUnchanged(WriteTransaction& t, const Change& c) const {
    // Columns come back in the order of the table's list, which the loop below compares by
    // position; no row at all means it was deleted.
    const QList<QVariantList> now = t.select(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 WITH LOCK")
            .arg(m_table.columns.join(QStringLiteral(", ")), m_table.table, keyCondition()),
        keyValues(c.asRead));
    if (now.size() != 1)
        throw StaleRow{};
    for (qsizetype i = 0; i < m_table.columns.size(); ++i)
        if (!sameValue(now[0][i], c.asRead.value(m_table.columns[i])))
            throw StaleRow{};
}

QVariant RegisterModel::apply(WriteTransaction& t, const Change& c) const {
    QVariantList values;
    for (const QString& column : m_table.columns)
        values << c.values.value(column);
    switch (c.kind) {
    case Kind::Insert: {
        // One mark per written column; RETURNING hands back the key the database stored, such as a
        // generated code.
        QStringList marks(m_table.columns.size(), QStringLiteral("?"));
        const QList<QVariantList> rows =
            t.select(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                         .arg(m_table.table, m_table.columns.join(QStringLiteral(", ")),
                              marks.join(QStringLiteral(", ")), keyColumns().join(QStringLiteral(", "))),
                     values);
        const QVariantList key = rows.value(0);
        // A key of several columns comes back as a list, the shape load() accepts.
        return key.size() > 1 ? QVariant(key) : key.value(0);
    }
    case Kind::Update: {
        checkUnchanged(t, c);
        QStringList sets;
        for (const QString& column : m_table.columns)
            sets << column + QStringLiteral(" = ?");
        // SET marks take the new values and WHERE marks the key as read, so a change to the key
        // itself still finds the old row.
        t.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                   .arg(m_table.table, sets.join(QStringLiteral(", ")), keyCondition()),
               values << keyValues(c.asRead));
        const QVariantList key = keyValues(c.values);
        return key.size() > 1 ? QVariant(key) : key.value(0);
    }
    case Kind::Delete:
        checkUnchanged(t, c);
        t.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_table.table, keyCondition()),
               keyValues(c.asRead));
        return {};
    }
    return {};
}

std::optional<ErrorTranslation> RegisterModel::save() {
    // The edit in progress joins a copy, not the queue, so a refused save leaves it still being
    // edited.
    QList<Change> changes = m_pending;
    if (editing())
        changes << current();
    auto refused = [&](ErrorTranslation t) {
        // A refused deletion is withdrawn: its row comes back.
        m_pending.removeIf([](const Change& c) { return c.kind == Kind::Delete; });
        return t;
    };
    // Required columns are checked before any transaction opens, so a missing value writes
    // nothing.
    for (const Change& c : changes)
        if (const auto text = missingRequired(c))
            return refused(TrataErros(*text, lockReaderOn(m_db)));
    QVariant lastKey;
    try {
        WriteTransaction t(m_db);
        for (const Change& c : changes) {
            // The register's own rule runs inside the transaction and sees the earlier changes of
            // this save.
            if (m_table.check && c.kind != Kind::Delete)
                if (std::optional<UserMessage> problem = m_table.check(t, c.values))
                    throw CheckRefusal{*problem};
            // Only the last change's key is kept; when that change was a deletion the key is null.
            lastKey = apply(t, c);
        }
        t.commit();
    } catch (const DatabaseError& e) {
        return refused(TrataErros(e.text(), lockReaderOn(m_db)));
    } catch (const StaleRow&) {
        return refused(ErrorTranslation{{staleRowMessage()}, false});
    } catch (const CheckRefusal& r) {
        return refused(ErrorTranslation{{r.message}, false});
    }
    m_pending.clear();
    m_state = State::Browse;
    // A save ending in a deletion, or a register with no detail query, leaves no row to show.
    if (lastKey.isNull() || m_table.detailSelect.isEmpty()) {
        clear();
        return std::nullopt;
    }
    try {
        // Reading back is outside the write transaction; its failure cannot undo the stored
        // changes.
        load(lastKey);
    } catch (const DatabaseError&) {
        clear(); // stored; the list shows it
    }
    return std::nullopt;
}

} // namespace kavra
