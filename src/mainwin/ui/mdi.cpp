#include "mainwin/ui/mdi.h"
#include "winutil/olecolor.h"

#include "core/class1.h"
#include "core/clsdb.h"
#include "core/configfile.h"
#include "core/databasestartup.h"
#include "core/globals.h"
#include "platform/idesktop.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/itemkind.h"
#include "core/iwindowregistry.h"
#include "core/launchers.h"
#include "core/ui/formregistry.h"
#include "core/ui/frmsplash.h"
#include "core/ui/help.h"
#include "core/cardcommands.h"
#include "core/iwindowfactory.h"
#include "core/ui/windowhelpers.h"
#include "core/windowplacement.h"
#include "mainwin/cdradar.h"
#include "maintenance/ui/frmfloat.h"
#include "mainwin/ui/frmtoolbox.h"
#include "core/ui/itemlistview.h"
#include "mainwin/ui/mdimenus.h"
#include "mainwin/ui/mdiparts.h"
#include "core/ui/popmenu.h"
#include "core/ui/splitter.h"
#include "platform/iinteractive.h"
#include "platform/ui/modalrunner.h"
#include "core/ui/cmdisplit.h"
#include "core/ui/cprogressbar.h"
#include "items/ui/programitems.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTabBar>
#include <QThread>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace vl {

Q_LOGGING_CATEGORY(lcMdi, "vl.mdi")

// A cursor of the resource library; the fallback when the library cannot give it.
QCursor resCursor(qint16 id, Qt::CursorShape fallback)
{
    try {
        return ResLib().GetDLLResCursor(id);
    } catch (const std::exception &) {
        return QCursor(fallback);
    }
}

class MDI::ProgressAdapter : public IProgressBar
{
public:
    explicit ProgressAdapter(cProgressBar *bar) : m_bar(bar) {}
    void setMin(qint32 v) override { m_bar->setMin(v); }
    void setMax(qint32 v) override { m_bar->setMax(v); }
    void setValue(qint32 v) override { m_bar->setValue(v); }
    void setText(const QString &text) override { m_bar->setText(text); }
    double percent() const override { return m_bar->Max() == m_bar->Min() ? 0 : m_bar->Percent(); }

private:
    cProgressBar *m_bar;
};

MDI::MDI(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MDI"));
    setWindowTitle(QStringLiteral("  ") + ProgramTitle());
    setWindowIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("Violin")));
    setAttribute(Qt::WA_DeleteOnClose);
    m_radar = std::make_unique<RadarMemory>();

    m_center = new QWidget(this);
    m_centerLayout = new QHBoxLayout(m_center);
    m_centerLayout->setContentsMargins(0, 0, 0, 0);
    m_centerLayout->setSpacing(0);
    m_area = new QMdiArea(m_center);
    m_area->setObjectName(QStringLiteral("MDIClient"));
    m_area->setBackground(colorFromRgbValue(ColorSettings.MdiBack));
    m_area->setContextMenuPolicy(Qt::CustomContextMenu);
    // A child larger than the area, even at its minimum size, is reached by scrolling.
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_centerLayout->addWidget(m_area, 1);
    setCentralWidget(m_center);

    // Status bar: panel 1 with its picture and the menu help line.
    auto *panel = new QWidget;
    auto *pl = new QHBoxLayout(panel);
    pl->setContentsMargins(4, 0, 4, 0);
    auto *violin = new QLabel;
    violin->setPixmap(IconRegistry::picture(ImageList::IL16, QStringLiteral("Violin")));
    m_sbText = new QLabel;
    m_sbText->setObjectName(QStringLiteral("SBPanel1"));
    pl->addWidget(violin);
    pl->addWidget(m_sbText, 1);
    statusBar()->setObjectName(QStringLiteral("SB"));
    statusBar()->addWidget(panel, 1);

    m_splitLeft = new cMDISplit(this);
    m_splitRight = new cMDISplit(this);
    for (cMDISplit *s : {m_splitLeft, m_splitRight}) {
        s->setMaxSize(2000);
        s->setSplitSize(8);
    }

    buildTopBand();
    buildMenus();
    buildPane();

    // The splitter of the pane: tree above, LV1 below; restored from its entry, else 40.
    m_picToSplit->setPanes(m_frameTV, m_frame1);
    m_picToSplit->setMinPaneSize(60);
    if (!LoadSplitters(this))
        m_picToSplit->setSplitterPos(40);
    m_picToSplit->hide();

    // The shared progress bar.
    m_pb->setMin(0);
    m_pb->setBackColor(0x8000000F);
    m_pb->setBarColor(0xFF0000);
    m_pb->setShowText(true);
    m_pb->setXpStyle(true);
    m_pb->setAppearance(1);
    m_pb->setBorderStyle(1);
    m_progress = std::make_unique<ProgressAdapter>(m_pb);
    m_pbAction->setVisible(false);

    ToolboxMode = 3;
    ListKind = ItemKind::Composer;
    SetupTbrToolbox();
    SetupTbrToolboxChoose();
    SetupTbrList();
    PlaceToolbox();
    setMainWindow(this);
    PopolaLV2(0);
    PopolaTV();
    for (QAction *a : m_tbrToolbox->actions())
        a->setProperty("Tag", ListKind);

    // Maximised at every start; the size covers desktops whose window manager does not maximise.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);
}

