/*
 * Builds the window that manages classifications and routes its input to the commands. The
 * constructor makes the tree, the list, the splitter and the menus; onLoad then sets the titles
 * and fills the tree. Focus changes, keys and popup requests record the control in use in
 * m_active, and both the enabling of the category menu and the rename and delete commands go by
 * it. Menu items are enabled just before their menu shows. On closing, done() saves the splitter
 * and reloads the browse pane if m_changed was set.
 */
#include "classification/ui/frmclass.h"
#include "classification/ui/frmclassparts.h"

#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/imainwindow.h"
#include "core/ui/headerband.h"
#include "core/ui/help.h"
#include "core/ui/itemlistview.h"
#include "core/ui/popmenu.h"
#include "core/ui/splitter.h"
#include "core/ui/viewclicks.h"
#include "core/windowplacement.h"
#include "platform/values/twips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vl {

namespace {

// One row of the menu table. buildMenus makes the action from the first four fields, and
// makePopMenu later passes icon and help to the pop menu under the same name.
struct MenuItem
{
    const char *menu;
    const char *name;
    const char *caption;
    bool enabled;
    const char *icon;
    const char *help;
};

// Rows appear in their menus in this order. A caption of "-" makes a separator, and an empty icon
// leaves the row out of makePopMenu. The names are also written out in buildMenus and the Enable
// functions, which use the action they find at once, so a name changed here must change there too.
constexpr MenuItem menuItems[] = {
    {"mnuFile", "mnuFileReport", "Report", false, "Report", "Make a report from list"},
    {"mnuFile", "mnuFileClose", "Close", true, "Exit", "Close the form"},
    {"mnuCat", "mnuCatNewCat", "New category", false, "Add", "Add a new category"},
    {"mnuCat", "mnuCatRenameCat", "Rename category", false, "Rename", "Rename selected category"},
    {"mnuCat", "mnuCatRemoveCat", "Delete category", false, "Delete", "Delete selected category"},
    {"mnuCat", "mnuCatSep", "-", false, "", ""},
    {"mnuCat", "mnuCatNewSubCat", "New sub-category", false, "Add", "Add a new sub-category"},
    {"mnuCat", "mnuCatRenameSubCat", "Rename sub-category", false, "Rename", "Rename selected sub-category"},
    {"mnuCat", "mnuCatRemoveSubCat", "Delete sub-category", false, "Delete", "Delete selected sub-category"},
    {"mnuItems", "mnuItemsClassify", "Classify", false, "Class", "Classify the items"},
    {"mnuHelp", "mnuHelpHelp", "&Help", true, "Help", "Help"},
};

PopMenu *makePopMenu(QWidget *form, QLabel *statusBar)
{
    auto *pop = new PopMenu(form);
    pop->setOfficeXPStyle(MiscSettings.Menu != 0);
    pop->setFontName(QStringLiteral("Tahoma"));
    pop->AttachForm(form);
    for (const MenuItem &i : menuItems) {
        if (!*i.icon)
            continue;
        const QString name = QString::fromLatin1(i.name);
        // The pop menu gets the registry's index less one: index 5 goes in as 4.
        pop->setItemImage(name, IconRegistry::index(ImageList::IL16, QString::fromLatin1(i.icon)) - 1);
        pop->setItemHelpText(name, QString::fromLatin1(i.help));
    }
    QObject::connect(pop, &PopMenu::MenuSelect, form, [statusBar, pop](const QString &name, int, bool closed) {
        showMenuHelp(statusBar, *pop, name, closed);
    });
    return pop;
}

} // namespace

using namespace classwin;

