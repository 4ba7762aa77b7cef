#include "mainwin/ui/mdi.h"

#include "core/cardcommands.h"
#include "core/cardkeys.h"
#include "core/configfile.h"
#include "core/iconregistry.h"
#include "core/iwindowregistry.h"
#include "core/launchers.h"
#include "core/ui/formregistry.h"
#include "mainwin/ui/mdimenus.h"
#include "mainwin/ui/mdiparts.h"
#include "winutil/clipboardfiles.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

#include <utility>

// The Show and Card menus over the card protocol, the card toolbars and the tab strip of open windows.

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
    {"mnuShowDoc", CardPanel::Docs},  {"mnuShowComp", CardPanel::Comp},
    {"mnuShowRec", CardPanel::Rec},   {"mnuShowWeb", CardPanel::Web},
    {"mnuShowMedia", CardPanel::Media}, {"mnuShowRel", CardPanel::Rel},
    {"mnuShowRecContents", CardPanel::RecContents},
};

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

// The submenu a card shows as its popup.
const char *cardMenuName(CardMenu menu)
{
    switch (menu) {
    case CardMenu::Window: return "mnuWindow";
    case CardMenu::Show: return "mnuShow";
    case CardMenu::CardImages: return "mnuCardImagesMenu";
    case CardMenu::CardDoc: return "mnuCardDocMenu";
    case CardMenu::CardComp: return "mnuCardCompMenu";
    case CardMenu::CardRec: return "mnuCardRecMenu";
    case CardMenu::CardRecContents: return "mnuCardRecContentsMenu";
    case CardMenu::CardMedia: return "mnuCardMediaMenu";
    case CardMenu::CardWeb: return "mnuCardWebMenu";
    case CardMenu::CardRel: return "mnuCardRelMenu";
    case CardMenu::CardWorkCard: return "mnuCardWorkCardMenu";
    }
    return "";
}

// Enables or disables each named action of the window.
void setItemsEnabled(const QObject &window, std::initializer_list<std::pair<const char *, bool>> states)
{
    for (const auto &[item, on] : states)
        if (QAction *a = window.findChild<QAction *>(QString::fromLatin1(item)))
            a->setEnabled(on);
}

bool isTabbedWindow(const QString &name)
{
    return name == QLatin1String("frmItem") || name == QLatin1String("frmQuery") || name == QLatin1String("frmWork");
}

} // namespace

// ---- The active child ----

void MDI::childActivated(IFormWindow &child)
{
    m_activeChild = &child;
}

void MDI::childDeactivated(IFormWindow &child)
{
    if (m_activeChild == &child)
        m_activeChild = nullptr;
}

void MDI::childClosed(IFormWindow &child)
{
    if (m_activeChild == &child)
        m_activeChild = nullptr;
}

IFormWindow *MDI::activeChild() const
{
    if (m_activeChild)
        return m_activeChild;
    QMdiSubWindow *sub = m_area->activeSubWindow();
    return sub && sub->widget() ? FormRegistry::instance().formOf(sub->widget()) : nullptr;
}

void MDI::runCardItem(const CardCommandCall &call)
{
    RunCardMenuCommand(call);
}

// ---- Wiring ----

void MDI::wireCardMenus()
{
    for (const CardItem &c : cardItems) {
        QAction *a = findChild<QAction *>(QString::fromLatin1(c.item));
        if (!a)
            continue;
        CardCommandCall call{c.command};
        call.replace = c.replace;
        connect(a, &QAction::triggered, this, [this, call] { runCardItem(call); });
    }
    const auto special = [this](const char *item, auto run) {
        if (QAction *a = findChild<QAction *>(QString::fromLatin1(item)))
            connect(a, &QAction::triggered, this, run);
    };
    special("mnuCardCompManageMassiveChanges", [this] { MassiveChanges(QStringLiteral("Work")); });
    special("mnuCardCompManageOnRec", [this] { openRecordingsOfWork(); });
    special("mnuCardRecGoto", [this] { goToRecordingCard(); });
    for (const ShowItem &i : showItems) {
        if (QAction *a = findChild<QAction *>(QString::fromLatin1(i.item))) {
            a->setCheckable(true);
            connect(a, &QAction::triggered, this, [this, a, panel = i.panel] {
                // The click toggles the mark; the handler sets it as the panel shown says.
                a->setChecked(!a->isChecked());
                ShowPanel(panel);
            });
        }
    }
}

