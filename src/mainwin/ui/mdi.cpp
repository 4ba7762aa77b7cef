#include "mainwin/ui/mdi.h"

#include "core/class1.h"
#include "core/clsdb.h"
#include "core/configfile.h"
#include "core/databasestartup.h"
#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/itemkind.h"
#include "core/iwindowregistry.h"
#include "core/launchers.h"
#include "core/ui/formregistry.h"
#include "core/ui/frmsplash.h"
#include "core/ui/help.h"
#include "core/windowplacement.h"
#include "maintenance/ui/frmfloat.h"
#include "mainwin/ui/frmtoolbox.h"
#include "core/ui/itemlistview.h"
#include "mainwin/ui/mdimenus.h"
#include "mainwin/ui/mdiparts.h"
#include "core/ui/popmenu.h"
#include "core/ui/splitter.h"
#include "platform/iinteractive.h"
#include "platform/ui/modalrunner.h"
#include "winutil/ui/cmdisplit.h"
#include "winutil/ui/cprogressbar.h"

#include <QApplication>
#include <QCloseEvent>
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

CMIT newCmit()
{
    return CMIT(*Cn, ItemFolders{DataFolders.Images, DataFolders.Documents, DataFolders.Labels});
}

// A cursor of the resource library; the fallback when the library cannot give it.
QCursor resCursor(qint16 id, Qt::CursorShape fallback)
{
    try {
        return ResLib().GetDLLResCursor(id);
    } catch (const std::exception &) {
        return QCursor(fallback);
    }
}

namespace {

QColor fromColorRef(qint32 ref)
{
    return QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
}

} // namespace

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

MDI::MDI(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MDI"));
    setWindowTitle(QStringLiteral("  ") + ProgramTitle());
    setWindowIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("Violin")));
    setAttribute(Qt::WA_DeleteOnClose);

    m_center = new QWidget(this);
    m_centerLayout = new QHBoxLayout(m_center);
    m_centerLayout->setContentsMargins(0, 0, 0, 0);
    m_centerLayout->setSpacing(0);
    m_area = new QMdiArea(m_center);
    m_area->setObjectName(QStringLiteral("MDIClient"));
    m_area->setBackground(fromColorRef(ColorSettings.MdiBack));
    m_area->setContextMenuPolicy(Qt::CustomContextMenu);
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
                newCmit().AggiungiItem(kind, true);
        };
    };
    const auto list = [](const char *key) {
        return [key](MDI &w) { w.listCommand(QString::fromLatin1(key)); };
    };
    const auto manage = [](qint16 kind) { return [kind](MDI &) { OpenNewFormManageFull(ItemKind::info(kind)->code); }; };
    static const QList<MenuCommand> commands{
        {"mnuFileCps", newItem(ItemKind::Composer)},
        {"mnuFilePfr", newItem(ItemKind::Performer)},
        {"mnuFileRec", newItem(ItemKind::Recording)},
        {"mnuFileUser", newItem(ItemKind::Custom)},
        {"mnuFileExit", [](MDI &w) { w.close(); }},
        {"mnuToolboxGoto", list("GoToCard")},
        {"mnuToolboxRefresh", list("Refresh")},
        {"mnuToolboxAdd", list("New")},
        {"mnuToolboxEdit", list("Edit")},
        {"mnuToolboxDelete", list("Delete")},
        {"mnuToolboxMigrate", list("Migrate")},
        {"mnuManageGenres", manage(ItemKind::Genre)},
        {"mnuManageLabels", manage(ItemKind::Label)},
        {"mnuManageSupports", manage(ItemKind::Support)},
        {"mnuManageSources", manage(ItemKind::Source)},
        {"mnuToolsChar", [](MDI &) { OpenNewFormChar(); }},
        {"mnuToolsManageClass", [](MDI &) { OpenNewFormClass(); }},
        {"mnuWindowTileH", [](MDI &w) { w.m_area->tileSubWindows(); }},
        {"mnuWindowTileV", [](MDI &w) { w.m_area->tileSubWindows(); }},
        {"mnuWindowTileC", [](MDI &w) { w.m_area->cascadeSubWindows(); }},
        {"mnuWindowAll", [](MDI &w) { w.closeAllWindows(); }},
        {"mnuHelpHelp", [](MDI &w) { SendHelpKey(&w); }},
        {"mnuHelpWhatsNew", [](MDI &w) { ShowHelp(HelpContext::WhatsNew, &w); }},
        {"mnuHelpAbout", [](MDI &w) { w.showAbout(); }},
    };
    return commands;
}

