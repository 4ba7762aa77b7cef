/*
 * Copies program-wide globals before each test and writes them back after it. The copy is a struct
 * whose member initialisers read the globals, so constructing it is the whole save step. The
 * restore step assigns field by field, so a newly guarded global needs a line in both places.
 */
#include "support/programstateguard.h"

#include "core/cardcommands.h"
#include "core/clsdb.h"
#include "core/configfile.h"
#include "core/globals.h"
#include "core/imainwindow.h"
#include "core/iwindowfactory.h"
#include "core/iwindowregistry.h"
#include "platform/ui/modalrunner.h"

#include <QLocale>

namespace vl::test {

struct ProgramStateGuard::Saved
{
    Connection *cn = Cn;
    QString configFile = ConfigFile;
    QString workFolder = WorkFolder;
    QString osCode = OsCode;
    QString decimalSep = DecimalSep;
    bool splashAsAbout = SplashAsAbout;
    bool exitWithoutPrompt = ExitWithoutPrompt;
    ColorSettingsRec colors = ColorSettings;
    ToolboxSettingsRec toolbox = ToolboxSettings;
    DataFoldersRec folders = DataFolders;
    MaintenanceSettingsRec maintenance = MaintenanceSettings;
    MiscSettingsRec misc = MiscSettings;
    ReportSettingsRec report = ReportSettings;
    RuntimeSettingsRec runtime = RuntimeSettings;
    ProxySettingsRec proxy = ProxySettings;
    QStringList wKeyNames = WKeyNames;
    bool cardPopupActive = CardPopupActive;
    std::optional<CardCommand> pendingCommand = PendingCommand;
    // A default-constructed QLocale takes the current default locale, so this captures it without
    // a call.
    QLocale locale;
    // Only the absence of a catalogue is remembered: one opened during the test is dropped, while
    // one open beforehand stays as the test leaves it.
    bool noDb = !Db;
};

ProgramStateGuard::ProgramStateGuard() = default;
// Defined here because unique_ptr needs the complete Saved type to delete it.
ProgramStateGuard::~ProgramStateGuard() = default;

void ProgramStateGuard::OnTestStart(const ::testing::TestInfo &)
{
    m_saved = std::make_unique<Saved>();
}

void ProgramStateGuard::OnTestEnd(const ::testing::TestInfo &)
{
    if (!m_saved)
        return;
    const Saved &s = *m_saved;
    Cn = s.cn;
    ConfigFile = s.configFile;
    ForgetHeldSettings();
    WorkFolder = s.workFolder;
    OsCode = s.osCode;
    DecimalSep = s.decimalSep;
    SplashAsAbout = s.splashAsAbout;
    ExitWithoutPrompt = s.exitWithoutPrompt;
    ColorSettings = s.colors;
    ToolboxSettings = s.toolbox;
    DataFolders = s.folders;
    MaintenanceSettings = s.maintenance;
    MiscSettings = s.misc;
    ReportSettings = s.report;
    RuntimeSettings = s.runtime;
    ProxySettings = s.proxy;
    WKeyNames = s.wKeyNames;
    CardPopupActive = s.cardPopupActive;
    PendingCommand = s.pendingCommand;
    QLocale::setDefault(s.locale);
    if (s.noDb)
        Db.reset();
    // These four are not saved: whatever was installed before the test, they are emptied here.
    setModalRunner({});
    setWindowFactory(nullptr);
    setWindowRegistry(nullptr);
    setMainWindow(nullptr);
    m_saved.reset();
}

} // namespace vl::test
