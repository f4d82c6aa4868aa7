#pragma once

#include <QString>
#include <array>
#include <vector>

namespace kavra {

// The 23 amounts of an expense balance row, in the order the BD record writes them.
enum class BalanceAmount {
    Orcamento,
    SuplementadoMes,
    Suplementado,
    AnulacaoDotacMes,
    AnulacaoDotac,
    SubtraidoMes,
    Subtraido,
    AcrescimoMes,
    Acrescimo,
    SaldoDotac,
    EmpenhoMes,
    Empenho,
    AnulacaoEmpMes,
    AnulacaoEmp,
    EmpPagar,
    LiqMes,
    Liq,
    EstornoLiqMes,
    EstornoLiq,
    PagoMes,
    Pago,
    EstornoPagMes,
    EstornoPag,
};
inline constexpr int kBalanceAmountCount = 23;

// Column names of the amounts, as the result table calls them.
const std::array<const char*, kBalanceAmountCount>& balanceAmountColumns();

// One row of the expense balance: organ, entity and complete classification,
// with the appropriation and the movements of the month and up to its end.
struct ExpenseBalanceRow {
    QString codigoOrg;
    int empresa = 0;
    QString funcao, subfuncao, programa, projtip, projativ, acao, catec;
    QString referencia;
    QString tipo = QStringLiteral("C");
    std::array<double, kBalanceAmountCount> amounts{};

    double& operator[](BalanceAmount a) { return amounts[size_t(a)]; }
    double operator[](BalanceAmount a) const { return amounts[size_t(a)]; }
    // The appropriation balance and the amount still to be paid, from the other amounts.
    void computeBalances();
};

// The builder's result table, kept by its owner from one run to the next.
class ExpenseBalanceTable {
public:
    const std::vector<ExpenseBalanceRow>& rows() const { return m_rows; }
    bool isEmpty() const { return m_rows.empty(); }
    int count() const { return int(m_rows.size()); }
    void clear() { m_rows.clear(); }
    void append(ExpenseBalanceRow row) { m_rows.push_back(std::move(row)); }
    // By organ, then entity as a number; the order within one entity is kept.
    void sortByOrganAndEntity();

private:
    std::vector<ExpenseBalanceRow> m_rows;
};

} // namespace kavra
