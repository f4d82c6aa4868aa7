#pragma once

#include "export/ErrorLog.h"
#include "export/RunContext.h"

#include <QList>

namespace kavra {

// What will make the month's files wrong or incomplete, found before the run:
// registers the court's codes live in, and data of the month the run would
// log. Each finding is an entry like the error log's (TIPO, ID, what is
// wrong, where to fix it), so the error report prints them. Reads only.
// Throws DatabaseError when a statement fails.
QList<ErrorLogEntry> verificaCadastros(RunContext& run);

// The printed report's title for these findings.
QString verificaCadastrosTitle();

} // namespace kavra
