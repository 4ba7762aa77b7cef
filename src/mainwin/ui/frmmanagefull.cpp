/*
 * Shows a dialog that manages the entries of one global list, the kind given by Tipo, with a tree
 * and a list in two panes. onLoad looks up the description of the kind, so Tipo must be set before
 * it runs. A click on the root node fills the list from the tree's own entries, and a click on
 * another node queries the items assigned to it. m_entriesView records which of the two the list
 * holds, and m_lastFocus which view Edit and Remove act on. Database changes come first; tree and
 * list follow once they succeed.
 */
#include "mainwin/ui/frmmanagefull.h"

#include "core/globals.h"
#include "core/iconregistry.h"
#include "core/supporticons.h"
#include "core/ui/frmcombo.h"
#include "core/ui/headerband.h"
#include "core/ui/itemlistview.h"
#include "core/ui/listrows.h"
#include "core/ui/listviewhelpers.h"
#include "core/ui/popmenu.h"
#include "core/ui/splitter.h"
#include "core/ui/help.h"
#include "core/ui/viewclicks.h"
#include "core/ui/waitcursor.h"
#include "core/windowplacement.h"
#include "items/cmit.h"
#include "items/ui/itemdeletionrun.h"
#include "items/savefailure.h"
#include "core/reports.h"
#include "platform/database/dberror.h"
#include "platform/desktop/iinteractive.h"
#include "platform/desktop/shell.h"
#include "platform/values/textcollation.h"
#include "platform/values/twips.h"
#include "items/ui/programitems.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <optional>

namespace vl {

namespace {

Q_LOGGING_CATEGORY(lcManage, "vl.managefull")

const QString RootTag = QStringLiteral("Root");

// True just for children of the root node. The root itself and "Unclassified" have no parent node,
// and a null node is accepted too; these give false, which keeps renaming and deleting off them.
bool isEntryNode(const QTreeWidgetItem *n)
{
    return n && n->parent() && n->parent()->data(0, LvTagRole).toString() == RootTag;
}

} // namespace

frmManageFull::frmManageFull(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmManageFull"), false)
{
    // No smaller than 7700 by 5600 twips.
    setMinimumSize(twipsToPx(7700), twipsToPx(5600));
    resize(640, 460);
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
    m_tv->setMouseTracking(true);
    m_tv->installEventFilter(this);
    m_tv->viewport()->installEventFilter(this);
    m_lv = new ItemListView;
    m_lv->setObjectName(QStringLiteral("LV"));
    m_lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lv->installEventFilter(this);
    auto *frame1 = new QWidget;
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto *f1 = new QVBoxLayout(frame1);
    f1->setContentsMargins(4, 6, 2, 4);
    f1->addWidget(m_tv);
    auto *frame2 = new QWidget;
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto *f2 = new QVBoxLayout(frame2);
    f2->setContentsMargins(2, 6, 4, 4);
    f2->addWidget(m_lv);
    m_picToSplit = new Splitter(this, 0);
    m_picToSplit->setObjectName(QStringLiteral("picToSplit"));
    m_picToSplit->setPanes(frame1, frame2);
    layout->addWidget(m_picToSplit, 1);
    m_sb = addStatusPanel(this, layout);

    connect(m_tv, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *n) { clickNode(n); });
    connect(m_tv, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *n) { clickNode(n); });
    connect(m_tv, &QTreeWidget::itemEntered, this, [this](QTreeWidgetItem *n) {
        if (n)
            m_tv->setToolTip(n->text(0));
    });
    OpenPopupOnRequest(*m_tv, *this, [this](const QPoint &pos) {
        if (!m_tv->itemAt(pos))
            return;
        EnableManageMenu();
        m_mnuManage->popup(m_tv->viewport()->mapToGlobal(pos));
    });
    connect(m_lv, &QAbstractItemView::clicked, this, [this] {
        const int n = int(m_lv->selectedIds().size());
        showPanelText(n > 1 ? QStringLiteral("Selected items: ") + QString::number(n) : QString());
    });
    OpenPopupOnRequest(*m_lv, *this, [this](const QPoint &pos) {
        QMenu *menu = m_entriesView ? m_mnuManage : m_mnuAssign;
        if (m_entriesView)
            EnableManageMenu();
        else
            EnableAssignMenu();
        menu->popup(m_lv->viewport()->mapToGlobal(pos));
    });
    connect(m_lv, &ItemListView::openRequested, this, [this] { listActivated(); });
    buildMenus();
}