void MDI::wireMenus()
{
    setHelpContextId(this, HelpContext::MainWindow);
    // Only the commands whose windows this build has; every other item stays disabled.
    QSet<QString> wired;
    for (const MenuCommand &c : menuCommands()) {
        const QString name = QString::fromLatin1(c.item);
        wired.insert(name);
        if (QAction *a = findChild<QAction *>(name))
            connect(a, &QAction::triggered, this, [this, run = c.run] { run(*this); });
    }

    for (const MdiMenuItem &i : mdiMenuItems()) {
        const QString name = QString::fromUtf16(i.name);
        QAction *a = findChild<QAction *>(name);
        if (!a || a->menu() || a->isSeparator() || QString::fromUtf16(i.parent).isEmpty())
            continue;
        if (!wired.contains(name))
            a->setEnabled(false);
    }
    // Submenus whose items all wait for their windows are greyed as a whole.
    for (QMenu *m : findChildren<QMenu *>()) {
        if (m->parent() == menuBar() || m == m_filterMenu)
            continue;
        bool any = false;
        for (QAction *a : m->actions())
            any = any || (!a->isSeparator() && a->isEnabled());
        if (!any && m->menuAction()->objectName().startsWith(QLatin1String("mnu")))
            m->menuAction()->setEnabled(false);
    }
    if (QMenu *toolbox = findChild<QMenu *>(QStringLiteral("mnuToolbox"))) {
        connect(toolbox, &QMenu::aboutToShow, this, [this, toolbox] {
            const bool on = m_lv2->isVisible() && ToolboxSettings.Visible;
            for (QAction *a : toolbox->actions())
                if (!a->isSeparator())
                    a->setEnabled(on);
        });
    }
    if (QMenu *window = findChild<QMenu *>(QStringLiteral("mnuWindow"))) {
        connect(window, &QMenu::aboutToShow, this, [this] {
            const bool any = !m_area->subWindowList().isEmpty();
            for (const char *n : {"mnuWindowTileH", "mnuWindowTileV", "mnuWindowTileC", "mnuWindowAll"})
                if (QAction *a = findChild<QAction *>(QString::fromLatin1(n)))
                    a->setEnabled(any);
        });
    }
    if (QMenu *file = findChild<QMenu *>(QStringLiteral("mnuFile")))
        connect(file, &QMenu::aboutToShow, m_popMenu, &PopMenu::RefreshMenus);
    // The buttons of the top band run exactly their menu items.
    for (const MdiBandButton &row : mdiBandButtons()) {
        auto *bar = findChild<QToolBar *>(QString::fromUtf16(row.toolbar));
        QAction *item = findChild<QAction *>(QString::fromUtf16(row.item));
        if (!bar || !item)
            continue;
        QAction *b = bar->addAction(item->icon(), QString());
        b->setObjectName(QString::fromUtf16(row.key));
        b->setToolTip(item->text());
        connect(b, &QAction::triggered, item, &QAction::trigger);
    }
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
        return l;
    };
    const auto band = [this](const QString &name) {
        auto *t = new QToolBar(this);
        t->setObjectName(name);
        t->setMovable(false);
        t->setFloatable(false);
        t->setIconSize(QSize(16, 16));
        addToolBar(Qt::TopToolBarArea, t);
        return t;
    };
    // The bands of buttons, each behind its caption; the buttons come once the menus exist.
    for (const MdiBand &b : mdiBands())
        band(QString::fromUtf16(b.name))->addWidget(caption(QString::fromUtf16(b.caption)));
    m_tbrPicToolbox = band(QStringLiteral("tbrPicToolbox"));
    QAction *toggle = m_tbrPicToolbox->addAction(IconRegistry::icon(ImageList::IL16, QStringLiteral("Toolbox")),
                                                 QStringLiteral("Toolbox"));
    toggle->setObjectName(QStringLiteral("PicToolboxHideShow"));
    toggle->setCheckable(true);
    connect(toggle, &QAction::toggled, this, [this, toggle](bool on) {
        toggle->setToolTip(on ? QStringLiteral("Hide toolbox") : QStringLiteral("Show toolbox"));
    });
    connect(toggle, &QAction::triggered, this, [this](bool on) { on ? ShowToolbox() : HideToolbox(); });
    QToolBar *progress = band(QStringLiteral("tbrProgress"));
    m_pb = new cProgressBar;
    m_pb->setObjectName(QStringLiteral("PB"));
    m_pb->setFixedSize(twipsToPx(2600), 18);
    QFont f = m_pb->Font();
    f.setFamily(QStringLiteral("Tahoma"));
    m_pb->setFont(f);
    m_pbAction = progress->addWidget(m_pb);
    m_pbAction->setVisible(false);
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
    if (!ExitWithoutPrompt &&
        msgBox(QStringLiteral("Exit the program?"), MsgButtons::YesNo, MsgIcon::Question) != MsgResult::Yes) {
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
    QApplication::processEvents();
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

