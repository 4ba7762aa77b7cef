/*
 * Replaces flock for the whole test program and, on request, the fcntl SQLite locks with, so that
 * tests can run code just before a lock or make locks in one folder fail. Constructors fill
 * globals guarded by g_mutex, the replaced calls read them, and destructors empty them. There is
 * one set of globals, so a second object of the same class overwrites what the first one set.
 */
#include "support/beforeeachlock.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <utility>

namespace {

QMutex g_mutex;
std::function<void(int)> g_before;
QString g_lockless;
std::atomic<int> g_locksFailed{0};

bool inLocklessFolder(int fd)
{
    QMutexLocker lock(&g_mutex);
    if (g_lockless.isEmpty())
        return false;
    // The comparison needs g_lockless to be canonical, and matches only files directly in the
    // folder, not in subfolders.
    const QString path = QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).symLinkTarget();
    return QFileInfo(path).absolutePath() == g_lockless;
}

// SQLite's locks are fcntl's, which it calls through a table of its own that it lets a program replace.
int locklessFcntl(int fd, int operation, ...)
{
    va_list args;
    va_start(args, operation);
    void *argument = va_arg(args, void *);
    va_end(args);
    // Unlocking still reaches the real fcntl; only asking for a lock or testing for one fails.
    const bool locks = operation == F_GETLK
                    || ((operation == F_SETLK || operation == F_SETLKW)
                        && static_cast<const struct flock *>(argument)->l_type != F_UNLCK);
    if (locks && inLocklessFolder(fd)) {
        ++g_locksFailed;
        errno = ENOLCK;
        return -1;
    }
    return ::fcntl(fd, operation, argument);
}

void replaceSqlitesFcntl(bool lockless)
{
    sqlite3_vfs *system = sqlite3_vfs_find("unix");
    // A null pointer makes SQLite go back to its own default call.
    if (system && system->xSetSystemCall)
        system->xSetSystemCall(system, "fcntl",
                               lockless ? reinterpret_cast<sqlite3_syscall_ptr>(&locklessFcntl) : nullptr);
}

} // namespace

namespace vl::test {

BeforeEachLock::BeforeEachLock(std::function<void(int fd)> before)
{
    QMutexLocker lock(&g_mutex);
    g_before = std::move(before);
}

BeforeEachLock::~BeforeEachLock()
{
    QMutexLocker lock(&g_mutex);
    g_before = {};
}

LocksMissing::LocksMissing(const QString &folder, Sqlite sqlite)
{
    {
        QMutexLocker lock(&g_mutex);
        g_lockless = QFileInfo(folder).canonicalFilePath();
        g_locksFailed = 0;
    }
    if (sqlite == Sqlite::Too)
        replaceSqlitesFcntl(true);
}

LocksMissing::~LocksMissing()
{
    replaceSqlitesFcntl(false);
    QMutexLocker lock(&g_mutex);
    g_lockless.clear();
}

int LocksMissing::failed() const
{
    return g_locksFailed.load();
}

} // namespace vl::test

extern "C" __attribute__((visibility("default"))) int flock(int fd, int operation) noexcept
{
    using FlockCall = int (*)(int, int);
    // RTLD_NEXT looks past this definition; a plain call would recurse.
    static const auto real = reinterpret_cast<FlockCall>(::dlsym(RTLD_NEXT, "flock"));
    if ((operation & LOCK_UN) == 0) {
        // Copied out so that the mutex is free while the hook runs: an flock made by the hook
        // takes g_mutex again and would deadlock.
        std::function<void(int)> before;
        {
            QMutexLocker lock(&g_mutex);
            before = g_before;
        }
        if (before)
            before(fd);
    }
    if (inLocklessFolder(fd)) {
        ++g_locksFailed;
        errno = ENOLCK;
        return -1;
    }
    return real(fd, operation);
}
