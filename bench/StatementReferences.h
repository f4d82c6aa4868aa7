#pragma once

#include "export/ExportRun.h"
#include "export/RunContext.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>

namespace kavra::bench {

// Statements as first written, kept as references for the forms the files run.

// EG's statement as first written: joined to SITUACAO(last day) to keep the
// commitment rows dated up to that day. The file runs the set-based form
// (paymentReversalsSql); both must give the same rows.
Sql paymentReversalsBySituacao(const RunContext& run);

// DX's statement as first written: each group's month amount read by a
// sub-select over the payments view. The file runs extraExpenseStatement; the
// amounts of both must be equal as written.
Sql extraExpenseBalanceBySubselect(const RunContext& run);

// Prepares `run` for a month of 2011 of municipality 035 (the statements only
// need the month and the municipality).
bool prepareMonth(ExportRun& run, int month);

// Every row of a statement, each column as the database's text, in order; with
// `amountsAsWritten`, floating-point columns as the files write them (two
// decimals), where sums taken in another order may differ in their last bits.
QList<QStringList> rowsOf(const QSqlDatabase& db, const Sql& statement,
                          bool amountsAsWritten = false);

} // namespace kavra::bench
