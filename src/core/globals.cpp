/*
 * Defines the program-wide state that other code shares, with the connection null and both flags
 * false until something sets them, and gives the program's title and version numbers.
 */
#include "core/globals.h"

#include "core/clsdb.h"

namespace vl {

Connection *Cn = nullptr;
QString ConfigFile;
QString WorkFolder;
QString OsCode;
QString DecimalSep;
bool SplashAsAbout = false;
bool ExitWithoutPrompt = false;

ColorSettingsRec ColorSettings;
ToolboxSettingsRec ToolboxSettings;
DataFoldersRec DataFolders;
MaintenanceSettingsRec MaintenanceSettings;
MiscSettingsRec MiscSettings;
ReportSettingsRec ReportSettings;
RuntimeSettingsRec RuntimeSettings;
ProxySettingsRec ProxySettings;

QStringList WKeyNames;
// Destroying this pointer needs the complete clsDb, hence the include of core/clsdb.h above.
std::unique_ptr<clsDb> Db;

QString ProgramTitle()
{
    return QStringLiteral("Velloran");
}

int ProgramVersionMajor()
{
    return VL_VERSION_MAJOR;
}

int ProgramVersionMinor()
{
    return VL_VERSION_MINOR;
}

int ProgramVersionRevision()
{
    return VL_VERSION_PATCH;
}

} // namespace vl