frmManageFull::~frmManageFull()
{
    // Destroying the children moves the focus; by then this is no frmManageFull any more.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void frmManageFull::buildMenus()
{
    // The object names are more than labels: onLoad uses the same names as keys when it gives each
    // item its picture and help text in the PopMenu, so a name changed here must be changed there
    // too.
    const auto item = [](QMenu *menu, const QString &name, const QString &caption, bool enabled) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(name);
        a->setEnabled(enabled);
        return a;
    };
    m_mnuFile = m_menuBar->addMenu(QStringLiteral("&File"));
    m_mnuFile->setObjectName(QStringLiteral("mnuFile"));
    m_report = item(m_mnuFile, QStringLiteral("mnuFileReport"), QStringLiteral("Report"), false);
    connect(m_report, &QAction::triggered, this, &frmManageFull::MakeItemsReport);
    connect(item(m_mnuFile, QStringLiteral("mnuFileClose"), QStringLiteral("Close"), true), &QAction::triggered, this,
            &QDialog::close);
    m_mnuManage = m_menuBar->addMenu(QStringLiteral("&Manage"));
    m_mnuManage->setObjectName(QStringLiteral("mnuManage"));
    connect(item(m_mnuManage, QStringLiteral("mnuManageNew"), QStringLiteral("Add new"), true), &QAction::triggered,
            this, &frmManageFull::AddEntry);
    m_edit = item(m_mnuManage, QStringLiteral("mnuManageEdit"), QStringLiteral("Edit"), false);
    connect(m_edit, &QAction::triggered, this, &frmManageFull::RenameEntry);
    m_remove = item(m_mnuManage, QStringLiteral("mnuManageRemove"), QStringLiteral("Remove"), false);
    connect(m_remove, &QAction::triggered, this, [this] {
        if (focusInList())
            DeleteListEntries();
        else
            DeleteTreeEntry();
    });
    m_mnuAssign = m_menuBar->addMenu(QStringLiteral("&Assign"));
    m_mnuAssign->setObjectName(QStringLiteral("mnuAssign"));
    m_assign = item(m_mnuAssign, QStringLiteral("mnuAssignItems"), QStringLiteral("Assign to..."), false);
    connect(m_assign, &QAction::triggered, this, &frmManageFull::AssignItems);
    m_unassign = item(m_mnuAssign, QStringLiteral("mnuUnAssignItems"), QStringLiteral("Unassign"), false);
    connect(m_unassign, &QAction::triggered, this, &frmManageFull::UnassignItems);
    QMenu *help = m_menuBar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    connect(item(help, QStringLiteral("mnuHelpHelp"), QStringLiteral("Help"), true), &QAction::triggered, this,
            [this] { SendHelpKey(this); });

    connect(m_mnuFile, &QMenu::aboutToShow, this, &frmManageFull::EnableFileMenu);
    connect(m_mnuManage, &QMenu::aboutToShow, this, &frmManageFull::EnableManageMenu);
    connect(m_mnuAssign, &QMenu::aboutToShow, this, &frmManageFull::EnableAssignMenu);
    // Where the focus was when a menu of the bar was opened decides what Edit and Remove act on.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // A focus move to the menu bar, to a menu, to another window or to nothing leaves
        // m_lastFocus as it was. Focus on another widget of this dialog replaces it, and then
        // neither focusInTree nor focusInList holds.
        if (now == m_tv || now == m_lv)
            m_lastFocus = now;
        else if (now && now != m_menuBar && !qobject_cast<QMenu *>(now) && isAncestorOf(now))
            m_lastFocus = now;
    });
}

