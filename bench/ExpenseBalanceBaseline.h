#pragma once

#include "export/files/TBalanceteDespesa.h"

namespace kavra::bench {

// The expense balance computed one classification at a time: the main query,
// then twenty single-value statements per classification, each prepared and
// run on its own. Kept as the reference the set-based builder must equal.
// With a stride above 1 only every stride-th classification of the main query
// is computed (a sample, for databases where the whole run takes too long).
void geraQuadroPorClassificacao(const QSqlDatabase& db, const ExpenseBalanceInputs& inputs,
                                ExpenseBalanceTable& table, ExportObserver& observer,
                                int stride = 1);

// How two tables compare: row by row when both hold the same number of rows,
// otherwise each reference row against the built row of the same classification.
// An amount is the same when it is written the same (two decimals); the two
// methods add a classification's movements in different orders, so the last
// binary digits of a sum may differ, and that is counted apart.
struct TableComparison {
    QStringList differences; // at most `limit` readable lines
    int amounts = 0;
    int bitIdentical = 0;
    double largestGap = 0;
    bool equal() const { return differences.isEmpty(); }
};
TableComparison compareTables(const ExpenseBalanceTable& built,
                              const ExpenseBalanceTable& reference, int limit = 10);

} // namespace kavra::bench
