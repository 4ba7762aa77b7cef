#pragma once

#include <QtGlobal>

#include <cmath>

namespace vl {

// Stored coordinates are twips: 15 to a pixel at 96 dots per inch.
constexpr int TwipsPerPixel = 15;
constexpr int twipsToPx(int twips)
{
    return twips >= 0 ? (twips + TwipsPerPixel / 2) / TwipsPerPixel : -((-twips + TwipsPerPixel / 2) / TwipsPerPixel);
}
// Stored texts may hold fractions of a twip.
inline int twipsToPx(double twips)
{
    return int(std::lround(twips / TwipsPerPixel));
}
constexpr int pxToTwips(int px)
{
    return px * TwipsPerPixel;
}

} // namespace vl