void frmManageFull::onLoad()
{
    // With an unknown Tipo the dialog stays empty: m_info remains null, and the menu actions that
    // read it check for that first.
    m_info = globalListInfo(Tipo);
    if (!m_info)
        return;
    setWindowIcon(IconRegistry::icon(ImageList::IL16, Tipo));
    setWindowTitle(Tipo + QStringLiteral("s"));
    m_band->setIconKey(Tipo);
    m_band->setTitle(windowTitle());
    m_band->setHint(m_info->header);
    setHelpContextId(this, m_info->helpContext);
    m_mnuManage->setTitle(QStringLiteral("&") + Tipo);
    m_mnuAssign->setTitle(m_info->assignCaption);

    m_picToSplit->setMinPaneSize(60);
    if (!LoadSplitters(this))
        m_picToSplit->setSplitterPos(40);

    m_tv->setIconSize(QSize(16, 16));
    m_lv->listModel()->setColumnCount(m_info->works() ? 2 : 1);

    m_popMenu = new PopMenu(this);
    m_popMenu->setOfficeXPStyle(MiscSettings.Menu != 0);
    m_popMenu->setFontName(QStringLiteral("Verdana"));
    m_popMenu->AttachForm(this);
    const auto decorate = [this](const QString &name, const QString &image, const QString &help) {
        m_popMenu->setItemImage(name, IconRegistry::index(ImageList::IL16, image) - 1);
        m_popMenu->setItemHelpText(name, help);
    };
    decorate(QStringLiteral("mnuFileReport"), QStringLiteral("Report"), QStringLiteral("Make a report from list"));
    decorate(QStringLiteral("mnuFileClose"), QStringLiteral("Exit"), QStringLiteral("Close the form"));
    decorate(QStringLiteral("mnuManageNew"), QStringLiteral("Add"), QStringLiteral("Add a new ") + Tipo);
    decorate(QStringLiteral("mnuManageEdit"), QStringLiteral("Rename"), QStringLiteral("Edit selected ") + Tipo);
    decorate(QStringLiteral("mnuManageRemove"), QStringLiteral("Delete"), QStringLiteral("Delete selected ") + Tipo);
    decorate(QStringLiteral("mnuAssignItems"), QStringLiteral("Assign"), QStringLiteral("Classify the items"));
    decorate(QStringLiteral("mnuUnAssignItems"), QStringLiteral("Unassign"), QStringLiteral("Unclassify the items"));
    decorate(QStringLiteral("mnuHelpHelp"), QStringLiteral("Help"), QStringLiteral("Help"));
    connect(m_popMenu, &PopMenu::MenuSelect, this,
            [this](const QString &name, int, bool closed) { showMenuHelp(m_sb, *m_popMenu, name, closed); });

    FillTree();
    if (QTreeWidgetItem *root = rootNode()) {
        m_tv->setCurrentItem(root);
        clickNode(root);
    }
}

// Reads the entries afresh from the database. A failed query is logged and gives an empty list, so
// a caller can't tell it from a list without entries: FillTree then shows a bare root, and the
// lookup by id in AddEntry and RenameEntry finds nothing.
QList<GlobalEntry> frmManageFull::requery()
{
    if (!m_info || !Cn)
        return {};
    try {
        return GlobalLists::entries(*Cn, *m_info);
    } catch (const DbError &e) {
        qCWarning(lcManage) << "entries:" << e.what();
        return {};
    }
}

// Appends the node as the last child of the root, so the root must be in the tree already, and a
// caller that needs the sorted place calls sortEntryNodes afterwards. The icon key is stored
// beside the icon because ShowEntries passes the key on to the list row.
QTreeWidgetItem *frmManageFull::addEntryNode(const GlobalEntry &e, const QString &icon)
{
    auto *node = new QTreeWidgetItem(rootNode(), {e.name});
    node->setData(0, LvTagRole, e.id);
    node->setData(0, LvIconKeyRole, icon);
    node->setIcon(0, IconRegistry::icon(ImageList::IL16, icon));
    return node;
}

void frmManageFull::FillTree()
{
    m_tv->clear();
    auto *root = new QTreeWidgetItem(m_tv, {m_info->table});
    root->setData(0, LvTagRole, RootTag);
    root->setIcon(0, IconRegistry::icon(ImageList::IL16, QStringLiteral("Open")));
    const bool support = Tipo == QLatin1String("Support");
    for (const GlobalEntry &e : requery()) {
        QTreeWidgetItem *n = addEntryNode(e, support ? e.iconName : Tipo);
        if (support && IsDefaultSupport(e.id))
            n->setForeground(0, QColor(255, 0, 0));
    }
    root->setExpanded(true);
    auto *unclassified = new QTreeWidgetItem(m_tv, {QStringLiteral("Unclassified")});
    // Tag 0 is also the id to which UnassignItems assigns, so ShowAssigned can query this node in
    // the same way as an entry.
    unclassified->setData(0, LvTagRole, 0);
    unclassified->setIcon(0, IconRegistry::icon(ImageList::IL16, QStringLiteral("Unknown")));
}

