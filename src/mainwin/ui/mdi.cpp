#include "mainwin/ui/mdi.h"

#include "core/class1.h"
#include "core/clsdb.h"
#include "core/configfile.h"
#include "core/databasestartup.h"
#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/iwindowregistry.h"
#include "core/launchers.h"
#include "core/ui/formregistry.h"
#include "core/ui/frmsplash.h"
#include "core/ui/itemlistview.h"
#include "core/ui/listrows.h"
#include "core/ui/popmenu.h"
#include "core/ui/splitter.h"
#include "core/ui/help.h"
#include "core/windowplacement.h"
#include "items/cmit.h"
#include "items/savefailure.h"
#include "maintenance/ui/frmfloat.h"
#include "mainwin/browsequeries.h"
#include "mainwin/listkinds.h"
#include "mainwin/toolboxdock.h"
#include "mainwin/ui/frmtoolbox.h"
#include "mainwin/ui/mdimenus.h"
#include "platform/dberror.h"
#include "platform/iinteractive.h"
#include "platform/twips.h"
#include "platform/ui/modalrunner.h"
#include "winutil/ui/cmdisplit.h"
#include "winutil/ui/cprogressbar.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <optional>

namespace vl {

namespace {

Q_LOGGING_CATEGORY(lcMdi, "vl.mdi")

QColor fromColorRef(qint32 ref)
{
    return QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
}

CMIT newCmit()
{
    return CMIT(*Cn, ItemFolders{DataFolders.Images, DataFolders.Documents, DataFolders.Labels});
}

// The etched grip bar at the top of the toolbox pane.
class GripBar : public QWidget
{
public:
    explicit GripBar(QWidget *parent) : QWidget(parent) { setObjectName(QStringLiteral("PicLines")); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QColor light = palette().color(QPalette::Light);
        const QColor dark = palette().color(QPalette::Mid);
        for (int i = 0; i < 3; ++i) {
            const int y = 4 + i * 4;
            p.setPen(light);
            p.drawLine(4, y, width() - 8, y);
            p.setPen(dark);
            p.drawLine(4, y + 1, width() - 8, y + 1);
        }
    }
};

// A cursor of the resource library; the fallback when the library cannot give it.
QCursor resCursor(qint16 id, Qt::CursorShape fallback)
{
    try {
        return ResLib().GetDLLResCursor(id);
    } catch (const std::exception &) {
        return QCursor(fallback);
    }
}

QFrame *paneFrame(const QString &name, QWidget *content)
{
    auto *f = new QFrame;
    f->setObjectName(name);
    f->setFrameShape(QFrame::NoFrame);
    auto *l = new QVBoxLayout(f);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(content);
    return f;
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
    ListKind = 1;
    SetupTbrToolbox();
    SetupTbrToolboxChoose();
    SetupTbrList();
    PlaceToolbox();
    setMainWindow(this);
    PopolaLV2(0);
    PopolaTV();
    for (QAction *a : m_tbrToolbox->actions())
        a->setProperty("Tag", 1);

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

void MDI::wireMenus()
{
    const auto on = [this](const char *name, auto &&slot) {
        if (QAction *a = findChild<QAction *>(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, this, slot);
    };
    // Only the commands whose windows this build has; every other item stays disabled.
    QSet<QString> wired;
    const auto wire = [&](const char *name, auto &&slot) {
        wired.insert(QString::fromLatin1(name));
        on(name, slot);
    };
    const auto newItem = [this](qint16 kind) {
        return [kind] {
            if (Cn)
                newCmit().AggiungiItem(kind, true);
        };
    };
    wire("mnuFileCps", newItem(1));
    wire("mnuFilePfr", newItem(2));
    wire("mnuFileRec", newItem(3));
    wire("mnuFileUser", newItem(4));
    wire("mnuFileExit", [this] { close(); });
    wire("mnuToolboxGoto", [this] { listCommand(QStringLiteral("GoToCard")); });
    wire("mnuToolboxRefresh", [this] { listCommand(QStringLiteral("Refresh")); });
    wire("mnuToolboxAdd", [this] { listCommand(QStringLiteral("New")); });
    wire("mnuToolboxEdit", [this] { listCommand(QStringLiteral("Edit")); });
    wire("mnuToolboxDelete", [this] { listCommand(QStringLiteral("Delete")); });
    wire("mnuToolboxMigrate", [this] { listCommand(QStringLiteral("Migrate")); });
    wire("mnuManageGenres", [] { OpenNewFormManageFull(QStringLiteral("Genre")); });
    wire("mnuManageLabels", [] { OpenNewFormManageFull(QStringLiteral("Label")); });
    wire("mnuManageSupports", [] { OpenNewFormManageFull(QStringLiteral("Support")); });
    wire("mnuManageSources", [] { OpenNewFormManageFull(QStringLiteral("Source")); });
    wire("mnuToolsChar", [] { OpenNewFormChar(); });
    wire("mnuWindowTileH", [this] { m_area->tileSubWindows(); });
    wire("mnuWindowTileV", [this] { m_area->tileSubWindows(); });
    wire("mnuWindowTileC", [this] { m_area->cascadeSubWindows(); });
    wire("mnuWindowAll", [this] { closeAllWindows(); });
    setHelpContextId(this, HelpContext::MainWindow);
    wire("mnuHelpHelp", [this] { SendHelpKey(this); });
    wire("mnuHelpWhatsNew", [this] { ShowHelp(HelpContext::WhatsNew, this); });
    wire("mnuHelpAbout", [this] { showAbout(); });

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
    const auto button = [this](QToolBar *bar, const char *menuItem, const QString &key) {
        QAction *item = findChild<QAction *>(QString::fromLatin1(menuItem));
        if (!item)
            return;
        QAction *b = bar->addAction(item->icon(), QString());
        b->setObjectName(key);
        b->setToolTip(item->text());
        connect(b, &QAction::triggered, item, &QAction::trigger);
    };
    button(m_tbrFiles, "mnuFileCps", QStringLiteral("NewCps"));
    button(m_tbrFiles, "mnuFilePfr", QStringLiteral("NewPfr"));
    button(m_tbrFiles, "mnuFileRec", QStringLiteral("NewRec"));
    button(m_tbrFiles, "mnuFileUser", QStringLiteral("NewCus"));
    button(m_tbrManage, "mnuManageGenres", QStringLiteral("Genre"));
    button(m_tbrManage, "mnuManageLabels", QStringLiteral("Label"));
    button(m_tbrManage, "mnuManageSupports", QStringLiteral("Support"));
    button(m_tbrManage, "mnuManageSources", QStringLiteral("Source"));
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
    QToolBar *files = band(QStringLiteral("tbrFiles"));
    files->addWidget(caption(QStringLiteral("New")));
    m_tbrFiles = files;
    QToolBar *manage = band(QStringLiteral("tbrManage"));
    manage->addWidget(caption(QStringLiteral("Manage")));
    m_tbrManage = manage;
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

// ---- The toolbox pane ----

QToolBar *MDI::newPaneToolbar(const QString &name)
{
    auto *t = new QToolBar(m_picToolbox);
    t->setObjectName(name);
    t->setIconSize(QSize(16, 16));
    t->setStyleSheet(QStringLiteral("QToolBar { border: none; }"));
    return t;
}

void MDI::buildPane()
{
    m_picToolbox = new QWidget(m_center);
    m_picToolbox->setObjectName(QStringLiteral("picToolbox"));
    auto *layout = new QVBoxLayout(m_picToolbox);
    // Room on both sides for the sizing band of the pane's splitter.
    layout->setContentsMargins(8, 2, 10, 6);
    layout->setSpacing(4);

    m_picLines = new GripBar(m_picToolbox);
    m_picLines->setFixedHeight(twipsToPx(300));
    m_picLines->setCursor(resCursor(ResCursorGrip, Qt::SizeAllCursor));
    auto *gl = new QHBoxLayout(m_picLines);
    gl->setContentsMargins(10, 0, 6, 0);
    m_lblToolbox0 = new QLabel(QStringLiteral("Toolbox"), m_picLines);
    m_lblToolbox0->setObjectName(QStringLiteral("lblToolbox0"));
    QFont bold = m_lblToolbox0->font();
    bold.setBold(true);
    m_lblToolbox0->setFont(bold);
    m_lblToolbox0->setAutoFillBackground(true);
    m_lblToolbox1 = new QLabel(QStringLiteral("x"), m_picLines);
    m_lblToolbox1->setObjectName(QStringLiteral("lblToolbox1"));
    m_lblToolbox1->setToolTip(QStringLiteral("Hide"));
    m_lblToolbox1->setCursor(resCursor(ResCursorLink, Qt::PointingHandCursor));
    m_lblToolbox0->setCursor(Qt::ArrowCursor);
    m_lblToolbox1->setAutoFillBackground(true);
    m_lblToolbox1->installEventFilter(this);
    gl->addWidget(m_lblToolbox0);
    gl->addStretch(1);
    gl->addWidget(m_lblToolbox1);
    m_picLines->installEventFilter(this);
    layout->addWidget(m_picLines);

    // The view switch above the kind chooser: both fit the narrowest pane.
    m_tbrToolbox = newPaneToolbar(QStringLiteral("tbrToolbox"));
    m_tbrToolbox->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_tbrToolboxChoose = newPaneToolbar(QStringLiteral("tbrToolboxChoose"));
    layout->addWidget(m_tbrToolbox);
    layout->addWidget(m_tbrToolboxChoose);
    auto *sep = new QFrame(m_picToolbox);
    sep->setFrameShape(QFrame::HLine);
    sep->setFrameShadow(QFrame::Sunken);
    layout->addWidget(sep);

    // Browse view.
    m_tv = new QTreeWidget;
    m_tv->setObjectName(QStringLiteral("TV"));
    m_tv->setHeaderHidden(true);
    m_tv->setIconSize(QSize(16, 16));
    m_tv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tv->viewport()->installEventFilter(this);
    connect(m_tv, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *n) { nodeClicked(n); });
    // Enter on a node loads it as a click does, for those who browse with the keyboard.
    connect(m_tv, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *n) { nodeClicked(n); });
    m_lv1 = new ItemListView;
    m_lv1->setObjectName(QStringLiteral("LV1"));
    m_lv1->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_lv1, &ItemListView::openRequested, this, [this](qint32 id) { openFromList(m_lv1, id); });
    m_frameTV = paneFrame(QStringLiteral("FrameTV"), m_tv);
    m_frame1 = paneFrame(QStringLiteral("Frame1"), m_lv1);
    m_picToSplit = new Splitter(m_picToolbox, 1);
    m_picToSplit->setObjectName(QStringLiteral("picToSplit"));
    layout->addWidget(m_picToSplit, 1);

    // Manage view: the list commands, then the quick search and the letter filter on a row of their own.
    m_tbrList = newPaneToolbar(QStringLiteral("tbrList"));
    layout->addWidget(m_tbrList);
    m_searchRow = new QWidget(m_picToolbox);
    m_searchRow->setObjectName(QStringLiteral("searchRow"));
    m_searchLayout = new QHBoxLayout(m_searchRow);
    m_searchLayout->setContentsMargins(2, 0, 2, 0);
    layout->addWidget(m_searchRow);
    m_lv2 = new ItemListView;
    m_lv2->setObjectName(QStringLiteral("LV2"));
    m_lv2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lv2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_lv2, &ItemListView::openRequested, this, [this](qint32 id) { openFromList(m_lv2, id); });
    connect(m_lv2, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (QMenu *m = findChild<QMenu *>(QStringLiteral("mnuToolbox")))
            m->popup(m_lv2->viewport()->mapToGlobal(pos));
    });
    m_frame2 = paneFrame(QStringLiteral("Frame2"), m_lv2);
    layout->addWidget(m_frame2, 1);
}

