#pragma once

#include "registers/RegisterModel.h"
#include "registers/Registers.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace kavra {

// The payroll types a classification can be listed with (KAVRA_FOLHA.TIPO).
const CodeList& payrollTypes();

// KAVRA_FOLHA: which economic categories are payroll, and of which type. The
// pair (CATEC, TIPO) is the key; the liquidation and payment files read it.
RegisterTable payrollTypesTable();
// The pairs in the list's order (CATEC, TIPO).
Sql payrollTypesList();

// Why a pair cannot be added, or nothing when it can.
enum class PairProblem { None, InvalidCategory, NoType };
// The category as typed in its mask must hold eight digits (X counts as one).
PairProblem checkPair(const QString& catec, const QString& tipo);
UserMessage pairProblemMessage(PairProblem problem);

// Adds or removes one pair, each in its own transaction. A pair already listed
// is left as it is and nothing is said. nullopt when stored; otherwise what the
// user must be told, with nothing stored.
std::optional<ErrorTranslation> addPayrollType(const QSqlDatabase& db, const QString& catec,
                                               const QString& tipo);
std::optional<ErrorTranslation> removePayrollType(const QSqlDatabase& db, const QString& catec,
                                                  const QString& tipo);

// The category search: a blank of the masked code (a space or the mask's "_")
// matches any one character and the code matches from its beginning; a name,
// when given, must be contained. Ordered by CATEC.
Sql categorySearch(const QString& maskedCode, const QString& name);

} // namespace kavra
