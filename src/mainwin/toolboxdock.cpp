#include "mainwin/toolboxdock.h"

namespace vl {

qint16 ToolboxDropPosition(bool fromDocked, int dropLeft, int mainLeft, int mainWidth, int mainInnerWidth,
                           int floatWidth)
{
    // Measured from the main window's own left edge, so that the right edge is found on any screen.
    const int left = dropLeft - mainLeft;
    if (left < 100)
        return -1;
    const int rightLimit = fromDocked ? mainWidth - floatWidth - 300 : mainInnerWidth - floatWidth - 100;
    if (left > rightLimit)
        return 1;
    return 0;
}

} // namespace vl
