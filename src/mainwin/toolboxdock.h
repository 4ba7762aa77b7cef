#pragma once

#include <QtGlobal>

namespace vl {

// Where the toolbox pane goes when its grip is let go: -1 docked left, 1 docked right, 0 floating. All in
// twips; dropLeft and mainLeft on the screen. Within 100 of the main window's left edge docks left; a drop
// whose floating window would end near the right edge (300 from it for a docked pane, 100 from the inner
// edge for a floating one) docks right. Both tests are strict.
qint16 ToolboxDropPosition(bool fromDocked, int dropLeft, int mainLeft, int mainWidth, int mainInnerWidth,
                           int floatWidth);

} // namespace vl
