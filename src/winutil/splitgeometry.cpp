/*
 * Works out the size, drag bar and hit area of a docked pane with one set of formulas for all four
 * edges. axisOf turns the align code into two member pointers and a sign, so that dir * (moving -
 * fixed) is the pane's size on whichever side it is docked. A drag can take its bar from
 * splitBarOf, shift it with moveSplitBar and read the new size with paneSizeForBar; no state is
 * kept here.
 */
#include "winutil/splitgeometry.h"

namespace vl {

namespace {

// The pane's edges along the drag: the one on the window's edge stays, the inner one moves; dir is +1 when
// the inner edge has the larger coordinate.
struct Axis
{
    int EdgeRect::*fixed = nullptr;
    int EdgeRect::*moving = nullptr;
    int dir = 1;
    bool vertical = true;
};

std::optional<Axis> axisOf(int align)
{
    switch (align) {
    case 1:
        return Axis{&EdgeRect::top, &EdgeRect::bottom, 1, true};
    case 2:
        return Axis{&EdgeRect::bottom, &EdgeRect::top, -1, true};
    case 3:
        return Axis{&EdgeRect::left, &EdgeRect::right, 1, false};
    case 4:
        return Axis{&EdgeRect::right, &EdgeRect::left, -1, false};
    default:
        return std::nullopt;
    }
}

// Needs l.client to be set; both callers test it first.
int clientExtent(const SplitLimits &l, const Axis &a)
{
    return a.vertical ? l.client->height() : l.client->width();
}

} // namespace

EdgeRect clampPaneRect(const SplitLimits &l, EdgeRect r, EdgeRect current)
{
    const auto a = axisOf(l.align);
    if (!a)
        return r;
    // For a pane at the bottom with bottom 600 and top 500 this is -1 * (500 - 600) = 100.
    const int size = a->dir * (r.*a->moving - r.*a->fixed);
    if (size < l.minSize)
        r.*a->moving = r.*a->fixed + a->dir * l.minSize;
    else if (size > l.maxSize)
        r.*a->moving = r.*a->fixed + a->dir * l.maxSize;
    if (l.client) {
        const int currentSize = a->dir * (current.*a->moving - current.*a->fixed);
        const int newSize = a->dir * (r.*a->moving - r.*a->fixed);
        // What the pane gains the document area loses: with an extent of 100, growing from 50 to
        // 150 leaves 0, less than a splitSize of 4, so the edge stays where it was.
        if (clientExtent(l, *a) + currentSize - newSize < l.splitSize)
            r.*a->moving = current.*a->moving;
    }
    return r;
}

SplitBarMove moveSplitBar(const SplitLimits &l, EdgeRect p, EdgeRect previous, QPoint last, QPoint now)
{
    SplitBarMove m;
    m.bar = previous;
    const auto a = axisOf(l.align);
    if (!a)
        return m;
    EdgeRect &b = m.bar;
    // The bar's far edge is the pane's inner edge; its near edge lies splitSize towards the pane.
    int EdgeRect::*near = a->dir > 0 ? (a->vertical ? &EdgeRect::top : &EdgeRect::left)
                                     : (a->vertical ? &EdgeRect::bottom : &EdgeRect::right);
    const int delta = a->vertical ? now.y() - last.y() : now.x() - last.x();
    b.*a->moving += delta;
    b.*near += delta;
    const int size = a->dir * (b.*a->moving - p.*a->fixed);
    if (size < l.minSize || size > l.maxSize) {
        b.*a->moving = p.*a->fixed + a->dir * (size < l.minSize ? l.minSize : l.maxSize);
        // Both edges are set anew from the limit, so the bar keeps its thickness.
        b.*near = b.*a->moving - a->dir * l.splitSize;
        m.held = true;
    }
    if (l.client && a->dir * (p.*a->moving - b.*a->moving) + clientExtent(l, *a) < l.splitSize) {
        b = previous;
        m.held = true;
    }
    return m;
}

EdgeRect splitBarOf(int align, EdgeRect p, int s)
{
    // A top pane from 0 to 100 with s = 4 gives a bar from 96 to 100.
    if (const auto a = axisOf(align))
        p.*a->fixed = p.*a->moving - a->dir * s;
    return p;
}

int paneSizeForBar(int align, EdgeRect p, EdgeRect bar)
{
    const auto a = axisOf(align);
    return a ? a->dir * (bar.*a->moving - p.*a->fixed) : 0;
}

int splitHitTest(int align, QSize pane, QPoint pos, int splitSize)
{
    const auto a = axisOf(align);
    if (!a)
        return 0;
    const EdgeRect strip = splitBarOf(align, {0, 0, pane.width(), pane.height()}, splitSize);
    const bool inside =
        pos.x() >= strip.left && pos.x() < strip.right && pos.y() >= strip.top && pos.y() < strip.bottom;
    if (!inside)
        return 0;
    static constexpr int codes[] = {15, 12, 11, 10}; // bottom, top, right, left: the edge that moves
    // axisOf has let only 1 to 4 through, so the index stays within the array.
    return codes[align - 1];
}

} // namespace vl
