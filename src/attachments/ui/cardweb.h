#pragma once

#include "card/ui/icardpart.h"

#include <QPointer>

namespace vl {

class ItemListView;

// The web-links panel of a card: the list LV6 and the link commands of the Card menu.
class CardWeb : public ICardPart
{
public:
    CardWeb(ICardContext &card, ItemListView *lv);

    bool fillPanel(CardPanel panel) override;
    bool runCardCommand(const CardCommandCall &call) override;
    void addToState(CardState &state) const override;

    void LoadWeb();
    void New_Web();
    void Edit_Web();
    void Remove_Web();
    void OpenWeb();

private:
    // The tag of the selected row; empty when none.
    QString selectedTag() const;

    ICardContext &m_card;
    QPointer<ItemListView> m_lv;
};

std::unique_ptr<ICardPart> makeWebCardPart(ICardContext &card);

} // namespace vl
