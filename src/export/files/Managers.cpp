#include "export/files/Managers.h"

#include "data/Query.h"

namespace kavra {

namespace {
// TIPO is text: compared as text, so a row holding a letter there cannot make
// the engine fail a conversion. "First" is the lowest record number, so the
// file's lines and the statements' sub-selects name the same person.
Sql firstOfRole(const QString& columns, const QString& tipo) {
    return Sql(QStringLiteral("SELECT FIRST 1 %1 FROM KAVRA_GEST KG WHERE KG.TIPO = ")
                   .arg(columns)) +
           Sql::param(tipo) + QStringLiteral(" ORDER BY KG.CODIGO");
}
} // namespace

Gestor gestorDoTipo(const RunContext& run, const QString& tipo) {
    QSqlQuery q = runStatement(
        run.database(),
        firstOfRole(QStringLiteral("KG.CPF, KG.NOME, KG.INGRESSO, KG.VINCULO, KG.NOMEACAO"), tipo));
    if (!fetchNext(q))
        return {};
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
            q.value(3).toString(), q.value(4).toString()};
}

Sql gestorCpfSql(const QString& tipo) {
    return Sql(QStringLiteral("(")) + firstOfRole(QStringLiteral("KG.CPF"), tipo) +
           QStringLiteral(")");
}

} // namespace kavra
