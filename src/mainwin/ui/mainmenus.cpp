/*
 * Binds menu items to what they run and keeps their enabling in step with the program's state. One
 * static table pairs an action with the form it opens, if it has one, and with a function;
 * wireMenus connects the rows, runCommand runs one and logs a failure, and refreshOpenable greys
 * rows whose form cannot open. Menus refresh themselves through aboutToShow, with the Card and
 * Show menus left to ICardMenuEnabling. The free functions at the top do the work on child
 * windows, web searches and notices, so that the table rows stay short.
 */
#include "mainwin/ui/mainmenus.h"

#include "core/cardcommands.h"
#include "core/configfile.h"
#include "core/iformwindow.h"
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
#include "mainwin/ui/icardmenuenabling.h"
#include "mainwin/ui/ichildwindows.h"
#include "mainwin/ui/mainwinactions.h"
#include "mainwin/ui/mdimenus.h"
#include "mainwin/ui/mdiparts.h"
#include "mainwin/websearch.h"
#include "platform/desktop/idesktop.h"
#include "platform/desktop/shell.h"
#include "platform/ui/modalrunner.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

namespace vl {

namespace {

// The Tools and Window menus' own steps, the web searches and their notice.

void closeWindowsNamed(const QString &formName)
{
    // Form names are compared without regard to case. A window without a widget is passed over,
    // and one that refuses its close event stays open while the loop goes on to the next.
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
    // Hidden and minimized children keep their place and take no share of the area.
    for (QMdiSubWindow *w : mdiArea->subWindowList())
        if (w->isVisible() && !w->isMinimized())
            shown << w;
    // Also keeps the divisions by n below from dividing by zero.
    if (shown.isEmpty())
        return;
    const QRect area = mdiArea->viewport()->rect();
    const int n = int(shown.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow *w = shown.at(i);
        // A maximized child is brought back to its normal state first, so that the geometry set
        // below applies to a normal window.
        if (w->isMaximized())
            w->showNormal();
        if (orientation == Qt::Horizontal) {
            const int h = area.height() / n;
            w->setGeometry(0, i * h, area.width(), i == n - 1 ? area.height() - i * h : h);
        } else {
            // Integer division leaves a remainder, which the last window takes. With three windows
            // in a width of 1000, wd is 333: they start at 0, 333 and 666, and the last is 1000 -
            // 666 = 334 wide, so no strip stays bare at the edge.
            const int wd = area.width() / n;
            w->setGeometry(i * wd, 0, i == n - 1 ? area.width() - i * wd : wd, area.height());
        }
    }
}

void showAbout(QWidget *owner)
{
    // Set before frmSplash is built, so that its constructor as well as its modal run can see it,
    // and cleared once execModal has returned.
    SplashAsAbout = true;
    frmSplash about(owner);
    execModal(about);
    SplashAsAbout = false;
}

void cleanupDatabase(QWidget *frame)
{
    if (!OpenNewFormCleanup())
        return;
    // No cleanup work is done at this point. The settings and ExitWithoutPrompt must be in place
    // before close(), because the close event is handled inside that call and code run from it
    // would otherwise find the old values.
    MaintenanceSettings.Compact = 1;
    MaintenanceSettings.Backup = 1;
    ExitWithoutPrompt = true;
    frame->close();
}

// Opens the address made of the search words of the card key; an item that cannot be read opens nothing.
void openSearch(const IFormWindow *child, const std::function<QString(const QString &)> &address)
{
    // Both pointers are dereferenced below, so a search with no child window or with Cn null ends
    // here without a message.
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
    // The flag is captured by value and joined to the words only when openSearch has found some;
    // the shop search passes its address function directly, as it needs no flag.
    openSearch(child, [images](const QString &words) { return WebSearchAddress(words, images); });
}

void searchItemInShop(const IFormWindow *child)
{
    openSearch(child, &ShopSearchAddress);
}

// The notice before an online import; which: "QueryWeb" or "Allmusic".
void showWebDisclaimer(QWidget *owner, const QString &which)
{
    // Any value of which other than "QueryWeb" falls to the "Allmusic" key, so a third kind of
    // notice would need its own case here.
    const QString key =
        which == QLatin1String("QueryWeb") ? QStringLiteral("QueryWebDisc") : QStringLiteral("Allmusic");
    // Three states are stored. With no value yet, the notice shows with ShowCheck off, and "0" is
    // stored if Checked comes back false. With "0", it shows with ShowCheck on, and a tick stores
    // "1". With "1", the function returns before the notice is built.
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
    // An empty value with Checked true matches neither branch: the empty text is written back, and
    // the next call behaves like a first one.
    QString stored = value;
    if (notice.Checked && value == QLatin1String("0"))
        stored = QStringLiteral("1");
    else if (!notice.Checked)
        stored = QStringLiteral("0");
    WriteIni(QStringLiteral("Checks"), key, stored, ConfigFile);
}

} // namespace

MainMenus::MainMenus(QMainWindow &window, QMdiArea &area, const MainWinActions &actions, IChildWindows &children,
                     ICardMenuEnabling &cardMenus, QLabel *statusLabel)
    : QObject(&window), m_window(window), m_area(area), m_actions(actions), m_children(children), m_cardMenus(cardMenus)
{
    // The window owns the PopMenu, and this object is a child of the same window. The area,
    // actions, children and cardMenus are kept as references and must outlive this object.
    m_popMenu = new PopMenu(&window);
    m_popMenu->setOfficeXPStyle(MiscSettings.Menu != 0);
    m_popMenu->setFontName(QStringLiteral("Tahoma"));
    // Pictures and help texts once the control serves the window.
    m_popMenu->AttachForm(&window);
    for (const MdiMenuItem &i : mdiMenuItems()) {
        const QString name = QString::fromUtf16(i.name);
        const QString image = QString::fromUtf16(i.image);
        if (!image.isEmpty())
            m_popMenu->setItemImage(name, IconRegistry::index(ImageList::IL16, image) - 1);
        // Tests the pointer and then its first character, so that neither a null nor an empty help
        // text is set.
        if (i.help && *i.help)
            m_popMenu->setItemHelpText(name, QString::fromUtf16(i.help));
    }
    connect(m_popMenu, &PopMenu::MenuSelect, this, [this, statusLabel](const QString &name, int, bool closed) {
        showMenuHelp(statusLabel, *m_popMenu, name, closed);
    });
    wireMenus();
    wireMenuOpening();
}

// The table is built at the first call and then shared. Its functions hold no instance: they are
// given the MainMenus to work on, so a row must reach members through that parameter.
const QList<MainMenus::MenuCommand> &MainMenus::menuCommands()
{
    // The kind is captured by value, since the outer parameter is gone by the time the command
    // runs. Cn is tested at each run, not when the table is built.
    const auto newItem = [](qint16 kind) {
        return [kind](MainMenus &) {
            if (Cn)
                ProgramItems().AggiungiItem(kind, true);
        };
    };
    // The result of ItemKind::info is dereferenced unchecked, so a row may only pass a kind that
    // ItemKind knows.
    const auto manage = [](qint16 kind) {
        return [kind](MainMenus &) { OpenNewFormManageFull(ItemKind::info(kind)->code); };
    };
    // Takes plain functions of type void() only; a function with parameters, even defaulted ones,
    // needs a lambda of its own in the row.
    const auto launch = [](void (*launcher)()) { return [launcher](MainMenus &) { launcher(); }; };
    // Only the pointer is kept, so the name must be a string literal or other text that lives as
    // long as the table.
    const auto closeNamed = [](const char *form) {
        return [form](MainMenus &) { closeWindowsNamed(QString::fromLatin1(form)); };
    };
    // Sends Image1 first and, if setZoom is true, Zoom with the same number. Thus zoom(-1, true)
    // sends Image1 with -1 and then Zoom with -1, while zoom(0, false) sends Image1 with 0 and
    // stops.
    const auto zoom = [](qint16 pointer, bool setZoom) {
        return [pointer, setZoom](MainMenus &) {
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
    // The member pointer is also the way to the key in m_programs, so a row must pass the same
    // member as in its first column, or it would start another item's program.
    const auto run = [](QAction *MainWinActions::*item) {
        return [item](MainMenus &m) { m.runProgram(m.m_actions.*item); };
    };
    using A = MainWinActions;
    // Columns are the action, the form name and the function. The name decides enabling alone:
    // refreshOpenable asks the window factory about it, while nullptr leaves the action to other
    // code. It does not choose what opens, so a changed function needs its name checked too.
    static const QList<MenuCommand> commands{
        {&A::fileCps, nullptr, newItem(ItemKind::Composer)},
        {&A::filePfr, nullptr, newItem(ItemKind::Performer)},
        {&A::fileRec, nullptr, newItem(ItemKind::Recording)},
        {&A::fileUser, nullptr, newItem(ItemKind::Custom)},
        {&A::fileExit, nullptr, [](MainMenus &m) { m.m_window.close(); }},
        {&A::manageGenres, "frmManageFull", manage(ItemKind::Genre)},
        {&A::manageLabels, "frmManageFull", manage(ItemKind::Label)},
        {&A::manageSupports, "frmManageFull", manage(ItemKind::Support)},
        {&A::manageSources, "frmManageFull", manage(ItemKind::Source)},
        {&A::toolsQuick, "frmQuick",
         [](MainMenus &) {
             const QuickSearchResult r = OpenNewFormQuick();
             // A RetId of 0 opens no card.
             if (r.RetId != 0)
                 OpenCard(r.RetId, r.Tipo);
         }},
        {&A::toolsManageClass, "frmClass", launch(&OpenNewFormClass)},
        {&A::toolsBatchImportCps, "frmSearchAllCps",
         [](MainMenus &) { OpenNewFormSearchAllCps(QStringLiteral("Cps")); }},
        {&A::toolsBatchImportPfr, "frmSearchAllCps",
         [](MainMenus &) { OpenNewFormSearchAllCps(QStringLiteral("Pfr")); }},
        {&A::toolsCatalogsUploads, "frmUpload", launch(&OpenNewFormUpload)},
        {&A::toolsCatalogsDownloads, "frmDownload", launch(&OpenNewFormDownload)},
        {&A::toolsCatalogsList, "frmCatList", launch(&OpenNewFormCatList)},
        {&A::toolsWebImportWorklist, "frmAllmusic",
         [](MainMenus &m) {
             // The notice is modal, so it is answered before the import window opens. Its answer
             // decides only whether it shows again, not whether the import goes on.
             showWebDisclaimer(&m.m_window, QStringLiteral("Allmusic"));
             OpenNewFormAllmusic();
         }},
        {&A::toolsWebImportRec, "frmQueryWeb",
         [](MainMenus &m) {
             showWebDisclaimer(&m.m_window, QStringLiteral("QueryWeb"));
             OpenNewFormQueryWeb();
         }},
        {&A::toolsWebImportFreeDB, "frmFreeDB", launch(&OpenNewFormFreeDB)},
        {&A::toolsImport, "frmImportWiz", launch(&OpenFormImportWiz)},
        {&A::toolsWebBuilder, "frmWeb", launch(&OpenNewFormWeb)},
        {&A::toolsGoogleGeneric, nullptr, [](MainMenus &m) { searchItemOnWeb(m.m_children.activeChild(), false); }},
        {&A::toolsGoogleImages, nullptr, [](MainMenus &m) { searchItemOnWeb(m.m_children.activeChild(), true); }},
        {&A::toolsAmazon, nullptr, [](MainMenus &m) { searchItemInShop(m.m_children.activeChild()); }},
        {&A::toolsQuery, "frmQuery", launch(&OpenFormQuery)},
        {&A::toolsGlobalStat, "frmStat", launch(&OpenNewFormStat)},
        {&A::toolsZoomIn, nullptr, zoom(1, true)},
        {&A::toolsZoomOut, nullptr, zoom(-1, true)},
        {&A::toolsZoomNone, nullptr, zoom(0, false)},
        {&A::toolsChar, "frmChar", launch(&OpenNewFormChar)},
        {&A::toolsVolume, nullptr, run(&A::toolsVolume)},
        {&A::toolsNotepad, nullptr, run(&A::toolsNotepad)},
        {&A::toolsWordpad, nullptr, run(&A::toolsWordpad)},
        {&A::toolsBrowser, nullptr, run(&A::toolsBrowser)},
        {&A::toolsRecCheck, "frmRecCheck", launch(&OpenNewFormRecCheck)},
        {&A::toolsAlign, "frmAlign", launch(&OpenNewFormAlign)},
        {&A::toolsUpdateMedia, "frmMediaPath", [](MainMenus &) { OpenNewFormMediaPath(); }},
        {&A::toolsCleanup, "frmCleanup", [](MainMenus &m) { cleanupDatabase(&m.m_window); }},
        {&A::toolsSettings, "frmSettings", [](MainMenus &) { OpenFormSettings(); }},
        {&A::windowFit, nullptr,
         [](MainMenus &m) {
             if (QMdiSubWindow *sub = m.m_area.activeSubWindow())
                 FitFormToMdi(*sub);
         }},
        {&A::windowCurrent, nullptr,
         [](MainMenus &m) {
             // Without a child the name stays empty and matches none of the three forms, so
             // widgetOf is not reached with a null pointer. Other kinds of child, such as frmPic,
             // are left open.
             IFormWindow *child = m.m_children.activeChild();
             const QString name = child ? child->formName() : QString();
             if (name == QLatin1String("frmItem") || name == QLatin1String("frmWork")
                 || name == QLatin1String("frmQuery"))
                 if (QWidget *widget = FormRegistry::widgetOf(child))
                     widget->close();
         }},
        {&A::windowPic, nullptr, closeNamed("frmPic")},
        {&A::windowCards, nullptr, closeNamed("frmItem")},
        {&A::windowWorks, nullptr, closeNamed("frmWork")},
        {&A::windowAll, nullptr, [](MainMenus &m) { m.m_children.closeAllWindows(); }},
        {&A::windowTileH, nullptr, [](MainMenus &m) { tile(&m.m_area, Qt::Horizontal); }},
        {&A::windowTileV, nullptr, [](MainMenus &m) { tile(&m.m_area, Qt::Vertical); }},
        {&A::windowTileC, nullptr, [](MainMenus &m) { m.m_area.cascadeSubWindows(); }},
        {&A::helpHelp, nullptr, [](MainMenus &m) { SendHelpKey(&m.m_window); }},
        {&A::helpWhatsNew, nullptr, [](MainMenus &m) { ShowHelp(HelpContext::WhatsNew, &m.m_window); }},
        {&A::helpAbout, nullptr, [](MainMenus &m) { showAbout(&m.m_window); }},
        {&A::helpSite, nullptr, [](MainMenus &) { openOnDesktop(QUrl(MiscSettings.MakerSite)); }},
    };
    return commands;
}

void MainMenus::runCommand(const MenuCommand &c)
{
    // Commands run inside a Qt signal, and an exception must not pass through Qt's event loop.
    // Only types derived from std::exception are caught, so commands must throw nothing else.
    try {
        c.run(*this);
    } catch (const std::exception &e) {
        // A window that fails to open leaves the main window as it was.
        qCWarning(lcMdi, "%s failed: %s", qPrintable((m_actions.*c.item)->objectName()), e.what());
    }
}

void MainMenus::refreshOpenable()
{
    QSet<QAction *> followed; // items whose toolbar buttons grey with them
    for (const MenuCommand &c : menuCommands()) {
        // Rows without a form are skipped, not enabled: their state comes from EnableMnuTools,
        // EnableMnuWindow, the program paths below or other code, and setting it here would
        // overwrite that.
        if (!c.form)
            continue;
        QAction *a = m_actions.*c.item;
        followed.insert(a);
        a->setEnabled(windowFactory().canOpen(QString::fromLatin1(c.form)));
    }
    // An empty path means that no program was found for the item when the menus were wired.
    for (auto it = m_programs.cbegin(); it != m_programs.cend(); ++it) {
        followed.insert(it.key());
        it.key()->setEnabled(!it.value().isEmpty());
    }
    // Runs after both loops above, so that buttons copy the new states. Buttons whose item is not
    // in the followed set keep theirs, since this method did not decide it.
    for (const auto &[button, item] : m_actions.itemButtons)
        if (followed.contains(item))
            button->setEnabled(item->isEnabled());
    m_actions.helpSite->setEnabled(!MiscSettings.MakerSite.isEmpty());
    // A submenu none of whose items can run is greyed as a whole.
    for (QMenu *m : {m_actions.toolsBatchImportMenu, m_actions.toolsCatalogsMenu, m_actions.toolsWebImportMenu,
                     m_actions.toolsRunMenu, m_actions.toolsUtilityMenu}) {
        // Must come after the items are set, as it reads their states. Separators do not count, so
        // a submenu holding only greyed items and a separator is greyed; one enabled item is
        // enough to open it.
        bool any = false;
        for (QAction *a : m->actions())
            any = any || (!a->isSeparator() && a->isEnabled());
        m->menuAction()->setEnabled(any);
    }
}

void MainMenus::wireMenus()
{
    setHelpContextId(&m_window, HelpContext::MainWindow);
    // Each lambda keeps a reference to its row. This holds because menuCommands returns a static
    // list that is not changed after it is built; a list returned by value would leave the
    // references dangling.
    for (const MenuCommand &c : menuCommands())
        connect(m_actions.*c.item, &QAction::triggered, this, [this, &c] { runCommand(c); });
    // The shop search of the toolbar runs for a card only.
    connect(m_actions.amazonButton, &QAction::triggered, this, [this] {
        // The button can be pressed with another kind of child in front, so the form is checked at
        // the click. The menu item of the same search has no such check and relies on
        // EnableMnuTools to grey it.
        IFormWindow *child = m_children.activeChild();
        if (child && child->formName() == QLatin1String("frmItem"))
            searchItemInShop(child);
    });
    // The Run programs that this machine has.
    const auto find = [](std::initializer_list<const char *> names) {
        // The order of the names is the order of preference: with gedit and kwrite installed but
        // not gnome-text-editor, the path of gedit is returned. An empty string means that none
        // was found.
        for (const char *n : names) {
            QString path = QStandardPaths::findExecutable(QString::fromLatin1(n));
            if (!path.isEmpty())
                return path;
        }
        return QString();
    };
    // The search path is looked through here and not at each menu opening; refreshOpenable and
    // runProgram only read the stored result. A program installed later is therefore not noticed
    // by them.
    m_programs.insert(m_actions.toolsVolume, find({"pavucontrol"}));
    m_programs.insert(m_actions.toolsNotepad,
                      find({"gnome-text-editor", "gedit", "kwrite", "mousepad", "xed", "pluma", "featherpad"}));
    m_programs.insert(m_actions.toolsWordpad, find({"lowriter", "libreoffice", "abiword", "calligrawords"}));
    m_programs.insert(m_actions.toolsBrowser, find({"x-www-browser"}));
    // Has to follow the inserts above, because it enables the Run items from m_programs.
    refreshOpenable();
}

void MainMenus::wireMenuOpening()
{
    const auto onShow = [this](QMenu *menu, auto run) { connect(menu, &QMenu::aboutToShow, this, run); };
    // Enabling goes first: without an active child it greys the menu's family, and the window
    // entries made afterwards start out enabled.
    onShow(m_actions.windowMenu, [this] {
        EnableMnuWindow();
        fillWindowList(m_actions.windowMenu);
    });
    onShow(m_actions.showMenu, [this] { m_cardMenus.EnableMnuShow(); });
    onShow(m_actions.helpMenu, [this] { refreshOpenable(); });
    onShow(m_actions.cardMenu, [this] { m_cardMenus.EnableMnuCard(); });
    onShow(m_actions.toolsMenu, [this] {
        refreshOpenable();
        EnableMnuTools();
    });
    // A toolbar drop-down shows the submenu alone: it enables its family first.
    for (QMenu *sub : {m_actions.cardImagesMenu, m_actions.cardDocMenu})
        onShow(sub, [this] { m_cardMenus.EnableMnuCardSubmenu(); });
    // Under an open Tools menu this runs once more. Both calls work from the current state and not
    // from the earlier result, so the repeat changes nothing by itself.
    for (QMenu *sub : {m_actions.toolsBatchImportMenu, m_actions.toolsCatalogsMenu, m_actions.toolsWebImportMenu,
                       m_actions.toolsGoogleMenu})
        onShow(sub, [this] {
            refreshOpenable();
            EnableMnuTools();
        });
    connect(m_actions.fileMenu, &QMenu::aboutToShow, m_popMenu, &PopMenu::RefreshMenus);
    // The Window menu pops up over the empty child-window area.
    connect(&m_area, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // Empty space gives either no child or the viewport. A click on anything else, such as a
        // child window, is not for this menu. Qt emits the signal only while the area has the
        // CustomContextMenu policy.
        if (m_area.childAt(pos) && m_area.childAt(pos) != m_area.viewport())
            return;
        m_actions.windowMenu->popup(m_area.mapToGlobal(pos));
    });
}

void MainMenus::fillWindowList(QMenu *menu)
{
    // The list built at the last opening is taken out first, separator included, or the menu would
    // grow by one list each time it opens. m_windowList holds exactly the actions made here, so
    // the fixed items are not touched.
    for (QAction *a : std::as_const(m_windowList)) {
        menu->removeAction(a);
        delete a;
    }
    m_windowList.clear();
    const QList<QMdiSubWindow *> subs = m_area.subWindowList();
    if (subs.isEmpty())
        return;
    m_windowList << menu->addSeparator();
    int n = 0;
    for (QMdiSubWindow *sub : subs) {
        QString title = sub->windowTitle();
        // A single ampersand in menu text marks a shortcut key. The title "R&B" becomes "R&&B" and
        // so is shown as "R&B".
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        ++n;
        // The first nine windows get their digit as a key; from the tenth on the title stands
        // alone, as one digit no longer names it. The title is filled in last, so a "%1" inside it
        // is not taken for a placeholder.
        QAction *a = menu->addAction(n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(title) : title);
        a->setCheckable(true);
        a->setChecked(sub == m_area.activeSubWindow());
        // The window may be destroyed while its entry still exists, since entries are renewed only
        // at the next opening. The QPointer then turns null and the click does nothing.
        connect(a, &QAction::triggered, this, [area = &m_area, target = QPointer<QMdiSubWindow>(sub)] {
            if (target)
                area->setActiveSubWindow(target);
        });
        m_windowList << a;
    }
}

void MainMenus::runProgram(QAction *item)
{
    // value() gives an empty string for an item that is not in the map, so an unknown item ends
    // like one without a program.
    const QString program = m_programs.value(item);
    if (program.isEmpty())
        return;
    if (item == m_actions.toolsVolume) {
        // Not started again while the one we started runs.
        if (m_volume && m_volume->state() != QProcess::NotRunning)
            return;
        // Reached only with no process yet or with one that has ended. The new one is a child of
        // the window and not detached, so that its state can be asked at the next click;
        // destroying the window also ends it.
        delete m_volume;
        m_volume = new QProcess(&m_window);
        m_volume->setObjectName(QStringLiteral("VolumeControl"));
        m_volume->start(program, {});
        return;
    }
    QStringList args;
    if (item == m_actions.toolsBrowser)
        args << QStringLiteral("about:blank");
    // Detached, unlike the volume control: these programs go on after this one exits, and a second
    // click starts another.
    QProcess::startDetached(program, args);
}

void MainMenus::EnableMnuTools()
{
    IFormWindow *child = m_children.activeChild();
    // The web and shop searches need the key of a card, so they are enabled only while the active
    // child is a frmItem.
    const bool card = child && child->formName() == QLatin1String("frmItem");
    setItemsEnabled(
        {{m_actions.toolsGoogleGeneric, card}, {m_actions.toolsGoogleImages, card}, {m_actions.toolsAmazon, card}});
}

void MainMenus::EnableMnuWindow()
{
    IFormWindow *child = m_children.activeChild();
    // The early return matters: the settings below would switch the tiling items and windowAll
    // back on.
    if (!child) {
        disableMenuFamily(*m_actions.windowMenu, m_actions.startDisabled);
        return;
    }
    const bool fit = isTabbedWindow(child->formName());
    const MainWinActions &a = m_actions;
    // The fixed true values are needed because an earlier opening without a child may have greyed
    // these items. The last three depend on how many such forms exist, whichever child is active:
    // with two frmPic and a frmWork in front, windowPic is still enabled.
    setItemsEnabled({
        {a.windowFit, fit},
        {a.windowCurrent, fit},
        {a.windowTileH, true},
        {a.windowTileV, true},
        {a.windowTileC, true},
        {a.windowAll, true},
        {a.windowPic, CountFormInstances(QStringLiteral("frmPic")) > 0},
        {a.windowCards, CountFormInstances(QStringLiteral("frmItem")) > 0},
        {a.windowWorks, CountFormInstances(QStringLiteral("frmWork")) > 0},
    });
}

} // namespace vl
