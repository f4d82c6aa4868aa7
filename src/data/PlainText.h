#pragma once

#include <QString>

namespace kavra {

// Control characters: C0 (line breaks and tab included), DEL, C1 and the
// Unicode line and paragraph separators. Texts from the database or typed
// by a user may hold them; a settings line, a manifest line or a terminal
// must never take them as they stand.
bool isControlCharacter(QChar c);
bool hasControlCharacters(const QString& text);
// The text on one line: every run of control characters becomes one space.
QString singleLine(const QString& text);
// The text with each control character written as an escape ("\n", "\x1b",
// "\u009b"), for a terminal that would act on the raw byte.
QString escapedControls(const QString& text);

} // namespace kavra
