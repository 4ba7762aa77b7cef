#pragma once

#include "core/settingsrecords.h"

#include <QString>
#include <QStringList>

namespace vl {

// What each tab of the settings dialog edits, as plain values: loaded from the settings records, compared
// with the values of the dialog's opening, and written to vrc.cfg in the file's key order. The writers
// return false when a key could not be written (the file is read-only, or a value holds a line break).

// Folders tab (section "Data folders"). The media folder and the database are not edited here.
struct FolderValues
{
    QString images, documents, labels;
    bool operator==(const FolderValues &) const = default;
};
FolderValues LoadFolderValues();
bool WriteDataFolders(const FolderValues &v);
// The folder name a data folder must bear: "Velloran_Images", "Velloran_Docs", "Velloran_Labels".
QString DataFolderName(int index);
// The path to store for a folder chosen for data folder index (it ends with "/"), without its final "/";
// empty when its last component is not exactly the required name.
QString AcceptDataFolder(int index, const QString &chosenPath);

// Maintenance tab (section "Maintenance").
struct MaintenanceValues
{
    qint32 compact = 0, backup = 0, copyDb = 0;
    QString destFolder; // ends with "/"; kept while the copy is off
    bool operator==(const MaintenanceValues &) const = default;
};
MaintenanceValues LoadMaintenanceValues();
bool WriteMaintenanceSettings(const MaintenanceValues &v);

// Proxy tab (section "Proxy settings"; the password lives in the desktop keyring only).
struct ProxyValues
{
    qint32 enabled = 0;
    QString address, port, user, password;
    bool operator==(const ProxyValues &) const = default;
};
ProxyValues LoadProxyValues();
// An empty port is allowed (the proxy then stays off); otherwise a whole number from 1 to 65535.
bool ProxyPortValid(const QString &port);
// Writes Enabled, Address, Port and User, then hands the password to the keyring.
bool WriteProxySettings(const ProxyValues &v);

// Misc tab (section "Misc").
struct MiscValues
{
    QString freeDb;
    qint32 menu = 0;
    qint32 wKey = 1; // 1 to 5
    qint32 workInBold = 0;
    bool operator==(const MiscValues &) const = default;
};
MiscValues LoadMiscValues();
bool WriteMiscSettings(const MiscValues &v);
// The key languages in list order; a language's number is its position plus one.
QStringList KeyLanguages();

// Colors tab: section "Colors" from ColorSettings, twenty keys in file order.
bool WriteColorSettings();
// The factory colour of a key from section "DefColors"; false when it is missing or no whole number.
bool ReadDefaultColor(const QString &key, qint32 &colour);
// The tooltip of a colour swatch: "(Fire Brick)  - RGB: 178,34,34", the hexadecimal text standing for a
// colour without a name.
QString ColorDescription(qint32 colour);

// Html tab (section "Reports").
struct ReportValues
{
    qint32 backgroundColor = 0;
    QString backgroundImage;
    qint32 textFontColor = 0;
    qint32 headerFontSize = 0; // as stored when the list has no entry for it
    qint32 textFontSize = 0;
    QString textFontType;
    QString outputDir;
    QString mainPageTitle;
    qint32 signature = 0;
};
bool WriteReportSettings(const ReportValues &v);
QStringList HeaderFontSizes(); // "9pt" ... "16pt"
QStringList BodyFontSizes();   // "8pt" ... "12pt"
// The text stored for a background image chosen in the file dialog ("file:///home/a/b.jpg").
QString BackgroundImageText(const QString &filePath);
// The output folder for a folder chosen in the folder browser (it ends with "/").
QString OutputFolderFor(const QString &chosenPath);

} // namespace vl