void MDI::SetupTbrToolbox()
{
    auto *group = new QActionGroup(this);
    const auto add = [&](const QString &key, const QString &image, const QString &tip, bool pressed) {
        QAction *a = m_tbrToolbox->addAction(IconRegistry::icon(ImageList::IL16, image), key);
        a->setObjectName(key);
        a->setToolTip(tip);
        a->setCheckable(true);
        a->setChecked(pressed);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, key] {
            switchView(key == QLatin1String("Browse") ? 2 : 3);
        });
    };
    add(QStringLiteral("Manage"), QStringLiteral("Manage"), QStringLiteral("Manage collection"), true);
    add(QStringLiteral("Browse"), QStringLiteral("Class"), QStringLiteral("Browse classifications"), false);
}

void MDI::SetupTbrToolboxChoose()
{
    m_kindGroup = new QActionGroup(this);
    for (qint16 k = 1; k <= 4; ++k) {
        const ListKindInfo *info = listKindInfo(k);
        QAction *a = m_tbrToolboxChoose->addAction(IconRegistry::icon(ImageList::IL16, info->image), QString());
        a->setObjectName(info->buttonKey);
        a->setToolTip(info->tooltip);
        a->setCheckable(true);
        a->setChecked(k == 1);
        m_kindGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, k] { chooseKind(k); });
    }
}

