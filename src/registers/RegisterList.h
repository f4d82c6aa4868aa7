#pragma once

#include "registers/Registers.h"

#include <QCollator>
#include <QHash>
#include <QSortFilterProxyModel>

namespace kavra {

// Folds a text for searching: without case and accents ("Câmara" -> "camara").
QString searchKey(const QString& text);
// Whether `text` contains `typed`, ignoring case and accents; an empty search
// finds everything.
bool searchMatches(const QString& text, const QString& typed);
// A code with its meaning ("00 - Prefeitura Municipal"); a text that already
// starts with its code is shown as it is; an unknown code alone.
QString codeWithMeaning(const QString& code, const CodeList& codes);

// A register's list as the user reads it: a search on one column that ignores
// case and accents, codes shown with their meaning, and texts ordered by the
// Portuguese collation (JOÃO before JOSÉ).
class RegisterListModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit RegisterListModel(QObject* parent = nullptr);

    // The column a search looks in; -1 for none.
    void setSearchColumn(int column);
    // Rows whose search column contains the text; empty for every row.
    void setSearchText(const QString& text);
    QString searchText() const { return m_search; }
    // The column's codes are shown as code and meaning.
    void setCodes(int column, const CodeList& codes);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    int m_searchColumn = -1;
    QString m_search;
    QHash<int, CodeList> m_codes;
    QCollator m_collator;
};

} // namespace kavra
