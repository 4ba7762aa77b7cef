#pragma once

#include "core/cardpanel.h"
#include "core/itemkind.h"

#include <QList>
#include <QString>

#include <optional>

namespace vl {

// The kind of a card, closed: a card of any other code shows nothing and reads nothing. The values are the
// item kinds of core/itemkind.h, whose table gives the codes and table names.
enum class CardKind : qint16 {
    Cps = ItemKind::Composer,
    Pfr = ItemKind::Performer,
    Rec = ItemKind::Recording,
    UserDef = ItemKind::Custom,
};

// "Cps", "Pfr", "Rec", "UserDef" (exact spelling); anything else none.
std::optional<CardKind> cardKindFromCode(const QString &code);
QString cardKindCode(CardKind kind);
// The item table of the kind ("Cps" ...) and its id column ("CpsID" ...).
QString cardKindTable(CardKind kind);
QString cardKindIdColumn(CardKind kind);
// The card a list row's tag names ("12#Cps"): the number before the "#" and the kind after it; none when the
// tag holds no number or no card kind.
struct CardRef
{
    qint32 id = 0;
    CardKind kind = CardKind::Cps;
};
std::optional<CardRef> cardOfKey(const QString &key);
// The IL16 key of a kind code: "c", "p", "Recordings", "User"; empty for any other code.
QString KindToListKey(const QString &code);

// Whether a card of the kind has the panel's tab: Works only composers, Recordings composers and performers,
// Rec. contents only recordings, the others every kind.
bool kindHasPanel(CardKind kind, CardPanel panel);
// The panel a card opens on from its remembered LastState: that panel when the kind has it, else Documents
// (a value outside 0-6 included).
CardPanel panelForKind(CardKind kind, int lastState);
// The tab captions, "Documents" ... "Relationships", by panel.
QString cardPanelCaption(CardPanel panel);

// Where the tab row puts each of the seven tabs (twips): hidden tabs keep no room.
struct CardTab
{
    CardPanel panel;
    bool visible = false;
    int left = 0;
};
constexpr int CardTabWidth = 1215;
constexpr int CardTabHeight = 375;
constexpr int CardTabTop = 60;
constexpr int CardTabGap = 45;
// A tab's designed left edge, where a hidden tab stays.
constexpr int CardTabLeft(int index)
{
    return index * (CardTabWidth + CardTabGap);
}
QList<CardTab> ArrangeTabs(CardKind kind);

} // namespace vl
