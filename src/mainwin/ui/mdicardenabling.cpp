/*
 * Decides which items of the Card, Show, Tools, Zoom and Window menus are enabled for the active
 * child. The Card menu gathers the card's state, the clipboard and the toolbar's navigation
 * buttons into one CardMenuState, then runs a table of small rules over it; the other menus work
 * mainly from the child's form name. With no active child, the Card, Show and Window menus instead
 * grey the items that the menu table lists as disabled. The toolbar's Back and Forward buttons
 * must be up to date before EnableMnuCard runs, since their state is an input to it.
 */
#include "mainwin/ui/mdi.h"

#include "core/cardcommands.h"
#include "core/cardkeys.h"
#include "core/iwindowregistry.h"
#include "core/launchers.h"
#include "mainwin/ui/mdimenus.h"
#include "mainwin/ui/mdiparts.h"
#include "winutil/clipboardfiles.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMimeData>

// Which items of the Card, Show, Tools, Zoom and Window menus the active child allows.

namespace vl {

namespace {

// What the Card menu's rules read: the active child, its state, the clipboard and the four navigation buttons.
struct CardMenuState
{
    // card and work tell which kind of window is active and are set only once its state has been
    // read. While card is false, status(), imagePanel() and the tests built on them answer false
    // whatever s holds.
    bool card = false;
    bool work = false;
    // Keeps its default values when the child has no command target or its state cannot be read.
    CardState s;
    bool clipPicture = false;
    bool clipFiles = false;
    // The pair ending in 1 serves the image items and the pair ending in 2 the document items.
    bool back1 = false, forward1 = false, back2 = false, forward2 = false;

