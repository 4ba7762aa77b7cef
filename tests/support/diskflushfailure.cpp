/*
 * Stands in for the system's file calls in the whole test process and makes them fail, fall short,
 * wait or be logged. Each replacement looks at process-wide switches, matches its descriptor or
 * name against a stored path where the fault is tied to one, and otherwise passes the call to the
 * next definition found with dlsym. The classes at the end only turn these switches on when made
 * and off when destroyed. That state is shared, so two live objects of the same class overwrite
 * each other's settings, and the first to end switches the fault off for both.
 */
#include "support/diskflushfailure.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Both the switch and the errno to report: 0 means flushes go through, so a fault needs a nonzero
// error. The other error variables here work the same way.
std::atomic<int> g_error{0};
std::atomic<bool> g_onlyFolders{false};
std::atomic<int> g_failed{0};

std::atomic<int> g_closeError{0};
std::atomic<int> g_closeFailed{0};
// A plain string without a lock: the constructor writes it before it sets g_closeError, and
// closeFails reads it only after seeing that nonzero. Changing it while the switch is on would
// race with closes in other threads.
QString g_closeFolder;

std::atomic<bool> g_logging{false};
// Guards g_log and the three hooks below it, since flushes and renames may come from several
// threads.
QMutex g_logMutex;
QList<vl::test::DiskFlush> g_log;
std::function<void(const QString &)> g_atFolder;
std::function<void(const QString &)> g_atFileSystem;
std::function<void(const QString &)> g_atFile;

using FdCall = int (*)(int);

// The system keeps a link for each open descriptor, whose target is the real path with symbolic
// links resolved. Paths compared with this result must therefore be canonical too.
QString pathOf(int fd)
{
    return QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).symLinkTarget();
}

