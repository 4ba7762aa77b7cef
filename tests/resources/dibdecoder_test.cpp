// The library's picture decoders on damaged data: whatever the bytes, they refuse or decode, and never
// read outside what they were given.

#include "dibdecoder.h"

#include <QByteArray>
#include <QFile>
#include <gtest/gtest.h>
#include <vector>

namespace vlrntres {
namespace {

QByteArray pictureFile(const char *name)
{
    QFile f(QStringLiteral(VL_SOURCE_DIR "/resources/pictures/") + QString::fromLatin1(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void put32(QByteArray &b, int at, qint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((quint32(v) >> (8 * i)) & 0xff);
}

void put16(QByteArray &b, int at, quint16 v)
{
    b[at] = char(v & 0xff);
    b[at + 1] = char(v >> 8);
}

bool decode(bool cursor, const QByteArray &bytes)
{
    // A copy of exactly the given length, so that a read past its end is a read past an allocation.
    const std::vector<unsigned char> data(bytes.begin(), bytes.end());
    DecodedPicture pic;
    return cursor ? DibDecoder::decodeCursor(data.data(), data.size(), pic)
                  : DibDecoder::decodeBitmap(data.data(), data.size(), pic);
}

TEST(DibDecoder, EveryTruncationIsRefused)
{
    for (const char *name : {"link.cur", "open-hand.cur", "missing.bmp"}) {
        const QByteArray whole = pictureFile(name);
        const bool cursor = whole.startsWith(QByteArray("\0\0\2\0", 4));
        ASSERT_TRUE(decode(cursor, whole)) << name;
        // The pixel data ends the file, so any shorter copy lacks some of it: every cut within the headers
        // and the last rows, and cuts spread over the rest.
        for (qsizetype n = 0; n < whole.size(); n += (n < 256 || n > whole.size() - 256) ? 1 : 97)
            ASSERT_FALSE(decode(cursor, whole.left(n))) << name << " cut to " << n << " bytes";
    }
}

struct Damage
{
    const char *what;
    bool cursor;
    int offset; // into the file
    int bytes;  // 2 or 4
    qint32 value;
};

void PrintTo(const Damage &d, std::ostream *os)
{
    *os << d.what;
}

class DamagedHeader : public ::testing::TestWithParam<Damage>
{};

TEST_P(DamagedHeader, IsRefused)
{
    const Damage d = GetParam();
    QByteArray bytes = pictureFile(d.cursor ? "link.cur" : "missing.bmp");
    ASSERT_FALSE(bytes.isEmpty());
    if (d.bytes == 2)
        put16(bytes, d.offset, quint16(d.value));
    else
        put32(bytes, d.offset, d.value);
    EXPECT_FALSE(decode(d.cursor, bytes));
}

// Bitmap: file header 14 bytes, then the info header (width at 18, height at 22, bit count at 28,
// compression at 30). Cursor: directory 6 bytes, entry 16 (hot spot at 10 and 12, image offset at 18),
// info header at 22 (width 26, height 30, bit count 36).
INSTANTIATE_TEST_SUITE_P(
    Headers, DamagedHeader,
    ::testing::Values(
        Damage{"bitmap signature", false, 0, 2, 0x4d42 + 1},
        Damage{"bitmap pixels beyond the end", false, 10, 4, 0x7ffffff0}, Damage{"bitmap zero width", false, 18, 4, 0},
        Damage{"bitmap negative width", false, 18, 4, -160}, Damage{"bitmap huge width", false, 18, 4, 100000},
        Damage{"bitmap wider than its data", false, 18, 4, 161}, Damage{"bitmap huge height", false, 22, 4, 1 << 30},
        Damage{"bitmap most negative height", false, 22, 4, INT32_MIN}, Damage{"bitmap 32-bit", false, 28, 2, 32},
        Damage{"bitmap compressed", false, 30, 4, 1}, Damage{"bitmap info header too long", false, 14, 4, 0x10000000},
        Damage{"cursor type of an icon", true, 2, 2, 1}, Damage{"cursor without images", true, 4, 2, 0},
        Damage{"cursor hot spot outside", true, 10, 2, 32},
        Damage{"cursor image beyond the end", true, 18, 4, 0x7ffffff0}, Damage{"cursor odd height", true, 30, 4, 63},
        Damage{"cursor taller than its data", true, 30, 4, 66}, Damage{"cursor zero width", true, 26, 4, 0},
        Damage{"cursor 4-bit", true, 36, 2, 4}));

TEST(DibDecoder, CursorMasksGiveBlackWhiteAndTransparent)
{
    // A 32 x 32 cursor: bottom stored row first, so the last stored row is the picture's top row.
    QByteArray cur = pictureFile("link.cur");
    ASSERT_EQ(cur.size(), 6 + 16 + 40 + 8 + 128 + 128);
    const int colourMask = 6 + 16 + 40 + 8;
    const int transparencyMask = colourMask + 128;
    const int topRow = 31 * 4;
    // Top row: pixel 0 white, pixel 1 black, pixel 2 transparent, pixel 3 inverted (drawn black).
    cur[colourMask + topRow] = char(0x90);       // bits for pixels 0 and 3
    cur[transparencyMask + topRow] = char(0x30); // bits for pixels 2 and 3
    const std::vector<unsigned char> data(cur.begin(), cur.end());
    DecodedPicture pic;
    ASSERT_TRUE(DibDecoder::decodeCursor(data.data(), data.size(), pic));
    EXPECT_EQ(pic.pixels[0], 0xffffffffu);
    EXPECT_EQ(pic.pixels[1], 0xff000000u);
    EXPECT_EQ(pic.pixels[2], 0x00000000u);
    EXPECT_EQ(pic.pixels[3], 0xff000000u);
    EXPECT_EQ(pic.hotSpotX, 13);
    EXPECT_EQ(pic.hotSpotY, 5);
}

} // namespace
} // namespace vlrntres
