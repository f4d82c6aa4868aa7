/*
 * Builds the payroll-type code list and the KAVRA_FOLHA register description, and adds or removes
 * one (CATEC, TIPO) pair through a RegisterModel built on that description. Add and remove both
 * load the pair first by its two-column key. An existing pair on add, or a missing pair on remove,
 * therefore returns nullopt without writing anything. checkPair and pairProblemMessage check a
 * pair and word the warning. categorySearch builds the parameterised LIKE statement that the
 * category picker runs.
 */
#include "registers/PayrollTypes.h"

#include "data/DatabaseError.h"
#include "data/TextRules.h"

namespace kavra {

const CodeList& payrollTypes() {
    // Built once, on the first call, by the immediately invoked lambda; every later call returns
    // the same list.
    static const CodeList list = [] {
        CodeList l;
        const char* const entries[][2] = {
            {"AN", "para Ativo Normal"},           {"AC", "para Ativo Complementar"},
            {"AD", "para Ativo 13º Salário"},      {"IN", "para Inativo Normal"},
            {"IC", "para Inativo Complementar"},   {"ID", "para Inativo 13º Salário"},
            {"PN", "para Pensionista Normal"},     {"PC", "para Pensionista Complementar"},
            {"PD", "para Pensionista 13º Salário"}};
        // Each entry becomes a (code, label) pair whose label repeats the code: {"AN", "para Ativo
        // Normal"} gives ("AN", "AN - para Ativo Normal").
        for (const auto& [code, text] : entries)
            l.append({QString::fromUtf8(code),
                      QString::fromUtf8(code) + QStringLiteral(" - ") + QString::fromUtf8(text)});
        return l;
    }();
    return list;
}

RegisterTable payrollTypesTable() {
    // The load statement's two parameters are CATEC then TIPO, which is why add and remove pass
    // QVariantList{catec, tipo} in that order.
    return {QStringLiteral("KAVRA_FOLHA"),
            QStringLiteral("CATEC,TIPO"),
            {QStringLiteral("CATEC"), QStringLiteral("TIPO")},
            QStringLiteral("SELECT CATEC, TIPO FROM KAVRA_FOLHA WHERE CATEC = ? AND TIPO = ?"),
            {QStringLiteral("CATEC"), QStringLiteral("TIPO")}};
}

Sql payrollTypesList() {
    return Sql(QStringLiteral("SELECT CATEC, TIPO FROM KAVRA_FOLHA ORDER BY CATEC"));
}

PairProblem checkPair(const QString& catec, const QString& tipo) {
    // The category is checked before the type, so a pair that lacks both reports InvalidCategory.
    if (SoNumerosX(catec).size() != 8)
        return PairProblem::InvalidCategory;
    if (tipo.isEmpty())
        return PairProblem::NoType;
    return PairProblem::None;
}

UserMessage pairProblemMessage(PairProblem problem) {
    // Every value other than InvalidCategory, None included, gets the missing-type text, so the
    // result only means something for a real problem.
    return attention(problem == PairProblem::InvalidCategory
                         ? QStringLiteral("A Conta Selecionada é Inválida!")
                         : QStringLiteral("Selecione um Tipo de Folha de Pagamento!"),
                     MessageIcon::Warning);
}

std::optional<ErrorTranslation> addPayrollType(const QSqlDatabase& db, const QString& catec,
                                               const QString& tipo) {
    RegisterModel m(db, payrollTypesTable());
    try {
        // A failed read throws DatabaseError, which is caught below and turned into a single error
        // message with nothing stored.
        if (m.load(QVariantList{catec, tipo}))
            return std::nullopt; // listed already: adding it again changes nothing
    } catch (const DatabaseError& e) {
        return ErrorTranslation{{errorMessage(e.text())}, false};
    }
    m.insert({{QStringLiteral("CATEC"), catec}, {QStringLiteral("TIPO"), tipo}});
    // save yields nullopt once the new pair is stored, otherwise the translated refusal, and that
    // result goes straight to the caller.
    return m.save();
}

std::optional<ErrorTranslation> removePayrollType(const QSqlDatabase& db, const QString& catec,
                                                  const QString& tipo) {
    RegisterModel m(db, payrollTypesTable());
    try {
        if (!m.load(QVariantList{catec, tipo}))
            return std::nullopt; // gone already
    } catch (const DatabaseError& e) {
        return ErrorTranslation{{errorMessage(e.text())}, false};
    }
    m.remove();
    // The deletion is carried out through save, whose result is returned as it stands.
    return m.save();
}

Sql categorySearch(const QString& maskedCode, const QString& name) {
    QString pattern = maskedCode;
    // Untyped positions become '_', LIKE's one-character wildcard, and a '%' is appended:
    // "3.1.__.__.__" searches "3.1.__.__.__%", so any digits fill the blanks.
    pattern.replace(QLatin1Char(' '), QLatin1Char('_'));
    // The patterns are longer than the columns: typed wider, or the engine
    // would cut them to the column's width and refuse the statement.
    Sql sql(QStringLiteral("SELECT CATEC, NOME FROM TABCATEC WHERE CATEC LIKE CAST(") +
            Sql::param(pattern.trimmed() + QLatin1Char('%')) + QStringLiteral(" AS VARCHAR(80))"));
    // The name filter is added only when a name is given; wrapped in '%', it matches anywhere in
    // NOME.
    if (!name.isEmpty())
        sql += Sql(QStringLiteral(" AND NOME LIKE CAST(")) +
               Sql::param(QLatin1Char('%') + name + QLatin1Char('%')) +
               Sql(QStringLiteral(" AS VARCHAR(80))"));
    return sql + Sql(QStringLiteral(" ORDER BY CATEC"));
}

} // namespace kavra
