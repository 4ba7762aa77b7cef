/*
 * Lists a card's web links and runs the commands to create, edit, remove and open them. Each row
 * keeps its link's id and address in one tag; Edit_Web takes the id out of it and OpenWeb the
 * address, so neither reads the database for them. After a change LoadWeb rebuilds the list.
 * Editing and opening act on the single row found by selectedListRow, removal on all selected
 * rows.
 */
#include "attachments/ui/cardweb.h"

#include "attachments/ui/cardmedia.h"
#include "attachments/webstore.h"
#include "core/globals.h"
#include "core/launchers.h"
#include "core/listrow.h"
#include "core/ui/itemlistview.h"
#include "platform/database/connection.h"
#include "platform/desktop/iinteractive.h"
#include "platform/desktop/shell.h"

namespace vl {

CardWeb::CardWeb(ICardContext &card, ItemListView *lv) : m_card(card), m_lv(lv) {}

bool CardWeb::fillPanel(CardPanel panel)
{
    if (panel != CardPanel::Web)
        return false;
    LoadWeb();
    return true;
}

void CardWeb::LoadWeb()
{
    if (!m_lv || !Cn)
        return;
    QList<ItemListRow> rows;
    try {
        for (const WebLinkRow &w : WebStore(*Cn).LoadWeb(m_card.cardKind(), m_card.cardId())) {
            ItemListRow r;
            r.id = w.id;
            r.texts = {w.alias};
            r.icon = QStringLiteral("Web");
            r.tag = webLinkTag(w.id, w.url);
            rows.append(r);
        }
    } catch (const std::exception &) {
        // An unreadable table lists nothing; the panel still shows.
    }
    // setRows comes first because the header shows the new row count, for example "Alias (3)".
    m_lv->listModel()->setRows(rows);
    m_lv->listModel()->setHeaderText(0, QStringLiteral("Alias (%1)").arg(m_lv->count()));
}

QString CardWeb::selectedTag() const
{
    const int r = selectedListRow(m_lv);
    return r < 0 ? QString() : m_lv->listModel()->row(r).tagText();
}

void CardWeb::New_Web()
{
    if (OpenNewFormNewWeb(m_card.cardId(), m_card.cardKind(), m_card.ShortCaption(), 0))
        LoadWeb();
}

void CardWeb::Edit_Web()
{
    // Id 0 ends the command. It must not reach the form, because New_Web passes 0 there to ask for
    // a new link.
    const qint32 webId = webIdFromTag(selectedTag());
    if (webId == 0)
        return;
    if (!OpenNewFormNewWeb(m_card.cardId(), m_card.cardKind(), m_card.ShortCaption(), webId))
        return;
    LoadWeb();
    // The rebuilt list is searched by id, because an edited link may stand in another row than
    // before.
    m_lv->selectById(webId);
}

void CardWeb::Remove_Web()
{
    if (!m_lv || !m_lv->hasSelection() || !Cn)
        return;
    if (msgBox(QStringLiteral("Do you want to remove the selected web-link(s)?"), MsgButtons::OkCancel,
               MsgIcon::Question, QStringLiteral("Remove web-link"))
        != MsgResult::Ok)
        return;
    try {
        WebStore(*Cn).Remove_Web(m_lv->selectedIds());
    } catch (const std::exception &e) {
        msgBox(QStringLiteral("The web links could not be removed: %1\r\nNothing was removed.")
                   .arg(QString::fromUtf8(e.what())),
               MsgButtons::Ok, MsgIcon::Critical);
    }
    // Also runs after a failure, so the list is read again from the database either way.
    LoadWeb();
}

void CardWeb::OpenWeb()
{
    const QString tag = selectedTag();
    if (tag.isEmpty())
        return;
    ShellOpen(webUrlToOpen(webUrlFromTag(tag)));
}

bool CardWeb::runCardCommand(const CardCommandCall &call)
{
    switch (call.command) {
    case CardCommand::New_Web:
        New_Web();
        return true;
    case CardCommand::Edit_Web:
        Edit_Web();
        return true;
    case CardCommand::Remove_Web:
        Remove_Web();
        return true;
    case CardCommand::OpenWeb:
        OpenWeb();
        return true;
    default:
        return false;
    }
}

void CardWeb::addToState(CardState &state) const
{
    // The pointer test comes first, since the list may already be destroyed.
    state.hasSelectedWebLink = m_lv && m_lv->hasSelection();
}

std::unique_ptr<ICardPart> makeWebCardPart(ICardContext &card)
{
    if (!card.cardWidget())
        return nullptr;
    // Without a list named LV6 there is no part, so the card's widgets must be built before this
    // call.
    auto *lv = card.cardWidget()->findChild<ItemListView *>(QStringLiteral("LV6"));
    if (!lv)
        return nullptr;
    return std::make_unique<CardWeb>(card, lv);
}

} // namespace vl
