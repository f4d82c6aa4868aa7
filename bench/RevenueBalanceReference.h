#pragma once

#include "ExpenseBalanceBaseline.h"

#include "export/FileDefinition.h"
#include "export/files/RevenueBalance.h"

namespace kavra::bench {

// The budget revenue balance as one statement of two halves, each calling the
// host's level procedure for every ficha. Kept as the reference the merged
// reads must equal.
Sql revenueBalanceStatement(const ExpenseBalanceInputs& inputs);
std::vector<RevenueBalanceLine> revenueBalanceByStatement(const QSqlDatabase& db,
                                                          const ExpenseBalanceInputs& inputs);
// The BR file written straight from that statement's rows.
FileDefinition revenueBalanceFileByStatement(const RunContext& run);

// How two lists of lines compare: the same keys in the same order, and amounts
// the same when written with two decimals (their last binary digits may differ,
// counted apart).
TableComparison compareRevenueLines(const std::vector<RevenueBalanceLine>& built,
                                    const std::vector<RevenueBalanceLine>& reference,
                                    int limit = 10);

} // namespace kavra::bench
