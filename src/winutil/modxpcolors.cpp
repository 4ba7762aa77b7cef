/*
 * Fills three shared colour variables from the visual style and its scheme name; they are 0 until
 * SetXpColors or ApplyXpColors runs.
 */
#include "winutil/modxpcolors.h"

namespace vl {

qint32 XpColor1 = 0;
qint32 XpColor2 = 0;
qint32 XpColor3 = 0;

namespace {
constexpr qint32 ClassicGrey = 0xB5B5B5;
// The cast keeps the high bit that marks a system colour, here index 8, so the stored number is
// negative.
constexpr qint32 SystemWindowText = qint32(0x80000008u);
constexpr qint32 ThemedBorder = 0xC8D0D4;
constexpr qint32 BlueScheme = 0xC56A31;
} // namespace

void ApplyXpColors(bool visualStyle, const QString &schemeName)
{
    if (!visualStyle) {
        XpColor1 = ClassicGrey;
        XpColor2 = SystemWindowText;
        XpColor3 = ClassicGrey;
        return;
    }
    XpColor1 = ThemedBorder;
    if (schemeName == QLatin1String("NormalColor") || schemeName == QLatin1String("Metallic")) {
        XpColor2 = BlueScheme;
        XpColor3 = BlueScheme;
    } else if (schemeName == QLatin1String("HomeStead")) {
        XpColor2 = 0x98;
        XpColor3 = 0xA2D2C6;
    }
}

void SetXpColors()
{
    ApplyXpColors(false, QString());
}

} // namespace vl