MDI::~MDI()
{
    if (m_radarThread) {
        m_radarThread->wait();
        delete m_radarThread;
    }
    if (mainWindow() == this)
        setMainWindow(nullptr);
}

void MDI::finishLoad()
{
    CheckDataFolders();
}

// ---- Menus and the top band ----

void MDI::buildMenus()
{
    m_popMenu = new PopMenu(this);
    m_popMenu->setOfficeXPStyle(MiscSettings.Menu != 0);
    m_popMenu->setFontName(QStringLiteral("Tahoma"));
    menuBar()->setObjectName(QStringLiteral("MenuBar"));
    QMenuBar *bar = menuBar();
    // Actions first, pictures and help texts once the control serves the window.
    buildMdiMenus(bar, nullptr);
    m_popMenu->AttachForm(this);
    for (const MdiMenuItem &i : mdiMenuItems()) {
        const QString name = QString::fromUtf16(i.name);
        const QString image = QString::fromUtf16(i.image);
        if (!image.isEmpty())
            m_popMenu->setItemImage(name, IconRegistry::index(ImageList::IL16, image) - 1);
        if (i.help && *i.help)
            m_popMenu->setItemHelpText(name, QString::fromUtf16(i.help));
    }
    connect(m_popMenu, &PopMenu::MenuSelect, this,
            [this](const QString &name, int, bool closed) { showMenuHelp(m_sbText, *m_popMenu, name, closed); });
    wireMenus();
}