QTreeWidgetItem *frmManageFull::rootNode() const
{
    for (int i = 0; i < m_tv->topLevelItemCount(); ++i)
        if (m_tv->topLevelItem(i)->data(0, LvTagRole).toString() == RootTag)
            return m_tv->topLevelItem(i);
    return nullptr;
}

// Searches among the root's children alone, so id 0 does not find "Unclassified", and the root's
// text tag, which would convert to 0, is not compared either. Returns null when no entry has the
// id.
QTreeWidgetItem *frmManageFull::entryNode(qint32 id) const
{
    QTreeWidgetItem *root = rootNode();
    for (int i = 0; root && i < root->childCount(); ++i)
        if (root->child(i)->data(0, LvTagRole).toInt() == id)
            return root->child(i);
    return nullptr;
}

// Takes the children out, sorts them by name with TextCollation and puts them back. Taking them
// out disturbs the current node and the expansion, so the root is expanded again here and callers
// set the current node afterwards. The sort is stable: a new entry whose name compares equal to an
// old one stays behind it.
void frmManageFull::sortEntryNodes()
{
    QTreeWidgetItem *root = rootNode();
    if (!root)
        return;
    QList<QTreeWidgetItem *> children = root->takeChildren();
    std::stable_sort(children.begin(), children.end(), [](QTreeWidgetItem *a, QTreeWidgetItem *b) {
        return TextCollation::compare(a->text(0), b->text(0)) < 0;
    });
    root->addChildren(children);
    root->setExpanded(true);
}

void frmManageFull::clickNode(QTreeWidgetItem *node)
{
    if (!node || !m_info)
        return;
    // ShowAssigned reads the id from the current node, so the node must be made current before it
    // is called.
    m_tv->setCurrentItem(node);
    if (node->data(0, LvTagRole).toString() == RootTag)
        ShowEntries();
    else
        ShowAssigned();
}

// Fills the list from the tree nodes, without a query, so the tree must be up to date first. Each
// row takes the id, name, icon key and colour of its node, which brings the red of default
// supports along.
void frmManageFull::ShowEntries()
{
    QList<ItemListRow> rows;
    QTreeWidgetItem *root = rootNode();
    for (int i = 0; root && i < root->childCount(); ++i) {
        QTreeWidgetItem *n = root->child(i);
        const QBrush fg = n->foreground(0);
        rows.append(ItemListRow{n->data(0, LvTagRole).toInt(),
                                {n->text(0)},
                                n->data(0, LvIconKeyRole).toString(),
                                fg.style() == Qt::NoBrush ? QColor() : fg.color()});
    }
    ItemListModel *model = m_lv->listModel();
    model->setRows(rows);
    m_lv->autoSizeColumns();
    m_entriesView = true;
    m_lv->setTag(RootTag);
    m_lv->setHeaderSortEnabled(false);
    for (int c = 0; c < model->columnCount(); ++c)
        model->setHeaderText(c, QString());
    model->setHeaderText(0, m_info->table);
}

// Lists the items that belong to the current node, with the composer as a second text for works.
// If the connection is missing or the query fails, the list ends up empty, yet the headers and
// m_entriesView still switch to the assigned view, so the menus match what is shown.
void frmManageFull::ShowAssigned()
{
    ItemListModel *model = m_lv->listModel();
    const QTreeWidgetItem *node = m_tv->currentItem();
    QList<ItemListRow> rows;
    if (node && Cn) {
        try {
            const QString icon = m_info->works() ? QStringLiteral("Comp") : QStringLiteral("Recordings");
            for (const AssignedRow &r : GlobalLists::assigned(*Cn, *m_info, node->data(0, LvTagRole).toInt())) {
                QStringList texts{r.text};
                if (m_info->works())
                    texts << r.composer;
                rows.append(ItemListRow{r.id, texts, icon, {}});
            }
        } catch (const DbError &e) {
            qCWarning(lcManage) << "assigned items:" << e.what();
        }
    }
    if (m_info->works()) {
        model->setHeaderText(0, QStringLiteral("Work"));
        model->setHeaderText(1, QStringLiteral("Composer"));
    } else {
        model->setHeaderText(0, QStringLiteral("Recording"));
    }
    model->setRows(rows);
    m_lv->autoSizeColumns();
    m_entriesView = false;
    m_lv->setTag(QString());
    m_lv->setHeaderSortEnabled(true);
}

