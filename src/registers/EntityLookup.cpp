/*
 * Checks whether a text can be an accounting entity number, looks up that entity's name in
 * TABEMPRESA, and formats the "code - name" label used for an entity.
 */
#include "registers/EntityLookup.h"

#include "data/Query.h"
#include "data/TextRules.h"

#include <QSqlQuery>

namespace kavra {

namespace {
// The entity column is an integer: longer texts are no entity's number.
constexpr int kMaxDigits = 9;
} // namespace

// Nine digits fit in a 32-bit integer, since 999,999,999 is less than 2,147,483,647. Blanks around
// the text are ignored.
bool isEntityNumber(const QString& code) {
    const QString digits = code.trimmed();
    return !digits.isEmpty() && digits.size() <= kMaxDigits && isAllDigits(digits);
}

std::optional<QString> entityName(const QSqlDatabase& db, const QString& code) {
    if (!isEntityNumber(code))
        return std::nullopt;
    const QString digits = code.trimmed();
    QSqlQuery q =
        runStatement(db, Sql(QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = ")) +
                             Sql::param(digits.toLongLong()));
    if (!fetchNext(q))
        return std::nullopt;
    return q.value(0).toString().trimmed();
}

QString entityLabel(const QString& code, const QString& name) {
    return code.trimmed() + QStringLiteral(" - ") + name;
}

} // namespace kavra
