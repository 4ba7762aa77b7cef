#pragma once

#include "core/imainwindow.h"
#include "mainwin/ui/ichildwindows.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QHBoxLayout;
class QLabel;
class QMdiArea;
class QTabBar;

namespace vl {

class CardShowMenus;
class CardToolbars;
class cProgressBar;
class DiscRadar;
struct MainWinActions;
class ToolboxDocking;
class ToolboxPane;
class WebSiteLeftoverSweep;
class WindowTabStrip;

// The main window: the frame every other window opens in, with its status bar and the shared progress bar.
// Its parts own their widgets and state: the menus and their commands, the Card and Show menus, the card
// toolbars, the CD radar, the tab strip of open windows, and the toolbox pane that browses the collection
// with the docking that places it. The frame builds the menus and the top band, and gives each part what it
// drives: the actions and menus it runs, and the small interfaces of what it asks of the frame.
class MDI : public QMainWindow, public IMainWindow, public IChildWindows
{
    Q_OBJECT
public:
    explicit MDI(QWidget *parent = nullptr);
    ~MDI() override;

    cProgressBar *MainProgressBar() const { return m_pb; }
    // The checks at the end of the load (the data folders, a web site build's leftovers); run once the window is
    // shown.
    void finishLoad();

    ToolboxPane *toolboxPane() const { return m_pane; }
    ToolboxDocking *toolboxDocking() const { return m_docking; }
    CardShowMenus *cardMenus() const { return m_cardMenus; }
    CardToolbars *cardToolbars() const { return m_cardBars; }
    DiscRadar *radar() const { return m_radar; }
    // The deletion of a web site build's leftovers the load started, null before.
    WebSiteLeftoverSweep *leftoverSweep() const { return m_leftovers.get(); }
    QTabBar *tabStrip() const;
    QMdiArea *mdiArea() const { return m_area; }

    // IChildWindows
    void closeAllWindows() override;

    // IMainWindow
    qint16 listKind() const override;
    void PopolaLV2(qint32 selectId) override;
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

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildTopBand();

    QMdiArea *m_area = nullptr;
    QWidget *m_center = nullptr;
    QHBoxLayout *m_centerLayout = nullptr;
    QLabel *m_sbText = nullptr;
    cProgressBar *m_pb = nullptr;
    QAction *m_pbAction = nullptr;
    std::unique_ptr<IProgressBar> m_progress;
    std::unique_ptr<MainWinActions> m_actions;
    std::unique_ptr<WebSiteLeftoverSweep> m_leftovers;
    IFormWindow *m_activeChild = nullptr;
    bool m_closed = false;

    CardShowMenus *m_cardMenus = nullptr;
    CardToolbars *m_cardBars = nullptr;
    DiscRadar *m_radar = nullptr;
    WindowTabStrip *m_tabs = nullptr;
    ToolboxPane *m_pane = nullptr;
    ToolboxDocking *m_docking = nullptr;
};

} // namespace vl
