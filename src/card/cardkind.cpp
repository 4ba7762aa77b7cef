/*
 * Maps card kinds to their codes, tables and list keys, and decides which panels a kind offers.
 * Names come from the ItemKind table, and kindHasPanel is the one rule behind both the opening
 * panel and the tab row, so the two agree.
 */
#include "card/cardkind.h"

#include "core/cardkeys.h"

#include <array>

namespace vl {

std::optional<CardKind> cardKindFromCode(const QString &code)
{
    const qint16 kind = ItemKind::fromCardKind(code);
    if (!ItemKind::hasCard(kind))
        return std::nullopt;
    // The cast works because the enum takes its values from ItemKind; the hasCard test must come
    // first, as the cast itself would accept any number.
    return CardKind(kind);
}

QString cardKindCode(CardKind kind)
{
    return ItemKind::cardKind(qint16(kind));
}

QString cardKindTable(CardKind kind)
{
    return ItemKind::info(qint16(kind))->table;
}

QString cardKindIdColumn(CardKind kind)
{
    return cardKindTable(kind) + QStringLiteral("ID");
}

std::optional<CardRef> cardOfKey(const QString &key)
{
    const qsizetype hash = key.indexOf(QLatin1Char('#'));
    bool ok = false;
    // Needs at least one character before the "#": "12#Cps" gives id 12, while "#Cps" and "x#Cps"
    // leave `ok` false and give none.
    const qint32 id = hash > 0 ? key.left(hash).toInt(&ok) : 0;
    const std::optional<CardKind> kind = cardKindFromCode(TipoFromKey(key));
    if (!ok || !kind)
        return std::nullopt;
    return CardRef{id, *kind};
}

QString KindToListKey(const QString &code)
{
    const std::optional<CardKind> kind = cardKindFromCode(code);
    return kind ? ItemKind::info(qint16(*kind))->icon : QString();
}

bool kindHasPanel(CardKind kind, CardPanel panel)
{
    switch (panel) {
    case CardPanel::Comp:
        return kind == CardKind::Cps;
    case CardPanel::Rec:
        return kind == CardKind::Cps || kind == CardKind::Pfr;
    case CardPanel::RecContents:
        return kind == CardKind::Rec;
    case CardPanel::Docs:
    case CardPanel::Media:
    case CardPanel::Web:
    case CardPanel::Rel:
        return true;
    }
    return false;
}

CardPanel panelForKind(CardKind kind, int lastState)
{
    // A panel the kind lacks would load another kind's rows under the same id.
    const std::optional<CardPanel> panel = cardPanelFromIndex(lastState);
    // For a performer, 1 (Works) falls back to Documents, while 2 opens Recordings.
    return panel && kindHasPanel(kind, *panel) ? *panel : CardPanel::Docs;
}

QString cardPanelCaption(CardPanel panel)
{
    static const std::array<const char *, CardPanelCount> captions{
        "Documents", "Works", "Recordings", "Rec. contents", "Media", "Web links", "Relationships"};
    const int i = int(panel);
    return i >= 0 && i < CardPanelCount ? QString::fromLatin1(captions[std::size_t(i)]) : QString();
}

QList<CardTab> ArrangeTabs(CardKind kind)
{
    QList<CardTab> tabs;
    int x = 0;
    for (int i = 0; i < CardPanelCount; ++i) {
        // Starts at the designed position, which only visible tabs then replace. For a performer,
        // Recordings moves to 1260 and Media to 2520, while the hidden Works stays at 1260.
        CardTab tab{CardPanel(i), kindHasPanel(kind, CardPanel(i)), CardTabLeft(i)};
        if (tab.visible) {
            tab.left = x;
            x += CardTabWidth + CardTabGap;
        }
        tabs.append(tab);
    }
    return tabs;
}

} // namespace vl
