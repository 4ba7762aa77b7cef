// One view of the composer's catalogue: its tree, its list and the commands on its nodes.
#include "works/ui/cataloguetreelist.h"
#include "works/ui/frmcatmainwksparts.h"

#include "core/globals.h"
#include "core/iconregistry.h"
#include "core/launchers.h"
#include "core/ui/celltextdelegate.h"
#include "core/ui/itemlistview.h"
#include "core/ui/listviewhelpers.h"
#include "platform/desktop/iinteractive.h"
#include "winutil/olecolor.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace vl {

using namespace catwin;

// Builds the tree and the list for one view and wires them to this object. Clicking or activating
// a tree node leads to NodeClick, opening a list row to listActivated, and keys pass through
// eventFilter first. Nothing is listed until fill supplies the data.
CatalogueTreeList::CatalogueTreeList(int view, QObject *parent) : QObject(parent), m_view(view)
{
    const int i = view;
    auto *tv = new QTreeWidget;
    tv->setObjectName(QStringLiteral("TV(%1)").arg(i));
    tv->setHeaderHidden(true);
    tv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tv->setIconSize(QSize(16, 16));
    // Every node is one line beside a 16-pixel icon: the first row's height serves them all.
    tv->setUniformRowHeights(true);
    tv->setItemDelegate(new CellTextDelegate(tv));
    // itemEntered, which sets the tooltip below, is only raised while mouse tracking is on.
    tv->setMouseTracking(true);
    tv->installEventFilter(this);
    // Mouse events arrive at the viewport and key events at the tree itself, so the filter is
    // needed on both.
    tv->viewport()->installEventFilter(this);
    m_tv = tv;
    auto *lv = new ItemListView;
    lv->setObjectName(QStringLiteral("LV(%1)").arg(i));
    lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lv->setItemDelegate(new CellTextDelegate(lv));
    lv->installEventFilter(this);
    lv->listModel()->setColumnCount(2);
    lv->listModel()->setColumnNumeric(1, true); // the works' catalogue numbers: 13 before 101
    m_lv = lv;

    connect(tv, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *n) { NodeClick(n); });
    connect(tv, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *n) { NodeClick(n); });
    connect(tv, &QTreeWidget::itemEntered, this, [tv](QTreeWidgetItem *n) {
        if (n)
            tv->setToolTip(n->text(0));
    });
    connect(lv, &ItemListView::openRequested, this, [this] { listActivated(); });
}

QTreeWidgetItem *CatalogueTreeList::rootNode() const
{
    return m_tv->topLevelItemCount() > 0 ? m_tv->topLevelItem(0) : nullptr;
}

// Finds a node by the tag that FillCatTree gave it: RootTag for the root, 0 for "Unclassified",
// the second top-level item, and an id for a child of the root. Tag 12 is searched among the
// children; nullptr means there is no such node.
QTreeWidgetItem *CatalogueTreeList::nodeOfTag(const QVariant &tag) const
{
    // RootTag is compared as text first, because a tag that is not a number would read as 0 below
    // and be taken for "Unclassified".
    if (tag.toString() == RootTag)
        return rootNode();
    if (tag.toInt() == 0)
        return m_tv->topLevelItemCount() > 1 ? m_tv->topLevelItem(1) : nullptr;
    QTreeWidgetItem *root = rootNode();
    for (int i = 0; root && i < root->childCount(); ++i)
        if (root->child(i)->data(0, LvTagRole).toInt() == tag.toInt())
            return root->child(i);
    return nullptr;
}

void CatalogueTreeList::fill(CatalogueData &data, const QString &numberCaption)
{
    // Only the address is kept, so data must outlive its use here; the lists and commands read
    // through it later.
    m_data = &data;
    m_numberCaption = numberCaption;
    FillCatTree();
    // Making the root current raises neither itemClicked nor itemActivated, so NodeClick has to be
    // called to fill the list.
    m_tv->setCurrentItem(rootNode());
    NodeClick(rootNode());
}

