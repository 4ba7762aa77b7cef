#include "mainwin/ui/mainmenus.h"

#include "core/cardcommands.h"
#include "core/configfile.h"
#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/itemkind.h"
#include "core/iwindowfactory.h"
#include "core/iwindowregistry.h"
#include "core/launchers.h"
#include "core/ui/formregistry.h"
#include "core/ui/frmdisclaimer.h"
#include "core/ui/frmsplash.h"
#include "core/ui/help.h"
#include "core/ui/popmenu.h"
#include "core/ui/windowhelpers.h"
#include "items/ui/programitems.h"
#include "mainwin/ui/cardshowmenus.h"
#include "mainwin/ui/cardtoolbars.h"
#include "mainwin/ui/mdi.h"
#include "mainwin/ui/mdimenus.h"
#include "mainwin/ui/mdiparts.h"
#include "mainwin/ui/toolboxpane.h"
#include "mainwin/websearch.h"
#include "platform/idesktop.h"
#include "platform/shell.h"
#include "platform/ui/modalrunner.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>

namespace vl {

namespace {

// The Tools and Window menus' own steps, the web searches and their notice.

void closeWindowsNamed(const QString &formName)
{
    for (IFormWindow *w : windowRegistry().loadedWindows()) {
        if (w->formName().compare(formName, Qt::CaseInsensitive) != 0)
            continue;
        if (QWidget *widget = FormRegistry::widgetOf(w))
            widget->close();
    }
}

void tile(QMdiArea *mdiArea, Qt::Orientation orientation)
{
    // Side by side (vertical tiling) or one under the other (horizontal), each the area's whole other side.
    QList<QMdiSubWindow *> shown;
    for (QMdiSubWindow *w : mdiArea->subWindowList())
        if (w->isVisible() && !w->isMinimized())
            shown << w;
    if (shown.isEmpty())
        return;
    const QRect area = mdiArea->viewport()->rect();
    const int n = int(shown.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow *w = shown.at(i);
        if (w->isMaximized())
            w->showNormal();
        if (orientation == Qt::Horizontal) {
            const int h = area.height() / n;
            w->setGeometry(0, i * h, area.width(), i == n - 1 ? area.height() - i * h : h);
        } else {
            const int wd = area.width() / n;
            w->setGeometry(i * wd, 0, i == n - 1 ? area.width() - i * wd : wd, area.height());
        }
    }
}

void showAbout(QWidget *owner)
{
    SplashAsAbout = true;
    frmSplash about(owner);
    execModal(about);
    SplashAsAbout = false;
}

void cleanupDatabase(QWidget *frame)
{
    if (!OpenNewFormCleanup())
        return;
    MaintenanceSettings.Compact = 1;
    MaintenanceSettings.Backup = 1;
    ExitWithoutPrompt = true;
    frame->close();
}

// Opens the address made of the search words of the card key; an item that cannot be read opens nothing.
void openSearch(const IFormWindow *child, const std::function<QString(const QString &)> &address)
{
    if (!child || !Cn)
        return;
    try {
        const QString words = SearchWords(*Cn, child->formTag());
        if (!words.isEmpty())
            ShellOpen(address(words));
    } catch (const std::exception &) {
    }
}

void searchItemOnWeb(const IFormWindow *child, bool images)
{
    openSearch(child, [images](const QString &words) { return WebSearchAddress(words, images); });
}

void searchItemInShop(const IFormWindow *child)
{
    openSearch(child, &ShopSearchAddress);
}

// The notice before an online import; which: "QueryWeb" or "Allmusic".
void showWebDisclaimer(QWidget *owner, const QString &which)
{
    const QString key =
        which == QLatin1String("QueryWeb") ? QStringLiteral("QueryWebDisc") : QStringLiteral("Allmusic");
    const QString value = ReadIni(QStringLiteral("Checks"), key, ConfigFile);
    // "1" and any other text but "0" mean: not again.
    if (!value.isEmpty() && value != QLatin1String("0"))
        return;
    frmDisclaimer notice(owner);
    notice.Message = QStringLiteral("We are not responsible of the accuracy of the information.\n"
                                    "Moreover, layout modifications on remote websites could cause wrong feedback.\n"
                                    "If this happens, we cannot offer 100% guarantee for the full functionality "
                                    "restoration.\n"
                                    "Users remain solely responsible for the use of the information.");
    notice.fIcon = QStringLiteral("Info");
    notice.ShowCheck = value == QLatin1String("0");
    execModal(notice);
    QString stored = value;
    if (notice.Checked && value == QLatin1String("0"))
        stored = QStringLiteral("1");
    else if (!notice.Checked)
        stored = QStringLiteral("0");
    WriteIni(QStringLiteral("Checks"), key, stored, ConfigFile);
}

void showDropDown(QToolButton *button, QMenu *menu)
{
    if (menu)
        menu->exec(button->mapToGlobal(QPoint(0, button->height())));
}

} // namespace

MainMenus::MainMenus(MDI &frame, QLabel *statusLabel) : QObject(&frame), m_frame(frame)
{
    m_popMenu = new PopMenu(&frame);
    m_popMenu->setOfficeXPStyle(MiscSettings.Menu != 0);
    m_popMenu->setFontName(QStringLiteral("Tahoma"));
    frame.menuBar()->setObjectName(QStringLiteral("MenuBar"));
    QMenuBar *bar = frame.menuBar();
    // Actions first, pictures and help texts once the control serves the window.
    buildMdiMenus(bar, nullptr);
    m_popMenu->AttachForm(&frame);
    for (const MdiMenuItem &i : mdiMenuItems()) {
        const QString name = QString::fromUtf16(i.name);
        const QString image = QString::fromUtf16(i.image);
        if (!image.isEmpty())
            m_popMenu->setItemImage(name, IconRegistry::index(ImageList::IL16, image) - 1);
        if (i.help && *i.help)
            m_popMenu->setItemHelpText(name, QString::fromUtf16(i.help));
    }
    connect(m_popMenu, &PopMenu::MenuSelect, this, [this, statusLabel](const QString &name, int, bool closed) {
        showMenuHelp(statusLabel, *m_popMenu, name, closed);
    });
    wireMenus();
    wireMenuOpening();
}

const QList<MainMenus::MenuCommand> &MainMenus::menuCommands()
{
    const auto newItem = [](qint16 kind) {
        return [kind](MainMenus &) {
            if (Cn)
                ProgramItems().AggiungiItem(kind, true);
        };
    };
    const auto list = [](const char *key) {
        return [key](MainMenus &m) { m.m_frame.toolboxPane()->listCommand(QString::fromLatin1(key)); };
    };
    const auto manage = [](qint16 kind) {
        return [kind](MainMenus &) { OpenNewFormManageFull(ItemKind::info(kind)->code); };
    };
    const auto launch = [](void (*launcher)()) { return [launcher](MainMenus &) { launcher(); }; };
    const auto closeNamed = [](const char *form) {
        return [form](MainMenus &m) { closeWindowsNamed(QString::fromLatin1(form)); };
    };
    const auto zoom = [](qint16 pointer, bool setZoom) {
        return [pointer, setZoom](MainMenus &m) {
            CardCommandCall image{CardCommand::Image1};
            image.zoom = pointer;
            RunCardMenuCommand(image);
            if (setZoom) {
                CardCommandCall z{CardCommand::Zoom};
                z.zoom = pointer;
                RunCardMenuCommand(z);
            }
        };
    };
    const auto run = [](const char *item) { return [item](MainMenus &m) { m.runProgram(QString::fromLatin1(item)); }; };
    static const QList<MenuCommand> commands{
        {"mnuFileCps", nullptr, newItem(ItemKind::Composer)},
        {"mnuFilePfr", nullptr, newItem(ItemKind::Performer)},
        {"mnuFileRec", nullptr, newItem(ItemKind::Recording)},
        {"mnuFileUser", nullptr, newItem(ItemKind::Custom)},
        {"mnuFileExit", nullptr, [](MainMenus &m) { m.m_frame.close(); }},
        {"mnuToolboxGoto", nullptr, list("GoToCard")},
        {"mnuToolboxRefresh", nullptr, list("Refresh")},
        {"mnuToolboxAdd", nullptr, list("New")},
        {"mnuToolboxEdit", nullptr, list("Edit")},
        {"mnuToolboxDelete", nullptr, list("Delete")},
        {"mnuToolboxMigrate", nullptr, list("Migrate")},
        {"mnuManageGenres", "frmManageFull", manage(ItemKind::Genre)},
        {"mnuManageLabels", "frmManageFull", manage(ItemKind::Label)},
        {"mnuManageSupports", "frmManageFull", manage(ItemKind::Support)},
        {"mnuManageSources", "frmManageFull", manage(ItemKind::Source)},
        {"mnuToolsQuick", "frmQuick",
         [](MainMenus &) {
             const QuickSearchResult r = OpenNewFormQuick();
             if (r.RetId != 0)
                 OpenCard(r.RetId, r.Tipo);
         }},
        {"mnuToolsManageClass", "frmClass", launch(&OpenNewFormClass)},
        {"mnuToolsBatchImportCps", "frmSearchAllCps",
         [](MainMenus &) { OpenNewFormSearchAllCps(QStringLiteral("Cps")); }},
        {"mnuToolsBatchImportPfr", "frmSearchAllCps",
         [](MainMenus &) { OpenNewFormSearchAllCps(QStringLiteral("Pfr")); }},
        {"mnuToolsCatalogsUploads", "frmUpload", launch(&OpenNewFormUpload)},
        {"mnuToolsCatalogsDownloads", "frmDownload", launch(&OpenNewFormDownload)},
        {"mnuToolsCatalogsList", "frmCatList", launch(&OpenNewFormCatList)},
        {"mnuToolsWebImportWorklist", "frmAllmusic",
         [](MainMenus &m) {
             showWebDisclaimer(&m.m_frame, QStringLiteral("Allmusic"));
             OpenNewFormAllmusic();
         }},
        {"mnuToolsWebImportRec", "frmQueryWeb",
         [](MainMenus &m) {
             showWebDisclaimer(&m.m_frame, QStringLiteral("QueryWeb"));
             OpenNewFormQueryWeb();
         }},
        {"mnuToolsWebImportFreeDB", "frmFreeDB", launch(&OpenNewFormFreeDB)},
        {"mnuToolsImport", "frmImportWiz", launch(&OpenFormImportWiz)},
        {"mnuToolsWebBuilder", "frmWeb", launch(&OpenNewFormWeb)},
        {"mnuToolsGoogleGeneric", nullptr, [](MainMenus &m) { searchItemOnWeb(m.m_frame.activeChild(), false); }},
        {"mnuToolsGoogleImages", nullptr, [](MainMenus &m) { searchItemOnWeb(m.m_frame.activeChild(), true); }},
        {"mnuToolsAmazon", nullptr, [](MainMenus &m) { searchItemInShop(m.m_frame.activeChild()); }},
        {"mnuToolsQuery", "frmQuery", launch(&OpenFormQuery)},
        {"mnuToolsGlobalStat", "frmStat", launch(&OpenNewFormStat)},
        {"mnuToolsZoomIn", nullptr, zoom(1, true)},
        {"mnuToolsZoomOut", nullptr, zoom(-1, true)},
        {"mnuToolsZoomNone", nullptr, zoom(0, false)},
        {"mnuToolsChar", "frmChar", launch(&OpenNewFormChar)},
        {"mnuToolsVolume", nullptr, run("mnuToolsVolume")},
        {"mnuToolsNotepad", nullptr, run("mnuToolsNotepad")},
        {"mnuToolsWordpad", nullptr, run("mnuToolsWordpad")},
        {"mnuToolsBrowser", nullptr, run("mnuToolsBrowser")},
        {"mnuToolsRecCheck", "frmRecCheck", launch(&OpenNewFormRecCheck)},
        {"mnuToolsAlign", "frmAlign", launch(&OpenNewFormAlign)},
        {"mnuToolsUpdateMedia", "frmMediaPath", [](MainMenus &) { OpenNewFormMediaPath(); }},
        {"mnuToolsCleanup", "frmCleanup", [](MainMenus &m) { cleanupDatabase(&m.m_frame); }},
        {"mnuToolsSettings", "frmSettings", [](MainMenus &) { OpenFormSettings(); }},
        {"mnuWindowFit", nullptr,
         [](MainMenus &m) {
             if (QMdiSubWindow *sub = m.m_frame.mdiArea()->activeSubWindow())
                 FitFormToMdi(*sub);
         }},
        {"mnuWindowCurrent", nullptr,
         [](MainMenus &m) {
             IFormWindow *child = m.m_frame.activeChild();
             const QString name = child ? child->formName() : QString();
             if (name == QLatin1String("frmItem") || name == QLatin1String("frmWork")
                 || name == QLatin1String("frmQuery"))
                 if (QWidget *widget = FormRegistry::widgetOf(child))
                     widget->close();
         }},
        {"mnuWindowPic", nullptr, closeNamed("frmPic")},
        {"mnuWindowCards", nullptr, closeNamed("frmItem")},
        {"mnuWindowWorks", nullptr, closeNamed("frmWork")},
        {"mnuWindowAll", nullptr, [](MainMenus &m) { m.m_frame.closeAllWindows(); }},
        {"mnuWindowTileH", nullptr, [](MainMenus &m) { tile(m.m_frame.mdiArea(), Qt::Horizontal); }},
        {"mnuWindowTileV", nullptr, [](MainMenus &m) { tile(m.m_frame.mdiArea(), Qt::Vertical); }},
        {"mnuWindowTileC", nullptr, [](MainMenus &m) { m.m_frame.mdiArea()->cascadeSubWindows(); }},
        {"mnuHelpHelp", nullptr, [](MainMenus &m) { SendHelpKey(&m.m_frame); }},
        {"mnuHelpWhatsNew", nullptr, [](MainMenus &m) { ShowHelp(HelpContext::WhatsNew, &m.m_frame); }},
        {"mnuHelpAbout", nullptr, [](MainMenus &m) { showAbout(&m.m_frame); }},
        {"mnuHelpSite", nullptr, [](MainMenus &) { openOnDesktop(QUrl(MiscSettings.MakerSite)); }},
    };
    return commands;
}

void MainMenus::runMenuItem(const QString &item)
{
    for (const MenuCommand &c : menuCommands()) {
        if (item != QLatin1String(c.item))
            continue;
        try {
            c.run(*this);
        } catch (const std::exception &e) {
            // A window that fails to open leaves the main window as it was.
            qCWarning(lcMdi, "%s failed: %s", c.item, e.what());
        }
        return;
    }
}

void MainMenus::refreshOpenable()
{
    QSet<QString> followed; // items whose toolbar buttons grey with them
    for (const MenuCommand &c : menuCommands()) {
        if (!c.form)
            continue;
        const QString item = QString::fromLatin1(c.item);
        followed.insert(item);
        if (QAction *a = m_frame.findChild<QAction *>(item))
            a->setEnabled(windowFactory().canOpen(QString::fromLatin1(c.form)));
    }
    for (auto it = m_programs.cbegin(); it != m_programs.cend(); ++it) {
        followed.insert(it.key());
        if (QAction *a = m_frame.findChild<QAction *>(it.key()))
            a->setEnabled(!it.value().isEmpty());
    }
    for (const MdiToolbarButton &b : mdiToolbarButtons()) {
        const QString item = QString::fromUtf16(b.item);
        if (b.style != MdiButtonStyle::Normal || !followed.contains(item))
            continue;
        QAction *button = m_frame.findChild<QAction *>(QString::fromUtf16(b.key));
        QAction *a = m_frame.findChild<QAction *>(item);
        if (button && a)
            button->setEnabled(a->isEnabled());
    }
    if (QAction *site = m_frame.findChild<QAction *>(QStringLiteral("mnuHelpSite")))
        site->setEnabled(!MiscSettings.MakerSite.isEmpty());
    // A submenu none of whose items can run is greyed as a whole.
    for (const char *sub :
         {"mnuToolsBatchImport", "mnuToolsCatalogs", "mnuToolsWebImport", "mnuToolsRun", "mnuToolsUtility"}) {
        QMenu *m = m_frame.findChild<QMenu *>(QString::fromLatin1(sub) + QStringLiteral("Menu"));
        if (!m)
            continue;
        bool any = false;
        for (QAction *a : m->actions())
            any = any || (!a->isSeparator() && a->isEnabled());
        m->menuAction()->setEnabled(any);
    }
}

void MainMenus::wireMenus()
{
    setHelpContextId(&m_frame, HelpContext::MainWindow);
    QSet<QString> wired;
    for (const MenuCommand &c : menuCommands()) {
        const QString name = QString::fromLatin1(c.item);
        wired.insert(name);
        if (QAction *a = m_frame.findChild<QAction *>(name))
            connect(a, &QAction::triggered, this, [this, name] { runMenuItem(name); });
    }
    for (const MdiMenuItem &i : mdiMenuItems()) {
        const QString name = QString::fromUtf16(i.name);
        QAction *a = m_frame.findChild<QAction *>(name);
        if (!a || a->menu() || a->isSeparator() || QString::fromUtf16(i.parent).isEmpty())
            continue;
        // Card and Show items run card commands; anything else without a command has nothing to run.
        const bool card = name.startsWith(QLatin1String("mnuCard")) || name.startsWith(QLatin1String("mnuShow"));
        if (!card && !wired.contains(name))
            a->setEnabled(false);
    }
    // The Run programs that this machine has.
    const auto find = [](std::initializer_list<const char *> names) {
        for (const char *n : names) {
            QString path = QStandardPaths::findExecutable(QString::fromLatin1(n));
            if (!path.isEmpty())
                return path;
        }
        return QString();
    };
    m_programs.insert(QStringLiteral("mnuToolsVolume"), find({"pavucontrol"}));
    m_programs.insert(QStringLiteral("mnuToolsNotepad"),
                      find({"gnome-text-editor", "gedit", "kwrite", "mousepad", "xed", "pluma", "featherpad"}));
    m_programs.insert(QStringLiteral("mnuToolsWordpad"), find({"lowriter", "libreoffice", "abiword", "calligrawords"}));
    m_programs.insert(QStringLiteral("mnuToolsBrowser"), find({"x-www-browser"}));
    wireToolbarButtons();
    refreshOpenable();
}

void MainMenus::wireMenuOpening()
{
    if (QMenu *toolbox = m_frame.findChild<QMenu *>(QStringLiteral("mnuToolbox"))) {
        connect(toolbox, &QMenu::aboutToShow, this, [this, toolbox] {
            const bool on = m_frame.isItemListVisible() && ToolboxSettings.Visible;
            for (QAction *a : toolbox->actions())
                if (!a->isSeparator())
                    a->setEnabled(on);
        });
    }
    const auto onShow = [this](const char *menu, auto run) {
        if (QMenu *m = m_frame.findChild<QMenu *>(QString::fromLatin1(menu)))
            connect(m, &QMenu::aboutToShow, this, run);
    };
    onShow("mnuWindow", [this] {
        EnableMnuWindow();
        fillWindowList(m_frame.findChild<QMenu *>(QStringLiteral("mnuWindow")));
    });
    onShow("mnuShow", [this] { m_frame.cardMenus()->EnableMnuShow(); });
    onShow("mnuHelp", [this] { refreshOpenable(); });
    onShow("mnuCard", [this] { m_frame.EnableMnuCard(); });
    onShow("mnuTools", [this] {
        refreshOpenable();
        EnableMnuTools();
    });
    onShow("mnuToolsZoomMenu", [this] { EnableMnuZoom(); });
    // A toolbar drop-down shows the submenu alone: it enables its family first.
    for (const char *sub : {"mnuCardImagesMenu", "mnuCardDocMenu"})
        onShow(sub, [this] { m_frame.EnableMnuCard(); });
    for (const char *sub :
         {"mnuToolsBatchImportMenu", "mnuToolsCatalogsMenu", "mnuToolsWebImportMenu", "mnuToolsGoogleMenu"})
        onShow(sub, [this] {
            refreshOpenable();
            EnableMnuTools();
        });
    if (QMenu *file = m_frame.findChild<QMenu *>(QStringLiteral("mnuFile")))
        connect(file, &QMenu::aboutToShow, m_popMenu, &PopMenu::RefreshMenus);
    // The Window menu pops up over the empty child-window area.
    QMdiArea *area = m_frame.mdiArea();
    connect(area, &QWidget::customContextMenuRequested, this, [this, area](const QPoint &pos) {
        if (area->childAt(pos) && area->childAt(pos) != area->viewport())
            return;
        if (QMenu *window = m_frame.findChild<QMenu *>(QStringLiteral("mnuWindow")))
            window->popup(area->mapToGlobal(pos));
    });
}

void MainMenus::wireToolbarButtons()
{
    for (const MdiToolbarButton &b : mdiToolbarButtons()) {
        auto *bar = m_frame.findChild<QToolBar *>(QString::fromUtf16(b.toolbar));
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
            bar->addWidget(m_frame.cardToolbars()->editor(key))->setObjectName(key + QStringLiteral("Holder"));
            continue;
        default:
            break;
        }
        auto *a =
            new QAction(IconRegistry::icon(list, QString::fromUtf16(b.image)), QString::fromUtf16(b.caption), bar);
        a->setObjectName(key);
        a->setToolTip(QString::fromUtf16(b.tooltip));
        a->setEnabled(!b.disabled);
        if (b.style == MdiButtonStyle::DropDown) {
            auto *button = new QToolButton(bar);
            button->setDefaultAction(a);
            button->setPopupMode(QToolButton::MenuButtonPopup);
            button->setAutoRaise(true);
            button->setObjectName(key + QStringLiteral("Button"));
            QMenu *menu = m_frame.findChild<QMenu *>(item + QStringLiteral("Menu"));
            // Qt's own drop-down would not run the family's enabling first; ours does, below the band.
            connect(button, &QToolButton::triggered, this, [button, menu, key](QAction *chosen) {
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
                IFormWindow *child = m_frame.activeChild();
                if (child && child->formName() == QLatin1String("frmItem"))
                    runMenuItem(item);
            });
        } else if (QAction *menuItem = m_frame.findChild<QAction *>(item)) {
            // The button runs its item's command even while the item waits for its menu's enabling.
            connect(a, &QAction::triggered, menuItem, [menuItem] {
                const bool was = menuItem->isEnabled();
                menuItem->setEnabled(true);
                menuItem->trigger();
                menuItem->setEnabled(was);
            });
        }
    }
    for (QToolBar *bar : m_frame.findChildren<QToolBar *>())
        bar->adjustSize();
}

