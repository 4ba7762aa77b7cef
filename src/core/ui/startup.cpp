#include "core/ui/startup.h"

#include "core/configfile.h"
#include "core/databasestartup.h"
#include "core/datafolderowner.h"
#include "core/globals.h"
#include "core/osversion.h"
#include "core/programend.h"
#include "core/schemaupgrade.h"
#include "core/shareddata.h"
#include "core/startupdata.h"
#include "core/texthelpers.h"
#include "core/ui/frmsplash.h"
#include "core/ui/help.h"
#include "core/ui/modalcloser.h"
#include "core/windowplacement.h"
#include "platform/connection.h"
#include "platform/iinteractive.h"
#include "platform/privatetempfolder.h"
#include "platform/programfolder.h"
#include "platform/recordset.h"
#include "platform/singleinstancelock.h"
#include "platform/terminationsignals.h"
#include "winutil/modxpcolors.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTimer>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace vl {

namespace {

std::unique_ptr<SingleInstanceLock> g_lock;
std::unique_ptr<TerminationSignals> g_termination;
QPointer<frmSplash> g_splash;
QPointer<QWidget> g_mainWindow;
bool g_endRequested = false;
std::function<QWidget *()> g_createMainWindow;

void closeMainWindowSoon()
{
    QTimer::singleShot(0, g_mainWindow, [w = g_mainWindow] {
        if (!w)
            return;
        if (ModalCloser *closer = ModalCloser::of(*w))
            closer->endAsked();
        else
            w->close();
    });
}

// Before the main window exists, what start-up shows (a message about the data folders) is closed as its
// Esc would close it, and so is whatever it shows next, until the main window opens and is closed in turn.
void closeStartupModals()
{
    QTimer::singleShot(10, qApp, [] {
        if (!g_endRequested || g_mainWindow)
            return;
        if (QWidget *modal = QApplication::activeModalWidget())
            ModalCloser::cancel(*modal);
        closeStartupModals();
    });
}

// Asked to end (a logout, a shutdown, a second signal during the exit): the main window closes as an exit
// without the question, saving what every exit saves. Before it exists, it closes as soon as it opens.
void requestEnd()
{
    ExitWithoutPrompt = true;
    if (g_mainWindow) {
        closeMainWindowSoon();
    } else if (!g_endRequested) {
        g_endRequested = true;
        closeStartupModals();
    }
}

void closeSplash()
{
    if (g_splash) {
        g_splash->Timer1->stop();
        g_splash->close();
        g_splash->deleteLater();
        g_splash.clear();
    }
}

// The data folders of a new configuration, so that the first start finds them.
void createDefaultFolders()
{
    for (const QString &folder :
         {DataFolders.Images, DataFolders.Documents, DataFolders.Labels, DataFolders.Media, ReportSettings.OutputDir})
        if (!folder.isEmpty())
            QDir().mkpath(folder);
}

// Each catalogue claims its data folders; one that another catalogue owns is named now, before anything
// would be written there.
void claimDataFolders()
{
    if (!Cn || Cn->isReadOnly())
        return;
    const QList<std::pair<QString, QString>> others =
        DataFolderOwner::claimAtStart(*Cn, {DataFolders.Images, DataFolders.Documents, DataFolders.Labels});
    if (others.isEmpty())
        return;
    QStringList owners;
    for (const auto &[folder, owner] : others)
        if (!owners.contains(owner))
            owners << owner;
    QString text;
    if (owners.size() == 1 && !owners.first().isEmpty()) {
        text = QStringLiteral("These data folders belong to another catalogue, ")
             + QDir::toNativeSeparators(owners.first()) + QStringLiteral(":\n");
        for (const auto &[folder, owner] : others)
            text += QDir::toNativeSeparators(folder) + QLatin1Char('\n');
    } else {
        text = QStringLiteral("These data folders belong to other catalogues:\n");
        for (const auto &[folder, owner] : others)
            text += QDir::toNativeSeparators(folder) + QStringLiteral(" (")
                  + (owner.isEmpty() ? DataFolderOwner::markerName() + QStringLiteral(" cannot be read")
                                     : QDir::toNativeSeparators(owner))
                  + QStringLiteral(")\n");
    }
    msgBox(text
               + QStringLiteral("\nThis catalogue writes no picture, document or logo into them. Choose data folders "
                                "of its own in Tools > Settings > Folders."),
           MsgButtons::Ok, MsgIcon::Exclamation);
}

} // namespace

