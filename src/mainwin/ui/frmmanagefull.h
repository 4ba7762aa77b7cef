#pragma once

#include "core/ui/placeddialog.h"
#include "mainwin/globallists.h"

class QAction;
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

// The manager of one shared list (genres, labels, sources or supports): a tree of its entries beside a list
// of the entries or of the works or recordings that point to the chosen one. Entries are added, renamed and
// deleted through the item services; works and recordings are assigned to another entry or to none.
class frmManageFull : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmManageFull(QWidget *owner = nullptr);
    ~frmManageFull() override;

    // "Genre", "Label", "Source" or "Support"; set before the window loads.
    QString Tipo;

    // The commands, as the menus, keys and list events start them.
    void AddEntry();
    void RenameEntry();
    void DeleteTreeEntry();
    void DeleteListEntries();
    void AssignItems();
    void UnassignItems();
    void MakeItemsReport();
    // Chooses a tree node as a click does.
    void clickNode(QTreeWidgetItem *node);

    QTreeWidget *tree() const { return m_tv; }
    ItemListView *list() const { return m_lv; }
    QTreeWidgetItem *rootNode() const;
    QTreeWidgetItem *entryNode(qint32 id) const;
    bool entriesView() const { return m_entriesView; }
    // Enabling, as when each menu opens.
    void EnableFileMenu();
    void EnableManageMenu();
    void EnableAssignMenu();

    void done(int result) override;

protected:
    void onLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildMenus();
    void FillTree();
    QTreeWidgetItem *addEntryNode(const GlobalEntry &e, const QString &icon);
    void sortEntryNodes();
    void ShowEntries();
    void ShowAssigned();
    void listActivated();
    bool ConfirmDeletion(const QString &names);
    QList<GlobalEntry> requery();
    bool focusInTree() const;
    bool focusInList() const;
    void removeSelectedRows();
    // Takes the deleted entries out of the tree and the list.
    void dropEntries(const QList<qint32> &ids);
    void showPanelText(const QString &text);

    const GlobalListInfo *m_info = nullptr;
    HeaderBand *m_band = nullptr;
    QMenuBar *m_menuBar = nullptr;
    Splitter *m_picToSplit = nullptr;
    QTreeWidget *m_tv = nullptr;
    ItemListView *m_lv = nullptr;
    QLabel *m_sb = nullptr;
    PopMenu *m_popMenu = nullptr;
    QMenu *m_mnuFile = nullptr;
    QMenu *m_mnuManage = nullptr;
    QMenu *m_mnuAssign = nullptr;
    QAction *m_report = nullptr;
    QAction *m_edit = nullptr;
    QAction *m_remove = nullptr;
    QAction *m_assign = nullptr;
    QAction *m_unassign = nullptr;
    bool m_entriesView = true;
    bool m_deleting = false; // a delete of list rows is running
    QWidget *m_lastFocus = nullptr;
};

} // namespace vl