    // Goes through card first, so a Status reported by another kind of window does not enable a
    // panel's items.
    bool status(const char *key) const { return card && s.Status == QLatin1String(key); }
    // Does not look at Status, so the image items can be enabled together with those of a panel
    // such as Docs.
    bool imagePanel() const { return card && s.Panel; }
    // Needs both a picture and the image panel: with imageCount 3 but Panel off, the items for
    // existing images stay greyed.
    bool images() const { return card && s.imageCount > 0 && imagePanel(); }
    bool docs() const { return status("Docs") && s.docCount > 0; }
    bool workSelected() const { return status("Comp") && s.hasSelectedWork; }
    bool mediaSelected() const { return status("Media") && s.hasSelectedMedia; }
    // True only for a selected entry flagged as ghosted, so its negation also holds when nothing
    // is selected. With 4 rows in the media list and no selection, Properties is enabled by its
    // row count while Open, which asks for a selection too, is not.
    bool mediaMissing() const { return s.hasSelectedMedia && s.selectedMediaGhosted; }
    bool linkSelected() const { return status("Web") && s.hasSelectedWebLink; }
    bool artistFocus() const
    {
        // All three must hold: the focus in LvRec, the control with index 1, and at least one row
        // in that list. The check on card is left to the rule, which tests the RecContents status
        // first.
        return s.activeControlName == QLatin1String("LvRec") && s.activeControlIndex == 1 && s.lvRec1Count > 0;
    }
};

struct CardRule
{
    // Object name of the QAction; a rule whose item is not found is skipped.
    const char *item;
    // A plain function pointer, so a rule's lambda cannot capture anything. Whatever a new rule
    // needs to know has to be added to CardMenuState and filled in by EnableMnuCard.
    bool (*enabled)(const CardMenuState &);
};

// Every Card item's rule, in the order they are set.
const CardRule cardRules[] = {
    {"mnuCardImagesBack", [](const CardMenuState &m) { return m.back1 && m.imagePanel(); }},
    {"mnuCardImagesForward", [](const CardMenuState &m) { return m.forward1 && m.imagePanel(); }},
    {"mnuCardImagesCopy", [](const CardMenuState &m) { return m.images(); }},
    {"mnuCardImagesAll", [](const CardMenuState &m) { return m.images(); }},
    {"mnuCardImagesSort", [](const CardMenuState &m) { return m.images(); }},
    {"mnuCardImagesExport", [](const CardMenuState &m) { return m.images(); }},
    {"mnuCardImagesAddFile", [](const CardMenuState &m) { return m.imagePanel(); }},
    {"mnuCardImagesAddClip", [](const CardMenuState &m) { return m.clipPicture && m.imagePanel(); }},
    {"mnuCardImagesReplaceFile", [](const CardMenuState &m) { return m.images(); }},
    {"mnuCardImagesReplaceClip", [](const CardMenuState &m) { return m.clipPicture && m.images(); }},
    {"mnuCardImagesRename", [](const CardMenuState &m) { return m.images(); }},
    {"mnuCardImagesRemove", [](const CardMenuState &m) { return m.images(); }},
    {"mnuCardDocBack", [](const CardMenuState &m) { return m.back2; }},
    {"mnuCardDocForward", [](const CardMenuState &m) { return m.forward2; }},
    {"mnuCardDocCopy", [](const CardMenuState &m) { return m.docs(); }},
    {"mnuCardDocList", [](const CardMenuState &m) { return m.docs(); }},
    {"mnuCardDocSort", [](const CardMenuState &m) { return m.docs(); }},
    {"mnuCardDocAdd", [](const CardMenuState &m) { return m.status("Docs"); }},
    {"mnuCardDocExport", [](const CardMenuState &m) { return m.docs(); }},
    {"mnuCardDocReport", [](const CardMenuState &m) { return m.docs(); }},
    {"mnuCardDocEdit", [](const CardMenuState &m) { return m.docs(); }},
    {"mnuCardDocRename", [](const CardMenuState &m) { return m.docs(); }},
    {"mnuCardDocRemove", [](const CardMenuState &m) { return m.docs(); }},
    {"mnuCardCompManageAdd", [](const CardMenuState &m) { return m.status("Comp"); }},
    {"mnuCardCompManageMassiveChanges", [](const CardMenuState &m) { return m.workSelected(); }},
    {"mnuCardCompManageEdit", [](const CardMenuState &m) { return m.workSelected(); }},
    {"mnuCardCompManageRemove", [](const CardMenuState &m) { return m.workSelected(); }},
    {"mnuCardCompManageShowAsCard", [](const CardMenuState &m) { return m.workSelected(); }},
    {"mnuCardCompManageOnRec", [](const CardMenuState &m) { return m.workSelected() && m.s.selectedWorkInCollection; }},
    {"mnuCardCompManageCatalog", [](const CardMenuState &m) { return m.status("Comp"); }},
    {"mnuCardCompManageReport", [](const CardMenuState &m) { return m.status("Comp") && m.s.lv1Count > 0; }},
    {"mnuCardCompManageRefresh", [](const CardMenuState &m) { return m.status("Comp"); }},
    {"mnuCardRecGoto", [](const CardMenuState &m) { return m.status("Rec") && !m.s.selectedRecordingTag.isEmpty(); }},
    {"mnuCardRecRefresh", [](const CardMenuState &m) { return m.status("Rec"); }},
    {"mnuCardRecReport", [](const CardMenuState &m) { return m.status("Rec") && m.s.lv3Count > 0; }},
    {"mnuCardMediaAdd", [](const CardMenuState &m) { return m.status("Media"); }},
    {"mnuCardMediaAddFind", [](const CardMenuState &m) { return m.status("Media"); }},
    {"mnuCardMediaAddPaste", [](const CardMenuState &m) { return m.clipFiles && m.status("Media"); }},
    {"mnuCardMediaRefresh", [](const CardMenuState &m) { return m.status("Media"); }},
    {"mnuCardMediaUpdate", [](const CardMenuState &m) { return m.mediaSelected(); }},
    {"mnuCardMediaRename", [](const CardMenuState &m) { return m.mediaSelected(); }},
    {"mnuCardMediaRemove", [](const CardMenuState &m) { return m.mediaSelected(); }},
    {"mnuCardMediaOpen", [](const CardMenuState &m) { return m.mediaSelected() && !m.mediaMissing(); }},
    {"mnuCardMediaReport", [](const CardMenuState &m) { return m.status("Media") && m.s.lv5Count > 0; }},
    {"mnuCardMediaProperties",
     [](const CardMenuState &m) { return m.status("Media") && m.s.lv5Count > 0 && !m.mediaMissing(); }},
    {"mnuCardMediaExplore", [](const CardMenuState &m) { return m.mediaSelected(); }},
    {"mnuCardWebAdd", [](const CardMenuState &m) { return m.status("Web"); }},
    {"mnuCardWebEdit", [](const CardMenuState &m) { return m.linkSelected(); }},
    {"mnuCardWebRemove", [](const CardMenuState &m) { return m.linkSelected(); }},
    {"mnuCardWebOpen", [](const CardMenuState &m) { return m.linkSelected(); }},
    {"mnuCardWebReport", [](const CardMenuState &m) { return m.status("Web") && m.s.lv6Count > 0; }},
    {"mnuCardRelManage", [](const CardMenuState &m) { return m.status("Rel"); }},
    {"mnuCardRelReport", [](const CardMenuState &m) { return m.status("Rel") && m.s.lv7Count > 0; }},
    {"mnuCardRelGoTo", [](const CardMenuState &m) { return m.status("Rel") && m.s.lv7Count > 0; }},
    {"mnuCardRecContentsRefresh", [](const CardMenuState &m) { return m.status("RecContents"); }},
    {"mnuCardRecContentsManage", [](const CardMenuState &m) { return m.status("RecContents"); }},
    {"mnuCardRecContentsGoTo", [](const CardMenuState &m) { return m.status("RecContents") && m.artistFocus(); }},
    {"mnuCardRecContentsReport", [](const CardMenuState &m) { return m.status("RecContents"); }},
    {"mnuCardWorkCardExport",
     [](const CardMenuState &m) { return m.work && m.s.activeControlName == QLatin1String("RTB"); }},
    {"mnuCardWorkCardEdit",
     [](const CardMenuState &m) { return m.work && m.s.activeControlName == QLatin1String("RTB"); }},
    {"mnuCardWorkCardGoto",
     [](const CardMenuState &m) { return m.work && m.s.activeControlName == QLatin1String("LV") && m.s.lv3Count > 0; }},
};

bool clipboardHasPicture()
{
    // mimeData may be null, which counts as no picture.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasImage();
}

} // namespace

// Looks actions up by object name and passes over missing ones. It serves the toolbar buttons as
// well as menu items, because both are named QActions below the window.
void setItemsEnabled(const QObject &window, std::initializer_list<std::pair<const char *, bool>> states)
{
    for (const auto &[item, on] : states)
        if (QAction *a = window.findChild<QAction *>(QString::fromLatin1(item)))
            a->setEnabled(on);
}

// The kinds of window that can be reached from the tab strip. The Window menu uses the same test
// for its Fit and Current items, so a kind added here changes both.
bool isTabbedWindow(const QString &name)
{
    return name == QLatin1String("frmItem") || name == QLatin1String("frmQuery") || name == QLatin1String("frmWork");
}

// ---- Enabling ----

const QStringList &MDI::DisabledMenuNames()
{
    // Built on the first call and kept for the rest of the run, so the menu table is converted to
    // QStrings once.
    static const QStringList names = [] {
        QStringList out;
        for (const MdiMenuItem &i : mdiMenuItems())
            if (i.disabled)
                out << QString::fromUtf16(i.name);
        return out;
    }();
    return names;
}

void MDI::DisableMenuFamily(const QString &prefix)
{
    // Only names the table lists as disabled are touched, and only those starting with the prefix:
    // a listed mnuCardWebAdd is greyed by "mnuCard" but not by "mnuShow". Items outside the list
    // keep the state they have.
    for (const QString &name : DisabledMenuNames())
        if (name.startsWith(prefix))
            if (QAction *a = findChild<QAction *>(name))
                a->setEnabled(false);
}

void MDI::EnableMnuCard()
{
    IFormWindow *child = activeChild();
    if (!child) {
        // The headings, "Add new media" too, keep their state: every submenu opens with its items greyed.
        DisableMenuFamily(QStringLiteral("mnuCard"));
        return;
    }
    CardMenuState m;
    const QString name = child->formName();
    if (ICardCommandTarget *target = child->commandTarget()) {
        try {
            // The state is read before the flags are set. If cardState throws, card and work are
            // both still false, and the rules that depend on them grey their items.
            m.s = target->cardState();
            m.card = name == QLatin1String("frmItem");
            m.work = name == QLatin1String("frmWork");
        } catch (const std::exception &) {
            // a state that cannot be read counts as nothing shown
        }
    }
    // The clipboard is sampled at this moment, so the paste items follow a later copy only when
    // this method runs again.
    m.clipPicture = clipboardHasPicture();
    m.clipFiles = ClipboardHasFiles();
    // Reads the toolbar buttons rather than the card, so the menu's Back and Forward items agree
    // with the buttons set by ManageImagesDocsTextBox. A missing button counts as off.
    const auto on = [this](const char *key) {
        QAction *a = findChild<QAction *>(QString::fromLatin1(key));
        return a && a->isEnabled();
    };
    m.back1 = on("Back1");
    m.forward1 = on("Forward1");
    m.back2 = on("Back2");
    m.forward2 = on("Forward2");
    // Every rule sets its item on or off outright, so nothing left from the previous child
    // survives and no clearing pass is needed.
    for (const CardRule &r : cardRules)
        if (QAction *a = findChild<QAction *>(QString::fromLatin1(r.item)))
            a->setEnabled(r.enabled(m));
}

void MDI::EnableMnuShow()
{
    IFormWindow *child = activeChild();
    if (!child) {
        DisableMenuFamily(QStringLiteral("mnuShow"));
        return;
    }
    // Any window other than a frmItem turns all seven items off, whatever its tag says.
    const bool card = child->formName() == QLatin1String("frmItem");
    // The kind of card decides which panels it offers. A Cps card gets Comp and Rec, a Pfr card
    // Rec without Comp, and a Rec card RecContents; Doc, Web, Media and Rel are open to every
    // kind.
    const QString kind = TipoFromKey(child->formTag());
    setItemsEnabled(*this, {
                               {"mnuShowDoc", card},
                               {"mnuShowComp", card && kind == QLatin1String("Cps")},
                               {"mnuShowRec", card && (kind == QLatin1String("Cps") || kind == QLatin1String("Pfr"))},
                               {"mnuShowWeb", card},
                               {"mnuShowMedia", card},
                               {"mnuShowRel", card},
                               {"mnuShowRecContents", card && kind == QLatin1String("Rec")},
                           });
}

void MDI::EnableMnuTools()
{
    IFormWindow *child = activeChild();
    // Having no child gives false like a child of another kind, so this menu needs no separate
    // branch for an empty window.
    const bool card = child && child->formName() == QLatin1String("frmItem");
    for (const char *item : {"mnuToolsGoogleGeneric", "mnuToolsGoogleImages", "mnuToolsAmazon"})
        if (QAction *a = findChild<QAction *>(QString::fromLatin1(item)))
            a->setEnabled(card);
}

void MDI::EnableMnuZoom()
{
    IFormWindow *child = activeChild();
    const bool pic = child && child->formName() == QLatin1String("frmPic");
    // The position in the zoom box, not the percentage, decides which way the picture can still
    // go.
    const int index = m_cboPic->currentIndex();
    // Zoom in stops at index 1 and Zoom out at index 10. On a frmPic at index 1 only Out and None
    // are enabled, at index 10 only In and None, at index 5 all three; without a frmPic all three
    // are off.
    setItemsEnabled(
        *this,
        {{"mnuToolsZoomIn", pic && index != 1}, {"mnuToolsZoomOut", pic && index != 10}, {"mnuToolsZoomNone", pic}});
}

void MDI::EnableMnuWindow()
{
    IFormWindow *child = activeChild();
    if (!child) {
        DisableMenuFamily(QStringLiteral("mnuWindow"));
        return;
    }
    // Fit and Current need a tabbed kind of window; a picture window, for one, leaves both greyed.
    const bool fit = isTabbedWindow(child->formName());
    // The tiling items and All need no more than an active child, already established above. The
    // last three depend on how many windows of their kind are open, not on which one is active.
    setItemsEnabled(*this, {
                               {"mnuWindowFit", fit},
                               {"mnuWindowCurrent", fit},
                               {"mnuWindowTileH", true},
                               {"mnuWindowTileV", true},
                               {"mnuWindowTileC", true},
                               {"mnuWindowAll", true},
                               {"mnuWindowPic", CountFormInstances(QStringLiteral("frmPic")) > 0},
                               {"mnuWindowCards", CountFormInstances(QStringLiteral("frmItem")) > 0},
                               {"mnuWindowWorks", CountFormInstances(QStringLiteral("frmWork")) > 0},
                           });
}

} // namespace vl