// Opening a row, or F2 in the list, depends on the view. Among assigned items it starts
// AssignItems for the selection; among entries it goes to that entry's node, which turns the list
// into its assigned items.
void frmManageFull::listActivated()
{
    if (m_lv->count() == 0)
        return;
    if (!m_entriesView) {
        AssignItems();
        return;
    }
    const QModelIndex cur = m_lv->currentIndex();
    if (!cur.isValid())
        return;
    if (QTreeWidgetItem *n = entryNode(m_lv->listModel()->row(cur.row()).id))
        clickNode(n);
}

bool frmManageFull::focusInTree() const
{
    return m_lastFocus == m_tv;
}

bool frmManageFull::focusInList() const
{
    return m_lastFocus == m_lv;
}

void frmManageFull::EnableFileMenu()
{
    m_report->setEnabled(m_lv->count() > 0);
}

// Edit and Remove follow the view that last had the focus; if it was neither, they keep their
// previous state. Default supports switch Remove off: with three supports selected in the list,
// one default among them disables it for all three.
void frmManageFull::EnableManageMenu()
{
    const bool support = Tipo == QLatin1String("Support");
    if (focusInTree()) {
        QTreeWidgetItem *n = m_tv->currentItem();
        const bool entry = isEntryNode(n);
        m_edit->setEnabled(entry);
        m_remove->setEnabled(entry && !(support && IsDefaultSupport(n->data(0, LvTagRole).toInt())));
    } else if (focusInList()) {
        const bool on = m_entriesView && m_lv->hasSelection();
        m_edit->setEnabled(on);
        bool def = false;
        if (on && support)
            for (qint32 id : m_lv->selectedIds())
                def = def || IsDefaultSupport(id);
        m_remove->setEnabled(on && !def);
    }
}

void frmManageFull::EnableAssignMenu()
{
    const bool on = !m_entriesView && m_lv->count() > 0;
    m_assign->setEnabled(on);
    m_unassign->setEnabled(on);
}

void frmManageFull::showPanelText(const QString &text)
{
    m_sb->setText(text);
}

bool frmManageFull::ConfirmDeletion(const QString &names)
{
    MessageRequest r;
    r.text = QStringLiteral("The following items will be deleted. \n\n") + names + QStringLiteral("\nConfirm?");
    r.icon = MsgIcon::Question;
    r.buttons = MsgButtons::OkCancel;
    // The second button is Cancel, so pressing Enter straight away deletes nothing; an answer
    // other than Ok counts as a refusal.
    r.defaultButton = 2;
    return interactive().message(r) == MsgResult::Ok;
}

// Lets ProgramItems create the entry, then reads the list again to get it as stored and adds just
// that node and, in the entries view, its row. An id of zero or less means that there is nothing
// to add.
void frmManageFull::AddEntry()
{
    if (!m_info || !Cn)
        return;
    const qint32 newId = ProgramItems().AggiungiItem(m_info->itemKind, false);
    if (newId <= 0)
        return;
    GlobalEntry added;
    for (const GlobalEntry &e : requery())
        if (e.id == newId)
            added = e;
    if (added.id == 0)
        return;
    setUpdatesEnabled(false);
    // A new support shows the general support picture and plain text, whatever its icon name.
    QTreeWidgetItem *node = addEntryNode(added, Tipo);
    sortEntryNodes();
    m_tv->setCurrentItem(node);
    m_tv->scrollToItem(node);
    if (m_entriesView) {
        ItemListModel *model = m_lv->listModel();
        model->appendRow(ItemListRow{added.id, {added.name}, Tipo, {}});
        model->sort(0, Qt::AscendingOrder);
        m_lv->selectById(added.id);
    }
    setUpdatesEnabled(true);
}

// Renames the current tree node. With the focus in the list, the first selected row is mapped to
// its node beforehand, so both ways share the code below. The new name is read back from the
// database, since ModificaItem reports just whether to go on.
void frmManageFull::RenameEntry()
{
    if (!m_info || !Cn)
        return;
    if (focusInList()) {
        if (!m_entriesView || !m_lv->hasSelection())
            return;
        if (QTreeWidgetItem *n = entryNode(m_lv->selectedIds().value(0)))
            m_tv->setCurrentItem(n);
    }
    QTreeWidgetItem *node = m_tv->currentItem();
    if (!isEntryNode(node))
        return;
    const qint32 id = node->data(0, LvTagRole).toInt();
    const QString oldName = Tipo == QLatin1String("Label") ? QString() : node->text(0);
    if (!ProgramItems().ModificaItem(m_info->itemKind, id, oldName))
        return;
    for (const GlobalEntry &e : requery())
        if (e.id == id)
            node->setText(0, e.name);
    // Sorting takes the node out of the tree and puts it back, so it has to be made current again.
    sortEntryNodes();
    m_tv->setCurrentItem(node);
    if (m_entriesView) {
        ItemListModel *model = m_lv->listModel();
        const int row = model->rowOfId(id);
        model->setRowText(row, node->text(0));
        model->sort(0, Qt::AscendingOrder);
        m_lv->selectById(id);
    }
}

