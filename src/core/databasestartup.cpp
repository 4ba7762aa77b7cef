#include "core/databasestartup.h"

#include "core/catalogueschema.h"
#include "core/class1.h"
#include "core/configfile.h"
#include "core/exitworkfiles.h"
#include "core/globals.h"
#include "core/programend.h"
#include "platform/connection.h"
#include "platform/htmlreaderprocess.h"
#include "platform/iinteractive.h"
#include "platform/programfolder.h"
#include "platform/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vl {

namespace {

SplashControl g_splash;
std::unique_ptr<Connection> g_connection;

// A catalogue the person chose at this start: written to the settings only once it opened, so that a file
// that does not open never locks the next starts out. The name a cancelled chooser ends with.
struct Choice
{
    bool made = false;
    QString endName;
};
Choice g_choice;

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

// Each install writes the shipped empty catalogue anew: a collection kept in it would be lost.
bool isShippedCatalogue(const QString &path)
{
    const QString shipped = QFileInfo(ProgramFolder::file(QStringLiteral("Velloran.empty.vlb"))).canonicalFilePath();
    return !shipped.isEmpty() && QFileInfo(path).canonicalFilePath() == shipped;
}

QString shippedCatalogueText(const QString &path)
{
    return QDir::toNativeSeparators(path)
         + QStringLiteral(" is the empty catalogue that each install replaces.\nCopy it under another name and "
                          "choose the copy.");
}

// The chooser, after the message that says what is looked for and why; true (and the path stored) when a
// catalogue file was picked.
bool chooseCatalogue(const QString &why)
{
    if (g_splash.setTimerEnabled)
        g_splash.setTimerEnabled(false);
    msgBox(why, MsgButtons::Ok, MsgIcon::Exclamation);
    FileDialogRequest req;
    req.mode = FileDialogRequest::Mode::Open;
    req.title = QStringLiteral("Select the catalogue file");
    req.filter = QStringLiteral("Catalogues (*.vlb)|*.vlb|All files (*)|*");
    bool chosen = false;
    for (;;) {
        const FileDialogResult res = interactive().fileDialog(req);
        if (!res.accepted || res.files.isEmpty() || !QFileInfo(res.files.first()).isFile())
            break;
        if (isShippedCatalogue(res.files.first())) {
            msgBox(shippedCatalogueText(res.files.first()), MsgButtons::Ok, MsgIcon::Exclamation);
            continue;
        }
        DataFolders.Database = res.files.first();
        g_choice.made = true;
        chosen = true;
        break;
    }
    if (g_splash.setTimerEnabled)
        g_splash.setTimerEnabled(true);
    return chosen;
}

// Why a catalogue file did not open, in the person's words, with the number support asks for.
QString openFailure(const DbError &e)
{
    QString why;
    switch (e.code() & 0xff) {
    case SQLITE_NOTADB:
        why = QStringLiteral("it holds no catalogue");
        break;
    case SQLITE_CORRUPT:
        why = QStringLiteral("it is damaged");
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        why = QStringLiteral("another program holds it");
        break;
    default:
        why = QString::fromUtf8(sqlite3_errstr(e.code()));
        break;
    }
    return why + QStringLiteral(" (database error #") + QString::number(e.code()) + QLatin1Char(')');
}

// A configured catalogue that does not open at all (another program holds it, it is damaged, it is no
// catalogue): the start ends with the error's number.
[[noreturn]] void failedOpen(const DbError &e)
{
    closeSplash();
    systemModalCritical(QStringLiteral("Database error #") + QString::number(e.code()));
    throw ProgramEnd{};
}

} // namespace

void CheckProgramFiles()
{
    g_choice = {};
    CheckConfigFileReadable();
    FollowProgramFolder();
    DataFolders.Database = ReadIni(QStringLiteral("Data folders"), QStringLiteral("Database"), ConfigFile);
    if (DataFolders.Database.isEmpty()) {
        DataFolders.Database = ProgramFolder::file(DatabaseName);
    } else if (!QFileInfo(DataFolders.Database).isFile()) {
        const QString missing = QDir::toNativeSeparators(DataFolders.Database);
        g_choice.endName = missing;
        if (!ChooseDatabaseFile(missing))
            FatalStartError(missing);
    } else if (isShippedCatalogue(DataFolders.Database)) {
        // Set so by hand: the next install would replace the collection.
        const QString shipped = DataFolders.Database;
        g_choice.endName = QDir::toNativeSeparators(shipped);
        if (!chooseCatalogue(shippedCatalogueText(shipped)))
            FatalStartError(g_choice.endName);
    }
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

bool ChooseDatabaseFile(const QString &missing)
{
    // The chooser alone would not say what is being looked for, nor why.
    return chooseCatalogue(QStringLiteral("Unable to locate the catalogue ") + missing
                           + QStringLiteral("\nPlease choose the catalogue file to open."));
}

void FatalStartError(const QString &fileName)
{
    closeSplash();
    systemModalCritical(QStringLiteral("Unable to locate ") + fileName
                        + QStringLiteral("!\nPlease correct the problem. Velloran cannot start."));
    // A pick that never opened is no choice for the next start (fileName may be the pick's own end name).
    g_choice = {};
    throw ProgramEnd{};
}

bool OpenDatabase()
{
    for (;;) {
        g_connection = std::make_unique<Connection>();
        try {
            OpenOptions options;
            options.requiredTables = CatalogueSchema::ownTables();
            g_connection->open(DataFolders.Database, options);
            break;
        } catch (const DbError &e) {
            g_connection.reset();
            Cn = nullptr;
            if (!g_choice.made)
                failedOpen(e);
            // The file the person chose is named with the reason, and they choose again or end.
            if (!chooseCatalogue(QStringLiteral("The file ") + QDir::toNativeSeparators(DataFolders.Database)
                                 + QStringLiteral(" cannot be opened as a catalogue: ") + openFailure(e)
                                 + QStringLiteral(".\nPlease choose the catalogue file to open.")))
                FatalStartError(g_choice.endName);
        }
    }
    Cn = g_connection.get();
    if (g_choice.made) {
        WriteIni(QStringLiteral("Data folders"), QStringLiteral("Database"), DataFolders.Database, ConfigFile);
        g_choice = {};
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
    const QDir folder = real.absoluteDir();
    for (const QString &name :
         folder.entryList({QStringLiteral("*.vlwork*")}, QDir::Files | QDir::Hidden | QDir::System)) {
        if (!IsExitWorkFile(name, real.fileName()))
            continue;
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        struct stat st
        {};
        // Another user's file of that name may be the work of a run still going.
        if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid())
            ::unlink(path.constData());
    }
}

void CloseDatabase()
{
    g_choice = {};
    if (Cn && Cn == g_connection.get()) {
        g_connection.reset();
        Cn = nullptr;
    } else if (Cn && Cn->isOpen()) {
        Cn->close();
    }
}

} // namespace vl
