#pragma once

#include <QList>
#include <QRect>

namespace vl {

// A rectangle as the drawing code counts: right and bottom are exclusive.
struct EdgeRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    QRect toQRect() const { return QRect(left, top, right - left, bottom - top); }
    bool operator==(const EdgeRect &) const = default;
};

struct ProgressLayoutInput
{
    EdgeRect area;         // the whole drawing area
    double fraction = 0;   // progress 0..1, already clamped
    bool themed = false;   // drawn by the style instead of the classic pass
    bool segments = false; // classic chunks of 8 with gaps of 2
    int themeStep = 1;     // chunk plus gap of the style's bar; 1 for a continuous bar
    int borderStyle = 1;   // 0 none, 1 sunken, 2 raised
    int appearance = 1;    // 0 flat, 1 thin 3D, 2 3D
};

struct ProgressLayout
{
    bool vertical = false;
    EdgeRect outer;       // where the border goes
    EdgeRect inner;       // inside the border: text and bar
    EdgeRect bar;         // the filled part
    QList<EdgeRect> gaps; // classic segment gaps, before clipping to the bar
};

// Where each part of the progress bar goes. A square or taller area gives a vertical bar growing upwards.
ProgressLayout progressLayout(const ProgressLayoutInput &in);

// Progress of value between min and max as 0..1; an empty range counts as no progress.
double progressFraction(qint64 min, qint64 max, qint64 value);

} // namespace vl
