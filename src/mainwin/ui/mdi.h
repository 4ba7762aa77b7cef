#pragma once

#include "core/imainwindow.h"
#include "core/itemkind.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>

class QAction;
class QActionGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMenu;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QHBoxLayout;

namespace vl {

class cMDISplit;
class cProgressBar;
class frmToolbox;
class ItemListView;
class PopMenu;
class Splitter;

// The main window: the frame every other window opens in, with its menus, toolbars, status bar, the shared
// progress bar and the toolbox pane that browses the collection (a classification tree over the items of
// a sub-category, or the whole list of one kind).
class MDI : public QMainWindow, public IMainWindow
{
    Q_OBJECT
public:
    explicit MDI(QWidget *parent = nullptr);
    ~MDI() override;

    // 2 the browse view (tree and LV1), 3 the manage view (LV2).
    qint16 ToolboxMode = 3;
    // The kind the pane lists: 1 composers, 2 performers, 3 recordings, 4 custom items.
    qint16 ListKind = ItemKind::Composer;
    bool LockCboPic = false;
    cProgressBar *MainProgressBar() const { return m_pb; }

    // The checks at the end of the load (the data folders); run once the window is shown.
    void finishLoad();

    void PopolaLV2(qint32 selectId) override;
    void PopolaTV();
    void HideToolbox();
    void ShowToolbox();
    // Docks the pane (-1 left, 1 right) or floats it (0), as a drop of its grip does.
    void placePane(qint16 position);
    // The view and kind switches, as their toolbar buttons do.
    void switchView(qint16 mode);
    void chooseKind(qint16 kind);

    // IMainWindow
    qint16 listKind() const override { return ListKind; }
    void ReloadBrowsePane() override;
    bool isItemListVisible() const override;
    IProgressBar *mainProgressBar() override;
    void setProgressHolderVisible(bool visible) override;
    void setStatusText(const QString &text) override;
    QSize clientAreaSize() const override;

    QWidget *toolboxPane() const { return m_picToolbox; }
    frmToolbox *floatingToolbox() const { return m_frmToolbox; }
    cMDISplit *splitLeft() const { return m_splitLeft; }
    cMDISplit *splitRight() const { return m_splitRight; }
    QMdiArea *mdiArea() const { return m_area; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class ProgressAdapter;
    // A menu item and what it runs.
    struct MenuCommand
    {
        const char *item;
        std::function<void(MDI &)> run;
    };
    static const QList<MenuCommand> &menuCommands();

    void buildMenus();
    void wireMenus();
    void buildTopBand();
    void buildPane();
    QToolBar *newPaneToolbar(const QString &name);
    void SetupTbrToolbox();
    void SetupTbrToolboxChoose();
    void SetupTbrList();
    void PlaceToolbox();
    void EnableTbrList();
    void nodeClicked(QTreeWidgetItem *node);
    void PopolaLV1(qint32 subCategoryId);
    void PopolaLV1Unclassified();
    void quickSearch(const QString &text);
    void openFromList(ItemListView *list, qint32 id);
    void listCommand(const QString &key);
    void deleteSelected();
    void letterFilter(QAction *entry);
    void removeLetterFilter();
    void showAbout();
    void gripPressed(QPoint globalPos);
    void gripMoved(QPoint globalPos);
    void gripReleased();
    void setPaneWidthPixels(int px);
    void closeAllWindows();

    QMdiArea *m_area = nullptr;
    QWidget *m_center = nullptr;
    QHBoxLayout *m_centerLayout = nullptr;
    PopMenu *m_popMenu = nullptr;
    QLabel *m_sbText = nullptr;
    cProgressBar *m_pb = nullptr;
    QAction *m_pbAction = nullptr;
    QWidget *m_searchRow = nullptr;
    QHBoxLayout *m_searchLayout = nullptr;
    std::unique_ptr<ProgressAdapter> m_progress;
    cMDISplit *m_splitLeft = nullptr;
    cMDISplit *m_splitRight = nullptr;
    QToolBar *m_tbrPicToolbox = nullptr;

    // The toolbox pane.
    QWidget *m_picToolbox = nullptr;
    QWidget *m_picLines = nullptr;
    QLabel *m_lblToolbox0 = nullptr;
    QLabel *m_lblToolbox1 = nullptr;
    QToolBar *m_tbrToolbox = nullptr;
    QToolBar *m_tbrToolboxChoose = nullptr;
    QToolBar *m_tbrList = nullptr;
    QLineEdit *m_txtList = nullptr;
    QToolButton *m_filterButton = nullptr;
    QMenu *m_filterMenu = nullptr;
    Splitter *m_picToSplit = nullptr;
    QFrame *m_frameTV = nullptr;
    QFrame *m_frame1 = nullptr;
    QFrame *m_frame2 = nullptr;
    QTreeWidget *m_tv = nullptr;
    ItemListView *m_lv1 = nullptr;
    ItemListView *m_lv2 = nullptr;
    frmToolbox *m_frmToolbox = nullptr;
    QActionGroup *m_kindGroup = nullptr;

    QTreeWidgetItem *m_rootNode = nullptr;
    QTreeWidgetItem *m_lastNode = nullptr;
    int m_filterTag = 0;
    bool m_closed = false;
    bool m_deleting = false;         // a delete of list items is running
    bool m_closeAfterDelete = false; // a close came while it ran

    // A drag of the grip bar.
    bool m_gripDown = false;
    bool m_gripDragging = false;
    bool m_gripFromDocked = false;
    QPoint m_gripStart;
    QPoint m_gripOffset;
};

} // namespace vl
