/*
 * Fills the classifications window: a tree of kinds, categories and sub-categories, and beside it
 * a list showing what the chosen node holds. addNode registers nodes in m_nodes by key, and
 * m_current holds the key of the node whose list is shown, so nodes are found again by key after a
 * rebuild. ShowNodeList picks the list's content from the node's level: child nodes, the items of
 * a sub-category, or the global view with a column per category. m_listTag records which it was,
 * and that decides whether a row id is an item id or a position in m_entries.
 */
#include "classification/ui/frmclass.h"
#include "classification/ui/frmclassparts.h"

#include "classification/classtables.h"
#include "classification/globalviewcells.h"
#include "classification/ui/classreadfailure.h"
#include "core/cardkeys.h"
#include "core/globals.h"
#include "core/iconregistry.h"
#include "core/itemkind.h"
#include "core/ui/itemlistview.h"
#include "core/ui/listrows.h"
#include "core/ui/waitcursor.h"
#include "items/cmit.h"
#include "platform/database/dberror.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <optional>

namespace vl {

using namespace classwin;

// ---- Tree ----

QTreeWidgetItem *frmClass::addNode(QTreeWidgetItem *parent, const QString &key, const QString &text, const QString &tag,
                                   const QString &icon)
{
    // A null parent makes a top-level node. The key has to be unique in the whole tree, since a
    // second insert would replace the first node in m_nodes.
    auto *n = parent ? new QTreeWidgetItem(parent, {text}) : new QTreeWidgetItem(m_tv, {text});
    n->setData(0, NodeKeyRole, key);
    n->setData(0, LvTagRole, tag);
    n->setData(0, LvIconKeyRole, icon);
    n->setIcon(0, IconRegistry::icon(ImageList::IL16, icon));
    m_nodes.insert(key, n);
    return n;
}

// m_nodes is emptied together with the tree, as clearing the tree deletes the items it points to.
// m_current is left alone, so currentNode finds the rebuilt node of the same key, or null if there
// is none.
void frmClass::BuildClassTree()
{
    m_tv->clear();
    m_nodes.clear();
    // Keeps the first failure for one report at the end; the other kinds are still read and the
    // tree is finished before the user sees a message.
    std::optional<DbError> failure;
    for (qint16 k = ItemKind::First; k <= ItemKind::LastWithCard; ++k) {
        const ItemKind::Info *info = ItemKind::info(k);
        const QString kind = info->code;
        const QString n = QString::number(k);
        QTreeWidgetItem *root = addNode(nullptr, kind, info->caption, QStringLiteral("0#") + kind, info->icon);
        root->setExpanded(true);
        addNode(root, n + QStringLiteral("#Glo"), QStringLiteral("Global view"), QStringLiteral("1#") + kind,
                QStringLiteral("Table"));
        QTreeWidgetItem *cats = addNode(root, n + QStringLiteral("#Cat"), QStringLiteral("Categories"),
                                        QStringLiteral("1#") + kind, QStringLiteral("Class"));
        // Without a connection the tree still gets its fixed nodes, just no categories.
        if (!Cn)
            continue;
        QList<CategoryNode> tree;
        try {
            tree = ClassTables(*Cn).tree(kind);
        } catch (const DbError &e) {
            if (!failure)
                failure = e;
        }
        for (const CategoryNode &c : tree) {
            // Category 12 of kind "Cps" gets the key "12#CpsClass" and the tag "2#Cps". The kind
            // in the key keeps equal ids of two kinds apart, and the word after it keeps a
            // category apart from a sub-category.
            QTreeWidgetItem *cn = addNode(cats, QStringLiteral("%1#%2Class").arg(c.id).arg(kind), c.name,
                                          QStringLiteral("2#") + kind, QStringLiteral("TvClass"));
            for (const SubCategoryNode &s : c.subCategories)
                addNode(cn, QStringLiteral("%1#%2SubCat").arg(s.id).arg(kind), s.name, QStringLiteral("3#") + kind,
                        QStringLiteral("TvSubClass"));
        }
    }
    selectNode(nullptr);
    if (failure)
        ReportClassReadFailure(*failure);
}

QTreeWidgetItem *frmClass::currentNode() const
{
    return m_nodes.value(m_current);
}

// Moves the tree's selection and does not itself load the list; listActivated calls ShowNodeList
// after it for that.
void frmClass::selectNode(QTreeWidgetItem *node)
{
    m_tv->setCurrentItem(node);
    if (node)
        m_tv->scrollToItem(node);
    else
        m_tv->clearSelection();
}

// Loads the list when the node is not the one already shown, so a repeated click does not read the
// database again.
void frmClass::clickNode(QTreeWidgetItem *node)
{
    if (!node)
        return;
    if (m_tv->currentItem() != node)
        m_tv->setCurrentItem(node);
    if (keyOf(node) != m_current)
        ShowNodeList(node);
}

void frmClass::ShowNodeList(QTreeWidgetItem *node)
{
    if (!node)
        return;
    m_current = keyOf(node);
    // The global view empties the model and m_entries itself in ShowGlobalView, so the reset is
    // for the other lists.
    const bool global = keyType(m_current) == GlobalTag;
    if (!global)
        ResetClassList();
    // Levels come from the tag: 0 is a kind, 1 its "Global view" or "Categories" node, 2 a
    // category and 3 a sub-category.
    const int level = levelOf(node);
    const QString kind = TipoFromKey(tagOf(node));
    if (level < 3) {
        if (global) {
            m_listTag = GlobalTag;
            ShowGlobalView(kind);
        } else {
            m_listTag = tagOf(node);
            QList<ItemListRow> rows;
            for (int i = 0; i < node->childCount(); ++i) {
                const QTreeWidgetItem *child = node->child(i);
                // The row id is the entry's position counted from 1, because the size is taken
                // after the append: the second child gets id 2 and sits at index 1. Readers of
                // m_entries therefore subtract 1, and the id still fits when the rows are sorted.
                m_entries << NodeEntry{keyOf(child), tagOf(child)};
                rows << ItemListRow{
                    qint32(m_entries.size()), {child->text(0)}, child->data(0, LvIconKeyRole).toString(), {}};
            }
            m_lv->listModel()->setRows(rows);
        }
    } else {
        // Here the rows are items and m_entries stays empty. The sub-category id is the number in
        // the key, so "7#CpsSubCat" loads sub-category 7.
        m_listTag = ItemsTag;
        LoadSubCatItems(kind, qint32(KeyNumber(m_current)));
    }
    if (!global) {
        // The count is added below the kind level, as in "Categories (5)"; a kind's own header is
        // its plain name.
        QString header = node->text(0);
        if (level > 0)
            header += QStringLiteral(" (") + QString::number(m_lv->count()) + QLatin1Char(')');
        m_lv->listModel()->setHeaderText(0, header);
        m_lv->autoSizeColumns();
    }
}

void frmClass::removeNode(const QString &key)
{
    QTreeWidgetItem *n = m_nodes.value(key);
    if (!n)
        return;
    // Nothing stays current that is gone, so nothing reloads a removed node.
    bool currentGone = false;
    // Visits the node and all nodes under it before the delete, since their keys are read from the
    // items and m_nodes must not keep pointers to deleted ones.
    QList<QTreeWidgetItem *> below{n};
    while (!below.isEmpty()) {
        QTreeWidgetItem *x = below.takeLast();
        currentGone = currentGone || keyOf(x) == m_current;
        m_nodes.remove(keyOf(x));
        for (int i = 0; i < x->childCount(); ++i)
            below << x->child(i);
    }
    // Climbs from the selected node to its root to see whether the removed node is on the way.
    // This has to come before the delete, which destroys the items being compared.
    bool selectedGone = false;
    for (const QTreeWidgetItem *x = m_tv->currentItem(); x; x = x->parent())
        selectedGone = selectedGone || x == n;
    delete n;
    // Qt may move the current item to a neighbour when its row goes; clearing it leaves no node
    // chosen that the user did not pick.
    if (selectedGone)
        selectNode(nullptr);
    if (currentGone) {
        m_current.clear();
        ResetClassList();
    }
}

// ---- List ----

void frmClass::ResetClassList()
{
    ItemListModel *model = m_lv->listModel();
    model->clear();
    model->setColumnCount(1);
    model->setHeaderText(0, QString());
    m_entries.clear();
    m_gloCategories.clear();
    m_listTag.clear();
    m_lv->setAlternatingRowColors(false);
}

// True when row ids are item ids; otherwise they are positions in m_entries. Check it before
// turning a row id into an entry.
bool frmClass::itemsShown() const
{
    return m_listTag == ItemsTag || m_listTag == GlobalTag;
}

// Empty for item lists and for rows out of range, so callers can pass -1 for no row.
QString frmClass::entryKey(int row) const
{
    if (itemsShown() || row < 0 || row >= m_lv->count())
        return {};
    return m_entries.value(m_lv->listModel()->rowId(row) - 1).key;
}

void frmClass::LoadSubCatItems(const QString &kind, qint32 subCategoryId)
{
    const ItemKind::Info *info = ItemKind::info(ItemKind::fromCardKind(kind));
    if (!info || !Cn)
        return;
    QList<ItemListRow> rows;
    try {
        for (const BrowseRow &r : ClassTables(*Cn).subCategoryItems(kind, subCategoryId))
            rows << ItemListRow{r.id, {r.text}, info->icon, {}};
    } catch (const DbError &e) {
        ReportClassReadFailure(e);
    }
    m_lv->listModel()->setRows(rows);
}

namespace {

// Rows enough to fill the window's list at any usual size.
constexpr qsizetype FirstScreenRows = 300;

} // namespace

void frmClass::ShowGlobalView(const QString &kind)
{
    const qint16 k = ItemKind::fromCardKind(kind);
    if (!k || !Cn)
        return;
    WaitCursorGuard wait;
    ItemListModel *model = m_lv->listModel();
    model->clear();
    m_entries.clear();
    // The cells are known before the items are read, so the first screen's rows are the whole view's first rows.
    QList<CategoryNode> tree;
    QList<Membership> memberships;
    std::optional<DbError> failure;
    try {
        // If the second read fails, the categories already read still give their columns. The
        // items are listed in either case and the failure is reported last.
        ClassTables tables(*Cn);
        tree = tables.tree(kind);
        memberships = tables.memberships(kind);
    } catch (const DbError &e) {
        failure = e;
    }
    const GlobalViewCells cells(tree, memberships);
    // Column 0 is the item and category c stands in column c + 1, so three categories make four
    // columns. m_gloCategories keeps their ids in that order for RefreshGlobalViewRow.
    model->setColumnCount(1 + int(tree.size()));
    // Only the count is unknown until every item is read.
    model->setHeaderText(0, ItemKind::info(k)->caption);
    m_gloCategories.clear();
    for (int c = 0; c < tree.size(); ++c) {
        model->setHeaderText(c + 1, tree[c].name);
        m_gloCategories << tree[c].id;
    }
    m_lv->setAlternatingRowColors(true);
    // Painted as soon as it is read, the rest replacing it in the same call so no click comes in between. A
    // sorted view waits for all its rows: only then is its first screen known.
    bool firstShown = false;
    const ItemRowsFirstStep first{FirstScreenRows, [this, &firstShown](const ItemListBytes &rows) {
                                      m_lv->paintFirstScreen(rows);
                                      firstShown = true;
                                  }};
    model->setRows(CMIT(*Cn, ItemFolders{DataFolders.Images, DataFolders.Documents, DataFolders.Labels})
                       .ListRows(k, {}, model->sortColumn() < 0 ? &first : nullptr,
                                 [&cells](qint32 id, ItemListBytes &rows) { cells.appendCells(id, rows); }));
    model->setHeaderText(0, CMIT::ListHeader(k, model->rowCount()));
    // The first screen's rows are the whole view's first rows: the columns it sized fit them already, but for
    // the count now in the first header.
    if (firstShown)
        m_lv->setColumnWidth(0, std::max(m_lv->columnWidth(0), m_lv->header()->sectionSizeHint(0)));
    else
        m_lv->autoSizeColumns();
    if (failure)
        ReportClassReadFailure(*failure);
}

// Call it while the global view of this kind is shown: the row is looked up by item id, and in a
// node list that number would match an entry position instead. An item without a row is ignored,
// and a failed read leaves the old texts.
void frmClass::RefreshGlobalViewRow(const QString &kind, qint32 itemId)
{
    ItemListModel *model = m_lv->listModel();
    const int r = model->rowOfId(itemId);
    if (r < 0 || !Cn)
        return;
    QList<CategoryNode> tree;
    QList<Membership> memberships;
    try {
        ClassTables tables(*Cn);
        tree = tables.tree(kind);
        memberships = tables.memberships(kind, itemId);
    } catch (const DbError &e) {
        ReportClassReadFailure(e);
        return;
    }
    const QStringList fresh = GlobalViewCells(tree, memberships).row(itemId);
    // The categories may have changed since the columns were built, so texts are matched by id,
    // not position. With columns for 4 and 9 and a fresh tree of 9, 6, 4, the first fresh text
    // goes to the second category column and that of 6 is dropped. A category that is gone gets an
    // empty text.
    QHash<qint32, QString> byCategory;
    for (int c = 0; c < tree.size(); ++c)
        byCategory.insert(tree[c].id, fresh.value(c));
    QStringList texts{model->rowText(r, 0)};
    for (qint32 category : std::as_const(m_gloCategories))
        texts << byCategory.value(category);
    model->setRowTexts(r, texts);
}

// Level of the first selected entry, read from its tag: "2#Cps" gives 2. Entries are child nodes
// and so start at level 1, which leaves 0 free to mean no selection or a list of items.
int frmClass::selectedEntryLevel() const
{
    const QModelIndexList rows = m_lv->selectionModel()->selectedRows();
    if (rows.isEmpty() || itemsShown())
        return 0;
    return int(KeyNumber(m_entries.value(m_lv->listModel()->row(rows.first().row()).id - 1).tag));
}

void frmClass::listActivated()
{
    const QModelIndexList rows = m_lv->selectionModel()->selectedRows();
    if (m_lv->count() == 0 || rows.isEmpty())
        return;
    if (itemsShown()) {
        ClassifySelectedItem();
        return;
    }
    const NodeEntry e = m_entries.value(m_lv->listModel()->row(rows.first().row()).id - 1);
    QTreeWidgetItem *n = m_nodes.value(e.key);
    // The entry may be older than the tree; if its node is gone or now carries another tag,
    // nothing is opened.
    if (!n || tagOf(n) != e.tag)
        return;
    selectNode(n);
    ShowNodeList(n);
}

} // namespace vl
