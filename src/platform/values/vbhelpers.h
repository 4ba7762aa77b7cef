#pragma once

#include <QString>

// The number and text rules that the catalogue's texts, files and settings were written with, in one place.
namespace vl::vb {

// Leading number of a text: blanks, tabs and line feeds are skipped anywhere, "." is the decimal point
// whatever the locale, "&H"/"&O" read hexadecimal and octal; reading stops at the first other character.
// A text without a leading number gives 0.
double Val(const QString &text);

// Rounds halves to the even neighbour (2.5 -> 2, 3.5 -> 4), as integer conversions do.
double RoundHalfEven(double x, int decimals = 0);
// Integer conversions with that rounding; out-of-range values clamp to the type's limits.
qint32 CLng(double x);
qint16 CInt(double x);

// Numeric format masks: "0" a digit always shown, "#" a digit shown when significant, "," between digit
// placeholders groups thousands, "." the decimal point, other characters are copied. Separators are the
// given locale's (the user's by default). Halves round away from zero. A value that rounds to zero with no
// "0" placeholder gives the literal characters only (Format(0, "#,###") is ""); a mask with "." always
// shows the decimal point (Format(1, "#.##") is "1.").
QString Format(double value, const QString &mask);

// Removes blanks (U+0020) only; tabs and line breaks stay.
QString Trim(const QString &s);
QString LTrim(const QString &s);
QString RTrim(const QString &s);

} // namespace vl::vb
