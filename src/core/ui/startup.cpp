#include "core/ui/startup.h"

#include "core/configfile.h"
#include "core/databasestartup.h"
#include "core/datafolderowner.h"
#include "core/exitworkfiles.h"
#include "core/globals.h"
#include "core/osversion.h"
#include "core/programend.h"
#include "core/schemaupgrade.h"
#include "core/shareddata.h"
#include "core/startupdata.h"
#include "core/texthelpers.h"
#include "core/ui/frmsplash.h"
#include "core/ui/help.h"
#include "core/ui/programending.h"
#include "core/windowplacement.h"
#include "platform/database/connection.h"
#include "platform/database/recordset.h"
#include "platform/desktop/iinteractive.h"
#include "platform/desktop/terminationsignals.h"
#include "platform/files/filefolders.h"
#include "platform/files/privatetempfolder.h"
#include "platform/files/programfolder.h"
#include "platform/files/savefile.h"
#include "platform/rights/singleinstancelock.h"
#include "winutil/modxpcolors.h"

#include <QApplication>
#include <QDir>
#include <QHash>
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
std::function<QWidget *()> g_createMainWindow;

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
            MakeFolderPath(folder);
}

// A data folder this catalogue does not own, with what to say of it.
struct RefusedFolder
{
    QString folder;
    DataFolderOwner::Look look;
    QString why; // a claim the user asked for that failed
};

// The folders another catalogue owns are named by one path for each catalogue (markers of older versions
// may name it otherwise).
QString refusedText(QList<RefusedFolder> refused)
{
    QHash<QString, QString> names;
    for (RefusedFolder &r : refused) {
        if (r.look.standing != DataFolderOwner::Standing::Another)
            continue;
        QString &name = names[r.look.ownerId];
        if (name.isEmpty() || (!QFileInfo(name).isAbsolute() && QFileInfo(r.look.ownerPath).isAbsolute()))
            name = r.look.ownerPath;
    }
    for (RefusedFolder &r : refused)
        if (r.look.standing == DataFolderOwner::Standing::Another)
            r.look.ownerPath = names.value(r.look.ownerId);
    const bool oneOwner = names.size() == 1 && std::all_of(refused.begin(), refused.end(), [](const RefusedFolder &r) {
                              return r.look.standing == DataFolderOwner::Standing::Another;
                          });
    QString text;
    if (oneOwner) {
        text = QStringLiteral("These data folders belong to another catalogue, ")
             + QDir::toNativeSeparators(refused.first().look.ownerPath) + QStringLiteral(":\n");
        for (const RefusedFolder &r : refused)
            text += QDir::toNativeSeparators(r.folder) + QLatin1Char('\n');
    } else {
        text = QStringLiteral("These data folders are not this catalogue's:\n");
        for (const RefusedFolder &r : refused)
            text += QDir::toNativeSeparators(r.folder)
                  + (r.why.isEmpty() ? QString(QLatin1Char(' ') + DataFolderOwner::phrase(r.look))
                                     : QString(QStringLiteral(": ") + r.why))
                  + QLatin1Char('\n');
    }
    return text
         + QStringLiteral("\nThis catalogue writes no picture, document or logo into them and deletes no file there. "
                          "Choose data folders of its own in Tools > Settings > Folders.");
}

// What saves a kill cut short left in the folders the program saves into: only the program's own new files.
void clearSaveLeftovers()
{
    QStringList folders{ProgramFolder::path(), QFileInfo(ConfigFile).absolutePath(), DataFolders.Images,
                        DataFolders.Documents, DataFolders.Labels};
    folders << LastDirs();
    folders.removeAll(QString());
    folders.removeDuplicates();
    for (const QString &folder : std::as_const(folders))
        ClearSaveLeftovers(folder);
}

// What an exit killed while it copied into the backup folder left there goes now, as the compaction's work files
// beside the catalogue do: the next exit, which would clear it too, may be a whole session away.
void clearBackupHalfCopies()
{
    const QString dest = MaintenanceSettings.DestFolder;
    if (!dest.isEmpty() && QFileInfo(dest).isDir() && MayWriteIn(dest) == 0)
        RemoveExitWorkFiles(dest, IsBackupHalfCopy);
}

