#pragma once

#include "data/DataPacket.h"
#include "data/TrataErros.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace kavra {

// Extra-budget revenue sheets (RECDIS) or expense sheets (DESDIS).
enum class ExtraSide { Revenue, Expense };

// The court's codes of extra-budget accounts, from the data packet the shared
// definition tables bring (CODIGO, DESCRICAO).
class CourtCodes {
public:
    // KAVRA_RECEITA_EXT2009.XML in the definition tables folder.
    static QString defaultPath();
    // The table written when the file is missing.
    static DataPacket defaultTable();

    // Reads the file; a missing or unreadable file leaves the table absent.
    static CourtCodes read(const QString& path);
    // Reads the file, writing the default table first when it is missing.
    // nullopt with the reason when it can be neither read nor written.
    static std::optional<CourtCodes> readOrCreate(const QString& path, QString* errorText);

    bool present() const { return m_present; }
    const QList<QStringList>& rows() const { return m_rows; } // CODIGO, DESCRICAO
    // The description of a code compared by its digits and X alone; nullopt
    // when the table has no such code.
    std::optional<QString> describe(const QString& code) const;
    // What the panel under the grid shows for a code; empty when it is unknown.
    QString panelText(const QString& code) const;

private:
    bool m_present = false;
    QList<QStringList> m_rows;
    QHash<QString, QString> m_byCode;
};

// One sheet as read and as edited now.
struct ExtraSheet {
    QVariantMap asRead; // FICHA, EXP_TCE, BALCO_TCE, BALCO, EMPRESA and the name and code
    QString expTce;
    QString balcoTce;
    QString balcoEmp; // BALCO followed by the entity with at least two digits

    bool changed() const;
    bool marked() const { return expTce == QLatin1String("S"); }
};

// The extra-budget sheets of one side with their court codes, read a batch at
// a time as a grid needs them. Edits wait here until save(), which stores all
// of them in one transaction or none.
class ExtraSheets {
public:
    ExtraSheets(const QSqlDatabase& db, ExtraSide side);
    ExtraSide side() const { return m_side; }
    QString nameColumn() const;
    QString codeColumn() const;

    // Runs the statement and reads the first rows. Throws DatabaseError.
    void open();
    bool canFetchMore() const { return m_cursor.isActive(); }
    // Reads up to n more rows; how many came. Throws DatabaseError.
    int fetchMore(int n = 256);
    void fetchAll();

    int rowCount() const { return static_cast<int>(m_rows.size()); }
    const ExtraSheet& row(int i) const { return m_rows.at(i); }
    void setMarked(int i, bool marked);
    void setBalcoTce(int i, const QString& code);
    // Every row, read to the last, gets the mark.
    void markAll(bool marked);

    // The code and the six-character BALCO prefix a duplication spreads:
    // nullopt when the source row has no code to give.
    struct Duplication {
        QString code;
        QString prefix;
    };
    std::optional<Duplication> duplicationFrom(int row) const;
    // The sheets without a code whose BALCO starts with the prefix get the code;
    // how many did.
    int duplicate(const Duplication& d);
    static QString duplicationQuestion(const Duplication& d);

    int pendingCount() const;
    // nullopt when stored; otherwise what the user must be told, nothing
    // stored and the edits kept.
    std::optional<ErrorTranslation> save();

private:
    QSqlDatabase m_db;
    ExtraSide m_side;
    QSqlQuery m_cursor;
    QList<ExtraSheet> m_rows;
};

} // namespace kavra