frmClass::frmClass(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmClass"), false)
{
    setMinimumSize(twipsToPx(7700), twipsToPx(5600));
    resize(twipsToPx(7700), twipsToPx(5600));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_menuBar = new QMenuBar(this);
    layout->setMenuBar(m_menuBar);
    m_band = new HeaderBand(this);
    m_band->setObjectName(QStringLiteral("PicForm"));
    layout->addWidget(m_band);

    m_tv = new QTreeWidget;
    m_tv->setObjectName(QStringLiteral("TV"));
    m_tv->setHeaderHidden(true);
    m_tv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tv->setIconSize(QSize(16, 16));
    // Without tracking, mouse moves arrive only while a button is held, and the tooltip set in
    // eventFilter would not follow the pointer.
    m_tv->setMouseTracking(true);
    // Keys arrive at the tree itself but mouse events at its viewport, so eventFilter has to watch
    // both.
    m_tv->installEventFilter(this);
    m_tv->viewport()->installEventFilter(this);
    m_lv = new ItemListView;
    m_lv->setObjectName(QStringLiteral("LV"));
    m_lv->installEventFilter(this);
    auto *frame1 = new QWidget;
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto *f1 = new QVBoxLayout(frame1);
    f1->setContentsMargins(twipsToPx(60), twipsToPx(130), twipsToPx(30), twipsToPx(40));
    f1->addWidget(m_tv);
    auto *frame2 = new QWidget;
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto *f2 = new QVBoxLayout(frame2);
    f2->setContentsMargins(twipsToPx(30), twipsToPx(130), twipsToPx(60), twipsToPx(40));
    f2->addWidget(m_lv);
    m_picToSplit = new Splitter(this, 0);
    m_picToSplit->setObjectName(QStringLiteral("picToSplit"));
    m_picToSplit->setPanes(frame1, frame2);
    layout->addWidget(m_picToSplit, 1);
    m_sb = addStatusPanel(this, layout);

    // A double click can raise both signals; the second finds its node already current, and
    // clickNode leaves such a node alone.
    connect(m_tv, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *n) { clickNode(n); });
    connect(m_tv, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *n) { clickNode(n); });
    OpenPopupOnRequest(*m_tv, *this, [this](const QPoint &pos) { showNodeMenu(pos); });
    OpenPopupOnRequest(*m_lv, *this, [this](const QPoint &pos) { showListMenu(pos); });
    connect(m_lv, &ItemListView::openRequested, this, [this] { listActivated(); });
    buildMenus();
    // The category commands act on the control that had the focus when a menu was opened.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // A null widget, the menu bar, a menu or a widget outside this window matches no branch
        // and leaves m_active as it was. Otherwise opening a menu would itself take the commands
        // away from the tree or the list.
        if (now == m_tv)
            m_active = Control::Tree;
        else if (now == m_lv)
            m_active = Control::List;
        else if (now && now != m_menuBar && !qobject_cast<QMenu *>(now) && isAncestorOf(now))
            m_active = Control::Other;
    });
}