void MDI::SetupTbrList()
{
    const auto add = [this](const QString &key, const QString &image, const QString &tip) {
        QAction *a = m_tbrList->addAction(IconRegistry::icon(ImageList::IL16, image), QString());
        a->setObjectName(key);
        a->setToolTip(tip);
        a->setEnabled(false);
        connect(a, &QAction::triggered, this, [this, key] { listCommand(key); });
    };
    add(QStringLiteral("GoToCard"), QStringLiteral("GoToCard"), QStringLiteral("Go to card"));
    add(QStringLiteral("Refresh"), QStringLiteral("Refresh"), QStringLiteral("Refresh list"));
    m_tbrList->addSeparator();
    add(QStringLiteral("New"), QStringLiteral("Add"), QStringLiteral("Add new item"));
    add(QStringLiteral("Edit"), QStringLiteral("Edit"), QStringLiteral("Edit item"));
    add(QStringLiteral("Delete"), QStringLiteral("Delete"), QStringLiteral("Delete item"));
    add(QStringLiteral("Migrate"), QStringLiteral("AU"), QStringLiteral("Migrate item"));
    m_txtList = new QLineEdit;
    m_txtList->setObjectName(QStringLiteral("txtList"));
    m_txtList->setMinimumWidth(twipsToPx(670));
    m_txtList->setPlaceholderText(QStringLiteral("Find"));
    m_txtList->setEnabled(false);
    m_txtList->setClearButtonEnabled(true);
    m_searchLayout->addWidget(m_txtList, 1);
    connect(m_txtList, &QLineEdit::textChanged, this, [this](const QString &t) { quickSearch(t); });
    m_filterButton = new QToolButton;
    m_filterButton->setObjectName(QStringLiteral("Filter"));
    m_filterButton->setIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("Filter")));
    m_filterButton->setToolTip(QStringLiteral("Filter"));
    m_filterButton->setPopupMode(QToolButton::MenuButtonPopup);
    m_filterMenu = new QMenu(m_filterButton);
    m_filterMenu->setObjectName(QStringLiteral("FilterMenu"));
    for (char c = 'A'; c <= 'Z'; ++c)
        m_filterMenu->addAction(QStringLiteral("&") + QLatin1Char(c))->setData(QString(QLatin1Char(c)));
    m_filterButton->setMenu(m_filterMenu);
    m_filterButton->setEnabled(false);
    connect(m_filterMenu, &QMenu::triggered, this, [this](QAction *a) { letterFilter(a); });
    connect(m_filterButton, &QToolButton::clicked, this, [this] { removeLetterFilter(); });
    m_filterButton->setAutoRaise(true);
    m_searchLayout->addWidget(m_filterButton);
}

