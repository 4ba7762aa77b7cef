#pragma once

#include <QDateTime>
#include <QString>

namespace vl {

// The decimal separator of the user's locale ("," or ".").
QString DecimalSeparator();
// level x 3 blanks.
QString Indent(int level);
// Time from start to now as "HH.MM.SS" (hours within one day).
QString TimeStamp(const QDateTime &start, const QDateTime &now = QDateTime::currentDateTime());
// Smallest whole number not below x.
qint32 RoundUp(double x);
// "&" -> "&&", so a caption shows the ampersand itself.
QString EscapeAmpersand(const QString &s);
// "Version 3.05.0012" for version 3.5.12.
QString VersionText(int major, int minor, int revision);
// The program's own version text.
QString VersionText();
// True when a typed key is to be dropped: anything but the digits, Enter, Tab and Backspace.
bool IsNonNumericKey(int keyCode);

} // namespace vl