bool isFolder(int fd)
{
    struct stat st
    {};
    // A descriptor that cannot be examined counts as no folder.
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

FdCall realCall(const char *name)
{
    return reinterpret_cast<FdCall>(::dlsym(RTLD_NEXT, name));
}

// Notes the flush and calls its hook first, then decides on failure, so a flush that is made to
// fail is still in the log. With EIO for folders only, fsync of a file reaches the system, while
// fsync of its folder returns -1 with EIO.
int flushThrough(FdCall real, int fd, bool fileSystem = false)
{
    // syncfs may be asked through a folder's descriptor; it must not pass for a flush of that
    // folder, or a folders-only failure would hit it and folders() would list it.
    const bool folder = !fileSystem && isFolder(fd);
    if (g_logging.load()) {
        const int saved = errno;
        const QString path = pathOf(fd);
        // The hooks are copied under the lock and called after it is released, because a hook that
        // asks the log for its flushes takes the same non-recursive mutex and would otherwise
        // deadlock.
        std::function<void(const QString &)> atFolder, atFileSystem, atFile;
        {
            QMutexLocker lock(&g_logMutex);
            g_log.append({path, folder, fileSystem});
            atFolder = g_atFolder;
            atFileSystem = g_atFileSystem;
            atFile = g_atFile;
        }
        if (folder && atFolder)
            atFolder(path);
        if (fileSystem && atFileSystem)
            atFileSystem(path);
        if (!folder && !fileSystem && atFile)
            atFile(path);
        // Looking up the path and running a hook can change errno, which the caller should see
        // only as the flush itself leaves it.
        errno = saved;
    }
    if (const int error = g_error.load(); error != 0 && (folder || !g_onlyFolders.load())) {
        ++g_failed;
        errno = error;
        return -1;
    }
    // Without a next definition to call, the flush counts as done.
    return real ? real(fd) : 0;
}

// Picks descriptors open for writing on a file directly in the folder: with /t/a stored, /t/a/f
// matches and /t/a/b/f does not. It has to be asked while the descriptor is still open, as its
// mode and path are gone after the close.
bool closeFails(int fd)
{
    if (g_closeError.load() == 0)
        return false;
    const int mode = ::fcntl(fd, F_GETFL);
    // O_RDONLY is 0 and no bit of its own, so the access mode must be masked out and compared;
    // write-only and read-write both pass on to the folder check.
    if (mode < 0 || (mode & O_ACCMODE) == O_RDONLY || isFolder(fd))
        return false;
    return QFileInfo(pathOf(fd)).absolutePath() == g_closeFolder;
}

std::atomic<int> g_readError{0};
std::atomic<int> g_readFailed{0};
QString g_readFile;

bool readFails(int fd)
{
    // The switch is tested first, so reads pay for the path lookup only while a failure is set.
    return g_readError.load() != 0 && pathOf(fd) == g_readFile;
}

std::atomic<bool> g_shortWrites{false};
std::atomic<int> g_writesShortened{0};
int g_writeMost = 0;
QString g_writeFolder;

std::atomic<int> g_writeError{0};
std::atomic<int> g_writesFailed{0};
QString g_failingWriteFolder;

// Only the immediate parent is compared, so files in subfolders are left alone. errno is put back
// because the write may still go on to the system.
bool isFileIn(int fd, const QString &folder)
{
    const int saved = errno;
    const bool in = !isFolder(fd) && QFileInfo(pathOf(fd)).absolutePath() == folder;
    errno = saved;
    return in;
}

bool writeIsShort(int fd, size_t size)
{
    // A write that already fits is neither cut nor counted: with a limit of 4, a write of 10 bytes
    // is shortened and one of 4 is not. With a limit of 0, only an empty write gets past.
    return g_shortWrites.load() && size > size_t(g_writeMost) && isFileIn(fd, g_writeFolder);
}

bool writeFails(int fd)
{
    return g_writeError.load() != 0 && isFileIn(fd, g_failingWriteFolder);
}

std::atomic<int> g_listError{0};
std::atomic<int> g_listFailed{0};
int g_listNames = 0;
QString g_listFolder;
// Guards g_listed only; the folder and the number of names are set before g_listError turns the
// failure on.
QMutex g_listMutex;
QHash<DIR *, int> g_listed; // names given so far by each listing of the folder

// Whether this listing of the folder stops here; counts the name it gives otherwise.
bool listStops(DIR *dir)
{
    if (g_listError.load() == 0)
        return false;
    const int saved = errno;
    const bool ofFolder = pathOf(::dirfd(dir)) == g_listFolder;
    errno = saved;
    if (!ofFolder)
        return false;
    QMutexLocker lock(&g_listMutex);
    // A listing seen for the first time starts at 0. With g_listNames at 2, the first two calls
    // pass and the third stops; "." and ".." use up the count like other names. The count then
    // stays put, so further calls on the same listing stop as well.
    int &given = g_listed[dir];
    if (given >= g_listNames) {
        ++g_listFailed;
        return true;
    }
    ++given;
    return false;
}

// A rename that went through, noted by the real path of its new name.
void noteRename(int result, int dirfd, const char *to)
{
    if (result != 0 || !g_logging.load())
        return;
    const int saved = errno;
    QString name = QFile::decodeName(to);
    // A relative name counts from the folder behind dirfd; with AT_FDCWD it stays relative, and
    // QFileInfo resolves it against the current folder.
    if (!name.startsWith(QLatin1Char('/')) && dirfd != AT_FDCWD)
        name = pathOf(dirfd) + QLatin1Char('/') + name;
    const QFileInfo info(name);
    // Only the folder is made canonical. Resolving the whole path would follow a new name that is
    // itself a symbolic link and note its target instead.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    {
        QMutexLocker lock(&g_logMutex);
        g_log.append({folder + QLatin1Char('/') + info.fileName(), false, false, true});
    }
    errno = saved;
}

std::atomic<int> g_deleteError{0};
std::atomic<int> g_deleteFailed{0};
QString g_deleteFailing;
std::atomic<bool> g_holding{false};
std::atomic<int> g_held{0};
QString g_holdPrefix;

QString pathAt(int dirfd, const char *name)
{
    const QString n = QFile::decodeName(name);
    // An absolute name ignores dirfd, as it does in the system calls. A name relative to the
    // current folder is returned as given.
    return n.startsWith(QLatin1Char('/')) || dirfd == AT_FDCWD ? n : pathOf(dirfd) + QLatin1Char('/') + n;
}

std::atomic<bool> g_noExchange{false};
QMutex g_renameMutex;
std::function<void(const QString &)> g_afterRename;

// Calls the hook the slot holds, if any, with the path of the name a call gave, errno left as the call left it.
void callRenameHook(const std::function<void(const QString &)> &slot, int dirfd, const char *to)
{
    // Copied under the lock and called outside it: a hook that renames or links something comes
    // back through here and would block on the mutex.
    std::function<void(const QString &)> hook;
    {
        QMutexLocker lock(&g_renameMutex);
        hook = slot;
    }
    const int saved = errno;
    if (hook)
        hook(pathAt(dirfd, to));
    errno = saved;
}