frmClass::~frmClass()
{
    // Destroying the children moves the focus; by then this is no frmClass any more.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

// The menus come first, since each table row finds its menu by object name; the connections then
// find the actions in the same way.
void frmClass::buildMenus()
{
    QHash<QString, QMenu *> menus;
    const auto menu = [&](const char *name, const char *caption) {
        QMenu *m = m_menuBar->addMenu(QString::fromLatin1(caption));
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        menus.insert(m->objectName(), m);
        return m;
    };
    m_mnuFile = menu("mnuFile", "&File");
    m_mnuCat = menu("mnuCat", "&Categories");
    m_mnuItems = menu("mnuItems", "&Items");
    menu("mnuHelp", "&Help");
    for (const MenuItem &i : menuItems) {
        QMenu *m = menus.value(QString::fromLatin1(i.menu));
        QAction *a = QLatin1String(i.caption) == QLatin1String("-") ? m->addSeparator()
                                                                    : m->addAction(QString::fromLatin1(i.caption));
        a->setObjectName(QString::fromLatin1(i.name));
        a->setEnabled(i.enabled);
    }
    // findChild searches recursively, and so gets from the window through the menu bar and its
    // menus to the actions they own.
    const auto on = [this](const char *name, void (frmClass::*command)()) {
        connect(findChild<QAction *>(QString::fromLatin1(name)), &QAction::triggered, this, command);
    };
    on("mnuFileReport", &frmClass::ClassListReport);
    connect(findChild<QAction *>(QStringLiteral("mnuFileClose")), &QAction::triggered, this, &QDialog::close);
    on("mnuCatNewCat", &frmClass::NewCategory);
    on("mnuCatRenameCat", &frmClass::RenameCategory);
    on("mnuCatRemoveCat", &frmClass::DeleteCategory);
    on("mnuCatNewSubCat", &frmClass::NewSubCategory);
    on("mnuCatRenameSubCat", &frmClass::RenameSubCategory);
    on("mnuCatRemoveSubCat", &frmClass::DeleteSubCategory);
    on("mnuItemsClassify", &frmClass::ClassifySelectedItem);
    connect(findChild<QAction *>(QStringLiteral("mnuHelpHelp")), &QAction::triggered, this, [this] { sendHelpKey(); });
    connect(m_mnuFile, &QMenu::aboutToShow, this, &frmClass::EnableFileMenu);
    connect(m_mnuCat, &QMenu::aboutToShow, this, &frmClass::EnableCatMenu);
    connect(m_mnuItems, &QMenu::aboutToShow, this, &frmClass::EnableItemsMenu);
}

void frmClass::onLoad()
{
    setWindowTitle(QStringLiteral("  Manage classifications"));
    setWindowIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("Class")));
    setHelpTopic(HelpContext::Classification);
    m_band->setIconKey(QStringLiteral("Class"));
    m_band->setTitle(QStringLiteral("Manage classifications"));
    m_band->setHint(QStringLiteral("Add/Edit/Remove categories and subcategories. Assign the items."));
    m_picToSplit->setMinPaneSize(60);
    // The position 40 applies only when LoadSplitters returns false.
    if (!LoadSplitters(this))
        m_picToSplit->setSplitterPos(40);
    ResetClassList();
    m_popMenu = makePopMenu(this, m_sb);
    BuildClassTree();
    // Once the focus arrives, the focusChanged handler makes the tree the active control, so the
    // category commands have a target before the first click.
    m_tv->setFocus();
}

// ---- Menus ----

void frmClass::showNodeMenu(const QPoint &pos)
{
    QTreeWidgetItem *n = m_tv->itemAt(pos);
    // A right click does not select, so the node under the pointer may not be the current one. The
    // commands would then act on a node other than the one clicked, hence no menu there.
    if (!n || keyOf(n) != m_current)
        return;
    // Must come before EnableCatMenu, which reads it.
    m_active = Control::Tree;
    EnableCatMenu();
    m_mnuCat->popup(m_tv->viewport()->mapToGlobal(pos));
}

void frmClass::showListMenu(const QPoint &pos)
{
    m_active = Control::List;
    // Rows that are items get the Items menu, rows that stand for tree nodes the Categories menu.
    QMenu *menu = itemsShown() ? m_mnuItems : m_mnuCat;
    if (itemsShown())
        EnableItemsMenu();
    else
        EnableCatMenu();
    menu->popup(m_lv->viewport()->mapToGlobal(pos));
}

void frmClass::EnableFileMenu()
{
    findChild<QAction *>(QStringLiteral("mnuFileReport"))->setEnabled(m_lv->count() >= 1);
}

void frmClass::EnableItemsMenu()
{
    // Looks at the number of rows, not at the selection; ClassifySelectedItem itself returns when
    // no row is selected.
    findChild<QAction *>(QStringLiteral("mnuItemsClassify"))
        ->setEnabled(m_active == Control::List && m_lv->count() >= 1 && itemsShown());
}

