#pragma once

#include "data/ExportInputs.h"
#include "data/UserMessage.h"

#include <QVariant>
#include <optional>

namespace kavra {

// An input a run will not take: what the user is told and, for an input of
// the export form, the field to correct.
struct InputRefusal {
    UserMessage message;
    std::optional<InputField> field;
};

// The checks of what the user typed, shared by the export run and the
// registers check; each gives nothing when the input is good.
std::optional<InputRefusal> monthRefusal(int month);
// A year that cannot give the month's dates.
InputRefusal yearNotANumber(const QString& mexer);
// The year goes into every file name and date: four digits from 1900 on.
std::optional<InputRefusal> yearRefusal(const QString& mexer);
std::optional<InputRefusal> empresaRefusal(const QString& empresa);
// Records write the municipality in a three-character field, and the
// statements compare it with CODIGO_MUN_ORG, an INTEGER column: digits only,
// three at most, so the value bound is the one written.
std::optional<InputRefusal> municipioRefusal(const QString& municipio);

// The municipality as ORGAO_PRESTACAO.CODIGO_MUN_ORG holds it; a null integer,
// which matches no organ, for a text municipioRefusal() would refuse.
QVariant municipioValue(const QString& municipio);

} // namespace kavra
