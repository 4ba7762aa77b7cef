#pragma once

#include "core/programinfo.h"
#include "core/settingsrecords.h"
#include "winutil/modxpcolors.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace vl {

class Connection;
class clsDb;

// Program-wide state, set at start-up and read everywhere.

// The one connection to the catalogue; null before start-up opened it and after the exit closed it.
extern Connection *Cn;
// Full path of vrc.cfg; the file of every ReadIni and WriteIni.
extern QString ConfigFile;
// The private temporary work folder (no trailing separator).
extern QString WorkFolder;
// Code of the operating system (empty where it is not recognised).
extern QString OsCode;
// Decimal separator of the user's locale.
extern QString DecimalSep;
// The splash window is shown as the About box.
extern bool SplashAsAbout;
// The main window closes without its exit question.
extern bool ExitWithoutPrompt;

extern ColorSettingsRec ColorSettings;
extern ToolboxSettingsRec ToolboxSettings;
extern DataFoldersRec DataFolders;
extern MaintenanceSettingsRec MaintenanceSettings;
extern MiscSettingsRec MiscSettings;
extern ReportSettingsRec ReportSettings;
extern RuntimeSettingsRec RuntimeSettings;
extern ProxySettingsRec ProxySettings;

// Names of the musical keys in the chosen language.
extern QStringList WKeyNames;
// The shared field-length guard, created on first use and released at exit.
extern std::unique_ptr<clsDb> Db;

} // namespace vl
