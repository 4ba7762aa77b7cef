#pragma once

#include <QString>

#include <functional>

namespace vl {

// Colour values as the settings hold them: 0x00BBGGRR, or 0x80000000 + n for the system colour of index n.

// The name of a colour ("Alice Blue", "Button Face"), or "" when it has none. aquaName / fuchsiaName give
// "Aqua" for Cyan and "Fuchsia" for Magenta.
QString ColorName(qint32 colour, bool aquaName = false, bool fuchsiaName = false);
qint32 SysColorToRgb(qint32 colour);
void SplitRgb(qint32 colour, qint32 &red, qint32 &green, qint32 &blue);
QString ColorToHexString(qint32 colour); // "#RRGGBB"
QString ColorToRgbText(qint32 colour);   // "r,g,b"
QString ColorToHtml(qint32 colour);      // "#RRGGBB"

// The stored value of a named colour ("Aqua" and "Fuchsia" included); -1 for a name the table lacks.
qint32 NamedColorValue(const QString &name);
// How many RGB values carry a name.
int NamedColorCount();

// The current RGB value of a system colour index, 0 for an index the platform lacks. Tests install a fixed
// table; an empty function puts back the desktop's palette.
using SysColorSource = std::function<qint32(qint32 index)>;
SysColorSource SetGetSysColor(SysColorSource source);
qint32 GetSysColor(qint32 index);

} // namespace vl
