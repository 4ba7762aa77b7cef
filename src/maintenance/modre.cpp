#include "maintenance/modre.h"

#include "core/datafolderowner.h"
#include "core/exitworkfiles.h"
#include "core/settingsrecords.h"
#include "platform/database/connection.h"
#include "platform/database/dberror.h"
#include "platform/desktop/eventpump.h"
#include "platform/desktop/ifileprogress.h"
#include "platform/desktop/iinteractive.h"
#include "platform/files/commitsavefile.h"
#include "platform/files/descriptorcopy.h"
#include "platform/files/filefolders.h"
#include "platform/files/savefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <utility>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vl {

namespace {

const QString CopyName = QStringLiteral("Velloran.vlb");

void pumpEvents()
{
    LetEventsRun();
}

void closeConnection(Connection *cn)
{
    if (cn && cn->isOpen())
        cn->close();
}

// A work file of the exit for the file `target`, beside it under a name no other file had, of the program's own
// form (core/exitworkfiles.h): only such a file is ever deleted, here or by the clean-up of what a killed run left,
// so a user's file is safe whatever it is called. Held locked while it lives, so that no clean-up takes it.
class WorkFile
{
public:
    WorkFile(const QString &target, ExitWorkStep step)
    {
        const QFileInfo file(target);
        QByteArray path =
            QFile::encodeName(file.absolutePath() + QLatin1Char('/') + ExitWorkFileTemplate(file.fileName(), step));
        m_fd = ::mkostemps(path.data(), ExitWorkFileSuffixLength, O_CLOEXEC);
        if (m_fd < 0)
            return;
        m_path = QFile::decodeName(path);
        ::flock(m_fd, LOCK_EX | LOCK_NB);
    }
    ~WorkFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        RemoveFile(m_path);
    }
    WorkFile(const WorkFile &) = delete;
    WorkFile &operator=(const WorkFile &) = delete;

    bool isValid() const { return m_fd >= 0; }
    QString path() const { return m_path; }
    int handle() const { return m_fd; }

    // Puts the file in target's place through the one commit of new files (CommitWrittenFile): target's owner
    // and mode kept, closed with its result checked before the rename, the folder flushed after it. A file new
    // at target takes newMode.
    FileCommit replace(const QString &target, mode_t newMode)
    {
        FileCommit commit = CommitWrittenFile(std::exchange(m_fd, -1), m_path, target, newMode);
        m_path.clear();
        return commit;
    }

private:
    int m_fd = -1;
    QString m_path;
};

// The file a path names, through any links: replacing the link itself would leave the real file behind.
QString realFile(const QString &path)
{
    const QString real = QFileInfo(path).canonicalFilePath();
    return real.isEmpty() ? path : real;
}

