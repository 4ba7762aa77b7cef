#include "card/ui/frmitem.h"

#include "card/ui/cardlistview.h"
#include "card/ui/frmitemparts.h"
#include "core/imainwindow.h"
#include "core/launchers.h"
#include "core/ui/windowhelpers.h"

#include <QItemSelectionModel>

// The card window's lists' keys and buttons, and the main window's commands on the card.

namespace vl {

using namespace cardwin;

// ---- Lists ----

void frmItem::listKey(CardList which, int key)
{
    CardListView *lv = list(which);
    const bool rows = lv->count() > 0;
    std::optional<CardCommand> command;
    switch (which) {
    case CardList::LV1:
        if (!rows)
            return;
        command = key == Qt::Key_Return ? CardCommand::ShowWorkAsCard
                  : key == Qt::Key_F2   ? CardCommand::Edit_Work
                                        : CardCommand::Remove_Work;
        break;
    case CardList::LV3:
        if (key != Qt::Key_Delete && lv->hasSelection())
            OpenCard(lv->selectedTag().toInt(), QStringLiteral("Rec"));
        return;
    case CardList::LV5:
    case CardList::LV6: {
        // Enter opens; F2 edits a row, or adds to an empty list; Delete removes rows.
        using C = CardCommand;
        const bool media = which == CardList::LV5;
        if (key == Qt::Key_Return)
            command = media ? C::OpenMediaFile : C::OpenWeb;
        else if (key == Qt::Key_F2)
            command = rows ? (media ? C::Update_Media : C::Edit_Web) : (media ? C::ImportMediaFromFile : C::New_Web);
        else if (rows)
            command = media ? C::Remove_Media : C::Remove_Web;
        break;
    }
    case CardList::LV7:
        if (key == Qt::Key_Return)
            command = CardCommand::GoToRelationCard;
        else if (key == Qt::Key_F2)
            command = CardCommand::Manage_Relations;
        break;
    default: // the recording contents lists
        if (key != Qt::Key_Delete)
            command = CardCommand::ModificaItem;
    }
    if (command)
        skipFailingStep([this, command] { runCardCommand(CardCommandCall{*command}); });
}

void frmItem::listDoubleClick(CardList which)
{
    switch (which) {
    case CardList::LV1:
    case CardList::LV7:
    case CardList::LV5:
    case CardList::LV6:
        listKey(which, Qt::Key_Return);
        break;
    default: // LV3 and the recording contents lists: as F2
        listKey(which, Qt::Key_F2);
    }
}

void frmItem::listRightButton(CardList which)
{
    IMainWindow *mw = mainWindow();
    if (!mw)
        return;
    CardMenu menu = CardMenu::CardRecContents;
    switch (which) {
    case CardList::LV1: {
        RunCardPopup(*this, [mw] {
            mw->EnableMnuCard();
            mw->ShowCardPopup(CardMenu::CardComp);
        }, {CardCommand::Manage_Catalog, CardCommand::Edit_Work, CardCommand::New_Work});
        return;
    }
    case CardList::LV3: menu = CardMenu::CardRec; break;
    case CardList::LV5: menu = CardMenu::CardMedia; break;
    case CardList::LV6: menu = CardMenu::CardWeb; break;
    case CardList::LV7: menu = CardMenu::CardRel; break;
    default: break;
    }
    skipFailingStep([mw, menu] {
        mw->EnableMnuCard();
        mw->ShowCardPopup(menu);
    });
}

// ---- The main window's commands ----

bool frmItem::runCardCommand(const CardCommandCall &call)
{
    if (runOwnCommand(call))
        return true;
    for (auto &part : m_parts)
        if (part->runCardCommand(call))
            return true;
    return false;
}

bool frmItem::runOwnCommand(const CardCommandCall &call)
{
    switch (call.command) {
    case CardCommand::InvertiColoriLinguette: InvertiColoriLinguette(call.index); return true;
    case CardCommand::SetStatus:
        if (const auto panel = cardPanelFromIndex(call.index))
            showPanel(*panel);
        return true;
    case CardCommand::SwitchToCompositions: loadPanel(CardPanel::Comp); return true;
    case CardCommand::LoadCompositions: LoadCompositions(); return true;
    case CardCommand::LoadRecordings: LoadRecordings(); return true;
    case CardCommand::LoadMedia: loadPanel(CardPanel::Media); return true;
    case CardCommand::LoadWeb: loadPanel(CardPanel::Web); return true;
    case CardCommand::LoadRelations: LoadRelations(); return true;
    case CardCommand::ModificaItem: ModificaItem(); return true;
    case CardCommand::GoToArtistCard: GoToArtistCard(); return true;
    case CardCommand::RefreshRecordingContents: RefreshRecordingContents(); return true;
    case CardCommand::Manage_Relations: Manage_Relations(); return true;
    case CardCommand::GoToRelationCard: GoToRelationCard(); return true;
    default: return false;
    }
}

CardState frmItem::cardState() const
{
    CardState s;
    s.name = objectName();
    s.Tag = formTag();
    s.Status = m_status;
    s.Panel = m_panel;
    if (const QWidget *focus = focusWidget()) {
        const QString name = focus->objectName();
        const int open = name.indexOf(QLatin1Char('('));
        s.activeControlName = open < 0 ? name : name.left(open);
        s.activeControlIndex = open < 0 ? 0 : qint16(name.mid(open + 1).chopped(1).toInt());
    }
    s.lv1Count = list(CardList::LV1)->count();
    s.lv3Count = list(CardList::LV3)->count();
    s.lv5Count = list(CardList::LV5)->count();
    s.lv6Count = list(CardList::LV6)->count();
    s.lv7Count = list(CardList::LV7)->count();
    s.lvRec1Count = list(CardList::LvRec1)->count();
    const CardListView *works = list(CardList::LV1);
    if (works->hasSelection()) {
        const QModelIndexList sel = works->selectionModel()->selectedRows();
        const ItemListRow &row = works->listModel()->row(sel.first().row());
        s.hasSelectedWork = true;
        s.selectedWorkTag = row.tagText();
        s.selectedWorkText = row.text(0);
        s.selectedWorkInCollection = row.text(6) == QLatin1String("*");
    }
    s.selectedRecordingTag = list(CardList::LV3)->selectedTag();
    s.ShortCaption = m_shortCaption;
    for (const auto &part : m_parts)
        part->addToState(s);
    return s;
}

} // namespace vl
