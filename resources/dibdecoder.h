#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vlrntres {

// A decoded picture: 0xAARRGGBB pixels, rows top-down.
struct DecodedPicture
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t hotSpotX = 0;
    std::int32_t hotSpotY = 0;
    std::vector<std::uint32_t> pixels;
};

// Decoders of the two Windows picture files the library stores: a 24-bit uncompressed .bmp, and a .cur
// holding one monochrome image with its hot spot. Both check every size against the data and return false
// for anything else, so a damaged file can never read past its end.
class DibDecoder
{
public:
    static bool decodeBitmap(const unsigned char *data, std::size_t size, DecodedPicture &out);
    static bool decodeCursor(const unsigned char *data, std::size_t size, DecodedPicture &out);
};

} // namespace vlrntres
