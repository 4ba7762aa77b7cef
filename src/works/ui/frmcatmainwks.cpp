#include "works/ui/frmcatmainwks.h"
#include "works/ui/frmcatmainwksparts.h"

#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/launchers.h"
#include "core/shareddata.h"
#include "core/ui/celltextdelegate.h"
#include "core/ui/headerband.h"
#include "core/ui/help.h"
#include "core/ui/itemlistview.h"
#include "core/ui/popmenu.h"
#include "core/ui/splitter.h"
#include "core/windowplacement.h"
#include "platform/twips.h"
#include "works/catalogimport.h"

#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vl {

Q_LOGGING_CATEGORY(lcCat, "vl.catalogue")

namespace catwin {

const CatalogueViewTexts &texts(int view)
{
    static const CatalogueViewTexts t[2] = {
        {"CpsGenre", "Genres  ", "Catalog genres", "Catalog genres", "Manage catalog genres", "Catalog genres",
         "Catalog genre: ", "Assign to genre", "Assign selected work(s) to genre", "New catalog genre", "Genre name",
         "Insert a new genre to the composer catalog", "  Rename catalog genre", "Genre name",
         "Rename composer catalog genre", "Remove Catalog genre",
         "The following genre will be removed: ", "Remove Catalog genres", "The following genres will be removed: "},
        {"MainWork", "Main works", "Main works", "Main works", "Manage main works", "Mainworks",
         "Main work: ", "Assign to main work", "Assign selected work(s) to main work", "New mainwork", "Mainwork name",
         "Insert a new main work to the composer catalog", "  Rename main work", "Main work name",
         "Rename catalog main work", "Remove Mainwork", "The following mainworks will be removed: ", "Remove mainworks",
         "The following mainworks will be removed: "},
    };
    return t[view];
}

bool isEntry(const QTreeWidgetItem *n)
{
    return n && n->data(0, LvTagRole).toString() != RootTag && n->data(0, LvTagRole).toInt() != 0;
}

} // namespace catwin

using namespace catwin;

frmCatMainWks::frmCatMainWks(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmCatMainWks"), false)
{
    setMinimumSize(twipsToPx(7700), twipsToPx(5600));
    resize(twipsToPx(9000), twipsToPx(6600));
    setHelpTopic(HelpContext::CatalogWindow);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_menuBar = new QMenuBar(this);
    layout->setMenuBar(m_menuBar);
    m_band = new HeaderBand(this);
    m_band->setObjectName(QStringLiteral("PicForm"));
    layout->addWidget(m_band);

    auto *frame0 = new QWidget;
    frame0->setObjectName(QStringLiteral("Frame(0)"));
    auto *f0 = new QVBoxLayout(frame0);
    f0->setContentsMargins(twipsToPx(30), twipsToPx(120), twipsToPx(30), twipsToPx(40));
    f0->setSpacing(2);
    auto *tbr = new QToolBar(frame0);
    tbr->setObjectName(QStringLiteral("tbr"));
    tbr->setIconSize(QSize(16, 16));
    tbr->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto *group = new QActionGroup(tbr);
    group->setExclusive(true);
    for (int i = 0; i < 2; ++i) {
        const CatalogueViewTexts &t = texts(i);
        QAction *a = tbr->addAction(IconRegistry::icon(ImageList::IL16, tr8(t.key)), tr8(t.button));
        a->setObjectName(tr8(t.key));
        a->setToolTip(tr8(t.tooltip));
        a->setCheckable(true);
        group->addAction(a);
        m_viewButton[i] = a;
        connect(a, &QAction::triggered, this, [this, i] { setView(i); });
    }
    tbr->addSeparator();
    m_viewButton[0]->setChecked(true);
    f0->addWidget(tbr);
    f0->addWidget(OnePixelLine(frame0, QStringLiteral("LineSep"), QPalette::Mid));
    m_trees = new QStackedWidget;
    f0->addWidget(m_trees, 1);
    auto *frame1 = new QWidget;
    frame1->setObjectName(QStringLiteral("Frame(1)"));
    auto *f1 = new QVBoxLayout(frame1);
    f1->setContentsMargins(twipsToPx(30), twipsToPx(130), twipsToPx(30), twipsToPx(40));
    m_lists = new QStackedWidget;
    f1->addWidget(m_lists);
    buildView(0);
    m_picToSplit = new Splitter(this, 0);
    m_picToSplit->setObjectName(QStringLiteral("picToSplit"));
    m_picToSplit->setPanes(frame0, frame1);
    layout->addWidget(m_picToSplit, 1);
    m_sb = addStatusPanel(this, layout);
    buildMenus();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        for (int i = 0; i < 2; ++i)
            if (now && (now == m_tv[i] || now == m_lv[i]))
                m_lastFocus = now;
        if (now == m_lv[m_view] || now == nullptr)
            return;
        if (m_lastFocus == m_lv[m_view] && now != m_menuBar && !qobject_cast<QMenu *>(now))
            setPanel(QString());
    });
}

