#pragma once

#include "core/ui/placeddialog.h"

#include <QList>
#include <QString>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QStatusBar;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace vl {

class HeaderBand;
class QueryWebImportLists;
class QueryWebPreview;
class QueryWebSearch;

// The online recording search: sites and criteria, the found items by site, a preview of the one clicked that
// the user corrects, and the lists of what is to be imported. Each opening is a new window. The window is a
// frame: the preview and the lists to be imported are collaborators that own their controls.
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

    // Site-list check marks in row order.
    QList<bool> siteChecks() const;
    // The search and its results, for the benchmark that shows a stored result without a site.
    QueryWebSearch *search() const { return m_search.get(); }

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
    void cmdGoto_Click();
    void ShowSitesPanel(int tab);
    void ShowDataPanel(int tab);
    void ShowImportPanel(int tab);
    void SaveSettings();

    // Result tree and details
    void TV_NodeClick(QTreeWidgetItem *node);
    void EnableSearchInputs(bool enabled);
    void FinishNodeClick();

    // The keep buttons of the selected data's pages
    void cmdCapitalize_Click(int index);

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

    std::unique_ptr<QueryWebSearch> m_search;
    std::unique_ptr<QueryWebPreview> m_preview;
    std::unique_ptr<QueryWebImportLists> m_import;
};

// Opens a new search window modally over the owner.
void openQueryWeb(QWidget *owner);

} // namespace vl