void MDI::wireToolbarButtons()
{
    for (const MdiToolbarButton &b : mdiToolbarButtons()) {
        auto *bar = findChild<QToolBar *>(QString::fromUtf16(b.toolbar));
        if (!bar)
            continue;
        const QString key = QString::fromUtf16(b.key);
        const QString item = QString::fromUtf16(b.item);
        const ImageList list = bar->objectName() == QLatin1String("tbrRadar") ? ImageList::ILRadar : ImageList::IL16;
        switch (b.style) {
        case MdiButtonStyle::Separator:
            bar->addSeparator();
            continue;
        case MdiButtonStyle::Placeholder:
            if (key == QLatin1String("txtImage"))
                bar->addWidget(m_txtImage)->setObjectName(key + QStringLiteral("Holder"));
            else if (key == QLatin1String("txtDoc"))
                bar->addWidget(m_txtDoc)->setObjectName(key + QStringLiteral("Holder"));
            else
                bar->addWidget(m_cboPic)->setObjectName(key + QStringLiteral("Holder"));
            continue;
        default:
            break;
        }
        auto *a = new QAction(IconRegistry::icon(list, QString::fromUtf16(b.image)), QString::fromUtf16(b.caption), bar);
        a->setObjectName(key);
        a->setToolTip(QString::fromUtf16(b.tooltip));
        a->setEnabled(!b.disabled);
        if (b.style == MdiButtonStyle::DropDown) {
            auto *button = new QToolButton(bar);
            button->setDefaultAction(a);
            button->setPopupMode(QToolButton::MenuButtonPopup);
            button->setAutoRaise(true);
            button->setObjectName(key + QStringLiteral("Button"));
            QMenu *menu = findChild<QMenu *>(item + QStringLiteral("Menu"));
            // Qt's own drop-down would not run the family's enabling first; ours does, below the band.
            connect(button, &QToolButton::triggered, this, [this, button, menu, key](QAction *chosen) {
                if (chosen->objectName() == key && (key == QLatin1String("Images") || key == QLatin1String("Docs")))
                    showDropDown(button, menu);
            });
            button->setMenu(menu);
            bar->addWidget(button);
            continue;
        }
        if (b.style == MdiButtonStyle::Check) {
            a->setCheckable(true);
            bar->addAction(a);
            if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(a)))
                button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            continue;
        }
        bar->addAction(a);
        if (key == QLatin1String("ToolsAmazon")) {
            connect(a, &QAction::triggered, this, [this, item] {
                IFormWindow *child = activeChild();
                if (child && child->formName() == QLatin1String("frmItem"))
                    runMenuItem(item);
            });
        } else if (QAction *menuItem = findChild<QAction *>(item)) {
            // The button runs its item's command even while the item waits for its menu's enabling.
            connect(a, &QAction::triggered, menuItem, [menuItem] {
                const bool was = menuItem->isEnabled();
                menuItem->setEnabled(true);
                menuItem->trigger();
                menuItem->setEnabled(was);
            });
        }
    }
    // The toolbox switch.
    if (QAction *toggle = findChild<QAction *>(QStringLiteral("PicToolboxHideShow"))) {
        connect(toggle, &QAction::toggled, this, [toggle](bool on) {
            toggle->setToolTip(on ? QStringLiteral("Hide toolbox") : QStringLiteral("Show toolbox"));
        });
        connect(toggle, &QAction::triggered, this, [this](bool on) { on ? ShowToolbox() : HideToolbox(); });
    }
    m_radarButton = findChild<QAction *>(QStringLiteral("Radar"));
    if (m_radarButton) {
        // What the pointer over the released switch reads.
        m_radarButton->setToolTip(QStringLiteral("Enable RADAR"));
        connect(m_radarButton, &QAction::triggered, this, &MDI::setRadarOn);
    }
    for (QToolBar *bar : findChildren<QToolBar *>())
        bar->adjustSize();
}

void MDI::showDropDown(QToolButton *button, QMenu *menu)
{
    if (menu)
        menu->exec(button->mapToGlobal(QPoint(0, button->height())));
}

// ---- Card toolbars and Show marks ----

void MDI::UncheckMnuShow()
{
    for (const ShowItem &i : showItems)
        if (QAction *a = findChild<QAction *>(QString::fromLatin1(i.item)))
            a->setChecked(false);
}

void MDI::CheckMnuShow()
{
    IFormWindow *child = activeChild();
    ICardCommandTarget *target = child ? child->commandTarget() : nullptr;
    if (!target || child->formName() != QLatin1String("frmItem"))
        return;
    const QString status = target->cardState().Status;
    for (const ShowItem &i : showItems)
        if (QAction *a = findChild<QAction *>(QString::fromLatin1(i.item)))
            a->setChecked(status == cardPanelKey(i.panel));
}

namespace {
// The buttons of the two card toolbars.
const char *const cardButtons[] = {"Images", "Back1", "Forward1", "Docs", "Back2", "Forward2"};
} // namespace

void MDI::EnableTbrsCard()
{
    for (const char *key : cardButtons)
        if (QAction *a = findChild<QAction *>(QString::fromLatin1(key)))
            a->setEnabled(true);
    m_txtImage->setEnabled(true);
    m_txtDoc->setEnabled(true);
}

