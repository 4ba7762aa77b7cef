/*
 * Fills the tree and the list of each view in the composer's catalogue window and enables its
 * menus. A node click goes through NodeClick, which stores the node's tag in m_selTag and then
 * lists either the view's nodes or the works under that tag. The list's own tag records which of
 * the two it holds, and isRootMode reads it back for activation and for the menus. Activating a
 * row in the nodes' list leads to NodeClick again, so tree and list stay in step.
 */
#include "works/ui/frmcatmainwks.h"
#include "works/ui/frmcatmainwksparts.h"

#include "core/globals.h"
#include "core/iconregistry.h"
#include "core/ui/itemlistview.h"
#include "winutil/olecolor.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QTreeWidget>

namespace vl {

using namespace catwin;

// FillCatTree puts the root in first, so it is top-level item 0. The result is null while the tree
// is empty.
QTreeWidgetItem *frmCatMainWks::rootNode(int view) const
{
    return m_tv[view]->topLevelItemCount() > 0 ? m_tv[view]->topLevelItem(0) : nullptr;
}

QTreeWidgetItem *frmCatMainWks::nodeOfTag(int view, const QVariant &tag) const
{
    // The root must be tested first: "Root" converts to the integer 0 and would otherwise be taken
    // for "Unclassified".
    if (tag.toString() == RootTag)
        return rootNode(view);
    // "Unclassified" sits beside the root as top-level item 1, not among its children, so the loop
    // below would not find it.
    if (tag.toInt() == 0)
        return m_tv[view]->topLevelItemCount() > 1 ? m_tv[view]->topLevelItem(1) : nullptr;
    QTreeWidgetItem *root = rootNode(view);
    for (int i = 0; root && i < root->childCount(); ++i)
        if (root->child(i)->data(0, LvTagRole).toInt() == tag.toInt())
            return root->child(i);
    return nullptr;
}

// Rebuilds the whole tree, which deletes the old items, so item pointers kept from before are dead
// afterwards. The order of creation matters: the root becomes top-level item 0 and "Unclassified"
// item 1, the positions rootNode and nodeOfTag rely on.
void frmCatMainWks::FillCatTree(int view)
{
    QTreeWidget *tv = m_tv[view];
    const CatalogueViewTexts &t = texts(view);
    tv->clear();
    auto *root = new QTreeWidgetItem(tv, {tr8(t.rootText)});
    root->setData(0, LvTagRole, RootTag);
    root->setIcon(0, IconRegistry::icon(ImageList::IL16, QStringLiteral("Open")));
    const QIcon icon = IconRegistry::icon(ImageList::IL16, tr8(t.key));
    QList<QTreeWidgetItem *> children;
    for (const CatalogueNode &n : m_data->nodes(viewOf(view))) {
        auto *c = new QTreeWidgetItem(QStringList{n.name});
        c->setData(0, LvTagRole, n.id);
        c->setData(0, LvIconKeyRole, tr8(t.key));
        c->setIcon(0, icon);
        children << c;
    }
    // Added in one call, so the tree handles a single insertion instead of one for each node.
    root->addChildren(children);
    root->setExpanded(true);
    auto *unclassified = new QTreeWidgetItem(tv, {QStringLiteral("Unclassified")});
    unclassified->setData(0, LvTagRole, 0);
    unclassified->setIcon(0, IconRegistry::icon(ImageList::IL16, QStringLiteral("Unknown")));
}

// Asks what the list holds, not which tree node is current. The answer is right only because
// NodeClick sets the list's tag after each fill.
bool frmCatMainWks::isRootMode(int view) const
{
    return m_lv[view]->Tag() == RootTag;
}

void frmCatMainWks::NodeClick(int view, QTreeWidgetItem *node)
{
    if (!node)
        return;
    // Stored before the list is filled, because ListWorks takes the tag from here.
    m_selTag[view] = node->data(0, LvTagRole);
    // A click that comes from the list has not moved the tree's current item, so it is moved here.
    if (m_tv[view]->currentItem() != node)
        m_tv[view]->setCurrentItem(node);
    if (node->data(0, LvTagRole).toString() == RootTag) {
        ListCatNodes(view);
        m_lv[view]->setTag(RootTag);
        m_lv[view]->setHeaderSortEnabled(false);
        ItemListModel *model = m_lv[view]->listModel();
        model->setHeaderText(1, QString());
        model->setHeaderText(0, node->text(0));
        // Sized with its header; never narrower than half the list, which the works fills keep.
        m_lv[view]->autoSizeColumns();
        m_lv[view]->setColumnWidth(0, qMax(m_lv[view]->columnWidth(0), m_lv[view]->viewport()->width() / 2));
    } else {
        ListWorks(view);
        // Any tag other than RootTag makes isRootMode false; from here on the rows are works and
        // their ids are work ids.
        m_lv[view]->setTag(QString());
        m_lv[view]->setHeaderSortEnabled(true);
    }
}

void frmCatMainWks::ListCatNodes(int view)
{
    QList<ItemListRow> rows;
    const QString icon = tr8(texts(view).key);
    for (const CatalogueNode &n : m_data->nodes(viewOf(view)))
        rows.append(ItemListRow{n.id, {n.name}, icon, {}});
    ItemListModel *model = m_lv[view]->listModel();
    // Header sorting is off while nodes are listed, so a sort left over from the works could not
    // be changed by the user; it is dropped before the rows go in.
    model->clearSort();
    model->setRows(rows);
}

// Lists the works under m_selTag, where 0 asks for the unclassified ones. The caller must have set
// the tag already, as NodeClick does.
void frmCatMainWks::ListWorks(int view)
{
    ItemListModel *model = m_lv[view]->listModel();
    model->setHeaderText(1, m_catAcr);
    const QColor inCollection = colorFromRgbValue(ColorSettings.WksFC);
    QList<ItemListRow> rows;
    for (const CatalogueWork &w : m_data->worksOf(viewOf(view), m_selTag[view].toInt()))
        rows.append(
            ItemListRow{w.id, {w.title, w.number}, QStringLiteral("Comp"), w.inCollection ? inCollection : QColor()});
    model->setRows(rows);
    // The count is read after setRows, so it belongs to the new rows: twelve works give "Title
    // (12)".
    model->setHeaderText(0, QStringLiteral("Title (") + QString::number(model->rowCount()) + QLatin1Char(')'));
    // The number column comes from the nodes' list, where it had no caption: it must show the catalogue's.
    ItemListView *lv = m_lv[view];
    lv->setColumnWidth(1, qMax(lv->columnWidth(1), lv->header()->sectionSizeHint(1)));
}

// Works open in the editor, while a row of the nodes' list acts like a click on the same node in
// the tree.
void frmCatMainWks::listActivated(int view)
{
    ItemListView *lv = m_lv[view];
    if (lv->count() == 0)
        return;
    if (!isRootMode(view)) {
        EditSelectedWork();
        return;
    }
    const QModelIndex cur = lv->currentIndex();
    if (!cur.isValid())
        return;
    // In root mode a row's id is the node id that ListCatNodes wrote, which is also the tag of the
    // tree node.
    if (QTreeWidgetItem *n = nodeOfTag(view, lv->listModel()->row(cur.row()).id))
        NodeClick(view, n);
}

// Compares the remembered widget with the current view's tree. A widget of the other view matches
// neither this nor focusOnList.
bool frmCatMainWks::focusOnTree() const
{
    return m_lastFocus == m_tv[m_view];
}

bool frmCatMainWks::focusOnList() const
{
    return m_lastFocus == m_lv[m_view];
}

void frmCatMainWks::setPanel(const QString &text)
{
    m_sb->setText(text);
}

void frmCatMainWks::EnableFileMenu()
{
    const bool hasRows = m_lv[m_view]->count() > 0;
    action("mnuFileReport")->setEnabled(hasRows);
    // Export depends on the whole catalogue and not on the rows shown, so it can be enabled while
    // Report is disabled by an empty list.
    action("mnuFileExport")->setEnabled(m_data && !m_data->works().isEmpty());
}

// Rename and Remove follow whichever of tree and list was last in use. If it was neither, both
// keep their earlier state.
void frmCatMainWks::EnableEditMenu()
{
    QAction *rename = action("mnuEditRename");
    QAction *remove = action("mnuEditRemove");
    if (focusOnTree()) {
        const bool on = isEntry(m_tv[m_view]->currentItem());
        rename->setEnabled(on);
        remove->setEnabled(on);
    } else if (focusOnList()) {
        const bool on = isRootMode(m_view) && m_lv[m_view]->hasSelection();
        rename->setEnabled(on);
        remove->setEnabled(on);
    }
    action("mnuEditNew")->setEnabled(true);
}

void frmCatMainWks::EnableWorksMenu()
{
    // In root mode the selected ids belong to nodes, so they count as no works. With two works
    // selected, Unassign and Delete are on and Edit is off; Assign also needs at least one node to
    // assign to.
    const auto n = isRootMode(m_view) ? 0 : m_lv[m_view]->selectedIds().size();
    action("mnuWorksAssign")->setEnabled(m_data && !m_data->nodes(viewOf(m_view)).isEmpty() && n >= 1);
    action("mnuWorksUnassign")->setEnabled(n >= 1);
    action("mnuWorksAdd")->setEnabled(true);
    action("mnuWorksEdit")->setEnabled(n == 1);
    action("mnuWorksDel")->setEnabled(n >= 1);
}

} // namespace vl
