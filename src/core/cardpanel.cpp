/*
 * Converts card panels to and from their text keys and tab indexes, giving an empty string or
 * nullopt for values outside the set.
 */
#include "core/cardpanel.h"

#include <array>

namespace vl {

namespace {
// The position is the enum value, so the order must follow CardPanel's numbering.
constexpr std::array<const char *, CardPanelCount> Keys = {"Docs", "Comp", "Rec", "RecContents", "Media", "Web", "Rel"};
}

QString cardPanelKey(CardPanel panel)
{
    const int i = static_cast<int>(panel);
    return i >= 0 && i < CardPanelCount ? QString::fromLatin1(Keys[i]) : QString();
}

std::optional<CardPanel> cardPanelFromKey(QStringView key)
{
    for (int i = 0; i < CardPanelCount; ++i) {
        if (key == QLatin1String(Keys[i]))
            return static_cast<CardPanel>(i);
    }
    return std::nullopt;
}

std::optional<CardPanel> cardPanelFromIndex(int index)
{
    if (index < 0 || index >= CardPanelCount)
        return std::nullopt;
    return static_cast<CardPanel>(index);
}

} // namespace vl
