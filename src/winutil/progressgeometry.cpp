/*
 * Turns a progress value into the rectangles a progress bar is drawn from. progressFraction
 * reduces a range to 0..1; progressLayout takes such a fraction, insets the area for the border,
 * measures the filled part, cuts it back to whole steps and lists the classic gaps. Nothing is
 * kept between calls.
 */
#include "winutil/progressgeometry.h"

#include <cmath>

namespace vl {

double progressFraction(qint64 min, qint64 max, qint64 value)
{
    if (max == min)
        return 0.0;
    // A reversed range works too, as both signs cancel: min 100, max 0, value 25 gives -75 / -100
    // = 0.75.
    const double f = double(value - min) / double(max - min);
    return std::clamp(f, 0.0, 1.0);
}

ProgressLayout progressLayout(const ProgressLayoutInput &in)
{
    ProgressLayout out;
    const EdgeRect &a = in.area;
    const int w = std::abs(a.right - a.left);
    const int h = std::abs(a.bottom - a.top);
    out.vertical = w <= h;
    out.outer = a;

    EdgeRect rc = a;
    if (in.borderStyle > 0) {
        const int inset = (!in.themed && in.appearance == 2) ? 2 : 1;
        rc = {rc.left + inset, rc.top + inset, rc.right - inset, rc.bottom - inset};
    }
    out.inner = rc;

    const double f = std::clamp(in.fraction, 0.0, 1.0);
    EdgeRect bar = rc;
    // Halves round to even, as the drawing always has.
    if (out.vertical)
        bar.top = int(std::nearbyint(double(rc.bottom - rc.top) * (1.0 - f) + rc.top));
    else
        bar.right = int(std::nearbyint(double(rc.right - rc.left) * f + rc.left));

    const int step = in.themed ? std::max(1, in.themeStep) : (in.segments ? 10 : 0);
    if (step > 1) {
        if (out.vertical) {
            bar.top -= (bar.top - bar.bottom) % step; // the remainder is 0 or negative: the top moves down
            bar.top = std::min(bar.top, rc.bottom);
        } else {
            // Only whole steps show: with left 1, right 48 and step 10, 47 % 10 = 7, so right
            // becomes 41.
            bar.right -= (bar.right - bar.left) % step;
            bar.right = std::max(bar.right, rc.left);
        }
    }
    out.bar = bar;

    if (!in.themed && in.segments) {
        if (out.vertical) {
            for (int y = bar.bottom; y >= bar.top + 8; y -= 10)
                out.gaps.append({rc.left, y, rc.right, y + 2});
        } else {
            for (int x = bar.left + 8; x <= bar.right; x += 10)
                out.gaps.append({x, rc.top, x + 2, rc.bottom});
        }
    }
    return out;
}

} // namespace vl
