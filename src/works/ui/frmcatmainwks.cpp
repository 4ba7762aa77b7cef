/*
 * Builds and runs the window on one composer's catalogue and keeps its commands enabled to fit
 * what is shown. The genres and the main works share one CatalogueData, but each has its own
 * CatalogueTreeList in the two stacks, and m_view says which one shown() returns. openCatMainWks
 * sets CpsId and CpsName after construction and before the run, so work that depends on the
 * composer waits for onLoad. m_lastFocus holds the tree or list last used, since the Edit commands
 * must know it while a menu is open. RetBool collects changes and becomes the caller's result.
 */
#include "works/ui/frmcatmainwks.h"
#include "core/ui/viewclicks.h"
#include "works/ui/cataloguetreelist.h"
#include "works/ui/frmcatmainwksparts.h"

#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/launchers.h"
#include "core/shareddata.h"
#include "core/ui/headerband.h"
#include "core/ui/help.h"
#include "core/ui/itemlistview.h"
#include "core/ui/popmenu.h"
#include "core/ui/splitter.h"
#include "core/windowplacement.h"
#include "platform/values/twips.h"
#include "works/catalogimport.h"

#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vl {

// Defined outside an anonymous namespace because the window's commands, in another source file,
// log to it too.
Q_LOGGING_CATEGORY(lcCat, "vl.catalogue")

namespace catwin {

// The index is not checked: view must be 0 or 1, as setView makes sure by clamping. The texts are
// matched to the struct's fields by position, so a new field needs its text at the same place in
// both rows.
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

// Tells a stored node from the rest. A null item, the root and a tag of 0 are no entries, nor is a
// tag that is not a number, as toInt() then gives 0; a tag of 12 is one.
bool isEntry(const QTreeWidgetItem *n)
{
    return n && n->data(0, LvTagRole).toString() != RootTag && n->data(0, LvTagRole).toInt() != 0;
}

// Any answer other than Ok counts as a refusal.
bool confirm(const QString &text, const QString &title, MsgIcon icon, int defaultButton)
{
    MessageRequest r;
    r.text = text;
    r.title = title;
    r.icon = icon;
    r.buttons = MsgButtons::OkCancel;
    r.defaultButton = defaultButton;
    return interactive().message(r) == MsgResult::Ok;
}

void reportError(const std::exception &e)
{
    msgBox(QStringLiteral("It has been found an error:\n") + QString::fromUtf8(e.what()));
}

} // namespace catwin

using namespace catwin;

// Creates the widgets and the first view without data, as the composer is not known yet. The
// stacks must exist before addView, and view 0 before the focus handler can run, because shown()
// dereferences it.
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
    // One button stays checked. Clicking the checked one still triggers it, and setView then stops
    // early.
    group->setExclusive(true);
    for (int i = 0; i < 2; ++i) {
        const CatalogueViewTexts &t = texts(i);
        QAction *a = tbr->addAction(IconRegistry::icon(ImageList::IL16, tr8(t.key)), tr8(t.button));
        a->setObjectName(tr8(t.key));
        a->setToolTip(tr8(t.tooltip));
        a->setCheckable(true);
        group->addAction(a);
        m_viewButton[i] = a;
        // The signal is triggered and not toggled: setView calls setChecked itself, which would
        // otherwise bring it back here.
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
    // The popup handlers made here use menus that buildMenus creates later. That works because
    // they read the menu pointers when a popup is asked for.
    addView(0);
    m_picToSplit = new Splitter(this, 0);
    m_picToSplit->setObjectName(QStringLiteral("picToSplit"));
    m_picToSplit->setPanes(frame0, frame1);
    layout->addWidget(m_picToSplit, 1);
    m_sb = addStatusPanel(this, layout);
    buildMenus();
    // Records which tree or list has the focus. Other widgets leave m_lastFocus alone, so it still
    // names the control the user came from when a menu takes the focus. The entry of a view not
    // built yet is null and is skipped.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        for (const CatalogueTreeList *v : m_views)
            if (v && now && (now == v->tree() || now == v->list()))
                m_lastFocus = now;
        QWidget *list = shown().list();
        // A null widget means that the application has no focus, for example when another program
        // is in front; the status text then stays.
        if (now == list || now == nullptr)
            return;
        // Moving from the list to the menu bar or a popup keeps the text, as the user is still
        // working on that selection.
        if (m_lastFocus == list && now != m_menuBar && !qobject_cast<QMenu *>(now))
            m_sb->setText(QString());
    });
}

