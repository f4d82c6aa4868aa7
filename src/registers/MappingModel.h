#pragma once

#include "registers/RegisterModel.h"

#include <QIdentityProxyModel>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <optional>

class QSqlQueryModel;

namespace kavra {

// A grid column: the field of the statement it shows and how it is typed.
struct GridColumn {
    enum class Kind { Text, Integer, Date };
    QString column;
    QString header;
    Kind kind = Kind::Text;
    bool editable = false;
    int maxLength = 0;
};

// A grid that gives the court's codes to rows of a host table: what it shows,
// in the grid's order, and what it writes.
struct MappingTable {
    RegisterTable table; // key and written columns; no detail, nothing required
    QString select;      // the fields of `columns`, in their order, and ORDER BY
    QList<GridColumn> columns;
    QString flagged; // the mapping column, marked while blank
    // The codes the mapping column may take (one field); a code outside them
    // is marked as a blank one is. Empty: any code counts as mapped.
    QString knownCodes = {};
};

MappingTable entityOrgans(); // TABEMPRESA.CODIGO_ORG
MappingTable unitNumbers();  // TABUNIDADE.CODAUDESP, LEI_NUMERO, DT_LEI
MappingTable fundSources();  // FONCODIGO.FONCODIGOTCE

// The rows of a host table for a grid, fetched as the grid scrolls, with the
// user's changes over them. Rows are never added or removed. The changes wait
// in a RegisterModel until save(), which stores all of them in one transaction
// or none.
class MappingModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    MappingModel(const QSqlDatabase& db, MappingTable mapping, QObject* parent = nullptr);
    const MappingTable& mapping() const { return m_mapping; }

    // Runs the statement; only the first rows are read. False with the
    // database's text in errorText.
    bool open(QString* errorText = nullptr);
    // Whether the row's mapping column is blank or holds a code that the
    // known codes lack (shown and typed values alike).
    bool unmapped(int row) const;
    int flaggedColumn() const;
    int columnOf(const QString& column) const;
    // A column's value as shown (the change typed, else the value read).
    QVariant value(int row, const QString& column) const;
    int pendingCount() const { return m_changes.pendingCount(); }

    // nullopt when everything was stored (the rows are read again); otherwise
    // what the user must be told, with every change still waiting.
    std::optional<ErrorTranslation> save();

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // A date column refuses a text that is no existing date (false, nothing kept).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QVariantMap asRead(int row) const;
    bool readKnownCodes(QString* errorText);

    QSqlDatabase m_db;
    MappingTable m_mapping;
    QSqlQueryModel* m_rows;
    RegisterModel m_changes;
    QSet<QString> m_known;
};

} // namespace kavra

namespace kavra {

struct DataPacket;

// The court's fund-source table, FONTE_RECURSO_RA.XML in the shared definition
// tables folder (ANO, CODIGO, DESCRICAO); never written here.
QString courtFundSourcesPath();
// The table read; nullopt with a message naming the file when it cannot be.
std::optional<DataPacket> readCourtFundSources(QString* errorText);
// The header panel's text for a court code: 17 blanks, the code, 2 blanks and
// the description; empty when the table has no such code.
QString courtFundSourceText(const DataPacket& table, const QString& code);

} // namespace kavra