void MDI::PlaceToolbox()
{
    m_frmToolbox = new frmToolbox(this);
    connect(m_frmToolbox, &frmToolbox::closeRequested, this, [this] {
        m_tbrPicToolbox->actions().value(0)->setChecked(false);
        HideToolbox();
    });
    setPaneWidthPixels(twipsToPx(ToolboxSettings.Width == 0 ? 3500 : ToolboxSettings.Width));
    const qint16 pos = ToolboxSettings.Position;
    if (pos == -1 || pos == 1 || pos == 0) {
        placePane(pos);
    } else {
        // Any other value: where the design puts the pane, without a splitter bar.
        m_centerLayout->insertWidget(0, m_picToolbox);
    }
    if (ToolboxSettings.Visible) {
        m_picToolbox->show();
        if (pos == 0)
            m_frmToolbox->showFloating();
    } else {
        m_picToolbox->setVisible(pos == 0);
    }
    if (QAction *a = m_tbrPicToolbox->actions().value(0)) {
        a->setChecked(ToolboxSettings.Visible);
        a->setToolTip(ToolboxSettings.Visible ? QStringLiteral("Hide toolbox") : QStringLiteral("Show toolbox"));
    }
}

void MDI::setPaneWidthPixels(int px)
{
    m_picToolbox->setFixedWidth(std::clamp(px, 120, 2000));
}

