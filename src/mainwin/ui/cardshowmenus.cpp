/*
 * Connects the Card and Show menus to the active child window and keeps their items enabled and
 * marked as that window's state allows. Constant tables pair each menu action with a command, a
 * panel or a rule, and the methods loop over them. A click asks for the active child again, since
 * another window may have come forward after the menu was built. Enabling takes one snapshot of
 * the card, the clipboard and the navigation buttons, then applies every rule to it. The owner
 * must call the enabling methods before a menu is shown; ShowCardPopup does not do it itself.
 */
#include "mainwin/ui/cardshowmenus.h"

#include "core/cardcommands.h"
#include "core/cardkeys.h"
#include "core/configfile.h"
#include "core/imainwindow.h"
#include "core/launchers.h"
#include "mainwin/ui/ichildwindows.h"
#include "mainwin/ui/mainwinactions.h"
#include "mainwin/ui/mdiparts.h"
#include "winutil/clipboardfiles.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QScopeGuard>

namespace vl {

namespace {

using C = CardCommand;
using A = MainWinActions;

// A Card-menu item and the member it runs on the active child.
struct CardItem
{
    // A pointer to member, so the table can be constant and is tied to an actual action only
    // through actions.*item.
    QAction *MainWinActions::*item;
    CardCommand command;
    // Tells apart rows that share a command: ImportImageFromFile adds an image with false and
    // replaces one with true.
    bool replace;
};

// One command may serve several items, as MakeReport does for the reports of the different panels.
// Three Card items are missing here because the constructor connects them to functions of their
// own: mass changes, recordings of a work, and go to recording.
const CardItem cardItems[] = {
    {&A::cardImagesBack, C::PreviousImage, false},
    {&A::cardImagesForward, C::NextImage, false},
    {&A::cardImagesAddFile, C::ImportImageFromFile, false},
    {&A::cardImagesAddClip, C::PasteImageFromClipboard, false},
    {&A::cardImagesRename, C::Rename_Image, false},
    {&A::cardImagesRemove, C::Remove_Image, false},
    {&A::cardImagesReplaceFile, C::ImportImageFromFile, true},
    {&A::cardImagesReplaceClip, C::PasteImageFromClipboard, true},
    {&A::cardImagesAll, C::ImagesAllToPic, false},
    {&A::cardImagesSort, C::LoadImagesForSort, false},
    {&A::cardImagesExport, C::ExportImageToFile, false},
    {&A::cardImagesCopy, C::CopyImage, false},
    {&A::cardDocBack, C::PreviousDoc, false},
    {&A::cardDocForward, C::NextDoc, false},
    {&A::cardDocAdd, C::New_Doc, false},
    {&A::cardDocEdit, C::Edit_Doc, false},
    {&A::cardDocRename, C::Rename_Doc, false},
    {&A::cardDocRemove, C::Remove_Doc, false},
    {&A::cardDocList, C::LoadDocList, false},
    {&A::cardDocSort, C::LoadDocsForSort, false},
    {&A::cardDocReport, C::MakeReport, false},
    {&A::cardDocExport, C::ExportDocToFile, false},
    {&A::cardDocCopy, C::CopyDocText, false},
    {&A::cardCompManageAdd, C::New_Work, false},
    {&A::cardCompManageEdit, C::Edit_Work, false},
    {&A::cardCompManageRemove, C::Remove_Work, false},
    {&A::cardCompManageShowAsCard, C::ShowWorkAsCard, false},
    {&A::cardCompManageCatalog, C::Manage_Catalog, false},
    {&A::cardCompManageRefresh, C::LoadCompositions, false},
    {&A::cardCompManageReport, C::MakeReport, false},
    {&A::cardRecRefresh, C::LoadRecordings, false},
    {&A::cardRecReport, C::MakeReport, false},
    {&A::cardMediaAddFind, C::ImportMediaFromFile, false},
    {&A::cardMediaAddPaste, C::ImportMediaFromClipboard, false},
    {&A::cardMediaRename, C::Rename_Media, false},
    {&A::cardMediaRemove, C::Remove_Media, false},
    {&A::cardMediaUpdate, C::Update_Media, false},
    {&A::cardMediaOpen, C::OpenMediaFile, false},
    {&A::cardMediaExplore, C::ExploreMedia, false},
    {&A::cardMediaProperties, C::ShowMediaProperties, false},
    {&A::cardMediaRefresh, C::LoadMedia, false},
    {&A::cardMediaReport, C::MakeReport, false},
    {&A::cardWebAdd, C::New_Web, false},
    {&A::cardWebEdit, C::Edit_Web, false},
    {&A::cardWebRemove, C::Remove_Web, false},
    {&A::cardWebOpen, C::OpenWeb, false},
    {&A::cardWebReport, C::MakeReport, false},
    {&A::cardRelManage, C::Manage_Relations, false},
    {&A::cardRelGoTo, C::GoToRelationCard, false},
    {&A::cardRelReport, C::MakeReport, false},
    {&A::cardRecContentsManage, C::ModificaItem, false},
    {&A::cardRecContentsGoTo, C::GoToArtistCard, false},
    {&A::cardRecContentsRefresh, C::RefreshRecordingContents, false},
    {&A::cardRecContentsReport, C::MakeReport, false},
    {&A::cardWorkCardEdit, C::ModificaWork, false},
    {&A::cardWorkCardExport, C::ExportToFile, false},
    {&A::cardWorkCardGoto, C::GoToCard, false},
};

// The Show items and the panel each brings forward.
struct ShowItem
{
    // Also a pointer to member, looked up in m_actions each time a mark is set or cleared.
    QAction *MainWinActions::*item;
    CardPanel panel;
};

// The constructor, the marks and ShowPanel all loop over this table. A new panel needs a row here
// and also a line in EnableMnuShow, which lists its items separately.
const ShowItem showItems[] = {
    {&A::showDoc, CardPanel::Docs},
    {&A::showComp, CardPanel::Comp},
    {&A::showRec, CardPanel::Rec},
    {&A::showWeb, CardPanel::Web},
    {&A::showMedia, CardPanel::Media},
    {&A::showRel, CardPanel::Rel},
    {&A::showRecContents, CardPanel::RecContents},
};

// The submenu a card shows as its popup.
QMenu *MainWinActions::*cardMenuOf(CardMenu menu)
{
    // There is no default branch, so a compiler that checks switches over enums can point out a
    // menu without a case. A value outside the enum falls through to nullptr, which ShowCardPopup
    // tests.
    switch (menu) {
    case CardMenu::Window:
        return &A::windowMenu;
    case CardMenu::Show:
        return &A::showMenu;
    case CardMenu::CardImages:
        return &A::cardImagesMenu;
    case CardMenu::CardDoc:
        return &A::cardDocMenu;
    case CardMenu::CardComp:
        return &A::cardCompMenu;
    case CardMenu::CardRec:
        return &A::cardRecMenu;
    case CardMenu::CardRecContents:
        return &A::cardRecContentsMenu;
    case CardMenu::CardMedia:
        return &A::cardMediaMenu;
    case CardMenu::CardWeb:
        return &A::cardWebMenu;
    case CardMenu::CardRel:
        return &A::cardRelMenu;
    case CardMenu::CardWorkCard:
        return &A::cardWorkCardMenu;
    case CardMenu::Zoom:
        return &A::toolsZoomMenu;
    }
    return nullptr;
}

// What the Card menu's rules read: the active child, its state, the clipboard and the four navigation buttons.
struct CardMenuState
{
    // Set for a frmItem window, and work for a frmWork window. At most one is true; with both
    // false, the rules that depend on the window stay off.
    bool card = false;
    bool work = false;
    // Stays as constructed when the child has no command target or its state cannot be read.
    CardState s;
    bool clipPicture = false;
    bool clipFiles = false;
    // The first pair belongs to the images and the second to the documents.
    bool back1 = false, forward1 = false, back2 = false, forward2 = false;

