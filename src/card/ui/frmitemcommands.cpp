/*
 * Passes the main window's commands to the card and hands the card's state back. A command goes
 * first to the card's own switch, then to the parts in the panels; the result says whether one of
 * them took it. The state is a fresh snapshot at each call, gathered from the card's fields, the
 * focused control, the lists and finally the parts.
 */
#include "card/ui/frmitem.h"

#include "card/ui/cardheadertabs.h"
#include "card/ui/cardlistview.h"
#include "card/ui/cardpanelhosts.h"
#include "card/ui/cardrecordingview.h"

#include <QItemSelectionModel>

// The main window's commands on the card, and the state it reads from the card.

namespace vl {

// ---- The main window's commands ----

bool frmItem::runCardCommand(const CardCommandCall &call)
{
    if (runOwnCommand(call))
        return true;
    return m_panels->runPartCommand(call);
}

bool frmItem::runOwnCommand(const CardCommandCall &call)
{
    switch (call.command) {
    case CardCommand::InvertiColoriLinguette:
        m_header->InvertiColoriLinguette(call.index);
        return true;
    case CardCommand::SetStatus:
        // An index that matches no panel changes nothing, yet the command still counts as handled
        // and is not offered to the parts.
        if (const auto panel = cardPanelFromIndex(call.index))
            m_panels->showPanel(*panel);
        return true;
    case CardCommand::SwitchToCompositions:
        m_panels->loadPanel(CardPanel::Comp);
        return true;
    case CardCommand::LoadCompositions:
        LoadCompositions();
        return true;
    case CardCommand::LoadRecordings:
        LoadRecordings();
        return true;
    case CardCommand::LoadMedia:
        m_panels->loadPanel(CardPanel::Media);
        return true;
    case CardCommand::LoadWeb:
        m_panels->loadPanel(CardPanel::Web);
        return true;
    case CardCommand::LoadRelations:
        LoadRelations();
        return true;
    case CardCommand::ModificaItem:
        ModificaItem();
        return true;
    case CardCommand::GoToArtistCard:
        m_panels->recording().GoToArtistCard();
        return true;
    case CardCommand::RefreshRecordingContents:
        RefreshRecordingContents();
        return true;
    case CardCommand::Manage_Relations:
        Manage_Relations();
        return true;
    case CardCommand::GoToRelationCard:
        m_panels->GoToRelationCard();
        return true;
    // Not an error: false makes runCardCommand try the parts.
    default:
        return false;
    }
}

CardState frmItem::cardState() const
{
    CardState s;
    s.name = objectName();
    s.Tag = formTag();
    s.Status = m_panels->Status();
    s.Panel = m_panel;
    // focusWidget gives the card's last focused child, so a control is still reported while a menu
    // or toolbar outside the card has the focus.
    if (const QWidget *focus = focusWidget()) {
        const QString name = focus->objectName();
        // Splits a control array name: "lblShow(3)" has its bracket at 7, giving the name
        // "lblShow" and, from "3)" without its last character, the index 3. A plain name such as
        // "LabelBar" gets index 0, the same as the first member of an array.
        const int open = name.indexOf(QLatin1Char('('));
        s.activeControlName = open < 0 ? name : name.left(open);
        s.activeControlIndex = open < 0 ? 0 : qint16(name.mid(open + 1).chopped(1).toInt());
    }
    s.lv1Count = m_panels->list(CardList::LV1)->count();
    s.lv3Count = m_panels->list(CardList::LV3)->count();
    s.lv5Count = m_panels->list(CardList::LV5)->count();
    s.lv6Count = m_panels->list(CardList::LV6)->count();
    s.lv7Count = m_panels->list(CardList::LV7)->count();
    s.lvRec1Count = m_panels->list(CardList::LvRec1)->count();
    const CardListView *works = m_panels->list(CardList::LV1);
    if (works->hasSelection()) {
        // Guarded by hasSelection, so first() has a row to return. With several rows selected,
        // only the first in this list is reported.
        const QModelIndexList sel = works->selectionModel()->selectedRows();
        const ItemListRow &row = works->listModel()->row(sel.first().row());
        s.hasSelectedWork = true;
        s.selectedWorkTag = row.tagText();
        s.selectedWorkText = row.text(0);
        // Column 6 holds a lone asterisk for a work in a collection; other text there counts as
        // no.
        s.selectedWorkInCollection = row.text(6) == QLatin1String("*");
    }
    s.selectedRecordingTag = m_panels->list(CardList::LV3)->selectedTag();
    s.ShortCaption = m_shortCaption;
    // Called last, so the parts receive a state in which the card's own fields are already filled.
    m_panels->addToState(s);
    return s;
}

} // namespace vl