void MDI::DisableAllTbrButtons()
{
    UncheckMnuShow();
    m_txtImage->clear();
    m_txtDoc->clear();
    for (const char *key : cardButtons)
        if (QAction *a = findChild<QAction *>(QString::fromLatin1(key)))
            a->setEnabled(false);
    m_txtImage->setEnabled(false);
    m_txtDoc->setEnabled(false);
}

void MDI::ManageImagesDocsTextBox(const QString &imagePos, const QString &docPos, bool back1, bool forward1,
                                  bool back2, bool forward2)
{
    const auto shown = [](const QString &t) { return t == QLatin1String("-1") ? QString() : t; };
    m_txtImage->setText(shown(imagePos));
    m_txtDoc->setText(shown(docPos));
    setItemsEnabled(*this, {
        {"Back1", back1}, {"Forward1", forward1}, {"Back2", back2}, {"Forward2", forward2}});
}

// ---- Enabling ----

const QStringList &MDI::DisabledMenuNames()
{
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
        QAction *a = findChild<QAction *>(QString::fromLatin1(key));
        return a && a->isEnabled();
    };
    m.back1 = on("Back1");
    m.forward1 = on("Forward1");
    m.back2 = on("Back2");
    m.forward2 = on("Forward2");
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
    const bool card = child->formName() == QLatin1String("frmItem");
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
    const bool card = child && child->formName() == QLatin1String("frmItem");
    for (const char *item : {"mnuToolsGoogleGeneric", "mnuToolsGoogleImages", "mnuToolsAmazon"})
        if (QAction *a = findChild<QAction *>(QString::fromLatin1(item)))
            a->setEnabled(card);
}

void MDI::EnableMnuZoom()
{
    IFormWindow *child = activeChild();
    const bool pic = child && child->formName() == QLatin1String("frmPic");
    const int index = m_cboPic->currentIndex();
    setItemsEnabled(*this, {
        {"mnuToolsZoomIn", pic && index != 1}, {"mnuToolsZoomOut", pic && index != 10}, {"mnuToolsZoomNone", pic}});
}

void MDI::EnableMnuWindow()
{
    IFormWindow *child = activeChild();
    if (!child) {
        DisableMenuFamily(QStringLiteral("mnuWindow"));
        return;
    }
    const bool fit = isTabbedWindow(child->formName());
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

// ---- Show ----

void MDI::ShowPanel(CardPanel panel)
{
    IFormWindow *child = activeChild();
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
    const CardState s = target->cardState();
    const qint32 workId = qint32(LeadingNumber(s.selectedWorkTag));
    if (workId == 0)
        return;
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
    OpenNewFormMassChanges(tipo, qint32(LeadingNumber(child->formTag())));
}

// ---- Zoom box ----

void MDI::FillZoomBox(const QStringList &entries, int selected)
{
    const QSignalBlocker quiet(m_cboPic);
    m_cboPic->clear();
    m_cboPic->addItems(entries);
    m_cboPic->setCurrentIndex(selected);
}

void MDI::zoomChosen(int)
{
    IFormWindow *child = activeChild();
    if (!child || child->formName() != QLatin1String("frmPic"))
        return;
    if (LockCboPic) {
        LockCboPic = false;
        return;
    }
    CardCommandCall call{CardCommand::ResizeForm};
    call.zoom = qint16(LeadingNumber(m_cboPic->currentText()));
    runCardItem(call);
}

// ---- Tab strip ----

void MDI::AddWindowTab(const QString &caption, const QString &tag, const QString &iconKey)
{
    QString shown = caption;
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // Line breaks and other control characters would break the strip's single line.
    for (QChar &c : shown)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    const int i = m_ts->addTab(IconRegistry::icon(ImageList::IL16, iconKey), shown);
    m_ts->setTabData(i, tag);
    m_ts->setTabToolTip(i, caption);
}

void MDI::AttivaTab(const QString &tag)
{
    for (int i = 0; i < m_ts->count(); ++i)
        if (m_ts->tabData(i).toString() == tag)
            m_ts->setCurrentIndex(i);
}

void MDI::RimuoviTab(const QString &tag)
{
    for (int i = 0; i < m_ts->count(); ++i) {
        if (m_ts->tabData(i).toString() == tag) {
            m_ts->removeTab(i);
            return;
        }
    }
}

void MDI::tabClicked(int index)
{
    if (index < 0)
        return;
    const QString tag = m_ts->tabData(index).toString();
    for (IFormWindow *w : windowRegistry().loadedWindows()) {
        if (isTabbedWindow(w->formName()) && w->formTag() == tag) {
            w->bringToFront();
            return;
        }
    }
}

} // namespace vl