    // The test of card comes first, so a work window never passes for a card showing a panel,
    // whatever its Status says.
    bool status(const char *key) const { return card && s.Status == QLatin1String(key); }
    bool imagePanel() const { return card && s.Panel; }
    // Needs both a visible image panel and at least one image, so hiding the panel turns off the
    // items that act on an image.
    bool images() const { return card && s.imageCount > 0 && imagePanel(); }
    bool docs() const { return status("Docs") && s.docCount > 0; }
    bool workSelected() const { return status("Comp") && s.hasSelectedWork; }
    bool mediaSelected() const { return status("Media") && s.hasSelectedMedia; }
    // Does not look at the window or the panel itself; the rules that use it test the Media status
    // beside it. It is also false when nothing is selected.
    bool mediaMissing() const { return s.hasSelectedMedia && s.selectedMediaGhosted; }
    bool linkSelected() const { return status("Web") && s.hasSelectedWebLink; }
    bool artistFocus() const
    {
        // True when the focus is in the second LvRec list, index 1, and that list has rows. The
        // caller adds the test for the RecContents panel.
        return s.activeControlName == QLatin1String("LvRec") && s.activeControlIndex == 1 && s.lvRec1Count > 0;
    }
};

// An example with the Media panel, a selected item whose file is missing, and files on the
// clipboard: paste, update, rename, remove and explore are on, while open and properties are off
// because of mediaMissing.
struct CardRule
{
    QAction *MainWinActions::*item;
    // A plain function pointer: the lambdas in the table convert to it only as long as they
    // capture nothing, so a rule can use just the state passed to it.
    bool (*enabled)(const CardMenuState &);
};

// Every Card item's rule, in the order they are set.
const CardRule cardRules[] = {
    {&A::cardImagesBack, [](const CardMenuState &m) { return m.back1 && m.imagePanel(); }},
    {&A::cardImagesForward, [](const CardMenuState &m) { return m.forward1 && m.imagePanel(); }},
    {&A::cardImagesCopy, [](const CardMenuState &m) { return m.images(); }},
    {&A::cardImagesAll, [](const CardMenuState &m) { return m.images(); }},
    {&A::cardImagesSort, [](const CardMenuState &m) { return m.images(); }},
    {&A::cardImagesExport, [](const CardMenuState &m) { return m.images(); }},
    {&A::cardImagesAddFile, [](const CardMenuState &m) { return m.imagePanel(); }},
    {&A::cardImagesAddClip, [](const CardMenuState &m) { return m.clipPicture && m.imagePanel(); }},
    {&A::cardImagesReplaceFile, [](const CardMenuState &m) { return m.images(); }},
    {&A::cardImagesReplaceClip, [](const CardMenuState &m) { return m.clipPicture && m.images(); }},
    {&A::cardImagesRename, [](const CardMenuState &m) { return m.images(); }},
    {&A::cardImagesRemove, [](const CardMenuState &m) { return m.images(); }},
    {&A::cardDocBack, [](const CardMenuState &m) { return m.back2; }},
    {&A::cardDocForward, [](const CardMenuState &m) { return m.forward2; }},
    {&A::cardDocCopy, [](const CardMenuState &m) { return m.docs(); }},
    {&A::cardDocList, [](const CardMenuState &m) { return m.docs(); }},
    {&A::cardDocSort, [](const CardMenuState &m) { return m.docs(); }},
    {&A::cardDocAdd, [](const CardMenuState &m) { return m.status("Docs"); }},
    {&A::cardDocExport, [](const CardMenuState &m) { return m.docs(); }},
    {&A::cardDocReport, [](const CardMenuState &m) { return m.docs(); }},
    {&A::cardDocEdit, [](const CardMenuState &m) { return m.docs(); }},
    {&A::cardDocRename, [](const CardMenuState &m) { return m.docs(); }},
    {&A::cardDocRemove, [](const CardMenuState &m) { return m.docs(); }},
    {&A::cardCompManageAdd, [](const CardMenuState &m) { return m.status("Comp"); }},
    {&A::cardCompManageMassiveChanges, [](const CardMenuState &m) { return m.workSelected(); }},
    {&A::cardCompManageEdit, [](const CardMenuState &m) { return m.workSelected(); }},
    {&A::cardCompManageRemove, [](const CardMenuState &m) { return m.workSelected(); }},
    {&A::cardCompManageShowAsCard, [](const CardMenuState &m) { return m.workSelected(); }},
    {&A::cardCompManageOnRec, [](const CardMenuState &m) { return m.workSelected() && m.s.selectedWorkInCollection; }},
    {&A::cardCompManageCatalog, [](const CardMenuState &m) { return m.status("Comp"); }},
    {&A::cardCompManageReport, [](const CardMenuState &m) { return m.status("Comp") && m.s.lv1Count > 0; }},
    {&A::cardCompManageRefresh, [](const CardMenuState &m) { return m.status("Comp"); }},
    {&A::cardRecGoto, [](const CardMenuState &m) { return m.status("Rec") && !m.s.selectedRecordingTag.isEmpty(); }},
    {&A::cardRecRefresh, [](const CardMenuState &m) { return m.status("Rec"); }},
    {&A::cardRecReport, [](const CardMenuState &m) { return m.status("Rec") && m.s.lv3Count > 0; }},
    {&A::cardMediaAdd, [](const CardMenuState &m) { return m.status("Media"); }},
    {&A::cardMediaAddFind, [](const CardMenuState &m) { return m.status("Media"); }},
    {&A::cardMediaAddPaste, [](const CardMenuState &m) { return m.clipFiles && m.status("Media"); }},
    {&A::cardMediaRefresh, [](const CardMenuState &m) { return m.status("Media"); }},
    {&A::cardMediaUpdate, [](const CardMenuState &m) { return m.mediaSelected(); }},
    {&A::cardMediaRename, [](const CardMenuState &m) { return m.mediaSelected(); }},
    {&A::cardMediaRemove, [](const CardMenuState &m) { return m.mediaSelected(); }},
    {&A::cardMediaOpen, [](const CardMenuState &m) { return m.mediaSelected() && !m.mediaMissing(); }},
    {&A::cardMediaReport, [](const CardMenuState &m) { return m.status("Media") && m.s.lv5Count > 0; }},
    {&A::cardMediaProperties,
     [](const CardMenuState &m) { return m.status("Media") && m.s.lv5Count > 0 && !m.mediaMissing(); }},
    {&A::cardMediaExplore, [](const CardMenuState &m) { return m.mediaSelected(); }},
    {&A::cardWebAdd, [](const CardMenuState &m) { return m.status("Web"); }},
    {&A::cardWebEdit, [](const CardMenuState &m) { return m.linkSelected(); }},
    {&A::cardWebRemove, [](const CardMenuState &m) { return m.linkSelected(); }},
    {&A::cardWebOpen, [](const CardMenuState &m) { return m.linkSelected(); }},
    {&A::cardWebReport, [](const CardMenuState &m) { return m.status("Web") && m.s.lv6Count > 0; }},
    {&A::cardRelManage, [](const CardMenuState &m) { return m.status("Rel"); }},
    {&A::cardRelReport, [](const CardMenuState &m) { return m.status("Rel") && m.s.lv7Count > 0; }},
    {&A::cardRelGoTo, [](const CardMenuState &m) { return m.status("Rel") && m.s.lv7Count > 0; }},
    {&A::cardRecContentsRefresh, [](const CardMenuState &m) { return m.status("RecContents"); }},
    {&A::cardRecContentsManage, [](const CardMenuState &m) { return m.status("RecContents"); }},
    {&A::cardRecContentsGoTo, [](const CardMenuState &m) { return m.status("RecContents") && m.artistFocus(); }},
    {&A::cardRecContentsReport, [](const CardMenuState &m) { return m.status("RecContents"); }},
    {&A::cardWorkCardExport,
     [](const CardMenuState &m) { return m.work && m.s.activeControlName == QLatin1String("RTB"); }},
    {&A::cardWorkCardEdit,
     [](const CardMenuState &m) { return m.work && m.s.activeControlName == QLatin1String("RTB"); }},
    {&A::cardWorkCardGoto,
     [](const CardMenuState &m) { return m.work && m.s.activeControlName == QLatin1String("LV") && m.s.lv3Count > 0; }},
};

// The Card items the main window carries out itself, on the active child.
void openRecordingsOfWork(IFormWindow *child)
{
    // Both no window and a window that takes no card commands end here without a message.
    ICardCommandTarget *target = child ? child->commandTarget() : nullptr;
    if (!target)
        return;
    // A copy taken before the list window opens, so the work's id and text belong to the same
    // moment.
    const CardState s = target->cardState();
    const qint32 workId = qint32(LeadingNumber(s.selectedWorkTag));
    // A tag that yields no number means that no work is selected.
    if (workId == 0)
        return;
    // The list gives back the id of a recording to open; 0 opens no card.
    if (const qint32 rec = OpenNewFormRecList(workId, s.selectedWorkText))
        OpenCard(rec, QStringLiteral("Rec"));
}

void goToRecordingCard(IFormWindow *child)
{
    ICardCommandTarget *target = child ? child->commandTarget() : nullptr;
    if (!target)
        return;
    // The id is not tested here. The rule of cardRecGoto enables the item only on the Rec panel
    // with a tag that is not empty.
    OpenCard(qint32(LeadingNumber(target->cardState().selectedRecordingTag)), QStringLiteral("Rec"));
}

// The mass changes of the works of the active composer card.
void massiveChanges(IFormWindow *child, const QString &tipo)
{
    if (!child)
        return;
    // The composer's id comes from the tag of the window, not from the card state, so no command
    // target is needed.
    OpenNewFormMassChanges(tipo, qint32(LeadingNumber(child->formTag())));
}

} // namespace

CardShowMenus::CardShowMenus(QObject *parent, const MainWinActions &actions, const IChildWindows &children)
    : QObject(parent), m_actions(actions), m_children(children)
{
    for (const CardItem &c : cardItems) {
        // Each action gets its own copy of the call, because the lambda outlives this loop.
        CardCommandCall call{c.command};
        call.replace = c.replace;
        // With this as the context object, Qt drops the connection when this object is destroyed.
        connect(actions.*c.item, &QAction::triggered, this, [call] { RunCardMenuCommand(call); });
    }
    // The active child is asked for at the click, not now, when there may be no window or a
    // different one.
    connect(actions.cardCompManageMassiveChanges, &QAction::triggered, this,
            [this] { massiveChanges(m_children.activeChild(), QStringLiteral("Work")); });
    connect(actions.cardCompManageOnRec, &QAction::triggered, this,
            [this] { openRecordingsOfWork(m_children.activeChild()); });
    connect(actions.cardRecGoto, &QAction::triggered, this, [this] { goToRecordingCard(m_children.activeChild()); });
    for (const ShowItem &i : showItems) {
        QAction *a = actions.*i.item;
        // A checkable action flips its own mark before triggered is sent, which is why the handler
        // has to undo that first.
        a->setCheckable(true);
        // Clicking the panel already shown: the click clears the mark, the handler sets it again,
        // and ShowPanel returns at once, so the mark stays. setChecked does not send triggered, so
        // the handler does not call itself.
        connect(a, &QAction::triggered, this, [this, a, panel = i.panel] {
            // The click toggles the mark; the handler sets it as the panel shown says.
            a->setChecked(!a->isChecked());
            ShowPanel(panel);
        });
    }
}

// ---- Show marks ----

void CardShowMenus::UncheckMnuShow()
{
    // Clearing a mark from code sends no triggered signal, so no panel is switched.
    for (const ShowItem &i : showItems)
        (m_actions.*i.item)->setChecked(false);
}

void CardShowMenus::CheckMnuShow()
{
    IFormWindow *child = m_children.activeChild();
    ICardCommandTarget *target = child ? child->commandTarget() : nullptr;
    // For any other window the marks are left as they were, not cleared.
    if (!target || child->formName() != QLatin1String("frmItem"))
        return;
    const QString status = target->cardState().Status;
    // Every item is set, not just the matching one, so the mark of the panel shown earlier goes
    // away in the same pass.
    for (const ShowItem &i : showItems)
        (m_actions.*i.item)->setChecked(status == cardPanelKey(i.panel));
}

// ---- Show ----

void CardShowMenus::ShowPanel(CardPanel panel)
{
    // Reached from the menu items, but it takes any panel and does not ask whether the item is
    // enabled.
    IFormWindow *child = m_children.activeChild();
    ICardCommandTarget *target = child ? child->commandTarget() : nullptr;
    if (!target)
        return;
    try {
        // The panel is already in front: leaving here keeps its mark and avoids loading it again.
        if (target->cardState().Status == cardPanelKey(panel))
            return;
    } catch (const std::exception &) {
        // With an unreadable state it is unknown which panel is shown, so neither the card nor the
        // marks are touched.
        return;
    }
    // Cleared before the switch and set after it: if the switch throws, no item claims a panel
    // that did not come forward.
    UncheckMnuShow();
    SwitchCardPanel(*target, panel);
    // Marks the panel asked for without reading the card's state a second time.
    for (const ShowItem &i : showItems)
        if (i.panel == panel)
            (m_actions.*i.item)->setChecked(true);
}

// ---- Popups ----

void CardShowMenus::ShowCardPopup(CardMenu menu)
{
    // Tested before the flag is raised, so a value without a menu leaves no trace.
    QMenu *MainWinActions::*member = cardMenuOf(menu);
    if (!member)
        return;
    // The caller enabled the items just before: the sub-menu's own opening does not ask the clipboard again.
    m_popupShowing = true;
    // Resets the flag on every way out, an exception included. If it stayed set,
    // EnableMnuCardSubmenu would never refresh the items again.
    const auto shown = qScopeGuard([this] { m_popupShowing = false; });
    // Returns once the popup has closed, as the card's deferral needs.
    (m_actions.*member)->exec(QCursor::pos());
}

// ---- Enabling ----

void CardShowMenus::EnableMnuCard()
{
    IFormWindow *child = m_children.activeChild();
    // Without a child there is no state to judge by, so the rules are skipped and the clipboard is
    // not asked.
    if (!child) {
        // The headings, "Add new media" too, keep their state: every submenu opens with its items greyed.
        disableMenuFamily(*m_actions.cardMenu, m_actions.startDisabled);
        return;
    }
    // Everything starts as false, so whatever is not filled in below counts against enabling.
    CardMenuState m;
    const QString name = child->formName();
    // A child without a command target is still handled: card and work stay false and the rules
    // run as usual.
    if (ICardCommandTarget *target = child->commandTarget()) {
        try {
            // Must come before the two flags. If it throws, both stay false and the items that
            // depend on the window are greyed, instead of being judged on an empty state.
            m.s = target->cardState();
            m.card = name == QLatin1String("frmItem");
            m.work = name == QLatin1String("frmWork");
        } catch (const std::exception &) {
            // a state that cannot be read counts as nothing shown
        }
    }
    // One ask of the owner per opening: one that does not answer keeps the menu waiting out one timeout.
    const QStringList offered = ClipboardFormats();
    // Both answers come from the same list of formats, so they describe the same clipboard
    // content.
    m.clipPicture = OffersPicture(offered);
    m.clipFiles = OffersFiles(offered);
    // The navigation buttons, as the active card last set them.
    m.back1 = m_actions.back1Button->isEnabled();
    // Image navigation also needs the image panel, by its rule; the document pair below is taken
    // over from the buttons alone.
    m.forward1 = m_actions.forward1Button->isEnabled();
    m.back2 = m_actions.back2Button->isEnabled();
    m.forward2 = m_actions.forward2Button->isEnabled();
    // Sets each item outright, on or off, so nothing remains from the previous window. An action
    // without a rule in the table keeps its state.
    for (const CardRule &r : cardRules)
        (m_actions.*r.item)->setEnabled(r.enabled(m));
}

void CardShowMenus::EnableMnuCardSubmenu()
{
    // In both cases the items were set when the popup or the Card menu opened. Going on would ask
    // the clipboard again for each submenu the pointer passes over.
    if (m_popupShowing || m_actions.cardMenu->isVisible())
        return;
    // A submenu opened by itself has had no such pass, so the whole family is refreshed, not just
    // its own items.
    EnableMnuCard();
}

void CardShowMenus::EnableMnuShow()
{
    IFormWindow *child = m_children.activeChild();
    if (!child) {
        // Unlike the branch below, this one leaves the choice of items to disableMenuFamily and
        // startDisabled.
        disableMenuFamily(*m_actions.showMenu, m_actions.startDisabled);
        return;
    }
    const bool card = child->formName() == QLatin1String("frmItem");
    // The kind is taken from the window's tag and counts only together with card, so a similar tag
    // on another sort of window enables nothing.
    const QString kind = TipoFromKey(child->formTag());
    const MainWinActions &a = m_actions;
    // A Cps card offers all but the recording contents. A Pfr card lacks the works as well, and a
    // Rec card has the contents but neither works nor recordings. Other cards keep documents, web,
    // media and relations, and a window that is no card gets nothing.
    setItemsEnabled({
        {a.showDoc, card},
        {a.showComp, card && kind == QLatin1String("Cps")},
        {a.showRec, card && (kind == QLatin1String("Cps") || kind == QLatin1String("Pfr"))},
        {a.showWeb, card},
        {a.showMedia, card},
        {a.showRel, card},
        {a.showRecContents, card && kind == QLatin1String("Rec")},
    });
}

} // namespace vl
