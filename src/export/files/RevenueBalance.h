#pragma once

#include "export/files/TBalanceteDespesa.h"

#include <QSqlDatabase>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace kavra {

class Record;
class RunContext;

// A revenue code at the levels 2 (origin) to 6 (sub-alinea), as the host's
// level procedure gives them: the digits past the level turned to zeros, the
// other characters kept; none when the code has no nonzero digit at that level.
// The code's digits 1 to 4 are the levels 1 to 4, digits 5 and 6 level 5, the
// rest level 6.
using RevenueLevels = std::array<std::optional<QString>, 5>; // N2 .. N6
RevenueLevels revenueLevels(const QString& codre);
// The most detailed level present: N6, else N5, down to N2.
std::optional<QString> mostDetailedLevel(const QString& codre);

// One line of the budget revenue balance: an organ, entity and code with the
// summed estimate, month amount and amount up to the month's end.
struct RevenueBalanceLine {
    QString codigoOrg;
    int empresa = 0;
    std::optional<QString> codre;
    double orcadaInicial = 0;
    double mes = 0;
    double atual = 0;
};

// The budget revenue balance of the month. The fichas whose month amount is
// positive give lines with their three sums; then those whose month amount is
// negative give lines with their estimate alone; a ficha without movement in
// the month counts nowhere. Each part is ordered by organ, entity and code, as
// the database sorts them (the text's bytes, trailing blanks not counting).
std::vector<RevenueBalanceLine> revenueBalance(const QSqlDatabase& db,
                                               const ExpenseBalanceInputs& inputs);

// The BR record of a line.
Record revenueBalanceRecord(const RunContext& run, const RevenueBalanceLine& line);

} // namespace kavra