const QList<MDI::MenuCommand> &MDI::menuCommands()
{
    const auto newItem = [](qint16 kind) {
        return [kind](MDI &) {
            if (Cn)
                ProgramItems().AggiungiItem(kind, true);
        };
    };
    const auto list = [](const char *key) { return [key](MDI &w) { w.listCommand(QString::fromLatin1(key)); }; };
    const auto manage = [](qint16 kind) {
        return [kind](MDI &) { OpenNewFormManageFull(ItemKind::info(kind)->code); };
    };
    const auto launch = [](void (*launcher)()) { return [launcher](MDI &) { launcher(); }; };
    const auto closeNamed = [](const char *form) {
        return [form](MDI &w) { w.CloseWindowsNamed(QString::fromLatin1(form)); };
    };
    const auto zoom = [](qint16 pointer, bool setZoom) {
        return [pointer, setZoom](MDI &w) {
            CardCommandCall image{CardCommand::Image1};
            image.zoom = pointer;
            w.runCardItem(image);
            if (setZoom) {
                CardCommandCall z{CardCommand::Zoom};
                z.zoom = pointer;
                w.runCardItem(z);
            }
        };
    };
    const auto run = [](const char *item) { return [item](MDI &w) { w.runProgram(QString::fromLatin1(item)); }; };
    static const QList<MenuCommand> commands{
        {"mnuFileCps", nullptr, newItem(ItemKind::Composer)},
        {"mnuFilePfr", nullptr, newItem(ItemKind::Performer)},
        {"mnuFileRec", nullptr, newItem(ItemKind::Recording)},
        {"mnuFileUser", nullptr, newItem(ItemKind::Custom)},
        {"mnuFileExit", nullptr, [](MDI &w) { w.close(); }},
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
         [](MDI &) {
             const QuickSearchResult r = OpenNewFormQuick();
             if (r.RetId != 0)
                 OpenCard(r.RetId, r.Tipo);
         }},
        {"mnuToolsManageClass", "frmClass", launch(&OpenNewFormClass)},
        {"mnuToolsBatchImportCps", "frmSearchAllCps", [](MDI &) { OpenNewFormSearchAllCps(QStringLiteral("Cps")); }},
        {"mnuToolsBatchImportPfr", "frmSearchAllCps", [](MDI &) { OpenNewFormSearchAllCps(QStringLiteral("Pfr")); }},
        {"mnuToolsCatalogsUploads", "frmUpload", launch(&OpenNewFormUpload)},
        {"mnuToolsCatalogsDownloads", "frmDownload", launch(&OpenNewFormDownload)},
        {"mnuToolsCatalogsList", "frmCatList", launch(&OpenNewFormCatList)},
        {"mnuToolsWebImportWorklist", "frmAllmusic",
         [](MDI &w) {
             w.ShowWebDisclaimer(QStringLiteral("Allmusic"));
             OpenNewFormAllmusic();
         }},
        {"mnuToolsWebImportRec", "frmQueryWeb",
         [](MDI &w) {
             w.ShowWebDisclaimer(QStringLiteral("QueryWeb"));
             OpenNewFormQueryWeb();
         }},
        {"mnuToolsWebImportFreeDB", "frmFreeDB", launch(&OpenNewFormFreeDB)},
        {"mnuToolsImport", "frmImportWiz", launch(&OpenFormImportWiz)},
        {"mnuToolsWebBuilder", "frmWeb", launch(&OpenNewFormWeb)},
        {"mnuToolsGoogleGeneric", nullptr, [](MDI &w) { w.SearchItemOnWeb(false); }},
        {"mnuToolsGoogleImages", nullptr, [](MDI &w) { w.SearchItemOnWeb(true); }},
        {"mnuToolsAmazon", nullptr, [](MDI &w) { w.SearchItemInShop(); }},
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
        {"mnuToolsUpdateMedia", "frmMediaPath", [](MDI &) { OpenNewFormMediaPath(); }},
        {"mnuToolsCleanup", "frmCleanup", [](MDI &w) { w.cleanupDatabase(); }},
        {"mnuToolsSettings", "frmSettings", [](MDI &) { OpenFormSettings(); }},
        {"mnuWindowFit", nullptr,
         [](MDI &w) {
             if (QMdiSubWindow *sub = w.m_area->activeSubWindow())
                 FitFormToMdi(*sub);
         }},
        {"mnuWindowCurrent", nullptr,
         [](MDI &w) {
             IFormWindow *child = w.activeChild();
             const QString name = child ? child->formName() : QString();
             if (name == QLatin1String("frmItem") || name == QLatin1String("frmWork")
                 || name == QLatin1String("frmQuery"))
                 if (QWidget *widget = FormRegistry::widgetOf(child))
                     widget->close();
         }},
        {"mnuWindowPic", nullptr, closeNamed("frmPic")},
        {"mnuWindowCards", nullptr, closeNamed("frmItem")},
        {"mnuWindowWorks", nullptr, closeNamed("frmWork")},
        {"mnuWindowAll", nullptr, [](MDI &w) { w.closeAllWindows(); }},
        {"mnuWindowTileH", nullptr, [](MDI &w) { w.tile(Qt::Horizontal); }},
        {"mnuWindowTileV", nullptr, [](MDI &w) { w.tile(Qt::Vertical); }},
        {"mnuWindowTileC", nullptr, [](MDI &w) { w.m_area->cascadeSubWindows(); }},
        {"mnuHelpHelp", nullptr, [](MDI &w) { SendHelpKey(&w); }},
        {"mnuHelpWhatsNew", nullptr, [](MDI &w) { ShowHelp(HelpContext::WhatsNew, &w); }},
        {"mnuHelpAbout", nullptr, [](MDI &w) { w.showAbout(); }},
        {"mnuHelpSite", nullptr, [](MDI &) { openOnDesktop(QUrl(MiscSettings.MakerSite)); }},
    };
    return commands;
}

