// Apply: each tab that differs from its last applied values is written and read back.
#include "maintenance/ui/frmsettings.h"

#include "core/configfile.h"
#include "core/globals.h"
#include "core/imainwindow.h"
#include "core/windowrefresh.h"
#include "platform/iinteractive.h"

#include <QLineEdit>
#include <QPushButton>

namespace vl {

// Turned on when at least one page differs from its reference and off again when the user puts the
// old values back, since the comparison is made afresh on each call.
void frmSettings::UpdateApplyButton()
{
    // Filling the controls fires the same textChanged and currentIndexChanged signals as a user's
    // edit, at a time when the reference values may not be set yet.
    if (m_isLoading)
        return;
    m_cmdApply->setEnabled(ColorsChanged() || FoldersChanged() || ProxyChanged() || MaintenanceChanged()
                           || MiscChanged() || WebBuilderChanged());
}

bool frmSettings::Apply()
{
    // A port the network layer could not use is refused before anything is written.
    if (ProxyChanged() && !ProxyPortValid(m_txtProxy[1]->text())) {
        msgBox(QStringLiteral("The proxy port must be a whole number from 1 to 65535."), MsgButtons::Ok,
               MsgIcon::Exclamation);
        return false;
    }
    // A section that cannot be written is noted here and the next ones are still tried, so one
    // failure does not hold back the rest.
    QStringList failed;
    if (ColorsChanged()) {
        // The reference moves up only after a successful write. On failure the page still counts
        // as changed, so the next Apply tries it again.
        if (WriteColorSettings())
            m_loadedColors = m_cells;
        else
            failed << QStringLiteral("Colors");
    }
    if (FoldersChanged()) {
        // One snapshot serves both the write and the new reference, so the reference is exactly
        // what was written.
        const FolderValues v = folderValues();
        if (WriteDataFolders(v)) {
            ReadDataFolders();
            m_foldersRef = v;
        } else {
            failed << QStringLiteral("Data folders");
        }
    }
    if (ProxyChanged()) {
        const ProxyValues v = proxyValues();
        if (WriteProxySettings(v)) {
            ReadProxySettings();
            m_proxyRef = v;
        } else {
            failed << QStringLiteral("Proxy settings");
        }
    }
    if (MaintenanceChanged()) {
        const MaintenanceValues v = maintenanceValues();
        if (WriteMaintenanceSettings(v)) {
            ReadMaintenanceSettings();
            m_maintenanceRef = v;
        } else {
            failed << QStringLiteral("Maintenance");
        }
    }
    if (MiscChanged()) {
        const MiscValues v = miscValues();
        if (WriteMiscSettings(v)) {
            reloadKeyNames();
            m_miscRef = v;
        } else {
            failed << QStringLiteral("Misc");
        }
    }
    if (WebBuilderChanged()) {
        if (WriteReportSettings(reportValues())) {
            ReadReportSettings();
            // The page is compared by list positions while reportValues() holds sizes and a font
            // name, so the reference is taken anew from the controls.
            m_webRef = webBuilderState();
        } else {
            failed << QStringLiteral("Reports");
        }
    }
    if (!failed.isEmpty()) {
        msgBox(QStringLiteral("These settings could not be saved: ") + failed.join(QStringLiteral(", "))
                   + QStringLiteral(".\nCheck that the settings file can be written and that no value holds a "
                                    "line break."),
               MsgButtons::Ok, MsgIcon::Exclamation);
        // The failed pages still differ from their references, which keeps Apply enabled for
        // another try.
        UpdateApplyButton();
        return false;
    }
    m_cmdApply->setEnabled(false);
    return true;
}

// GridToColorSettings puts colours into ColorSettings before they are written. Reading the record
// again drops those not applied, and has to come first because MdiBack is taken from it below.
void frmSettings::RestoreStoredColors()
{
    ReadColorSettings();
    RecolorOpenWindows();
    if (IMainWindow *mw = mainWindow())
        mw->setBackgroundColor(ColorSettings.MdiBack);
}

} // namespace vl
