#pragma once

#include "core/itemkind.h"

#include <QWidget>

class QAction;
class QActionGroup;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vl {

class ItemListView;
class Splitter;
struct MainWinActions;

// The toolbox pane of the main window ("picToolbox"), which browses the collection: a classification tree
// over the items of a sub-category (the browse view), or the whole list of one kind with its commands, quick
// search and letter filter (the manage view). The Toolbox menu runs the list's commands.
class ToolboxPane : public QWidget
{
    Q_OBJECT
public:
    ToolboxPane(const MainWinActions &actions, QWidget *parent);

    // 2 the browse view (tree and LV1), 3 the manage view (LV2).
    qint16 toolboxMode() const { return ToolboxMode; }
    // The kind the pane lists: 1 composers, 2 performers, 3 recordings, 4 custom items.
    qint16 listKind() const { return ListKind; }
    bool isItemListVisible() const;
    // The etched bar the pane is dragged by, its "x" that hides the pane, and the splitter of the browse view.
    QWidget *grip() const { return m_picLines; }
    QLabel *hideLabel() const { return m_lblToolbox1; }
    Splitter *splitter() const { return m_picToSplit; }

    // The view and kind switches, as their toolbar buttons do.
    void switchView(qint16 mode);
    void chooseKind(qint16 kind);
    void PopolaLV2(qint32 selectId);
    void PopolaTV();
    void ReloadBrowsePane();
    // A command of the item list: "GoToCard", "Refresh", "New", "Edit", "Delete" or "Migrate".
    void listCommand(const QString &key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QToolBar *newPaneToolbar(const QString &name);
    void SetupTbrToolbox();
    void SetupTbrToolboxChoose();
    void SetupTbrList();
    void wireToolboxMenu();
    void EnableTbrList();
    void nodeClicked(QTreeWidgetItem *node);
    void PopolaLV1(qint32 subCategoryId);
    void PopolaLV1Unclassified();
    void quickSearch(const QString &text);
    void deleteSelected();
    void letterFilter(QAction *entry);
    void removeLetterFilter();

    const MainWinActions &m_actions;
    qint16 ToolboxMode = 3;
    qint16 ListKind = ItemKind::Composer;

    QWidget *m_picLines = nullptr;
    QLabel *m_lblToolbox0 = nullptr;
    QLabel *m_lblToolbox1 = nullptr;
    QToolBar *m_tbrToolbox = nullptr;
    QAction *m_manageButton = nullptr; // the view switch
    QAction *m_browseButton = nullptr;
    QToolBar *m_tbrToolboxChoose = nullptr;
    QActionGroup *m_kindGroup = nullptr;
    Splitter *m_picToSplit = nullptr;
    QFrame *m_frameTV = nullptr;
    QFrame *m_frame1 = nullptr;
    QTreeWidget *m_tv = nullptr;
    ItemListView *m_lv1 = nullptr;
    QTreeWidgetItem *m_rootNode = nullptr;
    QTreeWidgetItem *m_lastNode = nullptr;

    QToolBar *m_tbrList = nullptr;
    QWidget *m_searchRow = nullptr;
    QHBoxLayout *m_searchLayout = nullptr;
    QLineEdit *m_txtList = nullptr;
    QToolButton *m_filterButton = nullptr;
    QMenu *m_filterMenu = nullptr;
    QFrame *m_frame2 = nullptr;
    ItemListView *m_lv2 = nullptr;
    int m_filterTag = 0;
    bool m_deleting = false; // a delete of list items is running
};

} // namespace vl
