#pragma once

#include "data/Sql.h"
#include "export/files/ExpenseBalanceTable.h"

#include <QDate>
#include <QSqlDatabase>
#include <QVariantList>
#include <vector>

namespace kavra {

class ExportObserver;

// What the builder needs from the run: the reference month's first and last
// day and the municipality, all bound to the statements.
struct ExpenseBalanceInputs {
    QDate firstDay;
    QDate lastDay;
    QVariant municipio;
};

// A classification of the main query: the row it starts and the values its
// movements are matched on (entity and the six classification columns, NULL kept).
struct ExpenseClassification {
    ExpenseBalanceRow row;
    QVariantList key;
};

// A budget ficha of the municipality that the main query leaves out because
// its classification (CATEC) or its project/activity (PROJATIV) is not in its
// table, while other files carry its movements.
struct FichaLeftOut {
    int ficha = 0;
    QString catec;
    QString projativ;
    bool catecMissing = false;
    bool projativMissing = false;
};

// Builds the budget expense balance of the reference month.
class TBalanceteDespesa {
public:
    // Fills `table` (emptied first), sorted by organ and entity. The observer
    // shows the wait window while it works.
    static void GeraQuadro(const QSqlDatabase& db, const ExpenseBalanceInputs& inputs,
                           ExpenseBalanceTable& table, ExportObserver& observer);

    // The main query: one row per organ, entity and classification with its
    // appropriation.
    static Sql mainQuery(const ExpenseBalanceInputs& inputs);
    static std::vector<ExpenseClassification> classifications(const QSqlDatabase& db,
                                                              const ExpenseBalanceInputs& inputs);
    // The fichas the main query drops that moved up to the last day (a budget
    // change, a commitment, a liquidation or a payment), by ficha number.
    static std::vector<FichaLeftOut> fichasLeftOut(const QSqlDatabase& db,
                                                   const ExpenseBalanceInputs& inputs);
    // The reference month, YYYYMM.
    static QString referencia(const QDate& firstDay);
    static const QString& waitText();
};

} // namespace kavra
