#pragma once

#include "data/TextRules.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// Field helpers shared by every export file and the expense balance builder,
// with the digit rules the registration forms share (data/TextRules.h).
// None keeps state.
namespace kavra {

QString RemoveAcentos(const QString& value);
QString FiltraCaracteres(const QString& value);
QString LimpaTexto(const QString& value);
// Quoted, cleaned, upper-cased text of at most `width` characters.
QString CampoTexto(const QString& value, int width);
// Exactly `width` characters: the cleaned text cut, or left-padded with "0".
QString ZerosEsquerda(int width, const QString& value);
// Fixed-point text with `decimals` decimals and ".", from at most 18 significant
// digits, rounded half away from zero.
// Empty for infinity and NaN, which have no decimal form.
QString FormataValor(int decimals, double value);
double ArredondaValor(double value, int decimals);
// The two orders differ between these helpers; a swapped call must not compile
// through a silent double-to-int conversion.
QString FormataValor(double value, int decimals) = delete;
double ArredondaValor(int decimals, double value) = delete;
// "yyyymmdd", or "0" for a null or zero date.
QString FormataData(const QDateTime& value);
QString FormataData(const QDate& value);
// "yy", or "0" for a null or zero date.
QString FormataAno(const QDateTime& value);
QString FormataAno(const QDate& value);
QString DigitoVerificador(const QString& value);

// The zero date of the host product (a NULL date column reads as it).
bool isZeroDate(const QDate& value);

} // namespace kavra
