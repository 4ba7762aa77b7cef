#pragma once

#include "core/ui/placeddialog.h"
#include "maintenance/settingstabs.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;

namespace vl {

class HeaderBand;

// " Settings": six tabs over the sections of vrc.cfg. Apply writes the tabs that differ from their last
// applied (or opening) values and reads them back into the settings records; colours show at once in the
// open windows and come back from the file on Close.
class frmSettings : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmSettings(QWidget *owner = nullptr);

    qint16 TabToShow = 0; // 1-based tab shown first; 0 the first

    // The CDDB server list: the host chosen, empty when none. Replaced by tests; by default the server list
    // window.
    std::function<QString()> chooseServerHost;

    void ShowTab(int n);
    int shownTab() const { return m_shownTab; }

    // Change tests, as Apply sees them.
    bool ColorsChanged() const;
    bool FoldersChanged() const;
    bool MaintenanceChanged() const;
    bool ProxyChanged() const;
    bool MiscChanged() const;
    bool WebBuilderChanged() const;

    void PickGridColor(int index);
    void RestoreDefaultColors(int group);
    qint32 cellColor(int index) const { return m_cells.at(std::size_t(index)); }

protected:
    void onLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public:
    void done(int result) override;

private:
    void buildColorsPage(QWidget *page);
    void buildFoldersPage(QWidget *page);
    void buildMaintenancePage(QWidget *page);
    void buildProxyPage(QWidget *page);
    void buildMiscPage(QWidget *page);
    void buildWebBuilderPage(QWidget *page);

    void LoadColorsTab();
    void LoadFoldersTab();
    void LoadMaintenanceTab();
    void LoadProxyTab();
    void LoadMiscTab();
    void LoadWebBuilderTab();

    FolderValues folderValues() const;
    MaintenanceValues maintenanceValues() const;
    ProxyValues proxyValues() const;
    MiscValues miscValues() const;
    ReportValues reportValues() const;
    // What the Html tab's change test compares: the values and the list positions.
    struct WebBuilderState
    {
        qint32 backColor = 0, textColor = 0;
        QString image, outputDir, title;
        int header = -1, body = -1, font = -1;
        qint32 signature = 0;
        bool operator==(const WebBuilderState &) const = default;
    };
    WebBuilderState webBuilderState() const;

    void UpdateApplyButton();
    // False when something could not be written (it was named in a message) or the port was refused.
    bool Apply();
    void RestoreStoredColors();

    void setCell(int index, qint32 colour);
    void GridToColorSettings();
    qint32 chooseColor(qint32 start, bool htmlPicker);
    void ChooseDataFolder(int index);
    void chooseDestination();
    void showCopyDestination(bool on);
    void chkProxyClick();
    void ChooseFreeDbServer();
    void editKeys();
    void chooseSwatchColor(QLabel *swatch);
    void chooseBackgroundImage();
    void chooseOutputDir();
    void reloadKeyNames();

    bool m_isLoading = true;
    bool m_closingByButton = false;
    int m_shownTab = 0;

    HeaderBand *m_band = nullptr;
    QTabBar *m_ts = nullptr;
    QList<QWidget *> m_pages;
    QPushButton *m_cmdApply = nullptr;

    // Colors
    std::array<QLabel *, 20> m_lblColor{};
    std::array<qint32, 20> m_cells{};
    std::array<qint32, 20> m_loadedColors{};
    QCheckBox *m_checkColor1 = nullptr;
    // Folders
    QLineEdit *m_txtDbFile = nullptr;
    std::array<QLineEdit *, 3> m_txtFolder{};
    FolderValues m_foldersRef;
    // Maintenance
    std::array<QCheckBox *, 3> m_check{};
    std::array<QLabel *, 3> m_img{};
    QLineEdit *m_txtLocation = nullptr;
    QPushButton *m_cmdLocation = nullptr;
    QLabel *m_lblLocationNote = nullptr;
    MaintenanceValues m_maintenanceRef;
    // Proxy
    QCheckBox *m_chkProxy = nullptr;
    QFrame *m_proxyFrame = nullptr;
    std::array<QLabel *, 4> m_lblProxy{};
    std::array<QLineEdit *, 4> m_txtProxy{};
    ProxyValues m_proxyRef;
    // Misc
    QLineEdit *m_txtFreeDb = nullptr;
    QPushButton *m_cmdFreeDb = nullptr;
    QComboBox *m_cboKeys = nullptr;
    QCheckBox *m_checkMenu = nullptr;
    QCheckBox *m_checkBold = nullptr;
    MiscValues m_miscRef;
    // Html
    QLabel *m_repBack = nullptr;
    QLabel *m_repText = nullptr;
    QLineEdit *m_txtRepImage = nullptr;
    QComboBox *m_cboHeader = nullptr;
    QComboBox *m_cboText = nullptr;
    QComboBox *m_cboTextType = nullptr;
    QLineEdit *m_txtOutputDir = nullptr;
    QLineEdit *m_txtMainPageTitle = nullptr;
    QCheckBox *m_checkSignature = nullptr;
    QCheckBox *m_checkColor2 = nullptr;
    WebBuilderState m_webRef;
};

// A fresh settings dialog, modal over the owner, opened on tab tabToShow (0 the first).
void openSettings(QWidget *owner, qint32 tabToShow);

// The keys of the colour grid, cell 0 to 19.
QStringList ColorGridKeys();

} // namespace vl
