#pragma once

#include "cdlookup/discresults.h"
#include "core/ui/placeddialog.h"
#include "platform/net/httpclient.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabBar;
class QThread;
class QTreeWidget;
class QWidget;

namespace vl {

class HeaderBand;
class Splitter;
class cProgressBar;

// The CD lookup window: finds a disc on the CDDB web site (by keywords or disc id) or by the CD in a drive,
// shows its tracks, copies them and imports the disc. Each search runs on a worker thread; Esc cancels it,
// and closing the window cancels it and waits for it.
class frmFreeDB : public PlacedDialog
{
public:
    explicit frmFreeDB(QWidget *owner = nullptr);
    ~frmFreeDB() override;

    void done(int result) override;

    // The web site's root address: setting FreeDBSite of section Misc, an http(s) address ending in "/";
    // empty when not set.
    static QString SiteRootSetting();
    bool searching() const { return m_worker != nullptr; }
    const DiscResults &results() const { return m_results; }

protected:
    void onLoad() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    void ShowMode(int mode);
    void TsChoose_Click(int index);
    void OptKey_Click(int index);
    void RefreshDriveList();
    void UpdateSearchButton();
    void SetSearchControlsEnabled(bool enabled);
    void cmdSearch_Click();
    void searchDone(const DiscResults &results);
    void stopSearch();
    void showProgress(int percent, const QString &text);
    void LVA_Click();
    void EnableImport();
    void cmdCopy_Click();
    void cmdImport_Click();
    void openSiteHome();

    HeaderBand *m_band = nullptr;
    QTabBar *m_tsChoose = nullptr;
    QWidget *m_picChoose[3] = {};
    QLineEdit *m_txtSearch = nullptr;
    QRadioButton *m_optKey[2] = {};
    QCheckBox *m_check1 = nullptr;
    QCheckBox *m_check2 = nullptr;
    QComboBox *m_cboDrives = nullptr;
    QPushButton *m_cmdDrivesRefresh = nullptr;
    QPushButton *m_cmdSearch = nullptr;
    Splitter *m_split = nullptr;
    QFrame *m_frameA = nullptr;
    QFrame *m_frameB = nullptr;
    QTreeWidget *m_lva = nullptr;
    QTreeWidget *m_lvb = nullptr;
    cProgressBar *m_progress = nullptr;
    QLabel *m_lblStatus = nullptr;
    QWidget *m_picBottom = nullptr;
    QLineEdit *m_txtTitle = nullptr;
    QLineEdit *m_txtId = nullptr;
    QPushButton *m_cmdCopy = nullptr;
    QPushButton *m_cmdImport = nullptr;
    QPushButton *m_cmdHelp = nullptr;
    QPushButton *m_cmdClose = nullptr;

    QString m_siteRoot;
    bool m_scanMode = false;
    int m_activeMode = 1;
    bool m_fillingDrives = false;
    QString m_modeHelp[3];
    // AbortRequested: a fresh token for every search, set by Esc.
    HttpClient::CancelToken m_cancel = std::make_shared<std::atomic_bool>(false);
    QThread *m_worker = nullptr;
    DiscResults m_results;
};

// Shows the window modally over the owner.
void openFreeDB(QWidget *owner);

} // namespace vl
