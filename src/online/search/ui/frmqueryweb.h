#pragma once

#include "core/ui/placeddialog.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QNetworkReply;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QStatusBar;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace vl {

class HeaderBand;
class QueryWebSearch;

// The online recording search: sites and criteria, the found items by site, a preview of the one clicked that
// the user corrects, and the lists of what is to be imported. Each opening is a new window.
class frmQueryWeb : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmQueryWeb(QWidget *owner = nullptr);
    ~frmQueryWeb() override;

    // Called by the progress window.
    void Web_StartSearch();
    void Web_StopSearch();
    // Found items in the result tree (every node below a site root).
    int FoundNodeCount() const;
    void setLogText(const QString &text);

    // The window's own lists, for the import.
    QTreeWidget *LvData() const { return m_lvData; }
    QTreeWidget *LvArtist() const { return m_lvArtist; }
    QTreeWidget *LvTracks() const { return m_lvTracks; }
    QImage keptCover() const { return m_coverLarge; }
    QueryWebSearch *search() const { return m_search.get(); }

    // Site-list check marks in row order.
    QList<bool> siteChecks() const;

protected:
    void onLoad() override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    void buildControls();
    void SetupControls();
    QWidget *makeTabPage(QStackedWidget *stack, const QString &name);

    // Sites, criteria and the search
    void FillSiteList();
    void RestoreSiteChecks();
    void SaveSiteChecks();
    void CheckAll_Click();
    void TsChoose_Click(int tab);
    void SetSearchMode(int tab);
    void UpdateStartButton();
    void txtArr_Change(int index);
    void cmdStartSearch_Click();
    void ClearSearchResults();
    void AddSiteRoots();
    void ShowSearchProgress();
    void cmdNewSearch_Click();
    void cmdClearData_Click();
    void cmdDeleteData_Click();
    void cmdGoto_Click();
    void ShowSitesPanel(int tab);
    void ShowDataPanel(int tab);
    void ShowImportPanel(int tab);
    void SaveSettings();

    // Result tree and details
    void TV_NodeClick(QTreeWidgetItem *node);
    void ClearPreview();
    void EnableSearchInputs(bool enabled);
    void FinishNodeClick();
    void ShowItem(qint32 itemId);
    void ShowItemData(qint32 itemId);
    void ShowItemArtists(qint32 itemId);
    void ShowItemTracks(qint32 itemId);
    void DownloadCover(const QString &address);
    void coverArrived(QNetworkReply *reply);

    // Preview editing
    void UpdateKeepButton(int which);
    void SelectToggle(QPushButton *button, QTreeWidget *list);
    void LvDataPrev_Click();
    void cmdDataPrevSet_Click();
    void LvArtistPrev_Click();
    void cmdArtistPrevSet_Click();
    void SplitArtistNames();
    void SetArtistRole(const QString &role);
    void cmdArtistRemove_Click();
    void LvTracksPrev_Click();
    void cmdTracksPrevSet_Click();
    void ShowCoverPreview(const QImage &picture);

    // Keeping and matching
    void cmdCapitalize_Click(int index);
    void KeepSpecs();
    void KeepArtists();
    void KeepTracks();
    bool IsArtistListed(const QString &last, const QString &first) const;
    void MatchArtists();
    void MatchLabel();
    void MatchSupport();
    void LvArtist_DblClick();
    void LvData_DblClick();
    void RenameImportTitle();
    void cmdImport_Click();

    HeaderBand *m_band = nullptr;
    QTabBar *m_tsChoose = nullptr;
    QWidget *m_picChoose[2] = {};
    QLineEdit *m_txtArr[3] = {};
    QWidget *m_picButtons[2] = {};
    QPushButton *m_cmdStartSearch = nullptr;
    QPushButton *m_cmdNewSearch = nullptr;
    QPushButton *m_cmdHelp = nullptr;
    QPushButton *m_cmdClose = nullptr;
    QPushButton *m_cmdClearData = nullptr;
    QPushButton *m_cmdDeleteData = nullptr;
    QPushButton *m_cmdImport = nullptr;
    QTabBar *m_tsSites = nullptr;
    QTabBar *m_tsData = nullptr;
    QTabBar *m_tsImport = nullptr;
    QStackedWidget *m_stSites = nullptr;
    QStackedWidget *m_stData = nullptr;
    QStackedWidget *m_stImport = nullptr;
    QWidget *m_picSites[3] = {};
    QWidget *m_picData[3] = {};
    QWidget *m_picImport[4] = {};
    QCheckBox *m_checkAll = nullptr;
    QWidget *m_picGoto = nullptr;
    QLabel *m_cmdGoto = nullptr;
    QCheckBox *m_checkSynchro = nullptr;
    QTreeWidget *m_lvSites = nullptr;
    QTreeWidget *m_tv = nullptr;
    QPlainTextEdit *m_rtb = nullptr;
    QTreeWidget *m_lvDataPrev = nullptr;
    QLineEdit *m_txtDataPrev = nullptr;
    QPushButton *m_cmdDataPrevSet = nullptr;
    QLabel *m_imgCover = nullptr;
    QPushButton *m_cmdDataSelect = nullptr;
    QPushButton *m_cmdCapitalize[3] = {};
    QTreeWidget *m_lvArtistPrev = nullptr;
    QLineEdit *m_txtArtistPrev[2] = {};
    QPushButton *m_cmdArtistPrevSet = nullptr;
    QCheckBox *m_checkSwap = nullptr;
    QPushButton *m_cmdArtistSplit = nullptr;
    QPushButton *m_cmdArtistRemove = nullptr;
    QPushButton *m_cmdArtistSetCps = nullptr;
    QPushButton *m_cmdArtistSetPfr = nullptr;
    QPushButton *m_cmdArtistSelect = nullptr;
    QTreeWidget *m_lvTracksPrev = nullptr;
    QLineEdit *m_txtTracksPrev = nullptr;
    QPushButton *m_cmdTracksPrevSet = nullptr;
    QTreeWidget *m_lvData = nullptr;
    QTreeWidget *m_lvArtist = nullptr;
    QTreeWidget *m_lvTracks = nullptr;
    QLabel *m_imgCoverLarge = nullptr;
    QStatusBar *m_sb = nullptr;
    QLabel *m_sbPanel = nullptr;

    bool m_suppressEvents = false;
    bool m_synchroTabs = false;
    bool m_syncingTabs = false;
    bool m_barcodeMode = false;
    int m_searchType = 0;
    int m_shownSitesTab = 0;
    int m_shownDataTab = 0;
    int m_shownImportTab = 0;
    bool m_detailQueryRunning = false;
    bool m_searchRunning = false;
    QTreeWidgetItem *m_detailNode = nullptr;

    QImage m_cover;      // the preview's cover
    QImage m_coverLarge; // the kept cover
    QString m_coverTip;
    QNetworkAccessManager *m_net = nullptr;
    QPointer<QNetworkReply> m_coverReply;

    std::unique_ptr<QueryWebSearch> m_search;
};

// Opens a new search window modally over the owner.
void openQueryWeb(QWidget *owner);

} // namespace vl
