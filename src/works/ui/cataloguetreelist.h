#pragma once

#include <QObject>
#include <QVariant>

class QTreeWidget;
class QTreeWidgetItem;

namespace vl {

class CatalogueData;
class ItemListView;

// One view of a composer's catalogue (its genres or its main works): the tree of the view's nodes and the list
// of the clicked node's contents, the nodes' own list at the root. The catalogue window shows one such view at
// a time; the tree and the list are placed by it.
class CatalogueTreeList : public QObject
{
    Q_OBJECT
public:
    // view 0 the genres, 1 the main works.
    CatalogueTreeList(int view, QObject *parent);

    QTreeWidget *tree() const { return m_tv; }
    ItemListView *list() const { return m_lv; }
    // The list shows the view's nodes, not works.
    bool isRootMode() const;

    // The tree from the catalogue, its root clicked; numberCaption heads the works' number column.
    void fill(CatalogueData &data, const QString &numberCaption);
    // The NodeClick handling: the list shows the node's contents.
    void NodeClick(QTreeWidgetItem *node);
    // The node last clicked, shown again from the catalogue's works.
    void showNodeAgain();

    // The node commands; fromList acts on the node selected in the root list, else on the tree's current one.
    void AddNode();
    void RenameNode(bool fromList);
    void RemoveNode();
    void RemoveNodes();

signals:
    // The view's nodes were added or removed.
    void nodesChanged();
    // A key or a popup of the tree or the list: it is the control the commands act from.
    void controlUsed(QWidget *control);
    void editWorkRequested();
    void deleteWorksRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FillCatTree();
    void ListCatNodes();
    void ListWorks();
    void listActivated();
    QTreeWidgetItem *rootNode() const;
    QTreeWidgetItem *nodeOfTag(const QVariant &tag) const;

    int m_view;
    CatalogueData *m_data = nullptr;
    QString m_numberCaption;
    QVariant m_selTag; // tag of the node last clicked
    QTreeWidget *m_tv;
    ItemListView *m_lv;
};

} // namespace vl
