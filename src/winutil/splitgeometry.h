#pragma once

#include "winutil/progressgeometry.h"

#include <QPoint>
#include <QSize>
#include <optional>

namespace vl {

// Sizing rules of a pane docked on one edge of the main window (1 top, 2 bottom, 3 left, 4 right) whose
// inner edge the user drags. All rectangles are in one coordinate system; client is the size of the
// document area beside the pane, when there is one.
struct SplitLimits
{
    int align = 0;
    int splitSize = 4;
    int minSize = 16;
    int maxSize = 2147483647;
    std::optional<QSize> client;
};

// 10 left, 11 right, 12 top, 15 bottom when pos (pane coordinates) lies in the strip along the inner edge
// of a pane of the given size; 0 elsewhere and for a pane that is not docked.
int splitHitTest(int align, QSize pane, QPoint pos, int splitSize);

// A proposed pane rectangle, kept within the limits and so that the document area keeps splitSize pixels.
EdgeRect clampPaneRect(const SplitLimits &limits, EdgeRect proposed, EdgeRect current);

struct SplitBarMove
{
    EdgeRect bar;
    bool held = false; // the bar stopped at a limit; later moves count from the last free position
};

// The drag bar moved by the cursor from last to now, for a pane at rectangle pane.
SplitBarMove moveSplitBar(const SplitLimits &limits, EdgeRect pane, EdgeRect bar, QPoint last, QPoint now);

// The drag bar over the inner edge of a pane, and the pane's size once the bar is dropped.
EdgeRect splitBarOf(int align, EdgeRect pane, int splitSize);
int paneSizeForBar(int align, EdgeRect pane, EdgeRect bar);

} // namespace vl
