#pragma once

#include "export/files/ExpenseBalanceBuilder.h"

namespace kavra::bench {

// The expense balance computed one classification at a time: the main query,
// then twenty single-value statements per classification, each prepared and
// run on its own. Kept as the reference the set-based builder must equal.
// With a stride above 1 only every stride-th classification of the main query
// is computed (a sample, for databases where the whole run takes too long).
void geraQuadroPorClassificacao(const QSqlDatabase& db, const ExpenseBalanceInputs& inputs,
                                ExpenseBalanceTable& table, ExportObserver& observer,
                                int stride = 1);

// Where `reference` differs from `built`, as readable lines (at most `limit`):
// row by row when both hold the same number of rows, otherwise each reference
// row against the built row of the same classification.
QStringList tableDifferences(const ExpenseBalanceTable& built,
                             const ExpenseBalanceTable& reference, int limit = 10);

} // namespace kavra::bench