void MDI::runMenuItem(const QString &item)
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

void MDI::refreshOpenable()
{
    QSet<QString> followed; // items whose toolbar buttons grey with them
    for (const MenuCommand &c : menuCommands()) {
        if (!c.form)
            continue;
        const QString item = QString::fromLatin1(c.item);
        followed.insert(item);
        if (QAction *a = findChild<QAction *>(item))
            a->setEnabled(windowFactory().canOpen(QString::fromLatin1(c.form)));
    }
    for (auto it = m_programs.cbegin(); it != m_programs.cend(); ++it) {
        followed.insert(it.key());
        if (QAction *a = findChild<QAction *>(it.key()))
            a->setEnabled(!it.value().isEmpty());
    }
    for (const MdiToolbarButton &b : mdiToolbarButtons()) {
        const QString item = QString::fromUtf16(b.item);
        if (b.style != MdiButtonStyle::Normal || !followed.contains(item))
            continue;
        QAction *button = findChild<QAction *>(QString::fromUtf16(b.key));
        QAction *a = findChild<QAction *>(item);
        if (button && a)
            button->setEnabled(a->isEnabled());
    }
    if (QAction *site = findChild<QAction *>(QStringLiteral("mnuHelpSite")))
        site->setEnabled(!MiscSettings.MakerSite.isEmpty());
    // A submenu none of whose items can run is greyed as a whole.
    for (const char *sub :
         {"mnuToolsBatchImport", "mnuToolsCatalogs", "mnuToolsWebImport", "mnuToolsRun", "mnuToolsUtility"}) {
        QMenu *m = findChild<QMenu *>(QString::fromLatin1(sub) + QStringLiteral("Menu"));
        if (!m)
            continue;
        bool any = false;
        for (QAction *a : m->actions())
            any = any || (!a->isSeparator() && a->isEnabled());
        m->menuAction()->setEnabled(any);
    }
}

void MDI::wireMenus()
{
    setHelpContextId(this, HelpContext::MainWindow);
    QSet<QString> wired;
    for (const MenuCommand &c : menuCommands()) {
        const QString name = QString::fromLatin1(c.item);
        wired.insert(name);
        if (QAction *a = findChild<QAction *>(name))
            connect(a, &QAction::triggered, this, [this, name] { runMenuItem(name); });
    }
    wireCardMenus();
    for (const MdiMenuItem &i : mdiMenuItems()) {
        const QString name = QString::fromUtf16(i.name);
        QAction *a = findChild<QAction *>(name);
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
            const QString path = QStandardPaths::findExecutable(QString::fromLatin1(n));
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

    if (QMenu *toolbox = findChild<QMenu *>(QStringLiteral("mnuToolbox"))) {
        connect(toolbox, &QMenu::aboutToShow, this, [this, toolbox] {
            const bool on = m_lv2->isVisible() && ToolboxSettings.Visible;
            for (QAction *a : toolbox->actions())
                if (!a->isSeparator())
                    a->setEnabled(on);
        });
    }
    const auto onShow = [this](const char *menu, auto run) {
        if (QMenu *m = findChild<QMenu *>(QString::fromLatin1(menu)))
            connect(m, &QMenu::aboutToShow, this, run);
    };
    onShow("mnuWindow", [this] {
        EnableMnuWindow();
        fillWindowList(findChild<QMenu *>(QStringLiteral("mnuWindow")));
    });
    onShow("mnuShow", [this] { EnableMnuShow(); });
    onShow("mnuHelp", [this] { refreshOpenable(); });
    onShow("mnuCard", [this] { EnableMnuCard(); });
    onShow("mnuTools", [this] {
        refreshOpenable();
        EnableMnuTools();
    });
    onShow("mnuToolsZoomMenu", [this] { EnableMnuZoom(); });
    // A toolbar drop-down shows the submenu alone: it enables its family first.
    for (const char *sub : {"mnuCardImagesMenu", "mnuCardDocMenu"})
        onShow(sub, [this] { EnableMnuCard(); });
    for (const char *sub :
         {"mnuToolsBatchImportMenu", "mnuToolsCatalogsMenu", "mnuToolsWebImportMenu", "mnuToolsGoogleMenu"})
        onShow(sub, [this] {
            refreshOpenable();
            EnableMnuTools();
        });
    if (QMenu *file = findChild<QMenu *>(QStringLiteral("mnuFile")))
        connect(file, &QMenu::aboutToShow, m_popMenu, &PopMenu::RefreshMenus);
    // The Window menu pops up over the empty child-window area.
    connect(m_area, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (m_area->childAt(pos) && m_area->childAt(pos) != m_area->viewport())
            return;
        if (QMenu *window = findChild<QMenu *>(QStringLiteral("mnuWindow")))
            window->popup(m_area->mapToGlobal(pos));
    });
}