// A view's tree and list are built, and filled, when the view is first shown: most openings never show the
// main works.
void frmCatMainWks::buildView(int i)
{
    auto *tv = new QTreeWidget;
    tv->setObjectName(QStringLiteral("TV(%1)").arg(i));
    tv->setHeaderHidden(true);
    tv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tv->setIconSize(QSize(16, 16));
    // Every node is one line beside a 16-pixel icon: the first row's height serves them all.
    tv->setUniformRowHeights(true);
    tv->setItemDelegate(new CellTextDelegate(tv));
    tv->setMouseTracking(true);
    tv->setContextMenuPolicy(Qt::CustomContextMenu);
    tv->installEventFilter(this);
    tv->viewport()->installEventFilter(this);
    m_tv[i] = tv;
    m_trees->addWidget(tv);
    auto *lv = new ItemListView;
    lv->setObjectName(QStringLiteral("LV(%1)").arg(i));
    lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lv->setItemDelegate(new CellTextDelegate(lv));
    lv->setContextMenuPolicy(Qt::CustomContextMenu);
    lv->installEventFilter(this);
    lv->listModel()->setColumnCount(2);
    lv->listModel()->setColumnNumeric(1, true); // the works' catalogue numbers: 13 before 101
    m_lv[i] = lv;
    m_lists->addWidget(lv);

    connect(tv, &QTreeWidget::itemClicked, this, [this, i](QTreeWidgetItem *n) { NodeClick(i, n); });
    connect(tv, &QTreeWidget::itemActivated, this, [this, i](QTreeWidgetItem *n) { NodeClick(i, n); });
    connect(tv, &QTreeWidget::itemEntered, this, [tv](QTreeWidgetItem *n) {
        if (n)
            tv->setToolTip(n->text(0));
    });
    connect(tv, &QWidget::customContextMenuRequested, this, [this, tv](const QPoint &pos) {
        if (!tv->itemAt(pos))
            return;
        m_lastFocus = tv;
        EnableEditMenu();
        m_mnuEdit->popup(tv->viewport()->mapToGlobal(pos));
    });
    connect(lv, &QAbstractItemView::clicked, this, [this, lv] {
        const auto n = lv->selectedIds().size();
        setPanel(n > 1 ? QStringLiteral("Selected items: ") + QString::number(n) : QString());
    });
    connect(lv, &QWidget::customContextMenuRequested, this, [this, i, lv](const QPoint &pos) {
        m_lastFocus = lv;
        QMenu *menu = isRootMode(i) ? m_mnuEdit : m_mnuWorks;
        if (menu == m_mnuEdit)
            EnableEditMenu();
        else
            EnableWorksMenu();
        menu->popup(lv->viewport()->mapToGlobal(pos));
    });
    connect(lv, &ItemListView::openRequested, this, [this, i] { listActivated(i); });
}

void frmCatMainWks::fillView(int view)
{
    FillCatTree(view);
    m_tv[view]->setCurrentItem(rootNode(view));
    NodeClick(view, rootNode(view));
}

