#include "core/databasestartup.h"

#include "core/catalogueschema.h"
#include "core/class1.h"
#include "core/configfile.h"
#include "core/exitworkfiles.h"
#include "core/globals.h"
#include "core/programend.h"
#include "platform/database/connection.h"
#include "platform/desktop/eventpump.h"
#include "platform/desktop/iinteractive.h"
#include "platform/files/programfolder.h"
#include "platform/files/regularfile.h"
#include "platform/html/htmlreaderprocess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace vl {

namespace {

SplashControl g_splash;
std::unique_ptr<Connection> g_connection;

// The catalogue the person picked at this start: written to the settings only once it opened, so that a file
// that does not open never locks the next starts out.
bool g_picked = false;

const QString DatabaseName = QStringLiteral("Velloran.vlb");

void closeSplash()
{
    if (g_splash.close)
        g_splash.close();
}

void systemModalCritical(const QString &text)
{
    MessageRequest r;
    r.text = text;
    r.icon = MsgIcon::Critical;
    r.systemModal = true;
    interactive().message(r);
}

} // namespace

void setSplashControl(SplashControl control)
{
    g_splash = std::move(control);
}

QStringList RequiredProgramFiles()
{
    return {QStringLiteral("libvlrntres.so"), QStringLiteral("vlrcps.dll"), QStringLiteral("vlrpfr.dll"),
            QStringLiteral("WKeys.dat"), HtmlReaderProcess::programName()};
}

void CheckConfigFileReadable()
{
    // A missing file is made with its defaults later on.
    if (ConfigFile.isEmpty())
        return;
    QFile file;
    const RegularFile::Status status = RegularFile::open(ConfigFile, file);
    if (status == RegularFile::Status::Ok || status == RegularFile::Status::Missing)
        return;
    // A FIFO or a device in its place would block the start, or read without end, before any window shows.
    const QString reason = status == RegularFile::Status::NotRegular ? QStringLiteral("it is not a regular file")
                                                                     : QString::fromLocal8Bit(std::strerror(errno));
    closeSplash();
    systemModalCritical(QStringLiteral("The configuration file ") + QDir::toNativeSeparators(ConfigFile)
                        + QStringLiteral(" cannot be read: ") + reason
                        + QStringLiteral(".\nPlease correct the problem. Velloran cannot start."));
    throw ProgramEnd{};
}

namespace {

// A catalogue that does not open (another program holds it, it is damaged, it is no catalogue): the start
// ends with the error's number. SQLite gives a lock its file system refuses the number of a lock another program
// holds: the person is told which it is.
[[noreturn]] void failedOpen(const DbError &e)
{
    closeSplash();
    QString text = QStringLiteral("Database error #") + QString::number(e.code());
    if (e.systemError() == ENOLCK)
        text += QStringLiteral("\nThe catalogue's folder, %1, is on a file system that takes no file locks (a network "
                               "folder without a lock service), and Velloran opens a catalogue only where it can lock "
                               "it. Move the folder to a local disk (where Database= in vrc.cfg names the catalogue, "
                               "set it to the new path), or have that file system's lock service started; then start "
                               "again.")
                    .arg(QDir::toNativeSeparators(QFileInfo(DataFolders.Database).absolutePath()));
    systemModalCritical(text);
    throw ProgramEnd{};
}

} // namespace

void CheckProgramFiles()
{
    g_picked = false;
    CheckConfigFileReadable();
    FollowProgramFolder();
    DataFolders.Database = ReadIni(QStringLiteral("Data folders"), QStringLiteral("Database"), ConfigFile);
    if (DataFolders.Database.isEmpty())
        DataFolders.Database = ProgramFolder::file(DatabaseName);
    else if (!QFileInfo(DataFolders.Database).isFile() && !ChooseDatabaseFile())
        FatalStartError(DatabaseName);
    // The resource library is checked against the build's list before anything loads it: a damaged one
    // would kill the process in the loader. The data files are read with their own checks; the page reader
    // must at least be a program.
    for (const QString &name : RequiredProgramFiles()) {
        const QFileInfo file(ProgramFolder::file(name));
        if (!file.isFile() || (name == Class1::fileName() && !ProgramFolder::matchesManifest(name))
            || (name == HtmlReaderProcess::programName() && !file.isExecutable()))
            FatalStartError(name);
    }
}

bool ChooseDatabaseFile()
{
    // The main window must not open while the dialog is up.
    if (g_splash.setTimerEnabled)
        g_splash.setTimerEnabled(false);
    FileDialogRequest req;
    req.mode = FileDialogRequest::Mode::Open;
    req.title = QStringLiteral("Select the database file (Velloran.vlb)");
    req.filter = DatabaseName + QLatin1Char('|') + DatabaseName;
    const FileDialogResult res = interactive().fileDialog(req);
    const bool chosen = res.accepted && !res.files.isEmpty() && QFileInfo(res.files.first()).fileName() == DatabaseName;
    if (chosen) {
        DataFolders.Database = res.files.first();
        g_picked = true;
    }
    if (g_splash.setTimerEnabled)
        g_splash.setTimerEnabled(true);
    return chosen;
}

void FatalStartError(const QString &fileName)
{
    closeSplash();
    systemModalCritical(QStringLiteral("Unable to locate ") + fileName
                        + QStringLiteral("!\nPlease correct the problem. Velloran cannot start."));
    throw ProgramEnd{};
}

bool OpenDatabase()
{
    g_connection = std::make_unique<Connection>();
    try {
        OpenOptions options;
        options.requiredTables = CatalogueSchema::ownTables();
        options.refuseDamaged = true;
        // A catalogue another program holds is told while the splash is up, not after a long wait: an open or a
        // write of another program that lets go lets go within this.
        options.busyTimeoutMs = 3000;
        // The check reads the whole file, seconds for a large catalogue: the splash must paint meanwhile.
        RunWhileEventsRun([&options, path = DataFolders.Database] {
            RemoveUnusedJournal(path);
            g_connection->open(path, options);
        });
    } catch (const DbError &e) {
        g_connection.reset();
        Cn = nullptr;
        g_picked = false;
        failedOpen(e);
    }
    Cn = g_connection.get();
    if (g_picked) {
        WriteIni(QStringLiteral("Data folders"), QStringLiteral("Database"), DataFolders.Database, ConfigFile);
        g_picked = false;
    }
    if (Cn->isReadOnly())
        msgBox(QStringLiteral("The database ") + DataFolders.Database
                   + QStringLiteral(" is read-only.\nChanges cannot be saved, and the maintenance at exit is skipped."),
               MsgButtons::Ok, MsgIcon::Exclamation);
    else
        RemoveLeftoverWorkFiles(DataFolders.Database);
    return true;
}

void RemoveLeftoverWorkFiles(const QString &dbPath)
{
    // The exit maintenance works beside the file a link names, as it does here.
    const QFileInfo real(QFileInfo(dbPath).canonicalFilePath());
    if (real.filePath().isEmpty())
        return;
    RemoveExitWorkFiles(real.absolutePath(),
                        [&real](const QString &name) { return IsExitWorkFile(name, real.fileName()); });
}

void CloseDatabase()
{
    g_picked = false;
    if (Cn && Cn == g_connection.get()) {
        g_connection.reset();
        Cn = nullptr;
    } else if (Cn && Cn->isOpen()) {
        Cn->close();
    }
}

} // namespace vl
