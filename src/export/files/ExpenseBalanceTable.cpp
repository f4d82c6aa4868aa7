/*
 * Supplies the result table's amount column names, derives a row's two balances from its other
 * amounts, and orders the table's rows by organ and entity.
 */
#include "export/files/ExpenseBalanceTable.h"

#include "export/RecordHelpers.h"

#include <algorithm>

namespace kavra {

using A = BalanceAmount;

const std::array<const char*, kBalanceAmountCount>& balanceAmountColumns() {
    // Built once, on the first call; entry i names BalanceAmount i, so a change to the enum's
    // order must be made here too.
    static const std::array<const char*, kBalanceAmountCount> names{
        "VLRORCAMENTO",       "VLRSUPLEMENTADO_MES", "VLRSUPLEMENTADO",   "VLRANULACAODOTAC_MES",
        "VLRANULACAODOTAC",   "VLRSUBTRAIDO_MES",    "VLRSUBTRAIDO",      "VLRACRESCIMO_MES",
        "VLRACRESCIMO",       "VLRSALDODOTAC",       "VLREMPENHO_MES",    "VLREMPENHO",
        "VLRANULACAOEMP_MES", "VLRANULACAOEMP",      "VLREMPPAGAR",       "VLRLIQ_MES",
        "VLRLIQ",             "VLRESTORNOLIQ_MES",   "VLRESTORNOLIQ",     "VLRPAGO_MES",
        "VLRPAGO",            "VLRESTORNOPAG_MES",   "VLRESTORNOPAG"};
    return names;
}

// Only cumulative amounts enter, never the monthly ones. Example: empenho 100, anulação 10, pago
// 50, estorno 5 give (100 − 10) − (50 − 5) = 45 still to pay.
void ExpenseBalanceRow::computeBalances() {
    const ExpenseBalanceRow& r = *this;
    (*this)[A::SaldoDotac] = ArredondaValor(r[A::Orcamento] + r[A::Suplementado] +
                                                r[A::Acrescimo] - r[A::AnulacaoDotac] -
                                                r[A::Subtraido],
                                            2);
    (*this)[A::EmpPagar] = ArredondaValor(
        (r[A::Empenho] - r[A::AnulacaoEmp]) - (r[A::Pago] - r[A::EstornoPag]), 2);
}

void ExpenseBalanceTable::sortByOrganAndEntity() {
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [](const ExpenseBalanceRow& a, const ExpenseBalanceRow& b) {
                         const int byOrgan = QString::compare(a.codigoOrg, b.codigoOrg);
                         // Organ codes compare as text by UTF-16 code units, case-sensitive, so
                         // "10" sorts before "9"; entities compare as numbers.
                         return byOrgan != 0 ? byOrgan < 0 : a.empresa < b.empresa;
                     });
}

} // namespace kavra
