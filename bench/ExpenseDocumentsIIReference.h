#pragma once

#include "export/RunContext.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>

namespace kavra::bench {

// EG's statement as first written: joined to SITUACAO(last day) to keep the
// commitment rows dated up to that day. The file runs the set-based form
// (paymentReversalsSql); both must give the same rows.
Sql paymentReversalsBySituacao(const RunContext& run);

// Every row of a statement, each column as the database's text, in order.
QList<QStringList> rowsOf(const QSqlDatabase& db, const Sql& statement);

} // namespace kavra::bench
