#include "mainwin/ui/cardshowmenus.h"

#include "core/cardcommands.h"
#include "core/cardkeys.h"
#include "core/configfile.h"
#include "core/launchers.h"
#include "mainwin/ui/mdi.h"
#include "mainwin/ui/mdiparts.h"
#include "winutil/clipboardfiles.h"

#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

namespace vl {

namespace {

using C = CardCommand;

// A Card-menu item and the member it runs on the active child.
struct CardItem
{
    const char *item;
    CardCommand command;
    bool replace;
};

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

// What the Card menu's rules read: the active child, its state, the clipboard and the four navigation buttons.
struct CardMenuState
{
    bool card = false;
    bool work = false;
    CardState s;
    bool clipPicture = false;
    bool clipFiles = false;
    bool back1 = false, forward1 = false, back2 = false, forward2 = false;

    bool status(const char *key) const { return card && s.Status == QLatin1String(key); }
    bool imagePanel() const { return card && s.Panel; }
    bool images() const { return card && s.imageCount > 0 && imagePanel(); }
    bool docs() const { return status("Docs") && s.docCount > 0; }
    bool workSelected() const { return status("Comp") && s.hasSelectedWork; }
    bool mediaSelected() const { return status("Media") && s.hasSelectedMedia; }
    bool mediaMissing() const { return s.hasSelectedMedia && s.selectedMediaGhosted; }
    bool linkSelected() const { return status("Web") && s.hasSelectedWebLink; }
    bool artistFocus() const
    {
        return s.activeControlName == QLatin1String("LvRec") && s.activeControlIndex == 1 && s.lvRec1Count > 0;
    }
};

struct CardRule
{
    const char *item;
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
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasImage();
}

// The Card items the main window carries out itself, on the active child.
void openRecordingsOfWork(IFormWindow *child)
{
    ICardCommandTarget *target = child ? child->commandTarget() : nullptr;
    if (!target)
        return;
    const CardState s = target->cardState();
    const qint32 workId = qint32(LeadingNumber(s.selectedWorkTag));
    if (workId == 0)
        return;
    if (const qint32 rec = OpenNewFormRecList(workId, s.selectedWorkText))
        OpenCard(rec, QStringLiteral("Rec"));
}

void goToRecordingCard(IFormWindow *child)
{
    ICardCommandTarget *target = child ? child->commandTarget() : nullptr;
    if (!target)
        return;
    OpenCard(qint32(LeadingNumber(target->cardState().selectedRecordingTag)), QStringLiteral("Rec"));
}

// The mass changes of the works of the active composer card.
void massiveChanges(IFormWindow *child, const QString &tipo)
{
    if (!child)
        return;
    OpenNewFormMassChanges(tipo, qint32(LeadingNumber(child->formTag())));
}

} // namespace

CardShowMenus::CardShowMenus(MDI &frame) : QObject(&frame), m_frame(frame)
{
    for (const CardItem &c : cardItems) {
        QAction *a = frame.findChild<QAction *>(QString::fromLatin1(c.item));
        if (!a)
            continue;
        CardCommandCall call{c.command};
        call.replace = c.replace;
        connect(a, &QAction::triggered, this, [call] { RunCardMenuCommand(call); });
    }
    const auto special = [this](const char *item, auto run) {
        if (QAction *a = m_frame.findChild<QAction *>(QString::fromLatin1(item)))
            connect(a, &QAction::triggered, this, run);
    };
    special("mnuCardCompManageMassiveChanges",
            [this] { massiveChanges(m_frame.activeChild(), QStringLiteral("Work")); });
    special("mnuCardCompManageOnRec", [this] { openRecordingsOfWork(m_frame.activeChild()); });
    special("mnuCardRecGoto", [this] { goToRecordingCard(m_frame.activeChild()); });
    for (const ShowItem &i : showItems) {
        if (QAction *a = frame.findChild<QAction *>(QString::fromLatin1(i.item))) {
            a->setCheckable(true);
            connect(a, &QAction::triggered, this, [this, a, panel = i.panel] {
                // The click toggles the mark; the handler sets it as the panel shown says.
                a->setChecked(!a->isChecked());
                ShowPanel(panel);
            });
        }
    }
}

// ---- Show marks ----

void CardShowMenus::UncheckMnuShow()
{
    for (const ShowItem &i : showItems)
        if (QAction *a = m_frame.findChild<QAction *>(QString::fromLatin1(i.item)))
            a->setChecked(false);
}

void CardShowMenus::CheckMnuShow()
{
    IFormWindow *child = m_frame.activeChild();
    ICardCommandTarget *target = child ? child->commandTarget() : nullptr;
    if (!target || child->formName() != QLatin1String("frmItem"))
        return;
    const QString status = target->cardState().Status;
    for (const ShowItem &i : showItems)
        if (QAction *a = m_frame.findChild<QAction *>(QString::fromLatin1(i.item)))
            a->setChecked(status == cardPanelKey(i.panel));
}

// ---- Show ----

void CardShowMenus::ShowPanel(CardPanel panel)
{
    IFormWindow *child = m_frame.activeChild();
    ICardCommandTarget *target = child ? child->commandTarget() : nullptr;
    if (!target)
        return;
    try {
        if (target->cardState().Status == cardPanelKey(panel))
            return;
    } catch (const std::exception &) {
        return;
    }
    UncheckMnuShow();
    SwitchCardPanel(*target, panel);
    for (const ShowItem &i : showItems)
        if (i.panel == panel)
            if (QAction *a = m_frame.findChild<QAction *>(QString::fromLatin1(i.item)))
                a->setChecked(true);
}

// ---- Popups ----

void CardShowMenus::ShowCardPopup(CardMenu menu)
{
    QMenu *m = m_frame.findChild<QMenu *>(QString::fromLatin1(cardMenuName(menu)));
    if (!m)
        return;
    // Returns once the popup has closed, as the card's deferral needs.
    m->exec(QCursor::pos());
}

// ---- Enabling ----

void CardShowMenus::EnableMnuCard()
{
    IFormWindow *child = m_frame.activeChild();
    if (!child) {
        // The headings, "Add new media" too, keep their state: every submenu opens with its items greyed.
        disableMenuFamily(m_frame, QStringLiteral("mnuCard"));
        return;
    }
    CardMenuState m;
    const QString name = child->formName();
    if (ICardCommandTarget *target = child->commandTarget()) {
        try {
            m.s = target->cardState();
            m.card = name == QLatin1String("frmItem");
            m.work = name == QLatin1String("frmWork");
        } catch (const std::exception &) {
            // a state that cannot be read counts as nothing shown
        }
    }
    m.clipPicture = clipboardHasPicture();
    m.clipFiles = ClipboardHasFiles();
    const auto on = [this](const char *key) {
        QAction *a = m_frame.findChild<QAction *>(QString::fromLatin1(key));
        return a && a->isEnabled();
    };
    m.back1 = on("Back1");
    m.forward1 = on("Forward1");
    m.back2 = on("Back2");
    m.forward2 = on("Forward2");
    for (const CardRule &r : cardRules)
        if (QAction *a = m_frame.findChild<QAction *>(QString::fromLatin1(r.item)))
            a->setEnabled(r.enabled(m));
}

void CardShowMenus::EnableMnuShow()
{
    IFormWindow *child = m_frame.activeChild();
    if (!child) {
        disableMenuFamily(m_frame, QStringLiteral("mnuShow"));
        return;
    }
    const bool card = child->formName() == QLatin1String("frmItem");
    const QString kind = TipoFromKey(child->formTag());
    setItemsEnabled(m_frame, {
                                 {"mnuShowDoc", card},
                                 {"mnuShowComp", card && kind == QLatin1String("Cps")},
                                 {"mnuShowRec", card && (kind == QLatin1String("Cps") || kind == QLatin1String("Pfr"))},
                                 {"mnuShowWeb", card},
                                 {"mnuShowMedia", card},
                                 {"mnuShowRel", card},
                                 {"mnuShowRecContents", card && kind == QLatin1String("Rec")},
                             });
}

} // namespace vl