void frmClass::EnableCatMenu()
{
    // While another control is active, the actions keep the state they last had.
    if (m_active == Control::Other)
        return;
    const QTreeWidgetItem *selected = m_tv->currentItem();
    // Level 2 is a category, 3 a sub-category, and 1 a node above the categories. The two New
    // commands go by the tree's node whichever control is active, because addChild puts the new
    // node under it; rename and delete follow the active control. With a category in the tree (l =
    // 2) and one of its sub-categories selected in the active list (e = 3), the three sub-category
    // commands are on and the three category commands off.
    const int l = levelOf(selected);
    const bool global = keyType(keyOf(selected)) == GlobalTag;
    const bool tree = m_active == Control::Tree;
    const bool children = m_lv->count() >= 1 && !itemsShown();
    const int e = selectedEntryLevel();
    const auto set = [this](const char *name, bool on) {
        findChild<QAction *>(QString::fromLatin1(name))->setEnabled(on);
    };
    set("mnuCatNewCat", l == 1 && !global);
    set("mnuCatRenameCat", tree ? l == 2 : children && e == 2);
    set("mnuCatRemoveCat", tree ? l == 2 : children && e == 2);
    set("mnuCatNewSubCat", l == 2);
    set("mnuCatRenameSubCat", tree ? l == 3 : children && e == 3);
    set("mnuCatRemoveSubCat", tree ? l == 3 : children && e == 3);
}

// ---- Events ----

bool frmClass::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched == m_tv->viewport()
        && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        // A right click changes neither the selection nor the current node.
        m_tv->setFocus(Qt::MouseFocusReason);
        // focusChanged stays silent when the tree already has the focus, so the control is
        // recorded here as well.
        m_active = Control::Tree;
        return true;
    }
    if (event->type() == QEvent::MouseMove && watched == m_tv->viewport()) {
        const QTreeWidgetItem *n = m_tv->itemAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        // The event is not consumed and still reaches the tree; over empty space the tooltip is
        // cleared.
        m_tv->setToolTip(n ? n->text(0) : QString());
    }
    if (event->type() != QEvent::KeyPress)
        return PlacedDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (watched == m_tv) {
        m_active = Control::Tree;
        const int l = levelOf(m_tv->currentItem());
        // On a node of another level these keys do nothing, but they are still kept from the tree.
        if (key == Qt::Key_F2 || key == Qt::Key_Delete) {
            if (l == 2)
                key == Qt::Key_F2 ? RenameCategory() : DeleteCategory();
            else if (l == 3)
                key == Qt::Key_F2 ? RenameSubCategory() : DeleteSubCategory();
            return true;
        }
        // Moving through the tree with the keys chooses the node as a click does.
        QTreeWidgetItem *before = m_tv->currentItem();
        // Calling event() directly passes by the event filters; sendEvent() would come back into
        // this function without end. The cast is needed because event() is public in QObject but
        // protected in the tree class.
        static_cast<QObject *>(m_tv)->event(event);
        if (m_tv->currentItem() != before)
            clickNode(m_tv->currentItem());
        return true;
    }
    if (watched == m_lv && (key == Qt::Key_F2 || key == Qt::Key_Delete)) {
        // Must be set before the command runs, since target() chooses between tree and list by it.
        m_active = Control::List;
        const int e = selectedEntryLevel();
        if (e == 2)
            key == Qt::Key_F2 ? RenameCategory() : DeleteCategory();
        else if (e == 3)
            key == Qt::Key_F2 ? RenameSubCategory() : DeleteSubCategory();
        return true;
    }
    return PlacedDialog::eventFilter(watched, event);
}

void frmClass::resizeEvent(QResizeEvent *event)
{
    PlacedDialog::resizeEvent(event);
    // Qt holds back the resize event of a hidden widget until it is shown, so the resize() in the
    // constructor does not arrive here while m_picToSplit is still null.
    m_picToSplit->RearrangePanes();
}

void frmClass::keyPressEvent(QKeyEvent *event)
{
    // QDialog would answer Escape with reject() and close the window.
    if (event->key() == Qt::Key_Escape)
        return; // the window has no cancel button
    PlacedDialog::keyPressEvent(event);
}

// QDialog's accept() and reject() both end in done(), which makes this the place for work due on
// closing.
void frmClass::done(int result)
{
    SaveSplitters(this);
    if (m_changed) {
        // Cleared before the reload, so that a second call does not reload again.
        m_changed = false;
        if (IMainWindow *main = mainWindow())
            main->ReloadBrowsePane();
    }
    PlacedDialog::done(result);
}

} // namespace vl
