#pragma once

#include "export/RunContext.h"

namespace kavra {

// EG's statement: the month's payments returned on annulments of budget
// commitments, one row per parcel. bench/ keeps the form joined to SITUACAO
// that it must equal.
Sql paymentReversalsSql(const RunContext& run);

} // namespace kavra
