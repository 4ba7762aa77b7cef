#pragma once

#include "core/ui/placeddialog.h"
#include "works/cataloguedata.h"

#include <QVariant>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace vl {

class HeaderBand;
class ItemListView;
class PopMenu;
class Splitter;

// A composer's catalogue: catalogue genres (view 0) and main works (view 1), each a tree beside the list of
// the clicked node's works, edited there; the catalogue exchanged as a catalogue file.
class frmCatMainWks : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmCatMainWks(QWidget *owner = nullptr);
    ~frmCatMainWks() override;

    qint32 CpsId = 0;
    QString CpsName;
    bool RetBool = false; // works or their grouping changed

    int ViewIndex() const { return m_view; }
    void setView(int view); // the toolbar's buttons

    // Menu commands, also for the keys and popups.
    void EnableFileMenu();
    void EnableEditMenu();
    void EnableWorksMenu();
    void AddNode();
    void RenameNode();
    void RemoveNode();
    void RemoveNodes();
    void AssignWorks();
    void UnassignWorks();
    void AddWorkFromCatalog();
    void EditSelectedWork();
    void DeleteSelectedWorks();
    void MakeCatalogReport();
    void ExportCatalog();
    void ImportCatalog();
    void RemoveCatalog();

    // The NodeClick handling: the list of the tree's view shows the node's contents.
    void NodeClick(int view, QTreeWidgetItem *node);
    // Null until the view was first shown.
    QTreeWidget *tree(int view) const { return m_tv[view]; }
    ItemListView *list(int view) const { return m_lv[view]; }

protected:
    void onLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void buildView(int view);
    void fillView(int view);
    void buildMenus();
    void decorateMenus();
    void FillCatTree(int view);
    void ListCatNodes(int view);
    void ListWorks(int view);
    void listActivated(int view);
    QTreeWidgetItem *rootNode(int view) const;
    QTreeWidgetItem *nodeOfTag(int view, const QVariant &tag) const;
    bool isRootMode(int view) const;
    bool focusOnTree() const;
    bool focusOnList() const;
    QAction *action(const char *name) const;
    void setPanel(const QString &text);
    void moveSelectedWorks(qint32 nodeId);
    void refreshAfterWorksChange(qint32 selectId);
    void rebuildAfterCatalogChange();
    void setCatalogMenus();
    bool loadData();

    std::unique_ptr<CatalogueData> m_data;
    int m_view = 0;
    QVariant m_selTag[2]; // tag of the node last clicked in each tree
    QString m_catAcr;

    QMenuBar *m_menuBar;
    QMenu *m_mnuFile = nullptr;
    QMenu *m_mnuEdit = nullptr;
    QMenu *m_mnuWorks = nullptr;
    HeaderBand *m_band;
    Splitter *m_picToSplit;
    QAction *m_viewButton[2];
    QStackedWidget *m_trees;
    QStackedWidget *m_lists;
    QTreeWidget *m_tv[2] = {};
    ItemListView *m_lv[2] = {};
    QLabel *m_sb;
    PopMenu *m_popMenu = nullptr;
    QWidget *m_lastFocus = nullptr;
};

// True when the composer's works or their grouping changed.
bool openCatMainWks(QWidget *owner, qint32 cpsId, const QString &cpsName);

} // namespace vl
