#pragma once

#include <QtGlobal>

namespace vl {

// Stored coordinates are twips: 15 to a pixel at 96 dots per inch.
constexpr int TwipsPerPixel = 15;
constexpr int twipsToPx(int twips)
{
    return twips >= 0 ? (twips + TwipsPerPixel / 2) / TwipsPerPixel : -((-twips + TwipsPerPixel / 2) / TwipsPerPixel);
}
constexpr int pxToTwips(int px)
{
    return px * TwipsPerPixel;
}

} // namespace vl
