/*
 * Turns stored colour values into names, RGB parts and HTML text, and names back into stored
 * values. The stored form has red in the low byte while the name table is written as 0xRRGGBB, so
 * a table value passes through storedValue before it is compared or returned. A negative value
 * stands for a system colour and is resolved by GetSysColor, which asks the installed source first
 * and the desktop palette otherwise. That source is shared state, so replacing it changes later
 * conversions of system colours.
 */
#include "html/modcolors.h"

#include "winutil/olecolor.h"

#include <array>

namespace vl {

namespace {

struct NamedColor
{
    const char *name;
    qint32 html; // 0xRRGGBB
};

// The extended colour keywords, one name per value.
constexpr NamedColor NamedColors[] = {
    {"Alice Blue", 0xF0F8FF},
    {"Antique White", 0xFAEBD7},
    {"Aquamarine", 0x7FFFD4},
    {"Azure", 0xF0FFFF},
    {"Beige", 0xF5F5DC},
    {"Bisque", 0xFFE4C4},
    {"Black", 0x000000},
    {"Blanched Almond", 0xFFEBCD},
    {"Blue", 0x0000FF},
    {"Blue Violet", 0x8A2BE2},
    {"Brown", 0xA52A2A},
    {"Burly Wood", 0xDEB887},
    {"Cadet Blue", 0x5F9EA0},
    {"Chartreuse", 0x7FFF00},
    {"Chocolate", 0xD2691E},
    {"Coral", 0xFF7F50},
    {"Cornflower Blue", 0x6495ED},
    {"Cornsilk", 0xFFF8DC},
    {"Crimson", 0xDC143C},
    {"Cyan", 0x00FFFF},
    {"Dark Blue", 0x00008B},
    {"Dark Cyan", 0x008B8B},
    {"Dark Goldenrod", 0xB8860B},
    {"Dark Gray", 0xA9A9A9},
    {"Dark Green", 0x006400},
    {"Dark Khaki", 0xBDB76B},
    {"Dark Magenta", 0x8B008B},
    {"Dark Olive Green", 0x556B2F},
    {"Dark Orange", 0xFF8C00},
    {"Dark Orchid", 0x9932CC},
    {"Dark Red", 0x8B0000},
    {"Dark Salmon", 0xE9967A},
    {"Dark Sea Green", 0x8FBC8F},
    {"Dark Slate Blue", 0x483D8B},
    {"Dark Slate Gray", 0x2F4F4F},
    {"Dark Turquoise", 0x00CED1},
    {"Dark Violet", 0x9400D3},
    {"Deep Pink", 0xFF1493},
    {"Deep Sky Blue", 0x00BFFF},
    {"Dim Gray", 0x696969},
    {"Dodger Blue", 0x1E90FF},
    {"Fire Brick", 0xB22222},
    {"Floral White", 0xFFFAF0},
    {"Forest Green", 0x228B22},
    {"Gainsboro", 0xDCDCDC},
    {"Ghost White", 0xF8F8FF},
    {"Gold", 0xFFD700},
    {"Goldenrod", 0xDAA520},
    {"Gray", 0x808080},
    {"Green", 0x008000},
    {"Green Yellow", 0xADFF2F},
    {"Honeydew", 0xF0FFF0},
    {"Hot Pink", 0xFF69B4},
    {"Indian Red", 0xCD5C5C},
    {"Indigo", 0x4B0082},
    {"Ivory", 0xFFFFF0},
    {"Khaki", 0xF0E68C},
    {"Lavender", 0xE6E6FA},
    {"Lavender Blush", 0xFFF0F5},
    {"Lawn Green", 0x7CFC00},
    {"Lemon Chiffon", 0xFFFACD},
    {"Light Blue", 0xADD8E6},
    {"Light Coral", 0xF08080},
    {"Light Cyan", 0xE0FFFF},
    {"Light Goldenrod Yellow", 0xFAFAD2},
    {"Light Gray", 0xD3D3D3},
    {"Light Green", 0x90EE90},
    {"Light Pink", 0xFFB6C1},
    {"Light Salmon", 0xFFA07A},
    {"Light Sea Green", 0x20B2AA},
    {"Light Sky Blue", 0x87CEFA},
    {"Light Slate Gray", 0x778899},
    {"Light Steel Blue", 0xB0C4DE},
    {"Light Yellow", 0xFFFFE0},
    {"Lime", 0x00FF00},
    {"Lime Green", 0x32CD32},
    {"Linen", 0xFAF0E6},
    {"Magenta", 0xFF00FF},
    {"Maroon", 0x800000},
    {"Medium Aquamarine", 0x66CDAA},
    {"Medium Blue", 0x0000CD},
    {"Medium Orchid", 0xBA55D3},
    {"Medium Purple", 0x9370DB},
    {"Medium Sea Green", 0x3CB371},
    {"Medium Slate Blue", 0x7B68EE},
    {"Medium Spring Green", 0x00FA9A},
    {"Medium Turquoise", 0x48D1CC},
    {"Medium Violet Red", 0xC71585},
    {"Midnight Blue", 0x191970},
    {"Mint Cream", 0xF5FFFA},
    {"Misty Rose", 0xFFE4E1},
    {"Moccasin", 0xFFE4B5},
    {"Navajo White", 0xFFDEAD},
    {"Navy", 0x000080},
    {"Old Lace", 0xFDF5E6},
    {"Olive", 0x808000},
    {"Olive Drab", 0x6B8E23},
    {"Orange", 0xFFA500},
    {"Orange Red", 0xFF4500},
    {"Orchid", 0xDA70D6},
    {"Pale Goldenrod", 0xEEE8AA},
    {"Pale Green", 0x98FB98},
    {"Pale Turquoise", 0xAFEEEE},
    {"Pale Violet Red", 0xDB7093},
    {"Papaya Whip", 0xFFEFD5},
    {"Peach Puff", 0xFFDAB9},
    {"Peru", 0xCD853F},
    {"Pink", 0xFFC0CB},
    {"Plum", 0xDDA0DD},
    {"Powder Blue", 0xB0E0E6},
    {"Purple", 0x800080},
    {"Red", 0xFF0000},
    {"Rosy Brown", 0xBC8F8F},
    {"Royal Blue", 0x4169E1},
    {"Saddle Brown", 0x8B4513},
    {"Salmon", 0xFA8072},
    {"Sandy Brown", 0xF4A460},
    {"Sea Green", 0x2E8B57},
    {"Seashell", 0xFFF5EE},
    {"Sienna", 0xA0522D},
    {"Silver", 0xC0C0C0},
    {"Sky Blue", 0x87CEEB},
    {"Slate Blue", 0x6A5ACD},
    {"Slate Gray", 0x708090},
    {"Snow", 0xFFFAFA},
    {"Spring Green", 0x00FF7F},
    {"Steel Blue", 0x4682B4},
    {"Tan", 0xD2B48C},
    {"Teal", 0x008080},
    {"Thistle", 0xD8BFD8},
    {"Tomato", 0xFF6347},
    {"Turquoise", 0x40E0D0},
    {"Violet", 0xEE82EE},
    {"Wheat", 0xF5DEB3},
    {"White", 0xFFFFFF},
    {"White Smoke", 0xF5F5F5},
    {"Yellow", 0xFFFF00},
    {"Yellow Green", 0x9ACD32},
};

// The position is the system colour index, so the order is fixed: Button Face is at 15, which
// ColorName reaches from 0x8000000F. The entry between ToolTip and Hot Tracking keeps index 25
// occupied; removing it would shift the three names after it.
constexpr std::array<const char *, 29> SystemColorNames = {"Scroll Bars",
                                                           "Desktop",
                                                           "Active Title Bar",
                                                           "Inactive Title Bar",
                                                           "Menu Bar",
                                                           "Window Background",
                                                           "Window Frame",
                                                           "Menu Text",
                                                           "Window Text",
                                                           "Active Title Bar Text",
                                                           "Active Border",
                                                           "Inactive Border",
                                                           "Application Workspace",
                                                           "Highlight",
                                                           "Highlight Text",
                                                           "Button Face",
                                                           "Button Shadow",
                                                           "Disabled Text",
                                                           "Button Text",
                                                           "Inactive Title Bar Text",
                                                           "Button Highlight",
                                                           "Button Dark Shadow",
                                                           "Button Light Shadow",
                                                           "ToolTip Text",
                                                           "ToolTip",
                                                           "",
                                                           "Hot Tracking",
                                                           "Active Title Bar Gradient",
                                                           "Inactive Title Bar Gradient"};

// Swaps the outer bytes and keeps green in the middle: Alice Blue, 0xF0F8FF in the table, becomes
// 0xFFF8F0 as stored.
qint32 storedValue(qint32 html)
{
    return ((html & 0xFF) << 16) | (html & 0xFF00) | ((html >> 16) & 0xFF);
}

// A function-local static is built on first use, so it can be reached even while other static
// objects are being initialised. It starts empty, which GetSysColor takes as the sign to use the
// desktop palette.
SysColorSource &source()
{
    static SysColorSource s;
    return s;
}

// Masks to the low byte, so callers may pass a value with higher bytes still in it. The zero fill
// keeps two digits: 10 gives 0A.
QString hex2(qint32 v)
{
    return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

// Hands back the function installed before, so a caller can restore it when done.
SysColorSource SetGetSysColor(SysColorSource s)
{
    SysColorSource previous = std::move(source());
    source() = std::move(s);
    return previous;
}

qint32 GetSysColor(qint32 index)
{
    // An installed source gets the index before the range test below. The mask keeps its answer
    // within 24 bits and so non-negative, which SplitRgb needs after resolving a system colour.
    if (source())
        return source()(index) & 0xFFFFFF;
    if (index < 0 || index > 255)
        return 0;
    // An index without a colour gives an empty optional and so 0, the same value as black.
    const std::optional<QColor> c = systemColor(int(index));
    return c ? qint32(rgbValueFromColor(*c)) & 0xFFFFFF : 0;
}

QString ColorName(qint32 colour, bool aquaName, bool fuchsiaName)
{
    QString name;
    // A value above 0xFFFFFF matches no entry, and the name stays empty.
    if (colour > 0) {
        for (const NamedColor &n : NamedColors)
            if (storedValue(n.html) == colour) {
                name = QString::fromLatin1(n.name);
                break;
            }
    } else if (colour == 0) {
        name = QStringLiteral("Black");
    } else {
        // Widened to 64 bits so the addition cannot overflow: 0x80000005 is held as -2147483643,
        // and adding 2147483648 gives 5, Window Background. A value such as -1 lands far beyond
        // the names and stays unnamed.
        const qint64 n = qint64(colour) + 0x80000000LL;
        if (n >= 0 && n < qint64(SystemColorNames.size()))
            name = QString::fromLatin1(SystemColorNames[size_t(n)]);
    }
    // The table has a single name for this value, so the alias replaces it afterwards, for callers
    // that ask.
    if (aquaName && name == QLatin1String("Cyan"))
        name = QStringLiteral("Aqua");
    if (fuchsiaName && name == QLatin1String("Magenta"))
        name = QStringLiteral("Fuchsia");
    return name;
}

// Matches spelling, spaces and capitals exactly, and does not search the system colour names.
// Table values lie from 0 to 0xFFFFFF once stored, so -1 cannot be mistaken for a colour.
qint32 NamedColorValue(const QString &name)
{
    if (name == QLatin1String("Aqua"))
        return NamedColorValue(QStringLiteral("Cyan"));
    if (name == QLatin1String("Fuchsia"))
        return NamedColorValue(QStringLiteral("Magenta"));
    for (const NamedColor &n : NamedColors)
        if (name == QLatin1String(n.name))
            return storedValue(n.html);
    return -1;
}

int NamedColorCount()
{
    // Black is counted; the Aqua and Fuchsia aliases are not, as they have no entry of their own.
    return int(std::size(NamedColors));
}

// Resolves a system colour, or cuts a plain value to its low 24 bits by splitting and rebuilding
// it. This and SplitRgb call each other, but for opposite signs and with a non-negative result
// from GetSysColor, so the recursion ends.
qint32 SysColorToRgb(qint32 colour)
{
    if (colour < 0)
        return GetSysColor(colour & 255);
    qint32 r = 0, g = 0, b = 0;
    SplitRgb(colour, r, g, b);
    return r + 256 * g + 65536 * b;
}

void SplitRgb(qint32 colour, qint32 &red, qint32 &green, qint32 &blue)
{
    // Has to come first, as the remainders of a negative value would be negative too.
    if (colour < 0)
        colour = SysColorToRgb(colour);
    // 0xFFF8F0 splits into red 240, green 248 and blue 255.
    red = colour % 256;
    green = (colour / 256) % 256;
    blue = (colour / 65536) % 256;
}

QString ColorToHexString(qint32 colour)
{
    qint32 r = 0, g = 0, b = 0;
    SplitRgb(colour, r, g, b);
    return QLatin1Char('#') + hex2(r) + hex2(g) + hex2(b);
}

QString ColorToRgbText(qint32 colour)
{
    const qint32 c = SysColorToRgb(colour);
    return QStringLiteral("%1,%2,%3").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF);
}

QString ColorToHtml(qint32 colour)
{
    // Passes on 24 bits of the index where SysColorToRgb passes 8; the two agree for indices up to
    // 255.
    if (colour < 0)
        colour = GetSysColor(colour & 0xFFFFFF);
    return QLatin1Char('#') + hex2(colour) + hex2(colour / 256) + hex2(colour / 65536);
}

} // namespace vl