void afterRename(int result, int dirfd, const char *to)
{
    // Tied to the missing exchange: the hook runs only after renames that succeeded while
    // g_noExchange is set.
    if (result == 0 && g_noExchange.load())
        callRenameHook(g_afterRename, dirfd, to);
}

std::atomic<int> g_noReplaceError{0};
// Has an effect only together with a nonzero g_noReplaceError, as the places that read it test
// both.
std::atomic<bool> g_noLinks{false};
std::function<void(const QString &)> g_beforeMove;

// Before a rename or link that goes on to the system while renames without replacing are missing.
void beforeMove(int dirfd, const char *to)
{
    if (g_noReplaceError.load() != 0)
        callRenameHook(g_beforeMove, dirfd, to);
}

using RenameCall = int (*)(const char *, const char *);
using RenameAtCall = int (*)(int, const char *, int, const char *);
using RenameAt2Call = int (*)(int, const char *, int, const char *, unsigned int);

} // namespace

// Default visibility lets shared libraries such as Qt bind to this definition. The hook before the
// move sees the old state; after the call the rename is logged before the later hook runs, so
// flushes made by that hook stand after it in the log.
extern "C" __attribute__((visibility("default"))) int rename(const char *from, const char *to) noexcept
{
    // RTLD_NEXT searches the libraries after this program, so it does not find this function
    // again. The static keeps the result, making the lookup once.
    static const auto real = reinterpret_cast<RenameCall>(::dlsym(RTLD_NEXT, "rename"));
    beforeMove(AT_FDCWD, to);
    const int result = real(from, to);
    noteRename(result, AT_FDCWD, to);
    afterRename(result, AT_FDCWD, to);
    return result;
}

extern "C" __attribute__((visibility("default"))) int renameat(int fromDir, const char *from, int toDir,
                                                               const char *to) noexcept
{
    static const auto real = reinterpret_cast<RenameAtCall>(::dlsym(RTLD_NEXT, "renameat"));
    beforeMove(toDir, to);
    const int result = real(fromDir, from, toDir, to);
    noteRename(result, toDir, to);
    afterRename(result, toDir, to);
    return result;
}

extern "C" __attribute__((visibility("default"))) int renameat2(int fromDir, const char *from, int toDir,
                                                                const char *to, unsigned int flags) noexcept
{
    static const auto real = reinterpret_cast<RenameAt2Call>(::dlsym(RTLD_NEXT, "renameat2"));
    // Refused before beforeMove, so the hooks do not see a call that never reaches the system. A
    // plain rename tried afterwards as a fallback carries no such flag and goes through.
    if (g_noExchange.load() && (flags & RENAME_EXCHANGE) != 0) {
        errno = EINVAL;
        return -1;
    }
    if (const int error = g_noReplaceError.load(); error != 0 && (flags & RENAME_NOREPLACE) != 0) {
        errno = error;
        return -1;
    }
    beforeMove(toDir, to);
    const int result = real(fromDir, from, toDir, to, flags);
    noteRename(result, toDir, to);
    afterRename(result, toDir, to);
    return result;
}

extern "C" __attribute__((visibility("default"))) int linkat(int fromDir, const char *from, int toDir, const char *to,
                                                             int flags) noexcept
{
    using LinkAtCall = int (*)(int, const char *, int, const char *, int);
    static const auto real = reinterpret_cast<LinkAtCall>(::dlsym(RTLD_NEXT, "linkat"));
    // Both settings are needed: with links kept, linkat still works as the fallback for a rename
    // that must not replace. A link that goes through is not noted in the log.
    if (g_noReplaceError.load() != 0 && g_noLinks.load()) {
        errno = EPERM;
        return -1;
    }
    beforeMove(toDir, to);
    return real(fromDir, from, toDir, to, flags);
}

namespace {

std::atomic<bool> g_noUnnamed{false};

bool unnamedRefused(int flags)
{
    // O_TMPFILE includes the O_DIRECTORY bit, so the whole mask is compared; testing for any
    // common bit would also refuse ordinary opens of a folder.
    return (flags & O_TMPFILE) == O_TMPFILE
        && (g_noUnnamed.load() || (g_noReplaceError.load() != 0 && g_noLinks.load()));
}

using OpenAtCall = int (*)(int, const char *, int, ...);

} // namespace