void MDI::placePane(qint16 position)
{
    const bool wasVisible = ToolboxSettings.Visible || ToolboxSettings.Position == 0;
    // A docked pane has a fixed width (the splitter bar changes it); a floating one the window's.
    const int width = ToolboxSettings.Position == 0 ? m_frmToolbox->width() : m_picToolbox->maximumWidth();
    m_splitLeft->Detach();
    m_splitRight->Detach();
    m_frmToolbox->releasePane(m_picToolbox);
    m_centerLayout->removeWidget(m_picToolbox);
    if (position == 0) {
        m_picToolbox->setParent(m_frmToolbox);
        m_frmToolbox->takePane(m_picToolbox);
        if (m_frmToolbox->width() < 200)
            m_frmToolbox->resize(width, m_frmToolbox->height());
        m_picToSplit->RearrangePanes();
    } else {
        m_frmToolbox->hide();
        m_picToolbox->setParent(m_center);
        setPaneWidthPixels(width);
        if (position == -1)
            m_centerLayout->insertWidget(0, m_picToolbox);
        else
            m_centerLayout->addWidget(m_picToolbox);
        (position == -1 ? m_splitLeft : m_splitRight)->Attach(m_picToolbox, position == -1 ? 3 : 4);
        m_picToolbox->setVisible(wasVisible || ToolboxSettings.Visible);
    }
    ToolboxSettings.Position = position;
}

void MDI::HideToolbox()
{
    m_picToolbox->hide();
    if (ToolboxSettings.Position == 0)
        m_frmToolbox->hide();
    ToolboxSettings.Visible = false;
}

void MDI::ShowToolbox()
{
    m_picToolbox->show();
    if (ToolboxSettings.Position == 0)
        m_frmToolbox->showFloating();
    ToolboxSettings.Visible = true;
}

void MDI::switchView(qint16 mode)
{
    const bool browse = mode == 2;
    m_lblToolbox0->setText(browse ? QStringLiteral("Browse") : QStringLiteral("Manage"));
    m_tbrList->setVisible(!browse);
    m_searchRow->setVisible(!browse);
    m_frame2->setVisible(!browse);
    m_picToSplit->setVisible(browse);
    ToolboxMode = browse ? 2 : 3;
    QAction *button = m_tbrToolbox->findChild<QAction *>(browse ? QStringLiteral("Browse") : QStringLiteral("Manage"));
    if (button) {
        button->setChecked(true);
        const qint16 kind = qint16(button->property("Tag").toInt());
        if (kind >= 1 && kind <= 4) {
            ListKind = kind;
            m_kindGroup->actions().value(kind - 1)->setChecked(true);
        }
    }
}

void MDI::chooseKind(qint16 kind)
{
    if (kind < 1 || kind > 4)
        return;
    ListKind = kind;
    m_kindGroup->actions().value(kind - 1)->setChecked(true);
    if (ToolboxMode != 2) {
        if (QAction *b = m_tbrToolbox->findChild<QAction *>(QStringLiteral("Manage")))
            b->setProperty("Tag", kind);
        m_lv2->listModel()->clear();
        m_lv2->listModel()->setHeaderText(0, QString());
        PopolaLV2(0);
    } else {
        if (QAction *b = m_tbrToolbox->findChild<QAction *>(QStringLiteral("Browse")))
            b->setProperty("Tag", kind);
        m_lv1->listModel()->clear();
        m_lv1->listModel()->setHeaderText(0, QString());
        PopolaTV();
    }
}

// ---- Lists and tree ----