// Rebuilds the whole tree from the data in memory. clear() destroys the old items, so item
// pointers from before the call are invalid and the callers look nodes up again by id.
void CatalogueTreeList::FillCatTree()
{
    QTreeWidget *tv = m_tv;
    const CatalogueViewTexts &t = texts(m_view);
    tv->clear();
    auto *root = new QTreeWidgetItem(tv, {tr8(t.rootText)});
    root->setData(0, LvTagRole, RootTag);
    root->setIcon(0, IconRegistry::icon(ImageList::IL16, QStringLiteral("Open")));
    const QIcon icon = IconRegistry::icon(ImageList::IL16, tr8(t.key));
    QList<QTreeWidgetItem *> children;
    for (const CatalogueNode &n : m_data->nodes(viewOf(m_view))) {
        auto *c = new QTreeWidgetItem(QStringList{n.name});
        c->setData(0, LvTagRole, n.id);
        c->setData(0, LvIconKeyRole, tr8(t.key));
        c->setIcon(0, icon);
        children << c;
    }
    root->addChildren(children);
    root->setExpanded(true);
    auto *unclassified = new QTreeWidgetItem(tv, {QStringLiteral("Unclassified")});
    unclassified->setData(0, LvTagRole, 0);
    unclassified->setIcon(0, IconRegistry::icon(ImageList::IL16, QStringLiteral("Unknown")));
}

// The list's own tag tells what it holds: NodeClick sets it to RootTag for nodes and clears it for
// works.
bool CatalogueTreeList::isRootMode() const
{
    return m_lv->Tag() == RootTag;
}

// Shows what belongs to a node: the root lists the genres or main works, another node its works. A
// null node leaves everything as it was, which lets callers pass the result of a failed lookup.
void CatalogueTreeList::NodeClick(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // Must be set before ListWorks, which takes the node id from m_selTag.
    m_selTag = node->data(0, LvTagRole);
    if (m_tv->currentItem() != node)
        m_tv->setCurrentItem(node);
    if (node->data(0, LvTagRole).toString() == RootTag) {
        ListCatNodes();
        m_lv->setTag(RootTag);
        m_lv->setHeaderSortEnabled(false);
        ItemListModel *model = m_lv->listModel();
        model->setHeaderText(1, QString());
        model->setHeaderText(0, node->text(0));
        // Sized with its header; never narrower than half the list, which the works fills keep.
        m_lv->autoSizeColumns();
        m_lv->setColumnWidth(0, qMax(m_lv->columnWidth(0), m_lv->viewport()->width() / 2));
    } else {
        ListWorks();
        m_lv->setTag(QString());
        m_lv->setHeaderSortEnabled(true);
    }
}

void CatalogueTreeList::showNodeAgain()
{
    // Goes by the stored tag rather than an item pointer, which a rebuilt tree would have
    // invalidated.
    NodeClick(nodeOfTag(m_selTag));
}

void CatalogueTreeList::ListCatNodes()
{
    QList<ItemListRow> rows;
    const QString icon = tr8(texts(m_view).key);
    for (const CatalogueNode &n : m_data->nodes(viewOf(m_view)))
        rows.append(ItemListRow{n.id, {n.name}, icon, {}});
    ItemListModel *model = m_lv->listModel();
    // A sort picked on the works' headers is dropped so that the nodes come in the catalogue's
    // order; header sorting is off while they are listed.
    model->clearSort();
    model->setRows(rows);
}

