/*
 * Carries clicks on the Card and Show menus to the active child window. Two tables pair menu item
 * names with card commands and card panels; wireCardMenus looks the items up by object name, so
 * the menus must be built before it runs. Most Card items then go out as a CardCommandCall, while
 * a few open another window from what the active child reports about itself. Show items switch the
 * card's panel, and their check marks follow the Status the card reports.
 */
#include "mainwin/ui/mdi.h"

#include "core/cardcommands.h"
#include "core/cardkeys.h"
#include "core/configfile.h"
#include "core/launchers.h"
#include "core/ui/formregistry.h"
#include "mainwin/ui/mdimenus.h"

#include <QCursor>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

// The Show and Card menus over the card protocol: the active child, the items' commands and the popups.

namespace vl {

namespace {

using C = CardCommand;

// A Card-menu item and the member it runs on the active child.
struct CardItem
{
    // Object name of the menu's QAction, looked up when the menus are wired. A name that matches
    // no action is skipped there, so a misspelt row gives a dead item and no error.
    const char *item;
    CardCommand command;
    // Copied into the call to tell two items with the same command apart: mnuCardImagesAddFile and
    // mnuCardImagesReplaceFile both send ImportImageFromFile, the first with false and the second
    // with true.
    bool replace;
};

// Several rows may share one command, as the report items do with MakeReport. The order of the
// rows has no effect, because each is wired on its own. Items that need more than a command are
// wired separately in wireCardMenus.
const CardItem cardItems[] = {
    {"mnuCardImagesBack", C::PreviousImage, false},
    {"mnuCardImagesForward", C::NextImage, false},
    {"mnuCardImagesAddFile", C::ImportImageFromFile, false},
    {"mnuCardImagesAddClip", C::PasteImageFromClipboard, false},
    {"mnuCardImagesRename", C::Rename_Image, false},
    {"mnuCardImagesRemove", C::Remove_Image, false},
    {"mnuCardImagesReplaceFile", C::ImportImageFromFile, true},
    {"mnuCardImagesReplaceClip", C::PasteImageFromClipboard, true},
    {"mnuCardImagesAll", C::ImagesAllToPic, false},
    {"mnuCardImagesSort", C::LoadImagesForSort, false},
    {"mnuCardImagesExport", C::ExportImageToFile, false},
    {"mnuCardImagesCopy", C::CopyImage, false},
    {"mnuCardDocBack", C::PreviousDoc, false},
    {"mnuCardDocForward", C::NextDoc, false},
    {"mnuCardDocAdd", C::New_Doc, false},
    {"mnuCardDocEdit", C::Edit_Doc, false},
    {"mnuCardDocRename", C::Rename_Doc, false},
    {"mnuCardDocRemove", C::Remove_Doc, false},
    {"mnuCardDocList", C::LoadDocList, false},
    {"mnuCardDocSort", C::LoadDocsForSort, false},
    {"mnuCardDocReport", C::MakeReport, false},
    {"mnuCardDocExport", C::ExportDocToFile, false},
    {"mnuCardDocCopy", C::CopyDocText, false},
    {"mnuCardCompManageAdd", C::New_Work, false},
    {"mnuCardCompManageEdit", C::Edit_Work, false},
    {"mnuCardCompManageRemove", C::Remove_Work, false},
    {"mnuCardCompManageShowAsCard", C::ShowWorkAsCard, false},
    {"mnuCardCompManageCatalog", C::Manage_Catalog, false},
    {"mnuCardCompManageRefresh", C::LoadCompositions, false},
    {"mnuCardCompManageReport", C::MakeReport, false},
    {"mnuCardRecRefresh", C::LoadRecordings, false},
    {"mnuCardRecReport", C::MakeReport, false},
    {"mnuCardMediaAddFind", C::ImportMediaFromFile, false},
    {"mnuCardMediaAddPaste", C::ImportMediaFromClipboard, false},
    {"mnuCardMediaRename", C::Rename_Media, false},
    {"mnuCardMediaRemove", C::Remove_Media, false},
    {"mnuCardMediaUpdate", C::Update_Media, false},
    {"mnuCardMediaOpen", C::OpenMediaFile, false},
    {"mnuCardMediaExplore", C::ExploreMedia, false},
    {"mnuCardMediaProperties", C::ShowMediaProperties, false},
    {"mnuCardMediaRefresh", C::LoadMedia, false},
    {"mnuCardMediaReport", C::MakeReport, false},
    {"mnuCardWebAdd", C::New_Web, false},
    {"mnuCardWebEdit", C::Edit_Web, false},
    {"mnuCardWebRemove", C::Remove_Web, false},
    {"mnuCardWebOpen", C::OpenWeb, false},
    {"mnuCardWebReport", C::MakeReport, false},
    {"mnuCardRelManage", C::Manage_Relations, false},
    {"mnuCardRelGoTo", C::GoToRelationCard, false},
    {"mnuCardRelReport", C::MakeReport, false},
    {"mnuCardRecContentsManage", C::ModificaItem, false},
    {"mnuCardRecContentsGoTo", C::GoToArtistCard, false},
    {"mnuCardRecContentsRefresh", C::RefreshRecordingContents, false},
    {"mnuCardRecContentsReport", C::MakeReport, false},
    {"mnuCardWorkCardEdit", C::ModificaWork, false},
    {"mnuCardWorkCardExport", C::ExportToFile, false},
    {"mnuCardWorkCardGoto", C::GoToCard, false},
};

// The Show items and the panel each brings forward.
struct ShowItem
{
    const char *item;
    CardPanel panel;
};

// Wiring, check marks and ShowPanel all go through this table, so a new panel needs a row here to
// get a working Show item.
const ShowItem showItems[] = {
    {"mnuShowDoc", CardPanel::Docs},
    {"mnuShowComp", CardPanel::Comp},
    {"mnuShowRec", CardPanel::Rec},
    {"mnuShowWeb", CardPanel::Web},
    {"mnuShowMedia", CardPanel::Media},
    {"mnuShowRel", CardPanel::Rel},
    {"mnuShowRecContents", CardPanel::RecContents},
};

// The submenu a card shows as its popup.
const char *cardMenuName(CardMenu menu)
{
    // There is no default label, so a compiler that warns about unhandled enumerators will point
    // here when CardMenu grows. Each name must equal the object name of a QMenu, or ShowCardPopup
    // finds nothing to open.
    switch (menu) {
    case CardMenu::Window:
        return "mnuWindow";
    case CardMenu::Show:
        return "mnuShow";
    case CardMenu::CardImages:
        return "mnuCardImagesMenu";
    case CardMenu::CardDoc:
        return "mnuCardDocMenu";
    case CardMenu::CardComp:
        return "mnuCardCompMenu";
    case CardMenu::CardRec:
        return "mnuCardRecMenu";
    case CardMenu::CardRecContents:
        return "mnuCardRecContentsMenu";
    case CardMenu::CardMedia:
        return "mnuCardMediaMenu";
    case CardMenu::CardWeb:
        return "mnuCardWebMenu";
    case CardMenu::CardRel:
        return "mnuCardRelMenu";
    case CardMenu::CardWorkCard:
        return "mnuCardWorkCardMenu";
    case CardMenu::Zoom:
        return "mnuToolsZoomMenu";
    }
    return "";
}

} // namespace

// ---- The active child ----

void MDI::childActivated(IFormWindow &child)
{
    // Only the address is kept, without ownership, so it has to be dropped before the window goes
    // away; childDeactivated and childClosed do that.
    m_activeChild = &child;
}

void MDI::childDeactivated(IFormWindow &child)
{
    // Only the remembered child may clear the pointer. If B is activated before A reports its
    // deactivation, the late call for A finds B stored and leaves it alone.
    if (m_activeChild == &child)
        m_activeChild = nullptr;
}

void MDI::childClosed(IFormWindow &child)
{
    // Closing a background window keeps the active child; closing the active one clears it, and
    // activeChild then falls back on the MDI area.
    if (m_activeChild == &child)
        m_activeChild = nullptr;
}

IFormWindow *MDI::activeChild() const
{
    // The child that reported itself active wins over the MDI area's own answer, which serves only
    // while none is remembered.
    if (m_activeChild)
        return m_activeChild;
    QMdiSubWindow *sub = m_area->activeSubWindow();
    // Null is a normal result: no active subwindow, or one without a widget. Callers have to test
    // for it.
    return sub && sub->widget() ? FormRegistry::instance().formOf(sub->widget()) : nullptr;
}

void MDI::runCardItem(const CardCommandCall &call)
{
    // The common way out for card commands; the zoom box sends its resize through here as well.
    RunCardMenuCommand(call);
}

// ---- Wiring ----

void MDI::wireCardMenus()
{
    for (const CardItem &c : cardItems) {
        QAction *a = findChild<QAction *>(QString::fromLatin1(c.item));
        if (!a)
            continue;
        // The call is captured by value below, because the handler runs long after this loop has
        // ended.
        CardCommandCall call{c.command};
        call.replace = c.replace;
        connect(a, &QAction::triggered, this, [this, call] { runCardItem(call); });
    }
    // The handler parameter is generic since every lambda passed in has a type of its own.
    const auto special = [this](const char *item, auto run) {
        if (QAction *a = findChild<QAction *>(QString::fromLatin1(item)))
            connect(a, &QAction::triggered, this, run);
    };
    special("mnuCardCompManageMassiveChanges", [this] { MassiveChanges(QStringLiteral("Work")); });
    special("mnuCardCompManageOnRec", [this] { openRecordingsOfWork(); });
    special("mnuCardRecGoto", [this] { goToRecordingCard(); });
    for (const ShowItem &i : showItems) {
        if (QAction *a = findChild<QAction *>(QString::fromLatin1(i.item))) {
            // Being checkable, the action has already been toggled by Qt when triggered arrives,
            // which is why the handler starts by undoing that.
            a->setCheckable(true);
            connect(a, &QAction::triggered, this, [this, a, panel = i.panel] {
                // The click toggles the mark; the handler sets it as the panel shown says.
                a->setChecked(!a->isChecked());
                // With Docs shown, a click on Docs is toggled off by Qt and back on by the
                // handler, and ShowPanel returns early with the mark intact. A click on Web is
                // undone first, and ShowPanel marks it after the switch.
                ShowPanel(panel);
            });
        }
    }
}

// ---- Show marks ----

void MDI::UncheckMnuShow()
{
    // setChecked emits toggled but not triggered, so clearing the marks does not run the Show
    // handlers.
    for (const ShowItem &i : showItems)
        if (QAction *a = findChild<QAction *>(QString::fromLatin1(i.item)))
            a->setChecked(false);
}

void MDI::CheckMnuShow()
{
    IFormWindow *child = activeChild();
    ICardCommandTarget *target = child ? child->commandTarget() : nullptr;
    // The marks describe the panels of a frmItem window only; with another kind of window active
    // they stay as they were.
    if (!target || child->formName() != QLatin1String("frmItem"))
        return;
    const QString status = target->cardState().Status;
    // Each item is set or cleared by the comparison, so no UncheckMnuShow is needed first.
    for (const ShowItem &i : showItems)
        if (QAction *a = findChild<QAction *>(QString::fromLatin1(i.item)))
            a->setChecked(status == cardPanelKey(i.panel));
}

// ---- Show ----

void MDI::ShowPanel(CardPanel panel)
{
    IFormWindow *child = activeChild();
    ICardCommandTarget *target = child ? child->commandTarget() : nullptr;
    if (!target)
        return;
    // If the card's state cannot be read, the panel and the marks are left untouched. A panel
    // already shown is not switched to again.
    try {
        if (target->cardState().Status == cardPanelKey(panel))
            return;
    } catch (const std::exception &) {
        return;
    }
    // The old marks go before the switch, and the new one is set only after SwitchCardPanel has
    // returned.
    UncheckMnuShow();
    SwitchCardPanel(*target, panel);
    for (const ShowItem &i : showItems)
        if (i.panel == panel)
            if (QAction *a = findChild<QAction *>(QString::fromLatin1(i.item)))
                a->setChecked(true);
}

// ---- Popups ----

void MDI::ShowCardPopup(CardMenu menu)
{
    QMenu *m = findChild<QMenu *>(QString::fromLatin1(cardMenuName(menu)));
    if (!m)
        return;
    // Returns once the popup has closed, as the card's deferral needs.
    m->exec(QCursor::pos());
}

// ---- Card commands the main window carries out itself ----

void MDI::openRecordingsOfWork()
{
    IFormWindow *child = activeChild();
    ICardCommandTarget *target = child ? child->commandTarget() : nullptr;
    if (!target)
        return;
    // One copy of the state serves both the id and the text, so the two describe the same
    // selection.
    const CardState s = target->cardState();
    // A tag that yields 0 counts as no work, and the list is not opened.
    const qint32 workId = qint32(LeadingNumber(s.selectedWorkTag));
    if (workId == 0)
        return;
    // The list returns the recording to open, with 0 meaning that no card is to follow.
    if (const qint32 rec = OpenNewFormRecList(workId, s.selectedWorkText))
        OpenCard(rec, QStringLiteral("Rec"));
}

void MDI::goToRecordingCard()
{
    IFormWindow *child = activeChild();
    ICardCommandTarget *target = child ? child->commandTarget() : nullptr;
    if (!target)
        return;
    OpenCard(qint32(LeadingNumber(target->cardState().selectedRecordingTag)), QStringLiteral("Rec"));
}

void MDI::MassiveChanges(const QString &tipo)
{
    IFormWindow *child = activeChild();
    if (!child)
        return;
    // The number comes from the window's own form tag, not from the work selected in it, so no
    // command target is needed here.
    OpenNewFormMassChanges(tipo, qint32(LeadingNumber(child->formTag())));
}

} // namespace vl