bool statOf(const QString &path, struct stat &st)
{
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

// Why a file operation failed, in words for the message.
QString reasonOf(int error)
{
    if (error == ENOSPC)
        return QStringLiteral("the disk is full");
    if (error == EDQUOT)
        return QStringLiteral("the disk quota is used up");
    return QString::fromLocal8Bit(std::strerror(error));
}

// How a copy ended; a failure carries its reason, as does a copy in place whose folder could not be flushed.
struct CopyOutcome
{
    bool copied = false;
    bool cancelled = false;
    QString reason;
    bool unflushed = false;

    static CopyOutcome failed(int error) { return {false, false, reasonOf(error)}; }
    static CopyOutcome of(const FileCommit &commit)
    {
        return {commit.inPlace(), false, commit.why, commit.state == FileCommit::State::Unflushed};
    }
};

// A plain copy in chunks in the progress window, which can cancel it.
CopyOutcome copyInto(const QString &source, WorkFile &work)
{
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return CopyOutcome::failed(errno);
    struct stat st
    {};
    if (::fstat(in, &st) != 0) {
        const int error = errno;
        ::close(in);
        return CopyOutcome::failed(error);
    }
    IFileProgress &progress = fileProgress();
    progress.begin(QStringLiteral("Copying..."), st.st_size);
    CopyOutcome outcome{true, false, QString()};
    qint64 done = 0;
    const int error =
        CopyDescriptor(in, work.handle(), 4 << 20, &done, [&progress](qint64 copied) { return progress.step(copied); });
    if (error == ECANCELED)
        outcome = {false, true, QString()};
    else if (error != 0)
        outcome = CopyOutcome::failed(error);
    progress.end();
    ::close(in);
    if (outcome.copied && done != st.st_size)
        outcome = {false, false, QStringLiteral("the file changed while it was copied")};
    return outcome;
}

// Copies source to target through a work file beside the target, replacing an older target only when the
// copy is complete.
CopyOutcome copyReplacing(const QString &source, const QString &target)
{
    struct stat st
    {};
    if (!statOf(source, st))
        return CopyOutcome::failed(errno);
    WorkFile work(target, ExitWorkStep::Copy);
    if (!work.isValid())
        return CopyOutcome::failed(errno);
    CopyOutcome outcome = copyInto(source, work);
    if (outcome.copied)
        outcome = CopyOutcome::of(work.replace(target, st.st_mode & 07777));
    return outcome;
}

// A copy that failed says so: the user must not believe a backup was made. One in place whose folder could not
// be flushed says that, and no more: the older file is gone.
void reportFailedCopy(const QString &what, const QString &target, const CopyOutcome &outcome,
                      const QString &consequence)
{
    if (outcome.unflushed) {
        msgBox(FileCommit{FileCommit::State::Unflushed, outcome.reason}.unflushedWords(target), MsgButtons::Ok,
               MsgIcon::Exclamation);
        return;
    }
    msgBox(what + QStringLiteral(" could not be copied: ") + outcome.reason + QStringLiteral(".\n") + consequence,
           MsgButtons::Ok, MsgIcon::Exclamation);
}

// Room for the file in the folder, counting the space of the copy it replaces as free.
bool enoughSpace(const QString &source, const QString &destFolder, const QString &replaced)
{
    const qint64 needed = QFileInfo(source).size() + 100000;
    const qint64 free = QStorageInfo(destFolder).bytesAvailable() + QFileInfo(replaced).size();
    if (free > needed)
        return true;
    msgBox(QStringLiteral("There is not enough space in ") + destFolder + QLatin1Char('.'), MsgButtons::Ok,
           MsgIcon::Exclamation);
    return false;
}

QString withSeparator(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

bool isThere(const QString &path)
{
    const QFileInfo file(path);
    return file.exists() || file.isSymLink();
}

// The identity of the catalogue cn has open, as its cached pages give it; empty when it is closed or gives none.
QString knownIdentity(Connection *cn)
{
    return cn && cn->isOpen() ? DataFolderOwner::catalogueId(*cn, false) : QString();
}

// The name a catalogue's copies take beside another catalogue's.
QString besideBase(const QString &own)
{
    return QStringLiteral("Velloran-") + own.left(8);
}

// The catalogue's identity, made when it has none yet, so that its copy can be told from another's; why gets
// the reason when it could be neither read nor made.
QString ownIdentity(Connection *cn, const QString &dbPath, QString *why)
{
    if (cn && cn->isOpen())
        return DataFolderOwner::catalogueId(*cn, true, why);
    try {
        Connection own;
        own.open(dbPath);
        return DataFolderOwner::catalogueId(own, true, why);
    } catch (const DbError &e) {
        *why = e.message();
        return {};
    }
}

// What keeps a catalogue file from the backup folder, empty when it passes SQLite's check: "is damaged: ..." or,
// when the check itself failed, "could not be checked: ..." with the reason. Read afresh: the program's own
// connection keeps its pages cached under its exclusive lock and would not see a change made on disk.
QString failedCheckOf(Connection *cn, const QString &dbPath)
{
    closeConnection(cn);
    try {
        Connection check;
        check.open(dbPath);
        const QString fault = check.damage();
        return fault.isEmpty() ? QString() : QString(QStringLiteral("is damaged: ") + fault);
    } catch (const DbError &e) {
        return (e.isDamage() ? QStringLiteral("is damaged: ") : QStringLiteral("could not be checked: ")) + e.message();
    }
}

// Whether a file under a copy's fixed name stays: a copy of another catalogue (an identity neither this
// catalogue's nor, for the backup file, that of the backup file it copies), a file another program holds now,
// or one that cannot be read for another reason, which may be any catalogue's copy. A damaged file is no
// catalogue anyone can use, so it is replaced like a file that names none.
bool staysInPlace(const DataFolderOwner::FileIdentity &there, const QString &own, const QString &sourceId)
{
    using Read = DataFolderOwner::FileIdentity::State;
    if (there.state == Read::Id)
        return there.id != own && (sourceId.isEmpty() || there.id != sourceId);
    return there.state == Read::Unreadable && there.cause != DataFolderOwner::FileIdentity::Cause::Damaged;
}

// What the user is told of a file that stays under the fixed name, with the true reason.
QString whyItStays(const DataFolderOwner::FileIdentity &there)
{
    using Read = DataFolderOwner::FileIdentity::State;
    using Cause = DataFolderOwner::FileIdentity::Cause;
    if (there.state == Read::Id)
        return QStringLiteral("the copy of another catalogue");
    if (there.cause == Cause::Held)
        return QStringLiteral("which another program has open now");
    return QStringLiteral("which cannot be read now");
}

// The names the two copies take in the backup folder: always "Velloran.vlb" and "Velloran.bak", an older
// version's copy or a damaged file there included, except beside a file under those names that stays
// (staysInPlace): this catalogue's copies then take names of their own beside it, so that such a file is never
// replaced. The user is told why when that copy is first made. Empty when no copy is to be made, once told why.
std::optional<std::pair<QString, QString>> backupNames(const QString &dest, const QString &dbPath,
                                                       const QString &backupPath, const QString &own,
                                                       const QString &whyNoId)
{
    const QString folder = withSeparator(dest);
    const auto pair = [&folder](const QString &base) {
        return std::pair<QString, QString>(folder + base + QStringLiteral(".vlb"),
                                           folder + base + QStringLiteral(".bak"));
    };
    const auto fixed = pair(QStringLiteral("Velloran"));
    const auto beside = pair(besideBase(own));
    const auto refuse = [](const QString &why) {
        msgBox(why
                   + QStringLiteral("\nNo backup copy was made. Choose a backup folder of this catalogue's own in "
                                    "Tools > Settings > Maintenance."),
               MsgButtons::Ok, MsgIcon::Exclamation);
        return std::nullopt;
    };
    if (own.isEmpty() && !whyNoId.isEmpty()) {
        // The identity goes into the catalogue before its copy is made; that write failed, for its own reason.
        msgBox(QStringLiteral("The catalogue ") + dbPath + QStringLiteral(" could not be written: ") + whyNoId
                   + QStringLiteral(".\nNo backup copy was made."),
               MsgButtons::Ok, MsgIcon::Exclamation);
        return std::nullopt;
    }
    if (own.isEmpty())
        return refuse(QStringLiteral("The catalogue ") + dbPath
                      + QStringLiteral(" cannot be told from another one's copy in ") + dest + QLatin1Char('.'));
    using Read = DataFolderOwner::FileIdentity::State;
    const DataFolderOwner::FileIdentity copyThere = DataFolderOwner::identityOfFile(fixed.first);
    // The backup folder's "Velloran.bak" is replaced only when there is a backup file to copy.
    const DataFolderOwner::FileIdentity backupThere = QFileInfo(backupPath).isFile()
                                                        ? DataFolderOwner::identityOfFile(fixed.second)
                                                        : DataFolderOwner::FileIdentity();
    const bool copyStays = staysInPlace(copyThere, own, {});
    if (!copyStays
        && !staysInPlace(backupThere, own,
                         backupThere.state == Read::Id ? DataFolderOwner::identityOfFile(backupPath).id : QString()))
        return fixed;
    const QString &kept = copyStays ? fixed.first : fixed.second;
    const DataFolderOwner::FileIdentity &keptThere = copyStays ? copyThere : backupThere;
    if (isThere(beside.first)) {
        const DataFolderOwner::FileIdentity mine = DataFolderOwner::identityOfFile(beside.first);
        if (mine.state == Read::Id && mine.id == own)
            return beside;
        return refuse(QStringLiteral("The backup folder ") + dest + QStringLiteral(" holds ") + kept
                      + QStringLiteral(" and ") + beside.first + QStringLiteral(", which are not copies of ") + dbPath
                      + QLatin1Char('.'));
    }
    msgBox(QStringLiteral("The backup folder holds %1, %2; it stays as it is.\nThe copy of %3 is %4.")
               .arg(kept, whyItStays(keptThere), dbPath, beside.first),
           MsgButtons::Ok, MsgIcon::Information);
    return beside;
}

// The catalogue's own last copy in the backup folder, under the fixed name or the one beside another catalogue's
// copy; empty when there is none. A copy without an identity is an older version's, which the exit takes as this
// catalogue's (backupNames); one of another identity, or one that cannot be read, is never named.
QString lastOwnCopy(const QString &dest, const QString &own)
{
    using Read = DataFolderOwner::FileIdentity::State;
    QString fixed = withSeparator(dest) + CopyName;
    const DataFolderOwner::FileIdentity fixedThere = DataFolderOwner::identityOfFile(fixed);
    if (!own.isEmpty() && fixedThere.state == Read::Id && fixedThere.id == own)
        return fixed;
    if (!own.isEmpty()) {
        QString beside = withSeparator(dest) + besideBase(own) + QStringLiteral(".vlb");
        const DataFolderOwner::FileIdentity mine = DataFolderOwner::identityOfFile(beside);
        if (mine.state == Read::Id && mine.id == own)
            return beside;
    }
    return fixedThere.state == Read::None && QFileInfo(fixed).isFile() ? fixed : QString();
}

// A file that fails the check never replaces its copy in the backup folder: that may be the last good one. The
// message names the damaged file and the copy kept, if any.
void keepBackupCopy(const QString &what, const QString &finding, const QString &notCopied, const QString &copy,
                    const QString &dest)
{
    const QString kept =
        !copy.isEmpty() && isThere(copy)
            ? QString(QStringLiteral("the last backup copy was kept: ") + copy)
            : QString(QStringLiteral("the backup folder ") + dest + QStringLiteral(" was kept as it was"));
    msgBox(what + QLatin1Char(' ') + finding + QStringLiteral(".\n") + notCopied + QStringLiteral("; ") + kept
               + QLatin1Char('.'),
           MsgButtons::Ok, MsgIcon::Critical);
}

} // namespace

QString BackupPathOf(const QString &dbPath)
{
    QString p = dbPath;
    return p.replace(QStringLiteral(".vlb"), QStringLiteral(".bak"), Qt::CaseInsensitive);
}

bool IsDatabaseFolder(const QString &destFolder, const QString &dbPath)
{
    if (QString(withSeparator(destFolder) + CopyName).compare(dbPath, Qt::CaseInsensitive) == 0)
        return true;
    const QString dest = QFileInfo(destFolder).canonicalFilePath();
    const QString own = QFileInfo(QFileInfo(dbPath).absolutePath()).canonicalFilePath();
    return !dest.isEmpty() && (dest == own || dest == QFileInfo(realFile(dbPath)).absolutePath());
}

bool CompactDb(Connection *cn, const QString &dbPath)
{
    closeConnection(cn);
    const QString target = realFile(dbPath);
    // A failed system call, with the system's reason.
    const auto failed = [](const QString &what) {
        const int error = errno;
        return DbError(error, what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error)));
    };
    try {
        struct stat st
        {};
        if (!statOf(target, st))
            throw failed(QStringLiteral("Unable to find ") + target);
        WorkFile temp(target, ExitWorkStep::Compact);
        if (!temp.isValid())
            throw failed(QStringLiteral("Unable to create a work file beside ") + target);
        pumpEvents();
        try {
            Connection vacuum;
            vacuum.open(target);
            vacuum.exec(QStringLiteral("VACUUM INTO ?"), {temp.path()});
        } catch (const DbError &e) {
            // Where the failed write went, with the system's reason that the message carries.
            const int primary = e.code() & 0xff;
            if (primary != SQLITE_IOERR && primary != SQLITE_FULL)
                throw;
            throw DbError(e.code(), e.message() + QStringLiteral(": ") + temp.path());
        }
        pumpEvents();
        {
            // The copy must open as a catalogue before it takes the database's place.
            Connection check;
            check.open(temp.path());
            if (const QString fault = check.damage(); !fault.isEmpty())
                throw DbError(SQLITE_CORRUPT, QStringLiteral("The compacted copy is damaged: ") + fault);
        }
        if (const FileCommit commit = temp.replace(target, st.st_mode & 07777); !commit.done()) {
            if (!commit.inPlace())
                throw DbError(commit.systemError,
                              QStringLiteral("Unable to replace ") + target + QStringLiteral(": ") + commit.why);
            // The compacted file is the catalogue now; only the flush of its folder failed.
            msgBox(commit.unflushedWords(target), MsgButtons::Ok, MsgIcon::Exclamation);
        }
        pumpEvents();
        return true;
    } catch (const DbError &e) {
        msgBox(QStringLiteral("Error in line #0; Error#: %1\nDescription: %2").arg(e.code()).arg(e.message()));
        return false;
    }
}

