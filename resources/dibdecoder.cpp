/*
 * Turns the raw bytes of a .bmp or .cur file into top-down 0xAARRGGBB pixels. Both decoders go the
 * same way: check the signature, read the info header, check the sides, make sure the pixel bytes
 * lie within the data, and only then read them. The picture is built in a local and moved to out
 * at the end, so a failed decode leaves out as it was.
 */
#include "dibdecoder.h"

namespace vlrntres {

namespace {

// Bounds both sides of a bitmap, which keeps the size products small: the widest row takes 12288
// bytes, and 4096 such rows take 50331648, which fits even a 32-bit size_t.
constexpr std::int32_t maxSide = 4096;

// Puts the value together byte by byte, low byte first, so neither the alignment of p nor the
// machine's byte order matters: 0x34 0x12 gives 0x1234.
std::uint32_t u16(const unsigned char *p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}

std::uint32_t u32(const unsigned char *p)
{
    return u16(p) | u16(p + 2) << 16;
}

std::int32_t s32(const unsigned char *p)
{
    return static_cast<std::int32_t>(u32(p));
}

// BITMAPINFOHEADER fields used here.
struct InfoHeader
{
    std::uint32_t size;
    std::int32_t width;
    std::int32_t height;
    std::uint32_t planes;
    std::uint32_t bitCount;
    std::uint32_t compression;
};

// All 40 bytes must be present before a field is read. The header may state a larger size of its
// own, but that has to end within the data too, so a caller can add it to at without passing size.
bool readInfoHeader(const unsigned char *data, std::size_t size, std::size_t at, InfoHeader &h)
{
    if (at > size || size - at < 40)
        return false;
    const unsigned char *p = data + at;
    h = {u32(p), s32(p + 4), s32(p + 8), u16(p + 12), u16(p + 14), u32(p + 16)};
    return h.size >= 40 && h.size <= size - at && h.planes == 1 && h.compression == 0;
}

// Compares by subtraction because at + bytes could wrap round; at is tested first so that size -
// at cannot drop below zero.
bool fits(std::size_t size, std::size_t at, std::size_t bytes)
{
    return at <= size && bytes <= size - at;
}

} // namespace

bool DibDecoder::decodeBitmap(const unsigned char *data, std::size_t size, DecodedPicture &out)
{
    if (size < 14 || data[0] != 'B' || data[1] != 'M')
        return false;
    const std::size_t pixelsAt = u32(data + 10);
    InfoHeader h{};
    if (!readInfoHeader(data, size, 14, h) || h.bitCount != 24)
        return false;
    // A negative height means rows stored top-down; widened first, as the most negative height has no
    // positive 32-bit counterpart.
    const bool topDown = h.height < 0;
    const std::int64_t storedHeight = topDown ? -std::int64_t(h.height) : std::int64_t(h.height);
    if (h.width <= 0 || h.width > maxSide || storedHeight <= 0 || storedHeight > maxSide)
        return false;
    const std::int32_t height = std::int32_t(storedHeight);
    // Stored rows are padded to a multiple of four bytes: 5 pixels need 15 bytes and take 16.
    const std::size_t rowBytes = (std::size_t(h.width) * 3 + 3) / 4 * 4;
    if (!fits(size, pixelsAt, rowBytes * std::size_t(height)))
        return false;

    DecodedPicture pic;
    pic.width = h.width;
    pic.height = height;
    pic.pixels.resize(std::size_t(h.width) * std::size_t(height));
    for (std::int32_t y = 0; y < height; ++y) {
        const std::int32_t stored = topDown ? y : height - 1 - y;
        const unsigned char *row = data + pixelsAt + rowBytes * std::size_t(stored);
        std::uint32_t *dst = pic.pixels.data() + std::size_t(y) * std::size_t(h.width);
        for (std::int32_t x = 0; x < h.width; ++x) {
            const unsigned char *bgr = row + 3 * x;
            // The stored bytes run blue, green, red: 0x10 0x20 0x30 becomes 0xff302010.
            dst[x] = 0xff000000u | std::uint32_t(bgr[2]) << 16 | std::uint32_t(bgr[1]) << 8 | bgr[0];
        }
    }
    out = std::move(pic);
    return true;
}

bool DibDecoder::decodeCursor(const unsigned char *data, std::size_t size, DecodedPicture &out)
{
    // ICONDIR of a cursor file, then its first ICONDIRENTRY.
    if (size < 6 + 16 || u16(data) != 0 || u16(data + 2) != 2 || u16(data + 4) < 1)
        return false;
    const unsigned char *entry = data + 6;
    const std::int32_t hotX = std::int32_t(u16(entry + 4));
    const std::int32_t hotY = std::int32_t(u16(entry + 6));
    const std::size_t imageAt = u32(entry + 12);

    InfoHeader h{};
    if (!readInfoHeader(data, size, imageAt, h) || h.bitCount != 1)
        return false;
    // The stored height covers the colour mask and the transparency mask.
    const std::int32_t width = h.width;
    // A cursor of 32 rows states 64. An odd height such as 65 halves to 32 and is refused below,
    // as 2 * 32 is not 65.
    const std::int32_t height = h.height / 2;
    if (width <= 0 || width > maxSide || height <= 0 || h.height != 2 * height || hotX >= width || hotY >= height)
        return false;
    const std::size_t paletteAt = imageAt + h.size;
    // One bit a pixel, padded to 32 bits: 32 pixels take 4 bytes, 33 take 8.
    const std::size_t rowBytes = (std::size_t(width) + 31) / 32 * 4;
    const std::size_t maskBytes = rowBytes * std::size_t(height);
    // The 8 bytes are the two palette entries of four bytes each; the two masks that follow are
    // equally large.
    if (!fits(size, paletteAt, 8 + 2 * maskBytes))
        return false;
    const unsigned char *palette = data + paletteAt;
    const unsigned char *colourMask = palette + 8;
    const unsigned char *transparencyMask = colourMask + maskBytes;
    // Both masks are stored bottom-up with the leftmost pixel in the highest bit: x = 10 lies in
    // byte 1 and is shifted down by 5.
    auto bit = [&](const unsigned char *mask, std::int32_t x, std::int32_t y) {
        const unsigned char *row = mask + rowBytes * std::size_t(height - 1 - y);
        return (row[x / 8] >> (7 - x % 8)) & 1;
    };

    DecodedPicture pic;
    pic.width = width;
    pic.height = height;
    pic.hotSpotX = hotX;
    pic.hotSpotY = hotY;
    pic.pixels.resize(std::size_t(width) * std::size_t(height));
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const int colour = bit(colourMask, x, y);
            std::uint32_t argb = 0; // transparent
            if (!bit(transparencyMask, x, y)) {
                const unsigned char *bgr = palette + 4 * colour;
                argb = 0xff000000u | std::uint32_t(bgr[2]) << 16 | std::uint32_t(bgr[1]) << 8 | bgr[0];
            } else if (colour) {
                // Screen inversion has no colour of its own; show it as black so it stays visible.
                argb = 0xff000000u;
            }
            pic.pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] = argb;
        }
    }
    out = std::move(pic);
    return true;
}

} // namespace vlrntres