// The database delete runs before the node goes: on a DbError the failure is reported with the
// node's name, and tree and list stay as they were.
void frmManageFull::DeleteTreeEntry()
{
    QTreeWidgetItem *node = m_tv->currentItem();
    if (!m_info || !Cn || !isEntryNode(node))
        return;
    const qint32 id = node->data(0, LvTagRole).toInt();
    if (!ConfirmDeletion(node->text(0)))
        return;
    try {
        ProgramItems().EliminaItem(m_info->itemKind, id);
    } catch (const DbError &e) {
        ReportDeleteFailure(node->text(0) + QLatin1Char('\n'), e);
        return;
    }
    delete node;
    // The list can show the entries while an entry is the current node, since the arrow keys,
    // AddEntry and RenameEntry move the current node without clickNode. In that case one row goes;
    // otherwise the assigned items on show are cleared.
    if (m_entriesView)
        m_lv->listModel()->removeRowAt(m_lv->listModel()->rowOfId(id));
    else
        m_lv->listModel()->clear();
}

void frmManageFull::DeleteListEntries()
{
    // Events run while it deletes: a second Remove waits for this one to end.
    if (m_deleting || !m_info || !Cn || !m_entriesView || !m_lv->hasSelection())
        return;
    const QStringList texts = m_lv->selectedTexts();
    if (!ConfirmDeletion(CMIT::DeletionNames(texts, QStringLiteral("\n"))))
        return;
    ItemDeletionRun run;
    const QList<qint32> ids = m_lv->selectedIds();
    {
        // The rollback resets the flag at the end of this block, also when an exception leaves it,
        // so Remove works again afterwards.
        const QScopedValueRollback deleting(m_deleting, true);
        CMIT cmit = ProgramItems();
        run = DeleteItemsWithStop(cmit, this, windowTitle(), m_info->itemKind, ids, texts, QStringLiteral("\n"));
    }
    // This refills the list, so it must run before the rows that are left get selected.
    dropEntries(run.done.deleted);
    // What a stop left stays selected for another Remove.
    if (run.done.stopped)
        m_lv->selectIds(run.notTried(ids));
    // A close box that came meanwhile (this window's, the main window's) is done now.
    if (run.closeAsked)
        run.closeAsked->close();
}

// Removes the nodes of the given ids from the tree and refills the list. With nodes 3, 5 and 8 and
// the ids {5}, kept ends as 3 and 8 and dropped holds 5. With no ids it returns at once and leaves
// the list as it is.
void frmManageFull::dropEntries(const QList<qint32> &ids)
{
    // One pass over the nodes and one over the rows: a search per deleted id takes time quadratic in the list.
    const QSet<qint32> gone(ids.cbegin(), ids.cend());
    if (gone.isEmpty())
        return;
    if (QTreeWidgetItem *root = rootNode()) {
        // Remembered before the children are taken out, since that changes the current node. If
        // the current entry is itself to go, the root takes its place, so no pointer to a deleted
        // node is used below.
        QTreeWidgetItem *current = m_tv->currentItem();
        if (isEntryNode(current) && gone.contains(current->data(0, LvTagRole).toInt()))
            current = root;
        QList<QTreeWidgetItem *> kept = root->takeChildren();
        QList<QTreeWidgetItem *> dropped;
        // The predicate also collects what it rejects, because removeIf drops just the pointers
        // from the list and the nodes still have to be deleted.
        kept.removeIf([&](QTreeWidgetItem *n) {
            if (!gone.contains(n->data(0, LvTagRole).toInt()))
                return false;
            dropped.append(n);
            return true;
        });
        root->addChildren(kept);
        root->setExpanded(true);
        if (current)
            m_tv->setCurrentItem(current);
        qDeleteAll(dropped);
    }
    // The entries view shows the tree's entries.
    ShowEntries();
}