// Each catalogue claims its empty unmarked data folders. A folder it may well own but cannot tell (a marker
// that cannot be read or names this file under an older identity, files and no marker) is offered to it in
// one question; folders that stay another's are named, before anything would be written there.
void claimDataFolders()
{
    if (!Cn || Cn->isReadOnly())
        return;
    using Standing = DataFolderOwner::Standing;
    QList<std::pair<QString, DataFolderOwner::Look>> looks;
    QStringList folders;
    for (const QString &folder : {DataFolders.Images, DataFolders.Documents, DataFolders.Labels}) {
        if (folder.isEmpty())
            continue;
        const DataFolderOwner::Look look = DataFolderOwner::look(*Cn, folder);
        // A folder that is missing or cannot be read is named by the main window's check of the data folders;
        // nothing is written into it.
        if (look.standing == Standing::Missing || look.standing == Standing::NotReadable)
            continue;
        looks.append({folder, look});
        if (look.standing != Standing::SharedPlace && look.standing != Standing::OtherName)
            folders << folder;
    }
    DataFolderOwner::settleIdentity(*Cn, folders);
    // What a kill left of an add is settled before anything is added again.
    DataFolderOwner::settleHeldFiles(*Cn, DataFolders.Images, QStringLiteral("Images"), QStringLiteral("ImageID"));
    DataFolderOwner::settleHeldFiles(*Cn, DataFolders.Documents, QStringLiteral("Cards"), QStringLiteral("CardID"));
    DataFolderOwner::settleHeldFiles(*Cn, DataFolders.Labels, QStringLiteral("Labels"), QStringLiteral("LabelID"));
    QList<RefusedFolder> asked, refused;
    for (const auto &[folder, first] : std::as_const(looks)) {
        DataFolderOwner::Look look = folders.contains(folder) ? DataFolderOwner::look(*Cn, folder) : first;
        if (look.standing == Standing::Unclaimed && DataFolderOwner::mayWrite(*Cn, folder, nullptr))
            continue;
        if (look.standing == Standing::Unclaimed)
            look = DataFolderOwner::look(*Cn, folder);
        if (look.standing == Standing::Own || look.standing == Standing::Missing
            || look.standing == Standing::NotReadable)
            continue;
        const bool ask = look.standing == Standing::UnclaimedFiles || look.standing == Standing::Unreadable
                      || look.standing == Standing::ThisFileBefore;
        (ask ? asked : refused).append({folder, look, {}});
    }
    if (!asked.isEmpty()) {
        MessageRequest q;
        if (asked.size() == 1) {
            q.text = QStringLiteral("The data folder ") + QDir::toNativeSeparators(asked.first().folder)
                   + QLatin1Char(' ') + DataFolderOwner::phrase(asked.first().look) + QLatin1Char('.');
        } else {
            q.text = QStringLiteral("These data folders are not marked as this catalogue's:");
            for (const RefusedFolder &r : std::as_const(asked))
                q.text += QLatin1Char('\n') + QDir::toNativeSeparators(r.folder) + QLatin1Char(' ')
                        + DataFolderOwner::phrase(r.look);
        }
        q.text += QStringLiteral("\n\n") + DataFolderOwner::claimTerms()
                + QStringLiteral(" No: nothing is written or deleted there.\n\n")
                + (asked.size() == 1 ? QStringLiteral("Use it for this catalogue?")
                                     : QStringLiteral("Use them for this catalogue?"));
        q.icon = MsgIcon::Question;
        q.buttons = MsgButtons::YesNo;
        q.defaultButton = 2;
        const bool yes = interactive().message(q) == MsgResult::Yes;
        for (RefusedFolder &r : asked)
            if (!yes || !DataFolderOwner::claim(*Cn, r.folder, &r.why))
                refused.append(r);
    }
    if (!refused.isEmpty())
        msgBox(refusedText(refused), MsgButtons::Ok, MsgIcon::Exclamation);
}

} // namespace

frmSplash *startupSplash()
{
    return g_splash;
}

void EndSplash()
{
    QWidget *main = g_createMainWindow ? g_createMainWindow() : nullptr;
    if (main) {
        ProgramEnding::instance().setMainWindow(main);
        main->show();
    }
    closeSplash();
}

void EndStartup()
{
    InstallHelp(QString());
    closeSplash();
    setSplashControl({});
    g_termination.reset();
    ProgramEnding::instance().reset();
    NoteSavesIn(QString());
    g_lock.reset();
}

std::optional<int> Main(const StartupOptions &options)
{
    // Before the lock: its message ends on a logout as every start window does.
    g_termination = std::make_unique<TerminationSignals>();
    QObject::connect(g_termination.get(), &TerminationSignals::received, [](int) { ProgramEnding::instance().ask(); });
    g_lock = std::make_unique<SingleInstanceLock>(options.lockFolder);
    switch (g_lock->acquire()) {
    case SingleInstanceLock::Outcome::Locked:
        // Only the copy that runs notes its saves, and clears what a killed one left wherever it wrote.
        NoteSavesIn(g_lock->notesPath());
        ClearNotedSaves();
        break;
    case SingleInstanceLock::Outcome::HeldByAnother:
        EndStartup();
        return 0;
    case SingleInstanceLock::Outcome::Failed:
        msgBox(QStringLiteral("Velloran cannot start:\n") + g_lock->errorText(), MsgButtons::Ok, MsgIcon::Critical);
        EndStartup();
        return 1;
    }
    g_createMainWindow = options.createMainWindow;
    try {
        InstallHelp(ProgramFolder::file(QStringLiteral("help")));
        WorkFolder = PrivateTempFolder::prepare();
        // One copy runs per user: what earlier runs left there (a report among it) goes.
        PrivateTempFolder::removeEarlierRuns(WorkFolder);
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
        ForgetHeldSettings();
        const bool firstStart = !QFileInfo(ConfigFile).isFile();
        CheckProgramFiles();
        OpenDatabase();
        LoadSettings();
        clearSaveLeftovers();
        clearBackupHalfCopies();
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