void MDI::PopolaLV2(qint32 selectId)
{
    m_txtList->blockSignals(true);
    m_txtList->clear();
    m_txtList->blockSignals(false);
    m_filterTag = 0;
    m_filterButton->setIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("Filter")));
    m_filterButton->setToolTip(QStringLiteral("Filter"));
    if (const ListKindInfo *info = listKindInfo(ListKind))
        m_lv2->setTag(info->code);
    if (Cn) {
        const ItemList list = newCmit().ElencoInLista(ListKind);
        QList<ItemListRow> rows;
        rows.reserve(list.entries.size());
        for (const ItemListEntry &e : list.entries)
            rows.append(ItemListRow{e.id, {e.text}, e.icon, e.red ? QColor(Qt::red) : QColor()});
        m_lv2->listModel()->setRows(std::move(rows));
        m_lv2->listModel()->setHeaderText(0, list.header);
        m_lv2->autoSizeColumns();
    }
    if (selectId > 0)
        m_lv2->selectById(selectId);
    EnableTbrList();
}

void MDI::EnableTbrList()
{
    const int n = m_lv2->count();
    for (QAction *a : m_tbrList->actions()) {
        const QString key = a->objectName();
        if (key == QLatin1String("New") || key == QLatin1String("Refresh"))
            a->setEnabled(true);
        else if (key == QLatin1String("Edit") || key == QLatin1String("Delete") || key == QLatin1String("GoToCard"))
            a->setEnabled(n >= 1);
        else if (key == QLatin1String("Migrate"))
            a->setEnabled(n >= 2);
    }
    m_filterButton->setEnabled(true);
    m_txtList->setEnabled(n >= 2);
}

void MDI::PopolaTV()
{
    const ListKindInfo *info = listKindInfo(ListKind);
    if (!info)
        return;
    QList<CategoryNode> tree;
    try {
        if (Cn)
            tree = BrowseQueries::classTree(*Cn, ListKind);
    } catch (const DbError &e) {
        qCWarning(lcMdi) << "classification tree:" << e.what();
    }
    m_tv->clear();
    // A node of the old tree is gone: the next click on any node loads.
    m_lastNode = nullptr;
    m_rootNode = new QTreeWidgetItem(m_tv, {info->rootText});
    m_rootNode->setIcon(0, IconRegistry::icon(ImageList::IL16, info->image));
    const QIcon cat = IconRegistry::icon(ImageList::IL16, QStringLiteral("TvClass"));
    const QIcon sub = IconRegistry::icon(ImageList::IL16, QStringLiteral("TvSubClass"));
    for (const CategoryNode &c : tree) {
        auto *cn = new QTreeWidgetItem(m_rootNode, {c.name});
        cn->setIcon(0, cat);
        for (const SubCategoryNode &s : c.subCategories) {
            auto *sn = new QTreeWidgetItem(cn, {s.name});
            sn->setIcon(0, sub);
            sn->setData(0, LvTagRole, s.id);
        }
        cn->setExpanded(true);
    }
    auto *unclassified = new QTreeWidgetItem(m_rootNode, {QStringLiteral("Unclassified")});
    unclassified->setIcon(0, IconRegistry::icon(ImageList::IL16, QStringLiteral("Unknown")));
    unclassified->setData(0, LvTagRole, 0);
    m_rootNode->setExpanded(true);
}

void MDI::nodeClicked(QTreeWidgetItem *node)
{
    if (!node || node == m_lastNode)
        return;
    m_lastNode = node;
    m_lv1->listModel()->setHeaderText(0, QString());
    m_lv1->listModel()->clear();
    const QVariant tag = node->data(0, LvTagRole);
    if (!tag.isValid())
        return;
    const qint32 id = tag.toInt();
    if (id == 0)
        PopolaLV1Unclassified();
    else
        PopolaLV1(id);
    m_lv1->listModel()->setHeaderText(0, node->text(0) + QStringLiteral(" (") + QString::number(m_lv1->count()) +
                                             QLatin1Char(')'));
}