void MainMenus::fillWindowList(QMenu *menu)
{
    if (!menu)
        return;
    for (QAction *a : std::as_const(m_windowList)) {
        menu->removeAction(a);
        delete a;
    }
    m_windowList.clear();
    QMdiArea *area = m_frame.mdiArea();
    const QList<QMdiSubWindow *> subs = area->subWindowList();
    if (subs.isEmpty())
        return;
    m_windowList << menu->addSeparator();
    int n = 0;
    for (QMdiSubWindow *sub : subs) {
        QString title = sub->windowTitle();
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        ++n;
        QAction *a = menu->addAction(n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(title) : title);
        a->setCheckable(true);
        a->setChecked(sub == area->activeSubWindow());
        connect(a, &QAction::triggered, this, [area, target = QPointer<QMdiSubWindow>(sub)] {
            if (target)
                area->setActiveSubWindow(target);
        });
        m_windowList << a;
    }
}

void MainMenus::runProgram(const QString &item)
{
    const QString program = m_programs.value(item);
    if (program.isEmpty())
        return;
    if (item == QLatin1String("mnuToolsVolume")) {
        // Not started again while the one we started runs.
        auto *running = m_frame.findChild<QProcess *>(QStringLiteral("VolumeControl"));
        if (running && running->state() != QProcess::NotRunning)
            return;
        delete running;
        auto *p = new QProcess(&m_frame);
        p->setObjectName(QStringLiteral("VolumeControl"));
        p->start(program, {});
        return;
    }
    QStringList args;
    if (item == QLatin1String("mnuToolsBrowser"))
        args << QStringLiteral("about:blank");
    QProcess::startDetached(program, args);
}

void MainMenus::EnableMnuTools()
{
    IFormWindow *child = m_frame.activeChild();
    const bool card = child && child->formName() == QLatin1String("frmItem");
    for (const char *item : {"mnuToolsGoogleGeneric", "mnuToolsGoogleImages", "mnuToolsAmazon"})
        if (QAction *a = m_frame.findChild<QAction *>(QString::fromLatin1(item)))
            a->setEnabled(card);
}

void MainMenus::EnableMnuZoom()
{
    IFormWindow *child = m_frame.activeChild();
    const bool pic = child && child->formName() == QLatin1String("frmPic");
    const int index = m_frame.cardToolbars()->zoomIndex();
    setItemsEnabled(
        m_frame,
        {{"mnuToolsZoomIn", pic && index != 1}, {"mnuToolsZoomOut", pic && index != 10}, {"mnuToolsZoomNone", pic}});
}

void MainMenus::EnableMnuWindow()
{
    IFormWindow *child = m_frame.activeChild();
    if (!child) {
        disableMenuFamily(m_frame, QStringLiteral("mnuWindow"));
        return;
    }
    const bool fit = isTabbedWindow(child->formName());
    setItemsEnabled(m_frame, {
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