void CatalogueTreeList::ListWorks()
{
    ItemListModel *model = m_lv->listModel();
    model->setHeaderText(1, m_numberCaption);
    const QColor inCollection = colorFromRgbValue(ColorSettings.WksFC);
    QList<ItemListRow> rows;
    for (const CatalogueWork &w : m_data->worksOf(viewOf(m_view), m_selTag.toInt()))
        rows.append(
            ItemListRow{w.id, {w.title, w.number}, QStringLiteral("Comp"), w.inCollection ? inCollection : QColor()});
    model->setRows(rows);
    // The count is taken after setRows, so it is that of the new rows: 12 works give "Title (12)".
    model->setHeaderText(0, QStringLiteral("Title (") + QString::number(model->rowCount()) + QLatin1Char(')'));
    // The number column comes from the nodes' list, where it had no caption: it must show the catalogue's.
    ItemListView *lv = m_lv;
    lv->setColumnWidth(1, qMax(lv->columnWidth(1), lv->header()->sectionSizeHint(1)));
}

void CatalogueTreeList::listActivated()
{
    ItemListView *lv = m_lv;
    if (lv->count() == 0)
        return;
    if (!isRootMode()) {
        emit editWorkRequested();
        return;
    }
    const QModelIndex cur = lv->currentIndex();
    if (!cur.isValid())
        return;
    // In the root list a row's id is a node id, so opening a row equals clicking that node in the
    // tree.
    if (QTreeWidgetItem *n = nodeOfTag(lv->listModel()->row(cur.row()).id))
        NodeClick(n);
}

void CatalogueTreeList::AddNode()
{
    const CatalogueViewTexts &t = texts(m_view);
    const CatalogueView v = viewOf(m_view);
    QString name;
    // Asks until the name is free or the box comes back empty, which ends the command with nothing
    // added.
    for (;;) {
        name = OpenNewFormInputBox(QStringLiteral("Add"), tr8(t.addTitle), tr8(t.addPrompt),
                                   qint16(CatalogueData::maxNameLength(v)), QString(), QStringLiteral("Catalog"),
                                   tr8(t.addHeader), false);
        if (name.isEmpty())
            return;
        bool exists = false;
        try {
            exists = m_data->NameExists(v, name);
        } catch (const std::exception &e) {
            // A failed check is only logged and counts as not found; the add below then succeeds
            // or reports its own error.
            qCWarning(lcCat) << "name check:" << e.what();
        }
        if (!exists)
            break;
        msgBox(name + QStringLiteral(" alredy exists!"), MsgButtons::Ok, MsgIcon::Exclamation);
    }
    qint32 id = 0;
    try {
        id = m_data->AddNode(v, name);
    } catch (const std::exception &e) {
        reportError(e);
        return;
    }
    emit nodesChanged();
    QWidget *window = m_tv->window();
    // Painting is off while the tree is emptied and refilled, which avoids flicker; it has to come
    // back on at the end or the window stays frozen.
    window->setUpdatesEnabled(false);
    FillCatTree();
    if (QTreeWidgetItem *n = nodeOfTag(id)) {
        m_tv->setCurrentItem(n);
        m_tv->scrollToItem(n);
    }
    if (isRootMode()) {
        ListCatNodes();
        m_lv->selectById(id);
    }
    window->setUpdatesEnabled(true);
}

void CatalogueTreeList::RenameNode(bool fromList)
{
    const CatalogueViewTexts &t = texts(m_view);
    QTreeWidget *tv = m_tv;
    if (fromList) {
        if (!isRootMode() || !m_lv->hasSelection())
            return;
        // With several rows selected the first id counts. Its node is made current in the tree, so
        // both ways in go on from the current item.
        QTreeWidgetItem *n = nodeOfTag(m_lv->selectedIds().value(0));
        if (!n)
            return;
        tv->setCurrentItem(n);
    }
    QTreeWidgetItem *node = tv->currentItem();
    if (!isEntry(node))
        return;
    const qint32 id = node->data(0, LvTagRole).toInt();
    const QString name = OpenNewFormInputBox(QStringLiteral("Rename"), tr8(t.renameTitle), tr8(t.renamePrompt),
                                             qint16(CatalogueData::maxNameLength(viewOf(m_view))), node->text(0),
                                             QStringLiteral("Catalog"), tr8(t.renameHeader), false);
    if (name.isEmpty())
        return;
    // Any node of the tree, the root and "Unclassified" included, letter case counting.
    for (QTreeWidgetItemIterator it(tv); *it; ++it) {
        if ((*it)->text(0) == name) {
            msgBox(name + QStringLiteral(" already exists!"), MsgButtons::Ok, MsgIcon::Exclamation);
            return;
        }
    }
    try {
        m_data->RenameNode(viewOf(m_view), id, name);
    } catch (const std::exception &e) {
        reportError(e);
        return;
    }
    FillCatTree();
    tv->setCurrentItem(nodeOfTag(id));
    if (isRootMode()) {
        ListCatNodes();
        m_lv->selectById(id);
    }
}