void MDI::PopolaLV1(qint32 subCategoryId)
{
    const ListKindInfo *info = listKindInfo(ListKind);
    if (!info || !Cn)
        return;
    QList<ItemListRow> rows;
    try {
        for (const BrowseRow &r : BrowseQueries::subCategoryItems(*Cn, ListKind, subCategoryId))
            rows.append(ItemListRow{r.id, {r.text}, info->image, {}});
    } catch (const DbError &e) {
        qCWarning(lcMdi) << "sub-category list:" << e.what();
    }
    m_lv1->listModel()->setRows(std::move(rows));
    m_lv1->setTag(info->code);
    m_lv1->autoSizeColumns();
    if (m_lv1->count() > 0) {
        m_lv1->setFocus();
        m_lv1->selectRow(0);
    }
}

void MDI::PopolaLV1Unclassified()
{
    const ListKindInfo *info = listKindInfo(ListKind);
    if (!info || !Cn)
        return;
    m_lv1->setTag(info->code);
    QList<ItemListRow> rows;
    try {
        for (const BrowseRow &r : BrowseQueries::unclassifiedItems(*Cn, ListKind))
            rows.append(ItemListRow{r.id, {r.text}, info->image, {}});
    } catch (const DbError &e) {
        qCWarning(lcMdi) << "unclassified list:" << e.what();
    }
    m_lv1->listModel()->setRows(std::move(rows));
    m_lv1->autoSizeColumns();
}

void MDI::quickSearch(const QString &text)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return;
    m_lv2->selectRow(m_lv2->listModel()->findPrefix(s));
}

void MDI::openFromList(ItemListView *list, qint32 id)
{
    OpenCard(id, list->Tag());
}

void MDI::listCommand(const QString &key)
{
    if (!Cn)
        return;
    if (key == QLatin1String("GoToCard")) {
        if (m_lv2->count() > 0 && m_lv2->currentId() != 0)
            OpenCard(m_lv2->currentId(), m_lv2->Tag());
    } else if (key == QLatin1String("Refresh")) {
        PopolaLV2(0);
    } else if (key == QLatin1String("New")) {
        newCmit().AggiungiItem(ListKind, true);
    } else if (key == QLatin1String("Edit")) {
        if (const qint32 id = m_lv2->currentId())
            newCmit().ModificaItem(ListKind, id, QString());
    } else if (key == QLatin1String("Migrate")) {
        const QModelIndex cur = m_lv2->currentIndex();
        if (!cur.isValid())
            return;
        const ItemListRow &row = m_lv2->listModel()->row(cur.row());
        if (newCmit().Migra(ListKind, row.id, row.texts.value(0)))
            PopolaLV2(0);
    } else if (key == QLatin1String("Delete")) {
        deleteSelected();
    }
}

void MDI::deleteSelected()
{
    // The loop below lets events through: a second Delete waits for this one to end.
    if (m_deleting)
        return;
    QString names;
    const QList<qint32> ids = m_lv2->selectedIds();
    const QStringList texts = m_lv2->selectedTexts();
    if (ids.isEmpty())
        return;
    for (const QString &t : texts)
        names += t + QStringLiteral("\r\n");
    CMIT cmit = newCmit();
    if (!cmit.ConfermaEliminazione(names))
        return;
    m_deleting = true;
    if (ListKind == 1)
        cmit.CloseAllOpenFormWork(ids);
    qint32 next = 0;
    if (!ids.isEmpty()) {
        const int last = m_lv2->listModel()->rowOfId(ids.last());
        if (last >= 0 && last + 1 < m_lv2->count())
            next = m_lv2->listModel()->row(last + 1).id;
    }
    m_pb->setMax(qint32(ids.size()));
    m_pb->setValue(0);
    m_pbAction->setVisible(true);
    QString failed;
    std::optional<DbError> failure;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        try {
            cmit.EliminaItem(ListKind, ids[i]);
        } catch (const DbError &e) {
            failed += texts.value(i) + QStringLiteral("\r\n");
            failure = e;
        }
        m_pb->setValue(m_pb->Value() + 1);
        m_pb->setText(QStringLiteral("Progress: ") + QString::number(qRound(m_pb->Percent())) + QLatin1Char('%'));
        QApplication::processEvents();
    }
    m_pb->setValue(0);
    m_pbAction->setVisible(false);
    m_deleting = false;
    if (failure)
        ReportDeleteFailure(failed, *failure);
    PopolaLV2(next);
    if (std::exchange(m_closeAfterDelete, false))
        close();
}

