#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace vl {

// The seven panels of a card window. The number is the one stored in LastState and the index of the
// panel's tab.
enum class CardPanel : qint16 {
    Docs = 0,
    Comp = 1,
    Rec = 2,
    RecContents = 3,
    Media = 4,
    Web = 5,
    Rel = 6,
};

constexpr int CardPanelCount = 7;

// "Docs", "Comp", "Rec", "RecContents", "Media", "Web", "Rel": the card's Status while the panel shows.
QString cardPanelKey(CardPanel panel);
std::optional<CardPanel> cardPanelFromKey(QStringView key);
// None outside 0-6.
std::optional<CardPanel> cardPanelFromIndex(int index);

// The main window's menus a card or work window shows as popups.
enum class CardMenu {
    Window,          // mnuWindow
    Show,            // mnuShow
    CardImages,      // mnuCardImages
    CardDoc,         // mnuCardDoc
    CardComp,        // mnuCardComp
    CardRec,         // mnuCardRec
    CardRecContents, // mnuCardRecContents
    CardMedia,       // mnuCardMedia
    CardWeb,         // mnuCardWeb
    CardRel,         // mnuCardRel
    CardWorkCard,    // mnuCardWorkCard
    Zoom,            // mnuToolsZoom, the picture viewer's
};

} // namespace vl
