#include "winutil/olecolor.h"

#include <QGuiApplication>
#include <QPalette>

namespace vl {

QColor colorFromRgbValue(qint64 value)
{
    const auto v = quint32(value);
    if (v & 0x80000000u)
        return systemColor(int(v & 0xFF)).value_or(QColor(Qt::black));
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

qint64 rgbValueFromColor(const QColor &color)
{
    const QColor c = color.toRgb();
    return qint64(c.red()) | (qint64(c.green()) << 8) | (qint64(c.blue()) << 16);
}

std::optional<QColor> systemColor(int index)
{
    const QPalette pal = QGuiApplication::palette();
    switch (index) {
    case 0:  // scroll bar
    case 15: // button face
    case 22: // 3D light
        return index == 22 ? pal.color(QPalette::Midlight) : pal.color(QPalette::Button);
    case 1:  // desktop
    case 12: // application workspace
        return pal.color(QPalette::Dark);
    case 2:  // active caption
    case 13: // highlight
    case 26: // hot track
    case 27: // gradient active caption
        return pal.color(QPalette::Highlight);
    case 3: // inactive caption
    case 28:
        return pal.color(QPalette::Inactive, QPalette::Highlight);
    case 4:  // menu
    case 30: // menu bar
        return pal.color(QPalette::Window);
    case 5: // window
        return pal.color(QPalette::Base);
    case 6:  // window frame
    case 21: // 3D dark shadow
        return pal.color(QPalette::Shadow);
    case 7:  // menu text
    case 18: // button text
        return pal.color(QPalette::ButtonText);
    case 8: // window text
        return pal.color(QPalette::Text);
    case 9:  // caption text
    case 14: // highlight text
        return pal.color(QPalette::HighlightedText);
    case 10: // active border
    case 11: // inactive border
        return pal.color(QPalette::Window);
    case 16: // 3D shadow
        return pal.color(QPalette::Dark);
    case 17: // grey text
        return pal.color(QPalette::Disabled, QPalette::Text);
    case 19: // inactive caption text
        return pal.color(QPalette::Inactive, QPalette::HighlightedText);
    case 20: // 3D highlight
        return pal.color(QPalette::Light);
    case 23: // tool tip text
        return pal.color(QPalette::ToolTipText);
    case 24: // tool tip background
        return pal.color(QPalette::ToolTipBase);
    case 29: // menu highlight
        return pal.color(QPalette::Highlight);
    default:
        return std::nullopt;
    }
}

std::optional<QColor> oleColor(qint64 value)
{
    const auto v = quint32(value);
    if (v & 0x80000000u)
        return systemColor(int(v & 31));
    return colorFromRgbValue(v);
}

} // namespace vl