void MDI::letterFilter(QAction *entry)
{
    if (!entry || !Cn)
        return;
    m_filterTag = 1;
    m_filterButton->setIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("NoFilter")));
    m_filterButton->setToolTip(QStringLiteral("Filter remove"));
    const QString letter = entry->data().toString();
    const ItemList list = newCmit().ElencoInLista(ListKind, letter);
    QList<ItemListRow> rows;
    for (const ItemListEntry &e : list.entries)
        rows.append(ItemListRow{e.id, {e.text}, e.icon, e.red ? QColor(Qt::red) : QColor()});
    m_lv2->listModel()->setRows(std::move(rows));
    m_lv2->listModel()->setHeaderText(0, list.header);
    for (QAction *a : m_filterMenu->actions())
        a->setText(QStringLiteral("&") + a->data().toString());
    entry->setText(QStringLiteral("&") + letter + QStringLiteral(" \u00AB"));
}

void MDI::removeLetterFilter()
{
    if (m_filterTag != 1)
        return;
    PopolaLV2(0);
    for (QAction *a : m_filterMenu->actions())
        a->setText(QStringLiteral("&") + a->data().toString());
}

void MDI::showAbout()
{
    SplashAsAbout = true;
    frmSplash about(this);
    execModal(about);
    SplashAsAbout = false;
}

// ---- Grip bar: dock and float by dragging ----

void MDI::gripPressed(QPoint globalPos)
{
    m_gripDown = true;
    m_gripDragging = false;
    m_gripStart = globalPos;
    m_gripFromDocked = ToolboxSettings.Position != 0;
    m_gripOffset = globalPos - m_picToolbox->mapToGlobal(QPoint(0, 0));
}

void MDI::gripMoved(QPoint globalPos)
{
    if (!m_gripDown)
        return;
    if (!m_gripDragging) {
        if ((globalPos - m_gripStart).manhattanLength() < QApplication::startDragDistance())
            return;
        m_gripDragging = true;
        if (ToolboxSettings.Position != 0) {
            const QSize size = m_picToolbox->size();
            placePane(0);
            m_frmToolbox->resize(size);
            m_frmToolbox->showFloating();
        }
    }
    m_frmToolbox->move(globalPos - m_gripOffset);
}

void MDI::gripReleased()
{
    if (!m_gripDown)
        return;
    m_gripDown = false;
    if (!m_gripDragging)
        return;
    m_gripDragging = false;
    const QRect main = frameGeometry();
    const qint16 pos = ToolboxDropPosition(m_gripFromDocked, pxToTwips(m_frmToolbox->x()), pxToTwips(main.x()),
                                           pxToTwips(main.width()), pxToTwips(width()),
                                           pxToTwips(m_frmToolbox->width()));
    if (pos != 0) {
        placePane(pos);
        m_picToolbox->show();
    }
}

bool MDI::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tv->viewport() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        // A right click loads nothing and leaves the node clicked last selected.
        return true;
    }
    if (watched == m_lblToolbox1 && event->type() == QEvent::MouseButtonRelease) {
        if (QAction *a = m_tbrPicToolbox->actions().value(0))
            a->setChecked(false);
        HideToolbox();
        return true;
    }
    if (watched == m_picLines) {
        // The grip also gets paint, enter and other events that are no mouse events.
        auto *me = dynamic_cast<QMouseEvent *>(event);
        switch (me ? event->type() : QEvent::None) {
        case QEvent::MouseButtonPress:
            if (me->button() == Qt::LeftButton) {
                m_picLines->setCursor(resCursor(ResCursorGripDrag, Qt::ClosedHandCursor));
                gripPressed(me->globalPosition().toPoint());
            }
            return true;
        case QEvent::MouseMove:
            gripMoved(me->globalPosition().toPoint());
            return true;
        case QEvent::MouseButtonRelease:
            if (me->button() == Qt::LeftButton) {
                m_picLines->setCursor(resCursor(ResCursorGrip, Qt::SizeAllCursor));
                gripReleased();
            }
            return true;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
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
