#pragma once

#include "data/Sql.h"
#include "data/TrataErros.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace kavra {

class WriteTransaction;

// A register's own rule on a row about to be stored, read inside the saving
// transaction: nullopt when the row may be stored, otherwise why not.
using RowCheck = std::function<std::optional<UserMessage>(WriteTransaction&, const QVariantMap&)>;

// One register's table: what it reads, writes and requires.
struct RegisterTable {
    QString table;
    // The key column, or the key's columns separated by commas or blanks.
    QString key;
    // The table's columns the register writes (the key included); columns
    // not named here are never touched.
    QStringList columns;
    // The detail row: these columns and any read-only ones joined in, for the
    // form's fields; each '?' is bound, in order, to a part of the key.
    QString detailSelect;
    // Columns a row cannot be stored without (joined ones included).
    QStringList required;
    // Checked on every row inserted or changed; a refusal stores nothing.
    RowCheck check = {};
};

// The list tab: the columns shown and how a search narrows them.
struct RegisterList {
    QString select;     // without WHERE and ORDER BY
    QString codeColumn; // "by code": equality
    bool numericCode = false;
    QString nameColumn; // "by name": contains
    QString orderBy;
    bool orderedWithoutSearch = true;
    // The field of the select that a search by name reads (-1: none), and the
    // one the rows are ordered by, as people read names, when the statement
    // orders them by name (-1: the statement's order stands).
    int nameField = -1;
    int sortField = -1;
};

enum class SearchBy { Code, Name };

// The list statement. A code is bound; a search by name only orders the rows,
// its text being matched by RegisterListModel (without case and accents, which
// LIKE cannot do on every host database).
Sql listStatement(const RegisterList& list, std::optional<SearchBy> by = std::nullopt,
                  const QString& text = {});

// The detail row of a register and the changes waiting to be stored.
//
// Changes wait in this cache until save(), which writes all of them in one
// read-committed transaction: every one is stored or none is. A refused save
// changes nothing in the database and leaves the edits as they were, except a
// refused deletion, whose row comes back. A row that someone else changed or
// deleted since it was read is never overwritten: the save is refused.
class RegisterModel {
public:
    enum class State { Browse, Insert, Edit };

    RegisterModel(const QSqlDatabase& db, RegisterTable table);
    const RegisterTable& table() const { return m_table; }

    // Reads the row of that key (browsing); false when there is none. A key of
    // several columns comes as a QVariantList. Throws DatabaseError when the
    // database cannot answer.
    bool load(const QVariant& key);
    // Takes a row read elsewhere (a line of a grid) as the row as read, browsing.
    void take(const QVariantMap& row);
    void clear();
    bool hasRow() const { return !m_row.isEmpty(); }
    State state() const { return m_state; }
    bool editing() const { return m_state != State::Browse; }

    QVariant value(const QString& column) const { return m_row.value(column); }
    // An empty text is stored as NULL, as the editors show NULL empty.
    void setValue(const QString& column, const QVariant& value);

    // A new row with these values; the other columns are NULL.
    void insert(const QVariantMap& defaults);
    // The loaded row goes into edit state; false when there is none.
    bool edit();
    // Puts the current row into the cache and goes back to browsing.
    void post();
    // Queues the deletion of the loaded row; false when there is none.
    bool remove();
    // Drops the current edits and everything in the cache; the row as read comes back.
    void cancel();
    int pendingCount() const;

    // A grid's change to a row it read: the values to store over the row as
    // read. Changes to the same row merge; a row set back to what was read
    // leaves the cache.
    void stage(const QVariantMap& asRead, const QVariantMap& values);
    // The value waiting in the cache for that row's written column, if any.
    std::optional<QVariant> staged(const QVariantMap& asRead, const QString& column) const;

    // Stores the current row and the cache. nullopt when stored: the row is
    // read again (with the code the database gave it). Otherwise what the user
    // must be told.
    std::optional<ErrorTranslation> save();

private:
    enum class Kind { Insert, Update, Delete };
    struct Change {
        Kind kind;
        QVariantMap asRead;
        QVariantMap values;
    };
    struct StaleRow {};
    struct CheckRefusal {
        UserMessage message;
    };
    Change current() const;
    std::optional<QString> missingRequired(const Change& c) const;
    QVariant apply(class WriteTransaction& t, const Change& c) const;
    void checkUnchanged(WriteTransaction& t, const Change& c) const;
    QStringList keyColumns() const;
    QString keyCondition() const;
    QVariantList keyValues(const QVariantMap& row) const;
    bool sameKey(const QVariantMap& a, const QVariantMap& b) const;

    QSqlDatabase m_db;
    RegisterTable m_table;
    State m_state = State::Browse;
    QVariantMap m_asRead;
    QVariantMap m_row;
    QList<Change> m_pending;
};

} // namespace kavra