frmSplash *startupSplash()
{
    return g_splash;
}

void EndSplash()
{
    QWidget *main = g_createMainWindow ? g_createMainWindow() : nullptr;
    g_mainWindow = main;
    if (main)
        main->show();
    closeSplash();
    if (main && g_endRequested)
        closeMainWindowSoon();
}

void EndStartup()
{
    InstallHelp(QString());
    closeSplash();
    setSplashControl({});
    g_termination.reset();
    g_endRequested = false;
    g_lock.reset();
}

std::optional<int> Main(const StartupOptions &options)
{
    g_lock = std::make_unique<SingleInstanceLock>(options.lockFolder);
    switch (g_lock->acquire()) {
    case SingleInstanceLock::Outcome::Locked:
        break;
    case SingleInstanceLock::Outcome::HeldByAnother:
        g_lock.reset();
        return 0;
    case SingleInstanceLock::Outcome::Failed:
        msgBox(QStringLiteral("Velloran cannot start:\n") + g_lock->errorText(), MsgButtons::Ok, MsgIcon::Critical);
        g_lock.reset();
        return 1;
    }
    g_createMainWindow = options.createMainWindow;
    g_termination = std::make_unique<TerminationSignals>();
    QObject::connect(g_termination.get(), &TerminationSignals::received, [](int) { requestEnd(); });
    try {
        InstallHelp(ProgramFolder::file(QStringLiteral("help")));
        WorkFolder = PrivateTempFolder::prepare();
        OsCode = GetOsCode();
        CheckOsVersion(OsCode);

        g_splash = new frmSplash;
        g_splash->onEndSplash = [] { EndSplash(); };
        setSplashControl({[](bool on) {
                              if (g_splash)
                                  on ? g_splash->Timer1->start() : g_splash->Timer1->stop();
                          },
                          [] { closeSplash(); }});
        g_splash->holdEnd(true);
        g_splash->startUp();

        DecimalSep = DecimalSeparator();
        ConfigFile = ProgramFolder::file(QStringLiteral("vrc.cfg"));
        const bool firstStart = !QFileInfo(ConfigFile).isFile();
        CheckProgramFiles();
        OpenDatabase();
        LoadSettings();
        if (firstStart)
            createDefaultFolders();
        const auto env = UpgradeEnv::standard(DataFolders.Media, ProgramFolder::file(QStringLiteral("WKeys.dat")));
        if (UpgradeDatabase(*Cn, env) == UpgradeOutcome::EndProgram)
            throw ProgramEnd{};
        claimDataFolders();
        LoadDefaultSupportIcons(*Cn);
        WKeyNames = LoadWKeys(*Cn, MiscSettings.WKey, ProgramFolder::file(QStringLiteral("WKeys.dat")));
        SetXpColors();
        if (g_splash)
            g_splash->holdEnd(false);
        return std::nullopt;
    } catch (const ProgramEnd &end) {
        CloseDatabase();
        EndStartup();
        return end.exitCode;
    } catch (const std::exception &e) {
        // A failure nothing above expected: say what it was and end, rather than run on without a window.
        closeSplash();
        msgBox(QStringLiteral("Velloran cannot start:\n") + QString::fromLocal8Bit(e.what()), MsgButtons::Ok,
               MsgIcon::Critical);
        CloseDatabase();
        EndStartup();
        return 1;
    }
}

} // namespace vl
