#pragma once

#include "data/UserMessage.h"

#include <QDate>
#include <QString>

namespace kavra {

// A date as typed through the mask "99/99/9999" (day/month/year).
struct TypedDate {
    enum class Kind { Empty, Valid, Impossible };
    Kind kind = Kind::Empty;
    QDate date;
    bool refused() const { return kind == Kind::Impossible; }
};

// Nothing typed (blanks, the mask's underscores and slashes) is Empty; a text
// that is not a whole existing date (31/02/2011, 12/__/2011) is Impossible.
TypedDate readTypedDate(const QString& text);

// What the user is told when a date is refused as the field is left.
UserMessage impossibleDateMessage(const QString& text);

} // namespace kavra