frmCatMainWks::~frmCatMainWks()
{
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

QAction *frmCatMainWks::action(const char *name) const
{
    return findChild<QAction *>(QString::fromLatin1(name));
}

void frmCatMainWks::buildMenus()
{
    const auto item = [this](QMenu *menu, const char *name, const char *caption, auto slot) {
        QAction *a = menu->addAction(tr8(caption));
        a->setObjectName(tr8(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    const auto sep = [](QMenu *menu, const char *name) { menu->addSeparator()->setObjectName(tr8(name)); };
    m_mnuFile = m_menuBar->addMenu(QStringLiteral("&File"));
    m_mnuFile->setObjectName(QStringLiteral("mnuFile"));
    item(m_mnuFile, "mnuFileImport", "Import Velloran Catalog", &frmCatMainWks::ImportCatalog);
    item(m_mnuFile, "mnuFileExport", "Export Velloran Catalog", &frmCatMainWks::ExportCatalog);
    sep(m_mnuFile, "mnuFileSep0");
    item(m_mnuFile, "mnuFileRemove", "Remove imported catalog", &frmCatMainWks::RemoveCatalog);
    sep(m_mnuFile, "mnuFileSep1");
    item(m_mnuFile, "mnuFileReport", "Report", &frmCatMainWks::MakeCatalogReport);
    item(m_mnuFile, "mnuFileExit", "Exit", &QDialog::close);
    m_mnuEdit = m_menuBar->addMenu(QStringLiteral("Catalog genres"));
    m_mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    item(m_mnuEdit, "mnuEditNew", "Add new", &frmCatMainWks::AddNode);
    item(m_mnuEdit, "mnuEditRename", "Rename", &frmCatMainWks::RenameNode);
    item(m_mnuEdit, "mnuEditRemove", "Remove", [this] {
        if (m_lastFocus == m_lv[m_view])
            RemoveNodes();
        else
            RemoveNode();
    });
    m_mnuWorks = m_menuBar->addMenu(QStringLiteral("&Works"));
    m_mnuWorks->setObjectName(QStringLiteral("mnuWorks"));
    item(m_mnuWorks, "mnuWorksAssign", "Assign", &frmCatMainWks::AssignWorks);
    item(m_mnuWorks, "mnuWorksUnassign", "Unassign", &frmCatMainWks::UnassignWorks);
    sep(m_mnuWorks, "mnuWorksSep");
    item(m_mnuWorks, "mnuWorksAdd", "Add new", &frmCatMainWks::AddWorkFromCatalog);
    item(m_mnuWorks, "mnuWorksEdit", "Edit", &frmCatMainWks::EditSelectedWork);
    item(m_mnuWorks, "mnuWorksDel", "Delete", &frmCatMainWks::DeleteSelectedWorks);
    QMenu *help = m_menuBar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    item(help, "mnuHelpHelp", "Help", [this] { sendHelpKey(); });
    connect(m_mnuFile, &QMenu::aboutToShow, this, &frmCatMainWks::EnableFileMenu);
    connect(m_mnuEdit, &QMenu::aboutToShow, this, &frmCatMainWks::EnableEditMenu);
    connect(m_mnuWorks, &QMenu::aboutToShow, this, &frmCatMainWks::EnableWorksMenu);
}

void frmCatMainWks::decorateMenus()
{
    m_popMenu = new PopMenu(this);
    m_popMenu->setOfficeXPStyle(MiscSettings.Menu != 0);
    m_popMenu->setFontName(QStringLiteral("Tahoma"));
    m_popMenu->AttachForm(this);
    static const char *const items[][3] = {
        {"mnuFileImport", "wklimport", "Import the catalog from a .vlcg file"},
        {"mnuFileExport", "wklexport", "Export the catalog to a .vlcg file"},
        {"mnuFileRemove", "Delete", "Remove imported catalog"},
        {"mnuFileExit", "Exit", "Close the form"},
        {"mnuFileReport", "Report", "Make a report from list"},
        {"mnuEditNew", "Add", "Add new item"},
        {"mnuEditRename", "Rename", "Rename selected item"},
        {"mnuEditRemove", "Delete", "Remove selected item(s)"},
        {"mnuWorksAssign", "Assign", "Assign selected works(s) to Catalog genre / Main work"},
        {"mnuWorksUnassign", "Unassign", "Unassign selected work(s)"},
        {"mnuWorksAdd", "Add", "Add a new work"},
        {"mnuWorksEdit", "Rename", "Edit selected work"},
        {"mnuWorksDel", "Delete", "Permanently delete selected work(s)"},
        {"mnuHelpHelp", "Help", "Help"},
    };
    for (const auto &it : items) {
        m_popMenu->setItemImage(tr8(it[0]), IconRegistry::index(ImageList::IL16, tr8(it[1])) - 1);
        m_popMenu->setItemHelpText(tr8(it[0]), tr8(it[2]));
    }
    connect(m_popMenu, &PopMenu::MenuSelect, this,
            [this](const QString &name, int, bool closed) { showMenuHelp(m_sb, *m_popMenu, name, closed); });
}

bool frmCatMainWks::loadData()
{
    try {
        m_data->Load();
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcCat) << "loading the catalogue:" << e.what();
        return false;
    }
}

void frmCatMainWks::onLoad()
{
    setWindowIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("Catalog")));
    m_band->setIconKey(QStringLiteral("Catalog"));
    setWindowTitle(QLatin1Char(' ') + CpsName + QStringLiteral(" Catalog"));
    m_picToSplit->setMinPaneSize(60);
    if (!LoadSplitters(this))
        m_picToSplit->setSplitterPos(40);
    decorateMenus();
    m_band->setTitle(tr8(texts(0).title));
    m_band->setHint(tr8(texts(0).subtitle));
    m_data = std::make_unique<CatalogueData>(*Cn, CpsId);
    try {
        m_catAcr = GetCatAcr(*Cn, CpsId);
    } catch (const std::exception &) {
        m_catAcr = QStringLiteral("Opus");
    }
    loadData();
    fillView(0);
    setCatalogMenus();
}

void frmCatMainWks::setCatalogMenus()
{
    bool imported = false;
    try {
        imported = CatalogImport::HasImportedCatalog(*Cn, CpsId);
    } catch (const std::exception &) {
    }
    action("mnuFileRemove")->setEnabled(imported);
    action("mnuFileImport")->setEnabled(!imported);
}

void frmCatMainWks::setView(int view)
{
    view = qBound(0, view, 1);
    const CatalogueViewTexts &t = texts(view);
    m_band->setTitle(tr8(t.title));
    m_band->setHint(tr8(t.subtitle));
    m_mnuEdit->setTitle(QLatin1Char('&') + tr8(t.title));
    m_viewButton[view]->setChecked(true);
    if (view == m_view)
        return;
    if (!m_tv[view]) {
        buildView(view);
        if (m_data)
            fillView(view);
    }
    m_view = view;
    m_trees->setCurrentIndex(view);
    m_lists->setCurrentIndex(view);
}

bool frmCatMainWks::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        for (int i = 0; i < 2; ++i) {
            if (m_tv[i] && watched == m_tv[i]->viewport()) {
                // The Edit menu acts on the selected node, not on the one under the pointer.
                m_tv[i]->setFocus(Qt::MouseFocusReason);
                return true;
            }
        }
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        for (int i = 0; i < 2; ++i) {
            if (!m_tv[i])
                continue;
            if (watched == m_tv[i] && (key == Qt::Key_F2 || key == Qt::Key_Delete)) {
                m_lastFocus = m_tv[i];
                if (isEntry(m_tv[i]->currentItem())) {
                    if (key == Qt::Key_F2)
                        RenameNode();
                    else
                        RemoveNode();
                }
                return true;
            }
            if (watched == m_lv[i] && key == Qt::Key_F2) {
                listActivated(i);
                return true;
            }
            if (watched == m_lv[i] && key == Qt::Key_Delete) {
                if (!isRootMode(i) && m_lv[i]->count() > 0)
                    DeleteSelectedWorks();
                return true;
            }
        }
    }
    return PlacedDialog::eventFilter(watched, event);
}

void frmCatMainWks::done(int result)
{
    SaveSplitters(this);
    PlacedDialog::done(result);
}

bool openCatMainWks(QWidget *owner, qint32 cpsId, const QString &cpsName)
{
    frmCatMainWks w(owner);
    w.CpsId = cpsId;
    w.CpsName = cpsName;
    w.runModal();
    return w.RetBool;
}

} // namespace vl
