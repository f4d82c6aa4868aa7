#pragma once

#include "export/RunContext.h"

namespace kavra {

// DX's statement: the extra-budget payments up to the month's last day and in
// the month, by organ, entity and court code. bench/ keeps the form with a
// sub-select per group that it must equal.
Sql extraExpenseStatement(const RunContext& run);

} // namespace kavra
