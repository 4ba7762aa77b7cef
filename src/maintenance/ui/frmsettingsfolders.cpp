// The Folders and Maintenance tabs: the data folders and the exit's copy destination.
#include "maintenance/ui/frmsettings.h"
#include "maintenance/ui/settingswidgets.h"

#include "core/globals.h"
#include "maintenance/modre.h"
#include "platform/filefolders.h"
#include "platform/iinteractive.h"
#include "platform/shell.h"
#include "winutil/olecolor.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vl {

using namespace settingsui;

namespace {

// Marks a folder path that is not found when the tab is loaded.
const QColor Red = colorFromRgbValue(255);

} // namespace

FolderValues frmSettings::folderValues() const
{
    // The box order 0 images, 1 documents, 2 labels is shared with LoadFoldersTab and with the
    // index given to ChooseDataFolder.
    return {m_txtFolder[0]->text(), m_txtFolder[1]->text(), m_txtFolder[2]->text()};
}

void frmSettings::LoadFoldersTab()
{
    const FolderValues v = LoadFolderValues();
    m_txtFolder[0]->setText(v.images);
    m_txtFolder[1]->setText(v.documents);
    m_txtFolder[2]->setText(v.labels);
    m_txtDbFile->setText(DataFolders.Database);
    // Existence is checked once, at loading. A path chosen later is coloured by ChooseDataFolder.
    for (QLineEdit *box : m_txtFolder)
        setTextColor(box, FolderExists(box->text()) ? DarkBlue : Red);
    // Taken from the boxes and not from v, so later comparisons set box text against box text.
    m_foldersRef = folderValues();
}

bool frmSettings::FoldersChanged() const
{
    return folderValues() != m_foldersRef;
}

// The path goes into the box only after AcceptDataFolder has agreed to it; a cancelled or refused
// choice leaves the old path standing. Nothing is stored before Apply.
void frmSettings::ChooseDataFolder(int index)
{
    const QString name = DataFolderName(index);
    QString path;
    if (!BrowseForFolder(QStringLiteral("Please locate ") + name + QStringLiteral(" folder"), path))
        return;
    // An empty result means refusal. Otherwise the returned text is shown, which need not be the
    // path that was browsed to.
    const QString accepted = AcceptDataFolder(index, path);
    if (accepted.isEmpty()) {
        msgBox(QStringLiteral("Invalid folder!\nThe folder must be named exactly \"%1\" (letter case counts): "
                              "choose or create a folder of that name.")
                   .arg(name),
               MsgButtons::Ok, MsgIcon::Critical);
        return;
    }
    QLineEdit *box = m_txtFolder[std::size_t(index)];
    box->setText(accepted);
    // Clears the red a missing folder was given at loading.
    setTextColor(box, DarkBlue);
    UpdateApplyButton();
}

// ---- Maintenance

MaintenanceValues frmSettings::maintenanceValues() const
{
    // Checks become 1 or 0, the form in which LoadMaintenanceTab tests the stored values.
    return {m_check[0]->isChecked() ? 1 : 0, m_check[1]->isChecked() ? 1 : 0, m_check[2]->isChecked() ? 1 : 0,
            m_txtLocation->text()};
}

void frmSettings::LoadMaintenanceTab()
{
    const MaintenanceValues v = LoadMaintenanceValues();
    // Only 1 counts as on. A stored 2 would show unchecked and read back as 0, but the reference
    // below is taken after that, so the page does not open as changed.
    m_check[0]->setChecked(v.compact == 1);
    m_check[1]->setChecked(v.backup == 1);
    m_check[2]->setChecked(v.copyDb == 1);
    m_txtLocation->setText(v.destFolder);
    // setChecked does not emit clicked, so the handler that shows or hides the destination does
    // not run here and the call must be made by hand.
    showCopyDestination(m_check[2]->isChecked());
    m_maintenanceRef = maintenanceValues();
}

void frmSettings::showCopyDestination(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_txtLocation, m_cmdLocation, m_lblLocationNote})
        w->setVisible(on);
}

bool frmSettings::MaintenanceChanged() const
{
    return maintenanceValues() != m_maintenanceRef;
}

void frmSettings::chooseDestination()
{
    QString path;
    if (!BrowseForFolder(QStringLiteral("Please choose the destination folder"), path))
        return;
    // The exit maintenance refuses the database's own folder however it is named; so does the choice.
    if (IsDatabaseFolder(path, DataFolders.Database)) {
        msgBox(QStringLiteral("Backup folder and current database folder cannot be the same!"), MsgButtons::Ok,
               MsgIcon::Exclamation);
        return;
    }
    // The box's textChanged signal brings the Apply button up to date.
    m_txtLocation->setText(path);
}

} // namespace vl