// A view's tree and list are built, and filled, when the view is first shown: most openings never show the
// main works.
void frmCatMainWks::addView(int i)
{
    // Both the tree and the list go into their stacks in the same call, so they share an index.
    // Views are built in the order 0, 1, which makes that index equal to the view number that
    // setView passes to the stacks.
    auto *view = new CatalogueTreeList(i, this);
    m_views.at(std::size_t(i)) = view;
    QTreeWidget *tv = view->tree();
    ItemListView *lv = view->list();
    m_trees->addWidget(tv);
    m_lists->addWidget(lv);
    connect(view, &CatalogueTreeList::nodesChanged, this, [this] { RetBool = true; });
    connect(view, &CatalogueTreeList::controlUsed, this, [this](QWidget *control) { m_lastFocus = control; });
    connect(view, &CatalogueTreeList::editWorkRequested, this, &frmCatMainWks::EditSelectedWork);
    connect(view, &CatalogueTreeList::deleteWorksRequested, this, &frmCatMainWks::DeleteSelectedWorks);
    OpenPopupOnRequest(*tv, *this, [this, tv](const QPoint &pos) {
        // A click below the last node opens no popup.
        if (!tv->itemAt(pos))
            return;
        // Set before EnableEditMenu, which decides by m_lastFocus whether the tree or the list
        // counts.
        m_lastFocus = tv;
        EnableEditMenu();
        m_mnuEdit->popup(tv->viewport()->mapToGlobal(pos));
    });
    connect(lv, &QAbstractItemView::clicked, this, [this, lv] {
        // One selected row needs no count: with 3 rows the panel reads "Selected items: 3", with 1
        // it is emptied.
        const auto n = lv->selectedIds().size();
        m_sb->setText(n > 1 ? QStringLiteral("Selected items: ") + QString::number(n) : QString());
    });
    OpenPopupOnRequest(*lv, *this, [this, view, lv](const QPoint &pos) {
        m_lastFocus = lv;
        // At the root the rows are nodes, so the node commands apply; elsewhere they are works and
        // get the Works menu.
        QMenu *menu = view->isRootMode() ? m_mnuEdit : m_mnuWorks;
        if (menu == m_mnuEdit)
            EnableEditMenu();
        else
            EnableWorksMenu();
        menu->popup(lv->viewport()->mapToGlobal(pos));
    });
}

frmCatMainWks::~frmCatMainWks()
{
    // Qt drops this connection by itself only in the QObject destructor, after this class's
    // members are gone and the child widgets are deleted. A focus change during that time would
    // run the handler on views that no longer exist.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

// The object names matter: decorateMenus assigns images and help texts by the same names, so one
// renamed here must be renamed there. A slot may be a member function or a lambda; both are tied
// to this window.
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
    m_act.fileImport = item(m_mnuFile, "mnuFileImport", "Import Velloran Catalog", &frmCatMainWks::ImportCatalog);
    m_act.fileExport = item(m_mnuFile, "mnuFileExport", "Export Velloran Catalog", &frmCatMainWks::ExportCatalog);
    sep(m_mnuFile, "mnuFileSep0");
    m_act.fileRemove = item(m_mnuFile, "mnuFileRemove", "Remove imported catalog", &frmCatMainWks::RemoveCatalog);
    sep(m_mnuFile, "mnuFileSep1");
    m_act.fileReport = item(m_mnuFile, "mnuFileReport", "Report", &frmCatMainWks::MakeCatalogReport);
    item(m_mnuFile, "mnuFileExit", "Exit", &QDialog::close);
    m_mnuEdit = m_menuBar->addMenu(QStringLiteral("Catalog genres"));
    m_mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    // shown() is evaluated when the command runs, so one menu serves both views.
    m_act.editNew = item(m_mnuEdit, "mnuEditNew", "Add new", [this] { shown().AddNode(); });
    m_act.editRename =
        item(m_mnuEdit, "mnuEditRename", "Rename", [this] { shown().RenameNode(m_lastFocus == shown().list()); });
    // The list can have several nodes selected and removes them together; the tree removes its
    // current node.
    m_act.editRemove = item(m_mnuEdit, "mnuEditRemove", "Remove", [this] {
        if (m_lastFocus == shown().list())
            shown().RemoveNodes();
        else
            shown().RemoveNode();
    });
    m_mnuWorks = m_menuBar->addMenu(QStringLiteral("&Works"));
    m_mnuWorks->setObjectName(QStringLiteral("mnuWorks"));
    m_act.worksAssign = item(m_mnuWorks, "mnuWorksAssign", "Assign", &frmCatMainWks::AssignWorks);
    m_act.worksUnassign = item(m_mnuWorks, "mnuWorksUnassign", "Unassign", &frmCatMainWks::UnassignWorks);
    sep(m_mnuWorks, "mnuWorksSep");
    m_act.worksAdd = item(m_mnuWorks, "mnuWorksAdd", "Add new", &frmCatMainWks::AddWorkFromCatalog);
    m_act.worksEdit = item(m_mnuWorks, "mnuWorksEdit", "Edit", &frmCatMainWks::EditSelectedWork);
    m_act.worksDel = item(m_mnuWorks, "mnuWorksDel", "Delete", &frmCatMainWks::DeleteSelectedWorks);
    QMenu *help = m_menuBar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    item(help, "mnuHelpHelp", "Help", [this] { sendHelpKey(); });
    // The states are worked out each time a menu opens. Import and Remove imported catalog are not
    // among them: setCatalogMenus sets those on loading and after a catalogue change.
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
    // In each row: the action's object name, the icon's key and the help text for the status
    // panel.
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
        // The registry's index is lowered by one for the menu, so an index of 5 is passed as 4.
        m_popMenu->setItemImage(tr8(it[0]), IconRegistry::index(ImageList::IL16, tr8(it[1])) - 1);
        m_popMenu->setItemHelpText(tr8(it[0]), tr8(it[2]));
    }
    // Menu help is written to the same panel as the count of selected items.
    connect(m_popMenu, &PopMenu::MenuSelect, this,
            [this](const QString &name, int, bool closed) { showMenuHelp(m_sb, *m_popMenu, name, closed); });
}

