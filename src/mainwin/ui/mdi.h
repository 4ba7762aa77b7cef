#pragma once

#include "core/imainwindow.h"
#include "core/itemkind.h"

#include <QMainWindow>
#include <QPointer>

#include <QHash>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMenu;
class QToolBar;
class QToolButton;
class QTabBar;
class QThread;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QHBoxLayout;

namespace vl {

class cMDISplit;
class cProgressBar;
class frmToolbox;
class ItemListView;
class PopMenu;
class RadarMemory;
class Splitter;
struct CardCommandCall;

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
    void setBackgroundColor(qint32 colour) override;
    QSize clientAreaSize() const override;
    void childActivated(IFormWindow &child) override;
    void childDeactivated(IFormWindow &child) override;
    void childClosed(IFormWindow &child) override;
    IFormWindow *activeChild() const override;

    // What the card windows ask of the main window.
    void EnableMnuCard() override;
    void CheckMnuShow() override;
    void UncheckMnuShow() override;
    void EnableTbrsCard() override;
    void DisableAllTbrButtons() override;
    void ManageImagesDocsTextBox(const QString &imagePos, const QString &docPos, bool back1, bool forward1, bool back2,
                                 bool forward2) override;
    void AddWindowTab(const QString &caption, const QString &tag, const QString &iconKey) override;
    void AttivaTab(const QString &tag) override;
    void RimuoviTab(const QString &tag) override;
    void ShowCardPopup(CardMenu menu) override;
    void ShowPanel(CardPanel panel) override;
    void FillZoomBox(const QStringList &entries, int selected) override;
    void EnableZoomBox(bool on) override;

    // The enabling routines, run as their menus open.
    void EnableMnuShow();
    void EnableMnuTools();
    void EnableMnuZoom();
    void EnableMnuWindow();
    // Puts the items of a menu family whose names start with prefix back into their designed disabled state.
    void DisableMenuFamily(const QString &prefix);
    static const QStringList &DisabledMenuNames();

    // The mass changes of the works of the active composer card.
    void MassiveChanges(const QString &tipo);
    void SearchItemOnWeb(bool images);
    void SearchItemInShop();
    // The notice before an online import; which: "QueryWeb" or "Allmusic".
    void ShowWebDisclaimer(const QString &which);

    // The CD radar, as its button switches it; the ticks are those of its two timers.
    void setRadarOn(bool on);
    bool radarOn() const { return m_radarOn; }
    void radarAnimationTick();
    void radarPollTick();
    bool radarPolling() const { return m_radarThread != nullptr; }
    QTimer *radarTimer() const { return m_timerRadar; }
    QTimer *discTimer() const { return m_timerIds; }

    QTabBar *tabStrip() const { return m_ts; }

    QWidget *toolboxPane() const { return m_picToolbox; }
    frmToolbox *floatingToolbox() const { return m_frmToolbox; }
    cMDISplit *splitLeft() const { return m_splitLeft; }
    cMDISplit *splitRight() const { return m_splitRight; }
    QMdiArea *mdiArea() const { return m_area; }

signals:
    // A poll of the drives has ended and its cards are open.
    void radarPollDone();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class ProgressAdapter;
    // A menu item and what it runs.
    struct MenuCommand
    {
        const char *item;
        const char *form; // the window it opens through the window factory; nullptr for none
        std::function<void(MDI &)> run;
    };
    static const QList<MenuCommand> &menuCommands();

    void buildMenus();
    void wireMenus();
    void buildTopBand();
    void buildToolbars();
    void wireCardMenus();
    void wireToolbarButtons();
    void refreshOpenable();
    void runMenuItem(const QString &item);
    void runCardItem(const CardCommandCall &call);
    void showDropDown(QToolButton *button, QMenu *menu);
    void zoomChosen(int index);
    void tabClicked(int index);
    void fillWindowList(QMenu *menu);
    void CloseWindowsNamed(const QString &formName);
    void tile(Qt::Orientation orientation);
    void runProgram(const QString &item);
    void cleanupDatabase();
    void openRecordingsOfWork();
    void goToRecordingCard();
    void radarPollFinished(const std::optional<QStringList> &found);
    void openRecordingOfDisc(const QString &discId);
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

    // The top band's editors and the tab strip.
    QLineEdit *m_txtImage = nullptr;
    QLineEdit *m_txtDoc = nullptr;
    QComboBox *m_cboPic = nullptr;
    QTabBar *m_ts = nullptr;
    IFormWindow *m_activeChild = nullptr;
    QHash<QString, QString> m_programs; // Run item -> program found on the path
    QList<QAction *> m_windowList;      // the Window menu's entries of the open child windows

    // The CD radar.
    QTimer *m_timerRadar = nullptr;
    QTimer *m_timerIds = nullptr;
    QAction *m_radarButton = nullptr;
    std::unique_ptr<RadarMemory> m_radar;
    QThread *m_radarThread = nullptr;
    bool m_radarOn = false;
    int m_radarFrame = 0;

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
