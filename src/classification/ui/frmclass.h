#pragma once

#include "classification/classtables.h"
#include "core/ui/placeddialog.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

class QLabel;
class QMenu;
class QMenuBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace vl {

class HeaderBand;
class ItemListView;
class PopMenu;
class Splitter;

// "Manage classifications": the categories and sub-categories of composers, performers, recordings and custom
// items in a tree beside a list of what the chosen node holds (its children, the items of a sub-category, or
// the kind's global view with one column per category). Categories are added, renamed and deleted here, and
// items put into sub-categories through frmClassItem. Every change is written at once; when the window closes
// after one, the main window's browse pane is reloaded.
class frmClass : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmClass(QWidget *owner = nullptr);
    ~frmClass() override;

    // What the list shows: "Items", "Glo", or the tag of the node whose children it lists ("" when empty).
    QString listTag() const { return m_listTag; }
    // The node whose contents the list shows; nullptr when none.
    QTreeWidgetItem *currentNode() const;
    QTreeWidgetItem *node(const QString &key) const { return m_nodes.value(key); }
    QTreeWidgetItem *rootNode(const QString &kind) const { return node(kind); }
    QTreeWidget *tree() const { return m_tv; }
    ItemListView *list() const { return m_lv; }
    // Key of a list entry that stands for a tree node; empty for items.
    QString entryKey(int row) const;
    // Whether anything was written since the window opened.
    bool changed() const { return m_changed; }

    // A node chosen as by a click: makes it current and fills the list, unless it is current already.
    void clickNode(QTreeWidgetItem *node);
    // Makes the node current and fills the list for it, also when it is current already.
    void ShowNodeList(QTreeWidgetItem *node);

    // The commands of the menus and keys. The category commands act on the tree's selected node while the
    // tree is the active control, on the list's selected entry while the list is.
    void NewCategory();
    void RenameCategory();
    void DeleteCategory();
    void NewSubCategory();
    void RenameSubCategory();
    void DeleteSubCategory();
    void ClassifySelectedItem();
    void ClassListReport();

    // Enabling, as when each menu opens.
    void EnableFileMenu();
    void EnableCatMenu();
    void EnableItemsMenu();

    void done(int result) override;

protected:
    void onLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // A list entry that stands for a tree node.
    struct NodeEntry
    {
        QString key;
        QString tag;
    };
    // What a category command acts on.
    struct Target
    {
        QString kind;
        QString key;
        qint32 id = 0;
        QString name;
        int level = -1;
    };
    enum class Control { Other, Tree, List };

    void buildMenus();
    void BuildClassTree();
    QTreeWidgetItem *addNode(QTreeWidgetItem *parent, const QString &key, const QString &text, const QString &tag,
                             const QString &icon);
    void removeNode(const QString &key);
    void ResetClassList();
    void ShowGlobalView(const QString &kind);
    void RefreshGlobalViewRow(const QString &kind, qint32 itemId);
    void LoadSubCatItems(const QString &kind, qint32 subCategoryId);
    void listActivated();
    void showNodeMenu(const QPoint &pos);
    void showListMenu(const QPoint &pos);
    Target target() const;
    int selectedEntryLevel() const;
    bool itemsShown() const;
    void addChild(int level, const QString &caption, const QString &prompt, const QString &header);
    void renameTarget(int level, const QString &caption, const QString &prompt, const QString &header);
    void deleteTarget(int level, const QString &title);
    void renameKey(const QString &key, const QString &name);
    // Row of the entry that stands for the node of that key; -1 when none.
    int entryRow(const QString &key) const;
    void removeItemRow(qint32 id);
    void selectNode(QTreeWidgetItem *node);

    HeaderBand *m_band = nullptr;
    QMenuBar *m_menuBar = nullptr;
    Splitter *m_picToSplit = nullptr;
    QTreeWidget *m_tv = nullptr;
    ItemListView *m_lv = nullptr;
    QLabel *m_sb = nullptr;
    PopMenu *m_popMenu = nullptr;
    QMenu *m_mnuFile = nullptr;
    QMenu *m_mnuCat = nullptr;
    QMenu *m_mnuItems = nullptr;

    QHash<QString, QTreeWidgetItem *> m_nodes; // by key
    QString m_current;                         // key of the current node; empty when none
    QString m_listTag;
    QList<NodeEntry> m_entries;    // the entries that stand for nodes; an entry's row id is its place + 1
    QList<qint32> m_gloCategories; // the global view's category columns
    Control m_active = Control::Other;
    bool m_changed = false;
};

} // namespace vl
