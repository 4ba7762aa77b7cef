/*
 * Checks the naming of colours and their conversion to hex and decimal text. A colour is a 32-bit
 * number with red in its lowest byte, or a system colour index with the top bit set. The fixture
 * replaces the system colour lookup before each test, so the expected values do not depend on the
 * desktop the tests run on.
 */
#include "html/modcolors.h"

#include <gtest/gtest.h>

using namespace vl;

namespace {

// A fixed desktop: window background white, button face grey, any other index a recognisable value.
class ModColors : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Indexes from 31 up answer 0, which is how the conversion test gets black for index 255.
        SetGetSysColor([](qint32 index) {
            switch (index) {
            case 5:
                return 0xFFFFFF;
            case 15:
                return 0xC0C0C0;
            default:
                return index < 31 ? 0x010203 * index : 0;
            }
        });
    }
    // The lookup outlives a single test, so an empty function is put back to keep these colours
    // out of later tests.
    void TearDown() override { SetGetSysColor({}); }
};

struct NameCase
{
    // Held in 64 bits because values such as 0x8000000F do not fit a positive qint32; the loops
    // cast through quint32 to keep the same bits.
    qint64 colour;
    bool aqua;
    bool fuchsia;
    const char *name;
};

TEST_F(ModColors, NamesAValueOnlyWhenItMatchesExactlyAndSystemColoursByIndex)
{
    // The two flags choose between names that share one value: 16776960 is Cyan unless aqua is
    // set, and 16711935 is Magenta unless fuchsia is set. Neither flag affects the other's colour
    // or Red. 65536 differs from Black by one step of blue and so has no name.
    const NameCase cases[] = {
        {0, false, false, "Black"},
        {16777215, false, false, "White"},
        {65535, false, false, "Yellow"},
        {65536, false, false, ""},
        {255, false, false, "Red"},
        {128, false, false, "Maroon"},
        {139, false, false, "Dark Red"},
        {17919, false, false, "Orange Red"},
        {0xFFF8F0, false, false, "Alice Blue"},
        {16776960, false, false, "Cyan"},
        {16776960, true, false, "Aqua"},
        {16776960, false, true, "Cyan"},
        {16711935, false, false, "Magenta"},
        {16711935, false, true, "Fuchsia"},
        {16711935, true, false, "Magenta"},
        {255, true, true, "Red"},
        {0x8000000F, false, false, "Button Face"},
        {0x80000005, false, false, "Window Background"},
        {0x80000000, false, false, "Scroll Bars"},
        {0x8000001C, false, false, "Inactive Title Bar Gradient"},
        {0x80000019, false, false, ""},
        {0x8000001D, false, false, ""},
        {0xFFFFFFFF, false, false, ""},
        {0x0100FF00, false, false, ""}, // above the three bytes: no name
    };
    for (const NameCase &c : cases) {
        SCOPED_TRACE(c.colour);
        EXPECT_EQ(ColorName(qint32(quint32(c.colour)), c.aqua, c.fuchsia).toStdString(), c.name);
    }
}

TEST_F(ModColors, TheTableHoldsEveryExtendedKeywordOnce)
{
    EXPECT_EQ(NamedColorCount(), 138);
    EXPECT_EQ(NamedColorValue(QStringLiteral("Aqua")), 16776960);
    EXPECT_EQ(NamedColorValue(QStringLiteral("Fuchsia")), 16711935);
    EXPECT_EQ(NamedColorValue(QStringLiteral("Orange Red")), 17919);
    // An unknown name gives -1, which cannot be mistaken for a three-byte colour.
    EXPECT_EQ(NamedColorValue(QStringLiteral("Grey")), -1);
}

struct ConvertCase
{
    qint64 colour;
    const char *hex;
    const char *rgb;
};

TEST_F(ModColors, ConvertsRgbAndSystemColoursAlikeInEveryForm)
{
    // 33023 is 0x0080FF: red FF, green 80, blue 00, so the text reads in the opposite order,
    // #FF8000. In 0x0100FF00 the top byte is ignored, although the same value gets no name from
    // ColorName.
    const ConvertCase cases[] = {
        {255, "#FF0000", "255,0,0"},
        {16711680, "#0000FF", "0,0,255"},
        {1, "#010000", "1,0,0"},
        {0, "#000000", "0,0,0"},
        {16777215, "#FFFFFF", "255,255,255"},
        {33023, "#FF8000", "255,128,0"},
        {0x0100FF00, "#00FF00", "0,255,0"},
        {0x80000005, "#FFFFFF", "255,255,255"}, // the current window background, not the raw number
        {0x8000000F, "#C0C0C0", "192,192,192"},
        {0x800000FF, "#000000", "0,0,0"}, // an index the platform lacks converts as black
    };
    for (const ConvertCase &c : cases) {
        SCOPED_TRACE(c.colour);
        const auto v = qint32(quint32(c.colour));
        EXPECT_EQ(ColorToHexString(v).toStdString(), c.hex);
        EXPECT_EQ(ColorToHtml(v).toStdString(), c.hex);
        EXPECT_EQ(ColorToRgbText(v).toStdString(), c.rgb);
    }
    // Starting from -1, which is no valid channel value, shows up an output that SplitRgb leaves
    // unset.
    qint32 r = -1, g = -1, b = -1;
    SplitRgb(qint32(0x8000000F), r, g, b);
    EXPECT_EQ((std::tuple(r, g, b)), std::tuple(192, 192, 192));
    EXPECT_EQ(SysColorToRgb(0x0100FF00), 0x00FF00);
}

} // namespace