bool RecopyDbFile(Connection *cn, const QString &dbPath)
{
    closeConnection(cn);
    const QString target = realFile(dbPath);
    struct stat st
    {};
    if (!statOf(target, st))
        return false;
    WorkFile temp(target, ExitWorkStep::Recopy);
    CopyOutcome outcome = temp.isValid() ? copyInto(target, temp) : CopyOutcome::failed(errno);
    pumpEvents();
    if (outcome.copied)
        outcome = CopyOutcome::of(temp.replace(target, st.st_mode & 07777));
    if ((!outcome.copied && !outcome.cancelled) || outcome.unflushed)
        reportFailedCopy(QStringLiteral("The database ") + target, target, outcome,
                         QStringLiteral("The catalogue stays as it was; its file was not renewed."));
    pumpEvents();
    return outcome.copied;
}

void CopyDbToDestFolder(Connection *cn, const QString &dbPath, const QString &backupPath, const QString &dest,
                        bool catalogueChecked, QString knownId)
{
    if (dest.isEmpty() || IsDatabaseFolder(dest, dbPath))
        return;
    // Every file is checked where it is copied, so that no damaged file replaces a good copy.
    if (!catalogueChecked) {
        if (knownId.isEmpty())
            knownId = knownIdentity(cn);
        if (const QString finding = failedCheckOf(cn, dbPath); !finding.isEmpty()) {
            if (knownId.isEmpty())
                knownId = DataFolderOwner::identityOfFile(dbPath).id;
            keepBackupCopy(QStringLiteral("The catalogue ") + dbPath, finding,
                           QStringLiteral("No backup copy was made"), lastOwnCopy(dest, knownId), dest);
            return;
        }
    }
    QString whyNoId;
    const QString own =
        dest.isEmpty() || IsDatabaseFolder(dest, dbPath) ? QString() : ownIdentity(cn, dbPath, &whyNoId);
    closeConnection(cn);
    if (dest.isEmpty() || IsDatabaseFolder(dest, dbPath))
        return;
    if (!QFileInfo(dest).isDir()) {
        // A removable drive that is not plugged in: its free space reads as none.
        msgBox(QStringLiteral("Unable to locate ") + dest + QStringLiteral("\nNo backup copy was made."),
               MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    // The folder is reached as a save reaches its folder, before anything is removed or made there.
    if (const int refused = MayWriteIn(dest); refused != 0) {
        reportFailedCopy(dbPath + QStringLiteral(" to ") + dest, withSeparator(dest) + CopyName,
                         CopyOutcome::failed(refused),
                         QStringLiteral("No new backup copy was made; an older copy there stays as it was."));
        return;
    }
    // What an exit killed while it copied left there goes first.
    RemoveExitWorkFiles(dest, IsBackupHalfCopy);
    const auto names = backupNames(dest, dbPath, backupPath, own, whyNoId);
    if (!names)
        return;
    const auto &[destCopy, destBackup] = *names;
    // The older copy there stays until its new copy is complete, so a failure costs no backup already made.
    const auto copy = [&dest](const QString &source, const QString &target) {
        const CopyOutcome outcome = copyReplacing(source, target);
        if ((!outcome.copied && !outcome.cancelled) || outcome.unflushed)
            reportFailedCopy(source + QStringLiteral(" to ") + dest, target, outcome,
                             QStringLiteral("No new backup copy was made; an older copy there stays as it was."));
        pumpEvents();
        return outcome.copied;
    };
    if (QFileInfo(backupPath).isFile()) {
        if (const QString finding = failedCheckOf(nullptr, backupPath); !finding.isEmpty())
            keepBackupCopy(QStringLiteral("The backup file ") + backupPath, finding,
                           QStringLiteral("It was not copied"), destBackup, dest);
        else if (!enoughSpace(backupPath, dest, destBackup) || !copy(backupPath, destBackup))
            return;
    }
    if (enoughSpace(dbPath, dest, destCopy))
        copy(dbPath, destCopy);
}

bool RunExitMaintenance(Connection *cn, const QString &db, const MaintenanceSettingsRec &settings)
{
    // The user was told at start that this catalogue cannot be written.
    if (cn && cn->isOpen() && cn->isReadOnly())
        return true;
    if (db.isEmpty())
        return true; // nothing located to work on
    // Read while the program's connection is open: the steps below close it, and a file damaged meanwhile may not
    // give it again.
    const QString ownId = settings.CopyDb != 0 ? knownIdentity(cn) : QString();
    // A compacted file passed SQLite's check on its way in; any other must pass it before it may replace the
    // backup folder's copies.
    bool checked = false;
    if (settings.Compact != 0) {
        checked = CompactDb(cn, db);
        pumpEvents();
    }
    if (settings.Backup != 0) {
        RecopyDbFile(cn, db);
        pumpEvents();
    }
    const QString backup = BackupPathOf(db);
    if (settings.CopyDb != 0 && !settings.DestFolder.isEmpty()) {
        if (IsDatabaseFolder(settings.DestFolder, db)) {
            msgBox(QStringLiteral("Location of the backup folder is the same as the current \n"
                                  "database folder and a backup copy cannot be created.\n"
                                  "Please change the location of the backup folder in your settings."),
                   MsgButtons::Ok, MsgIcon::Critical);
            return false;
        }
        CopyDbToDestFolder(cn, db, backup, settings.DestFolder, checked, ownId);
        pumpEvents();
    }
    return true;
}

} // namespace vl
