/*
 * Shapes a register's list for reading: searchKey folds texts for case- and accent-blind matching,
 * codeWithMeaning expands coded cells, and RegisterListModel, a proxy over the list's rows,
 * filters them on one column with those helpers, shows codes with their meaning and sorts texts by
 * Brazilian Portuguese collation. Each search setter re-runs the filter at once.
 */
#include "registers/RegisterList.h"

#include <QDate>
#include <QLocale>

namespace kavra {

QString searchKey(const QString& text) {
    // KD decomposition splits an accented letter into its base and a combining mark, which the
    // loop drops: "Câmara" becomes "Camara" before folding.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString key;
    key.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            key += c;
    return key.toCaseFolded();
}

bool searchMatches(const QString& text, const QString& typed) {
    // An empty or all-blank search gives an empty key, which every text contains.
    return searchKey(text).contains(searchKey(typed.trimmed()));
}

QString codeWithMeaning(const QString& code, const CodeList& codes) {
    const QString c = code.trimmed();
    for (const auto& [known, text] : codes)
        if (known == c)
            return text.startsWith(c) ? text : c + QStringLiteral(" - ") + text;
    return c;
}

RegisterListModel::RegisterListModel(QObject* parent)
    : QSortFilterProxyModel(parent), m_collator(QLocale(QLocale::Portuguese, QLocale::Brazil)) {
    // Numeric mode orders digit runs by value, so "2" comes before "10".
    m_collator.setNumericMode(true);
}

void RegisterListModel::setSearchColumn(int column) {
    m_searchColumn = column;
    invalidateFilter();
}

void RegisterListModel::setSearchText(const QString& text) {
    m_search = text;
    invalidateFilter();
}

void RegisterListModel::setCodes(int column, const CodeList& codes) {
    m_codes.insert(column, codes);
}

QVariant RegisterListModel::data(const QModelIndex& index, int role) const {
    // A text cut by a narrow column (a work's description) is read whole on hover.
    if (role == Qt::ToolTipRole) {
        // Read through this model's own display, so a coded cell's hint shows code and meaning.
        const QVariant shown = data(index, Qt::DisplayRole);
        if (shown.typeId() == QMetaType::QString && !shown.toString().trimmed().isEmpty())
            return shown.toString().trimmed();
        return {};
    }
    const QVariant v = QSortFilterProxyModel::data(index, role);
    if (role == Qt::DisplayRole && !v.isNull() && m_codes.contains(index.column()))
        return codeWithMeaning(v.toString(), m_codes[index.column()]);
    return v;
}

bool RegisterListModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    // The source cell is read unformatted, so a search on a coded column matches the bare code,
    // not its meaning.
    if (m_search.trimmed().isEmpty() || m_searchColumn < 0)
        return true;
    const QString text =
        sourceModel()->index(sourceRow, m_searchColumn, sourceParent).data().toString();
    return searchMatches(text, m_search);
}

bool RegisterListModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const QVariant l = left.data();
    const QVariant r = right.data();
    // Blanks are trimmed so CHAR padding does not change the order; other types keep the base
    // comparison.
    if (l.typeId() == QMetaType::QString && r.typeId() == QMetaType::QString)
        return m_collator.compare(l.toString().trimmed(), r.toString().trimmed()) < 0;
    return QSortFilterProxyModel::lessThan(left, right);
}

} // namespace kavra
