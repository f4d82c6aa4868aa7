#pragma once

#include <QString>

// Digit and padding rules for codes and numbers kept as text, shared by the
// export files and the registration forms.
namespace kavra {

QString SoNumeros(const QString& value);
QString SoNumerosX(const QString& value);
// Every character a digit 0-9 (true for an empty text: callers say whether one counts).
bool isAllDigits(const QString& value);
// The text without its trailing blanks: CHAR columns come padded, and the
// database's comparisons ignore them.
QString unpadded(const QString& value);

} // namespace kavra