// Needs m_data to exist already. A failure is logged and reported only through the result.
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

// The order counts: m_data is created from CpsId, then loaded, and the view is filled last from
// it, with the caption found in between. View 1 gets its data from setView when it is first shown.
void frmCatMainWks::onLoad()
{
    setWindowIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("Catalog")));
    m_band->setIconKey(QStringLiteral("Catalog"));
    setWindowTitle(QLatin1Char(' ') + CpsName + QStringLiteral(" Catalog"));
    m_picToSplit->setMinPaneSize(60);
    // The position saved by done() is used if there is one; 40 is the fallback.
    if (!LoadSplitters(this))
        m_picToSplit->setSplitterPos(40);
    decorateMenus();
    m_band->setTitle(tr8(texts(0).title));
    m_band->setHint(tr8(texts(0).subtitle));
    m_data = std::make_unique<CatalogueData>(*Cn, CpsId);
    // The caption of the number column is not worth failing for, so an error here gives "Opus".
    try {
        m_catAcr = GetCatAcr(*Cn, CpsId);
    } catch (const std::exception &) {
        m_catAcr = QStringLiteral("Opus");
    }
    loadData();
    m_views[0]->fill(*m_data, m_catAcr);
    setCatalogMenus();
}

// Exactly one of the two commands is enabled, so a second catalogue cannot be imported from the
// menu before the first is removed. If the query fails, the composer counts as having none.
void frmCatMainWks::setCatalogMenus()
{
    bool imported = false;
    try {
        imported = CatalogImport::HasImportedCatalog(*Cn, CpsId);
    } catch (const std::exception &) {
    }
    m_act.fileRemove->setEnabled(imported);
    m_act.fileImport->setEnabled(!imported);
}

// The report depends on the rows now in the list, while the export depends on the works of the
// whole catalogue: an empty genre disables the first but not the second.
void frmCatMainWks::EnableFileMenu()
{
    const bool hasRows = shown().list()->count() > 0;
    m_act.fileReport->setEnabled(hasRows);
    m_act.fileExport->setEnabled(m_data && !m_data->works().isEmpty());
}

void frmCatMainWks::EnableEditMenu()
{
    if (m_lastFocus == shown().tree()) {
        // The root cannot be renamed or removed, as it is no entry.
        const bool on = isEntry(shown().tree()->currentItem());
        m_act.editRename->setEnabled(on);
        m_act.editRemove->setEnabled(on);
    } else if (m_lastFocus == shown().list()) {
        // When the list shows works, its selection is not made of nodes, so both commands are off.
        const bool on = shown().isRootMode() && shown().list()->hasSelection();
        m_act.editRename->setEnabled(on);
        m_act.editRemove->setEnabled(on);
    }
    m_act.editNew->setEnabled(true);
}

void frmCatMainWks::EnableWorksMenu()
{
    // Selected ids in the root list belong to nodes, so they count as no works. With one work
    // selected Edit is on; with three it is off, while Unassign and Delete stay on.
    const auto n = shown().isRootMode() ? 0 : shown().list()->selectedIds().size();
    // Assigning also needs a node in this view to assign to.
    m_act.worksAssign->setEnabled(m_data && !m_data->nodes(viewOf(m_view)).isEmpty() && n >= 1);
    m_act.worksUnassign->setEnabled(n >= 1);
    m_act.worksAdd->setEnabled(true);
    m_act.worksEdit->setEnabled(n == 1);
    m_act.worksDel->setEnabled(n >= 1);
}

void frmCatMainWks::setView(int view)
{
    // Out-of-range numbers are clamped: -1 becomes 0 and 5 becomes 1.
    view = qBound(0, view, 1);
    const CatalogueViewTexts &t = texts(view);
    m_band->setTitle(tr8(t.title));
    m_band->setHint(tr8(t.subtitle));
    m_mnuEdit->setTitle(QLatin1Char('&') + tr8(t.title));
    m_viewButton[view]->setChecked(true);
    // Titles and button are already set by now, so a call for the current view refreshes those and
    // leaves the panes alone.
    if (view == m_view)
        return;
    if (!m_views.at(std::size_t(view))) {
        addView(view);
        // Before onLoad there is no data to fill from.
        if (m_data)
            m_views.at(std::size_t(view))->fill(*m_data, m_catAcr);
    }
    // Changed only once the view exists, because shown() dereferences the entry for m_view without
    // a check.
    m_view = view;
    m_trees->setCurrentIndex(view);
    m_lists->setCurrentIndex(view);
}

// Accepting, rejecting and closing all come through here, so the splitter's position is stored for
// the next onLoad in each case.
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
    // The result does not depend on how the window was closed: changes are stored as they are
    // made.
    return w.RetBool;
}

} // namespace vl