void CatalogueTreeList::RemoveNode()
{
    const CatalogueViewTexts &t = texts(m_view);
    QTreeWidgetItem *node = m_tv->currentItem();
    if (!isEntry(node))
        return;
    const QString crlf = QStringLiteral("\r\n");
    if (!confirm(tr8(t.removeOneLine) + crlf + crlf + node->text(0) + crlf + crlf + QStringLiteral("Confirm?"),
                 tr8(t.removeOneTitle), MsgIcon::Question, 2))
        return;
    const qint32 id = node->data(0, LvTagRole).toInt();
    try {
        m_data->RemoveNodes(viewOf(m_view), {id});
    } catch (const std::exception &e) {
        reportError(e);
        return;
    }
    emit nodesChanged();
    // Deleting the item takes it out of the tree, which picks another current item; NodeClick then
    // replaces the list, which may still show the removed node's works.
    delete node;
    NodeClick(m_tv->currentItem());
}

void CatalogueTreeList::RemoveNodes()
{
    const CatalogueViewTexts &t = texts(m_view);
    ItemListView *lv = m_lv;
    if (!isRootMode() || !lv->hasSelection())
        return;
    const QString crlf = QStringLiteral("\r\n");
    QString names;
    for (const QString &s : lv->selectedTexts())
        names += s + crlf;
    if (!confirm(tr8(t.removeManyLine) + crlf + crlf + names + crlf + crlf + QStringLiteral("Confirm?"),
                 tr8(t.removeManyTitle), MsgIcon::Question, 2))
        return;
    const QList<qint32> ids = lv->selectedIds();
    try {
        m_data->RemoveNodes(viewOf(m_view), ids);
    } catch (const std::exception &e) {
        reportError(e);
        return;
    }
    emit nodesChanged();
    for (qint32 id : ids)
        delete nodeOfTag(id);
    NodeClick(m_tv->currentItem());
}

bool CatalogueTreeList::eventFilter(QObject *watched, QEvent *event)
{
    // The Edit menu acts on the selected node.
    if (RightPressOnlyFocuses(*m_tv, watched, event))
        return true;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // F2 and Delete are consumed in the tree even when the current item is not an entry;
        // controlUsed is emitted in either case, before the command runs.
        if (watched == m_tv && (key == Qt::Key_F2 || key == Qt::Key_Delete)) {
            emit controlUsed(m_tv);
            if (isEntry(m_tv->currentItem())) {
                if (key == Qt::Key_F2)
                    RenameNode(false);
                else
                    RemoveNode();
            }
            return true;
        }
        // F2 in the list does what opening a row does: it asks for the work to be edited or, in
        // the root list, goes to the node.
        if (watched == m_lv && key == Qt::Key_F2) {
            listActivated();
            return true;
        }
        if (watched == m_lv && key == Qt::Key_Delete) {
            // Delete in the list is for works only; in the root list it is consumed without
            // effect, so nodes are not removed this way.
            if (!isRootMode() && m_lv->count() > 0)
                emit deleteWorksRequested();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vl
