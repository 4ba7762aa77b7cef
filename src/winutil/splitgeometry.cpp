#include "winutil/splitgeometry.h"

namespace vl {

int splitHitTest(int align, QSize pane, QPoint pos, int splitSize)
{
    EdgeRect strip{0, 0, pane.width(), pane.height()};
    int hit = 0;
    switch (align) {
    case 1:
        strip.top = strip.bottom - splitSize;
        hit = 15;
        break;
    case 2:
        strip.bottom = strip.top + splitSize;
        hit = 12;
        break;
    case 3:
        strip.left = strip.right - splitSize;
        hit = 11;
        break;
    case 4:
        strip.right = strip.left + splitSize;
        hit = 10;
        break;
    default:
        return 0;
    }
    const bool inside = pos.x() >= strip.left && pos.x() < strip.right && pos.y() >= strip.top && pos.y() < strip.bottom;
    return inside ? hit : 0;
}

EdgeRect clampPaneRect(const SplitLimits &l, EdgeRect r, EdgeRect current)
{
    const bool vertical = l.align == 1 || l.align == 2;
    const int size = vertical ? r.bottom - r.top : r.right - r.left;
    const int bounded = size < l.minSize ? l.minSize : (size > l.maxSize ? l.maxSize : size);
    switch (l.align) {
    case 1:
        r.bottom = r.top + bounded;
        break;
    case 2:
        r.top = r.bottom - bounded;
        break;
    case 3:
        r.right = r.left + bounded;
        break;
    case 4:
        r.left = r.right - bounded;
        break;
    default:
        return r;
    }
    if (l.client) {
        const int clientSize = vertical ? l.client->height() : l.client->width();
        const int currentSize = vertical ? current.bottom - current.top : current.right - current.left;
        const int newSize = vertical ? r.bottom - r.top : r.right - r.left;
        if (clientSize + currentSize - newSize < l.splitSize) {
            switch (l.align) {
            case 1:
                r.bottom = current.bottom;
                break;
            case 2:
                r.top = current.top;
                break;
            case 3:
                r.right = current.right;
                break;
            default:
                r.left = current.left;
                break;
            }
        }
    }
    return r;
}

SplitBarMove moveSplitBar(const SplitLimits &l, EdgeRect p, EdgeRect previous, QPoint last, QPoint now)
{
    SplitBarMove m;
    EdgeRect b = previous;
    const int dy = now.y() - last.y();
    const int dx = now.x() - last.x();
    const int s = l.splitSize;
    switch (l.align) {
    case 1: {
        b.top += dy;
        b.bottom += dy;
        const int size = b.bottom - p.top;
        if (size < l.minSize || size > l.maxSize) {
            b.bottom = p.top + (size < l.minSize ? l.minSize : l.maxSize);
            b.top = b.bottom - s;
            m.held = true;
        }
        if (l.client && (p.bottom - b.bottom) + l.client->height() < s) {
            b.top = previous.top;
            b.bottom = previous.bottom;
            m.held = true;
        }
        break;
    }
    case 2: {
        b.top += dy;
        b.bottom += dy;
        const int size = p.bottom - b.top;
        if (size < l.minSize || size > l.maxSize) {
            b.top = p.bottom - (size < l.minSize ? l.minSize : l.maxSize);
            b.bottom = b.top + s;
            m.held = true;
        }
        if (l.client && (b.top - p.top) + l.client->height() < s) {
            b.top = previous.top;
            b.bottom = previous.bottom;
            m.held = true;
        }
        break;
    }
    case 3: {
        b.left += dx;
        b.right += dx;
        const int size = b.right - p.left;
        if (size < l.minSize || size > l.maxSize) {
            b.right = p.left + (size < l.minSize ? l.minSize : l.maxSize);
            b.left = b.right - s;
            m.held = true;
        }
        if (l.client && (p.right - b.right) + l.client->width() < s) {
            b.left = previous.left;
            b.right = previous.right;
            m.held = true;
        }
        break;
    }
    case 4: {
        b.left += dx;
        b.right += dx;
        const int size = p.right - b.left;
        if (size < l.minSize || size > l.maxSize) {
            b.left = p.right - (size < l.minSize ? l.minSize : l.maxSize);
            b.right = b.left + s;
            m.held = true;
        }
        if (l.client && (b.left - p.left) + l.client->width() < s) {
            b.left = previous.left;
            b.right = previous.right;
            m.held = true;
        }
        break;
    }
    default:
        break;
    }
    m.bar = b;
    return m;
}

EdgeRect splitBarOf(int align, EdgeRect p, int s)
{
    switch (align) {
    case 1:
        p.top = p.bottom - s;
        break;
    case 2:
        p.bottom = p.top + s;
        break;
    case 3:
        p.left = p.right - s;
        break;
    case 4:
        p.right = p.left + s;
        break;
    default:
        break;
    }
    return p;
}

int paneSizeForBar(int align, EdgeRect p, EdgeRect bar)
{
    switch (align) {
    case 1:
        return bar.bottom - p.top;
    case 2:
        return p.bottom - bar.top;
    case 3:
        return bar.right - p.left;
    case 4:
        return p.right - bar.left;
    default:
        return 0;
    }
}

} // namespace vl