void MDI::buildTopBand()
{
    const auto caption = [](const QString &text) {
        auto *l = new QLabel(text);
        QFont f = l->font();
        f.setPointSizeF(8);
        f.setBold(false);
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color: rgb(192, 64, 0); padding: 0 6px 0 8px;"));
        l->setObjectName(QStringLiteral("lbl") + QString(text).remove(QLatin1Char(' ')));
        return l;
    };
    const auto band = [this](const QString &name) {
        auto *t = new QToolBar(this);
        t->setObjectName(name);
        t->setMovable(false);
        t->setFloatable(false);
        t->setIconSize(QSize(16, 16));
        return t;
    };
    // Two rows: the first holds its bars and the progress bar, the second the card and tool bars.
    QList<QToolBar *> rows[2];
    for (const MdiToolbar &b : mdiToolbars()) {
        QToolBar *t = band(QString::fromUtf16(b.name));
        const QString text = QString::fromUtf16(b.caption);
        if (!text.isEmpty())
            t->addWidget(caption(text));
        rows[b.row == 2 ? 1 : 0] << t;
    }
    QToolBar *progress = band(QStringLiteral("tbrProgress"));
    rows[0] << progress;
    for (int r = 0; r < 2; ++r) {
        if (r == 1)
            addToolBarBreak(Qt::TopToolBarArea);
        for (QToolBar *t : rows[r])
            addToolBar(Qt::TopToolBarArea, t);
    }
    m_tbrPicToolbox = findChild<QToolBar *>(QStringLiteral("tbrPicToolbox"));
    m_pb = new cProgressBar;
    m_pb->setObjectName(QStringLiteral("PB"));
    m_pb->setFixedSize(twipsToPx(2600), 18);
    QFont f = m_pb->Font();
    f.setFamily(QStringLiteral("Tahoma"));
    m_pb->setFont(f);
    m_pbAction = progress->addWidget(m_pb);
    m_pbAction->setVisible(false);

    // The editors that sit on the placeholders.
    m_txtImage = new QLineEdit;
    m_txtImage->setObjectName(QStringLiteral("txtImage"));
    m_txtDoc = new QLineEdit;
    m_txtDoc->setObjectName(QStringLiteral("txtDoc"));
    for (QLineEdit *e : {m_txtImage, m_txtDoc}) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignCenter);
        e->setFixedWidth(twipsToPx(800));
        e->setFocusPolicy(Qt::NoFocus);
    }
    m_cboPic = new QComboBox;
    m_cboPic->setObjectName(QStringLiteral("cboPic"));
    m_cboPic->setToolTip(QStringLiteral("Resize active picture-box"));
    m_cboPic->setFixedWidth(twipsToPx(800) + 12);
    connect(m_cboPic, &QComboBox::activated, this, &MDI::zoomChosen);

    // The timers of the CD radar, off until its button is pressed.
    m_timerRadar = new QTimer(this);
    m_timerRadar->setObjectName(QStringLiteral("TimerRadar"));
    m_timerRadar->setInterval(500);
    connect(m_timerRadar, &QTimer::timeout, this, &MDI::radarAnimationTick);
    m_timerIds = new QTimer(this);
    m_timerIds->setObjectName(QStringLiteral("TimerIds"));
    m_timerIds->setInterval(5000);
    connect(m_timerIds, &QTimer::timeout, this, &MDI::radarPollTick);

    // The tab strip of open windows, in the bottom band.
    auto *bottom = band(QStringLiteral("picBottom"));
    m_ts = new QTabBar;
    m_ts->setObjectName(QStringLiteral("TS"));
    m_ts->setDocumentMode(true);
    m_ts->setDrawBase(false);
    m_ts->setExpanding(false);
    m_ts->setUsesScrollButtons(true);
    m_ts->setElideMode(Qt::ElideRight);
    m_ts->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The strip keeps a tab's height while empty: were the child area to shrink when the first window adds
    // its tab, that window, just sized to the area, would lose its bottom edge. Tabs carry their window's
    // icon, which may make them taller than a caption alone.
    m_ts->addTab(IconRegistry::icon(ImageList::IL16, QStringLiteral("Violin")), QStringLiteral("X"));
    m_ts->setMinimumHeight(m_ts->sizeHint().height());
    m_ts->removeTab(0);
    bottom->addWidget(m_ts);
    addToolBar(Qt::BottomToolBarArea, bottom);
    connect(m_ts, &QTabBar::tabBarClicked, this, &MDI::tabClicked);
}