// Works on a copy of the ids and looks each row up anew, so the shift of the rows after a removal
// does no harm.
void frmManageFull::removeSelectedRows()
{
    const QList<qint32> ids = m_lv->selectedIds();
    for (auto it = ids.crbegin(); it != ids.crend(); ++it)
        m_lv->listModel()->removeRowAt(m_lv->listModel()->rowOfId(*it));
}

// Asks for a target entry and moves the selected items to it. The current node is left out of the
// choices; if that is "Unclassified", which is no child of the root, all entries are offered. An
// answer below 1 is taken as no choice.
void frmManageFull::AssignItems()
{
    if (!m_info || !Cn)
        return;
    const QTreeWidgetItem *shown = m_tv->currentItem();
    frmCombo picker(parentWidget() ? parentWidget() : this);
    picker.Titolo = windowTitle();
    picker.Simbolo = Tipo;
    picker.CallingFormContextId = m_info->helpContext;
    picker.TestoLabel1 = QStringLiteral("Assign to ") + Tipo;
    picker.TestoLabel2 = QStringLiteral("Assign selected item(s) to ") + Tipo;
    QTreeWidgetItem *root = rootNode();
    for (int i = 0; root && i < root->childCount(); ++i) {
        QTreeWidgetItem *n = root->child(i);
        if (n == shown)
            continue;
        picker.ArrString << n->text(0);
        picker.ArrId << n->data(0, LvTagRole).toInt();
    }
    const qint32 newId = picker.ask();
    if (newId >= 1) {
        try {
            // The assignment comes before the rows are removed: both use the selection, and a
            // DbError thrown here skips the removal, so the items stay listed.
            GlobalLists::assign(*Cn, *m_info, m_lv->selectedIds(), newId);
            WaitCursorGuard wait;
            removeSelectedRows();
        } catch (const DbError &e) {
            ReportSaveFailure(e);
        }
    }
}

void frmManageFull::UnassignItems()
{
    if (!m_info || !Cn)
        return;
    try {
        GlobalLists::assign(*Cn, *m_info, m_lv->selectedIds(), 0);
        removeSelectedRows();
    } catch (const DbError &e) {
        ReportSaveFailure(e);
    }
}

// Reports the rows the list holds at the moment. With Tipo "Label", a list of recordings and a
// current node named "Abc", the title is "Recordings by Label" and the text after it "Label: Abc".
void frmManageFull::MakeItemsReport()
{
    if (!m_info)
        return;
    const QTreeWidgetItem *node = m_tv->currentItem();
    ListReport((m_info->works() ? QStringLiteral("Works by ") : QStringLiteral("Recordings by ")) + Tipo,
               {Tipo + QStringLiteral(": ") + (node ? node->text(0) : QString())}, *m_lv->model());
}

// Returning true keeps a key from the view, so its own handling does not run as well. F2 differs
// by view: in the tree it renames, in the list it opens the row. Delete is handled here for the
// tree alone.
bool frmManageFull::eventFilter(QObject *watched, QEvent *event)
{
    // The Manage menu acts on the selected node.
    if (RightPressOnlyFocuses(*m_tv, watched, event))
        return true;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == m_tv) {
            if (key == Qt::Key_F2) {
                // RenameEntry goes by m_lastFocus, so it is pointed at the tree, where the key was
                // pressed.
                m_lastFocus = m_tv;
                RenameEntry();
                return true;
            }
            if (key == Qt::Key_Delete) {
                DeleteTreeEntry();
                return true;
            }
        } else if (watched == m_lv && key == Qt::Key_F2) {
            listActivated();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && watched == m_lv) {
        showPanelText(QString());
    }
    return PlacedDialog::eventFilter(watched, event);
}

void frmManageFull::resizeEvent(QResizeEvent *event)
{
    PlacedDialog::resizeEvent(event);
    // The constructor calls resize() before the splitter exists, but Qt holds back the resize
    // event of a hidden widget until it is shown, so the pointer is set by the time this runs.
    m_picToSplit->RearrangePanes();
}

void frmManageFull::done(int result)
{
    // QDialog sends accepting, rejecting and closing through done(), so the splitter position is
    // saved whichever of these ways the dialog ends.
    SaveSplitters(this);
    PlacedDialog::done(result);
}

} // namespace vl