// openat64 is the same call on a 64-bit system: both names lead here.
extern "C" __attribute__((visibility("default"))) int openat(int dirfd, const char *path, int flags, ...)
{
    static const auto real = reinterpret_cast<OpenAtCall>(::dlsym(RTLD_NEXT, "openat"));
    va_list args;
    va_start(args, flags);
    // Callers pass a mode only when a file may be created, and reading an argument that was not
    // passed is undefined. Otherwise 0 is handed on, which the system ignores.
    const mode_t mode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(args, mode_t) : 0;
    va_end(args);
    if (unnamedRefused(flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return real(dirfd, path, flags, mode);
}

extern "C" __attribute__((visibility("default"), alias("openat"))) int openat64(int dirfd, const char *path, int flags,
                                                                                ...);

extern "C" __attribute__((visibility("default"))) int link(const char *from, const char *to) noexcept
{
    // Goes through the replacement above, so link gets the same refusal and the same hook as
    // linkat.
    return linkat(AT_FDCWD, from, AT_FDCWD, to, 0);
}

extern "C" __attribute__((visibility("default"))) int unlinkat(int dirfd, const char *name, int flags) noexcept
{
    using UnlinkAtCall = int (*)(int, const char *, int);
    static const auto real = reinterpret_cast<UnlinkAtCall>(::dlsym(RTLD_NEXT, "unlinkat"));
    // The path is worked out only while a failure or a hold is set. The failure is looked at
    // first, so a path that matches both fails at once without waiting.
    if (g_deleteError.load() != 0 || g_holding.load()) {
        const int saved = errno;
        const QString path = pathAt(dirfd, name);
        if (g_deleteError.load() != 0 && path == g_deleteFailing) {
            ++g_deleteFailed;
            errno = g_deleteError.load();
            return -1;
        }
        if (g_holding.load() && path.startsWith(g_holdPrefix)) {
            // Counted before the wait, so a test can watch waited() to learn that a deletion has
            // arrived, and then call release(). The loop looks again every 2 milliseconds and
            // blocks only the deleting thread.
            ++g_held;
            while (g_holding.load())
                ::usleep(2000);
        }
        errno = saved;
    }
    return real(dirfd, name, flags);
}

extern "C" __attribute__((visibility("default"))) ssize_t read(int fd, void *buffer, size_t size)
{
    using ReadCall = ssize_t (*)(int, void *, size_t);
    static const auto real = reinterpret_cast<ReadCall>(::dlsym(RTLD_NEXT, "read"));
    if (readFails(fd)) {
        ++g_readFailed;
        errno = g_readError.load();
        return -1;
    }
    return real(fd, buffer, size);
}

extern "C" __attribute__((visibility("default"))) ssize_t write(int fd, const void *buffer, size_t size)
{
    using WriteCall = ssize_t (*)(int, const void *, size_t);
    static const auto real = reinterpret_cast<WriteCall>(::dlsym(RTLD_NEXT, "write"));
    // A failure takes precedence over shortening, so a file that matches both writes nothing and
    // returns -1.
    if (writeFails(fd)) {
        ++g_writesFailed;
        errno = g_writeError.load();
        return -1;
    }
    if (writeIsShort(fd, size)) {
        ++g_writesShortened;
        if (g_writeMost == 0)
            return 0;
        // The system gets only the first bytes and returns their number, so the caller sees an
        // ordinary short write and has to send the rest itself.
        size = size_t(g_writeMost);
    }
    return real(fd, buffer, size);
}

namespace {

// One body for the two entry types. A null result means either the end or an error, and only errno
// tells them apart, so it is set just before returning.
template <typename Entry>
Entry *readThrough(const char *name, DIR *dir)
{
    using ReadDirCall = Entry *(*)(DIR *);
    const auto real = reinterpret_cast<ReadDirCall>(::dlsym(RTLD_NEXT, name));
    if (listStops(dir)) {
        errno = g_listError.load();
        return nullptr;
    }
    return real(dir);
}

} // namespace

extern "C" __attribute__((visibility("default"))) dirent *readdir(DIR *dir)
{
    return readThrough<dirent>("readdir", dir);
}

extern "C" __attribute__((visibility("default"))) dirent64 *readdir64(DIR *dir)
{
    return readThrough<dirent64>("readdir64", dir);
}

extern "C" __attribute__((visibility("default"))) int closedir(DIR *dir)
{
    using CloseDirCall = int (*)(DIR *);
    static const auto real = reinterpret_cast<CloseDirCall>(::dlsym(RTLD_NEXT, "closedir"));
    if (g_listError.load() != 0) {
        QMutexLocker lock(&g_listMutex);
        // The address of a closed listing can be given to a later one, which would then inherit
        // its count. It is removed before the real call, since afterwards another thread might
        // already own that address.
        g_listed.remove(dir);
    }
    return real(dir);
}

// Defined in the test program, these come before the C library's for the program and for Qt alike.
extern "C" __attribute__((visibility("default"))) int fsync(int fd)
{
    static const FdCall real = realCall("fsync");
    return flushThrough(real, fd);
}

extern "C" __attribute__((visibility("default"))) int fdatasync(int fd)
{
    static const FdCall real = realCall("fdatasync");
    return flushThrough(real, fd);
}

extern "C" __attribute__((visibility("default"))) int syncfs(int fd) noexcept
{
    static const FdCall real = realCall("syncfs");
    // Marked as a file system flush, which keeps it out of the folder handling whatever the
    // descriptor refers to.
    return flushThrough(real, fd, true);
}

extern "C" __attribute__((visibility("default"))) int close(int fd)
{
    static const FdCall real = realCall("close");
    // Decided beforehand, but the file is really closed, so no descriptor leaks. Only a successful
    // result is turned into the error; a genuine failure keeps its own errno.
    const bool fail = closeFails(fd);
    const int result = real ? real(fd) : -1;
    if (fail && result == 0) {
        ++g_closeFailed;
        errno = g_closeError.load();
        return -1;
    }
    return result;
}

namespace vl::test {

DiskFlushFailure::DiskFlushFailure(int error, Flushes which)
{
    g_failed = 0;
    g_onlyFolders = which == Flushes::OfFolders;
    // Set last, so no flush can meet the new error with the old scope. The destructor clears it
    // first for the same reason.
    g_error = error;
}

DiskFlushFailure::~DiskFlushFailure()
{
    g_error = 0;
    g_onlyFolders = false;
}

int DiskFlushFailure::failed() const
{
    return g_failed.load();
}

FileCloseFailure::FileCloseFailure(const QString &folder, int error)
{
    // canonicalFilePath gives an empty string for a path that does not exist, so the folder has to
    // be there before this object is made.
    g_closeFolder = QFileInfo(folder).canonicalFilePath();
    g_closeFailed = 0;
    g_closeError = error;
}

FileCloseFailure::~FileCloseFailure()
{
    g_closeError = 0;
}

int FileCloseFailure::failed() const
{
    return g_closeFailed.load();
}

FileReadFailure::FileReadFailure(const QString &file, int error)
{
    // The file itself is resolved here, links included, so it must exist already.
    g_readFile = QFileInfo(file).canonicalFilePath();
    g_readFailed = 0;
    g_readError = error;
}

FileReadFailure::~FileReadFailure()
{
    g_readError = 0;
}

int FileReadFailure::failed() const
{
    return g_readFailed.load();
}

ShortWrites::ShortWrites(const QString &folder, int most)
{
    g_writeFolder = QFileInfo(folder).canonicalFilePath();
    g_writeMost = most;
    g_writesShortened = 0;
    // Turned on only once folder, limit and count are in place.
    g_shortWrites = true;
}

ShortWrites::~ShortWrites()
{
    g_shortWrites = false;
}

int ShortWrites::shortened() const
{
    return g_writesShortened.load();
}

FailingWrites::FailingWrites(const QString &folder, int error)
{
    g_failingWriteFolder = QFileInfo(folder).canonicalFilePath();
    g_writesFailed = 0;
    g_writeError = error;
}

FailingWrites::~FailingWrites()
{
    g_writeError = 0;
}

int FailingWrites::failed() const
{
    return g_writesFailed.load();
}

FolderListFailure::FolderListFailure(const QString &folder, int error, int names)
{
    g_listFolder = QFileInfo(folder).canonicalFilePath();
    g_listNames = names;
    g_listFailed = 0;
    {
        QMutexLocker lock(&g_listMutex);
        // Drops counts left from an earlier object, so each listing starts from 0 names.
        g_listed.clear();
    }
    g_listError = error;
}

FolderListFailure::~FolderListFailure()
{
    g_listError = 0;
}

int FolderListFailure::failed() const
{
    return g_listFailed.load();
}

// Starts with an empty log and turns logging on last, so a flush that is noted finds its hooks in
// place.
DiskFlushLog::DiskFlushLog(std::function<void(const QString &folder)> atFolder,
                           std::function<void(const QString &path)> atFileSystem,
                           std::function<void(const QString &path)> atFile)
{
    QMutexLocker lock(&g_logMutex);
    g_log.clear();
    g_atFolder = std::move(atFolder);
    g_atFileSystem = std::move(atFileSystem);
    g_atFile = std::move(atFile);
    g_logging = true;
}

DiskFlushLog::~DiskFlushLog()
{
    // The entries stay until the next log is made; only the hooks are dropped, and with them
    // whatever they captured.
    g_logging = false;
    QMutexLocker lock(&g_logMutex);
    g_atFolder = nullptr;
    g_atFileSystem = nullptr;
    g_atFile = nullptr;
}

QList<DiskFlush> DiskFlushLog::flushes() const
{
    QMutexLocker lock(&g_logMutex);
    // Returns a copy, so callers can go through it while other threads add to the log.
    return g_log;
}

// Replays the log in order: a rename marks its folder as pending and a later flush of that folder
// clears it. Renaming to /a/x, flushing /a, then renaming to /a/y leaves /a/y. Of several renames
// into one folder the last name remains, and a file system flush clears nothing.
QStringList DiskFlushLog::unflushedRenames() const
{
    QHash<QString, QString> pending; // by folder
    for (const DiskFlush &f : flushes()) {
        if (f.renamed)
            pending.insert(QFileInfo(f.path).absolutePath(), f.path);
        else if (f.folder)
            pending.remove(QFileInfo(f.path).canonicalFilePath());
    }
    QStringList out = pending.values();
    // The hash gives its values in no fixed order; sorting makes the result comparable in a test.
    out.sort();
    return out;
}

QStringList DiskFlushLog::folders() const
{
    QStringList out;
    for (const DiskFlush &f : flushes())
        if (f.folder)
            out << f.path;
    return out;
}

RenameExchangeMissing::RenameExchangeMissing(std::function<void(const QString &to)> afterRename)
{
    {
        QMutexLocker lock(&g_renameMutex);
        g_afterRename = std::move(afterRename);
    }
    // The hook is stored before the switch goes on, so the first rename that sees the switch also
    // finds the hook.
    g_noExchange = true;
}

RenameExchangeMissing::~RenameExchangeMissing()
{
    g_noExchange = false;
    QMutexLocker lock(&g_renameMutex);
    g_afterRename = {};
}

RenameNoReplaceMissing::RenameNoReplaceMissing(int error, Links links,
                                               std::function<void(const QString &to)> beforeMove)
{
    {
        QMutexLocker lock(&g_renameMutex);
        g_beforeMove = std::move(beforeMove);
    }
    g_noLinks = links == Links::Missing;
    // Must be nonzero to have an effect, since refusals, missing links and the hook all depend on
    // it. It comes last, after the link setting and the hook.
    g_noReplaceError = error;
}

RenameNoReplaceMissing::~RenameNoReplaceMissing()
{
    g_noReplaceError = 0;
    g_noLinks = false;
    QMutexLocker lock(&g_renameMutex);
    g_beforeMove = {};
}

DeletionFailure::DeletionFailure(const QString &path, int error)
{
    const QFileInfo info(path);
    // Only the parent is resolved, since a deletion removes a link itself and not its target. With
    // /l a link to /data, the path /l/f is stored as /data/f, so the parent must exist while the
    // file need not.
    g_deleteFailing = QFileInfo(info.absolutePath()).canonicalFilePath() + QLatin1Char('/') + info.fileName();
    g_deleteFailed = 0;
    g_deleteError = error;
}

DeletionFailure::~DeletionFailure()
{
    g_deleteError = 0;
}

int DeletionFailure::failed() const
{
    return g_deleteFailed.load();
}

DeletionHold::DeletionHold(const QString &prefix)
{
    const QFileInfo info(prefix);
    // A plain text prefix: /data/old also holds /data/old.1 and /data/old/x. The name need not
    // exist yet, but its parent must.
    g_holdPrefix = QFileInfo(info.absolutePath()).canonicalFilePath() + QLatin1Char('/') + info.fileName();
    g_held = 0;
    g_holding = true;
}

void DeletionHold::release()
{
    // Can be called more than once; the destructor calls it too, so a deletion still waiting goes
    // on when the object ends.
    g_holding = false;
}

int DeletionHold::waited() const
{
    return g_held.load();
}

UnnamedFilesMissing::UnnamedFilesMissing()
{
    g_noUnnamed = true;
}

UnnamedFilesMissing::~UnnamedFilesMissing()
{
    g_noUnnamed = false;
}

} // namespace vl::test
