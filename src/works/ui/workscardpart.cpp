#include "works/ui/workscardpart.h"

#include "core/ui/itemlistview.h"
#include "works/ui/workspanel.h"

#include <QWidget>

namespace vl {

namespace {

class WorksCardPart final : public ICardPart
{
public:
    WorksCardPart(ICardContext &card, ItemListView *lv) : m_card(card), m_panel(lv, false) { followCard(); }
    // The card asks for the works both when it switches to them and on Refresh, so the list is read each time.
    bool fillPanel(CardPanel panel) override
    {
        if (panel != CardPanel::Comp)
            return false;
        followCard();
        m_panel.LoadCompositions();
        return true;
    }
    bool runCardCommand(const CardCommandCall &call) override
    {
        // The card switches panels and reloads through fillPanel itself.
        if (call.command == CardCommand::SwitchToCompositions || call.command == CardCommand::LoadCompositions)
            return false;
        followCard();
        return m_panel.runCardCommand(call);
    }

private:
    // The composer may have been renamed while his card is open: the catalogue window takes today's name.
    void followCard() { m_panel.setComposer(m_card.cardId(), m_card.ShortCaption()); }

    ICardContext &m_card;
    WorksPanel m_panel;
};

} // namespace

std::unique_ptr<ICardPart> makeWorksCardPart(ICardContext &card)
{
    if (card.cardKind() != QLatin1String("Cps") || !card.cardWidget())
        return nullptr;
    auto *lv = card.cardWidget()->findChild<ItemListView *>(QStringLiteral("LV1"));
    if (!lv)
        return nullptr;
    return std::make_unique<WorksCardPart>(card, lv);
}

} // namespace vl