void MDI::showAbout()
{
    SplashAsAbout = true;
    frmSplash about(this);
    execModal(about);
    SplashAsAbout = false;
}

// ---- IMainWindow ----

bool MDI::isItemListVisible() const
{
    return m_lv2->isVisible();
}

IProgressBar *MDI::mainProgressBar()
{
    return m_progress.get();
}

void MDI::setProgressHolderVisible(bool visible)
{
    m_pbAction->setVisible(visible);
}

void MDI::setBackgroundColor(qint32 colour)
{
    m_area->setBackground(colorFromRgbValue(colour));
}

void MDI::setStatusText(const QString &text)
{
    m_sbText->setText(text);
}

QSize MDI::clientAreaSize() const
{
    return m_area->viewport()->size();
}

// ---- Closing ----

void MDI::closeAllWindows()
{
    for (QMdiSubWindow *w : m_area->subWindowList())
        w->close();
    for (IFormWindow *w : windowRegistry().loadedWindows()) {
        QWidget *widget = FormRegistry::widgetOf(w);
        if (widget && widget != this && w->formName() != QLatin1String("MDI"))
            widget->close();
    }
}

void MDI::closeEvent(QCloseEvent *event)
{
    if (m_closed) {
        event->accept();
        return;
    }
    if (m_deleting) {
        // The catalogue stays open until the running delete has ended; the window closes then.
        m_closeAfterDelete = true;
        event->ignore();
        return;
    }
    if (!ExitWithoutPrompt
        && msgBox(QStringLiteral("Exit the program?"), MsgButtons::YesNo, MsgIcon::Question) != MsgResult::Yes) {
        event->ignore();
        return;
    }
    m_closed = true;
    m_pbAction->setVisible(false);
    SaveSplitters(this);
    const int paneWidth = ToolboxSettings.Position == 0 ? m_frmToolbox->width() : m_picToolbox->maximumWidth();
    ToolboxSettings.Width = pxToTwips(paneWidth);
    WriteToolboxSettings(ToolboxSettings.Width, ToolboxSettings.Visible, ToolboxSettings.Position);
    SaveRuntimeSettings();
    m_frmToolbox->hide();
    closeAllWindows();
    auto *maintenance = new frmFloat;
    maintenance->setAttribute(Qt::WA_DeleteOnClose);
    maintenance->show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    maintenance->DoMaintenance();
    maintenance->close();
    Db.reset();
    CloseDatabase();
    setMainWindow(nullptr);
    event->accept();
    // The program ends with its main window, whatever else is still open.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

} // namespace vl
