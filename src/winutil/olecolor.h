#pragma once

#include <QColor>
#include <optional>

namespace vl {

// Colours as the configuration and the callers hold them: Windows RGB values (0x00BBGGRR); a value with the
// high bit set names a system colour by its index in the low byte (black for an index the system lacks).
QColor colorFromRgbValue(qint64 value);
qint64 rgbValueFromColor(const QColor &color);

// The palette colour of a system colour index (5 window, 8 window text, 15 button face ...); none for an
// index the system does not have.
std::optional<QColor> systemColor(int index);

// An OLE colour: a system colour when the high bit is set, else an RGB value. None for an unknown system
// colour (the default -1 names index 31, which is none).
std::optional<QColor> oleColor(qint64 value);

} // namespace vl
