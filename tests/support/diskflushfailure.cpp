#include "support/diskflushfailure.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<int> g_error{0};
std::atomic<bool> g_onlyFolders{false};
std::atomic<int> g_failed{0};

std::atomic<int> g_closeError{0};
std::atomic<int> g_closeFailed{0};
QString g_closeFolder;

std::atomic<bool> g_logging{false};
QMutex g_logMutex;
QList<vl::test::DiskFlush> g_log;
std::function<void(const QString &)> g_atFolder;

using FdCall = int (*)(int);

QString pathOf(int fd)
{
    return QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).symLinkTarget();
}

bool isFolder(int fd)
{
    struct stat st
    {};
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

FdCall realCall(const char *name)
{
    return reinterpret_cast<FdCall>(::dlsym(RTLD_NEXT, name));
}

int flushThrough(FdCall real, int fd, bool fileSystem = false)
{
    const bool folder = !fileSystem && isFolder(fd);
    if (g_logging.load()) {
        const int saved = errno;
        const QString path = pathOf(fd);
        std::function<void(const QString &)> atFolder;
        {
            QMutexLocker lock(&g_logMutex);
            g_log.append({path, folder, fileSystem});
            atFolder = g_atFolder;
        }
        if (folder && atFolder)
            atFolder(path);
        errno = saved;
    }
    if (const int error = g_error.load(); error != 0 && (folder || !g_onlyFolders.load())) {
        ++g_failed;
        errno = error;
        return -1;
    }
    return real ? real(fd) : 0;
}

bool closeFails(int fd)
{
    if (g_closeError.load() == 0)
        return false;
    const int mode = ::fcntl(fd, F_GETFL);
    if (mode < 0 || (mode & O_ACCMODE) == O_RDONLY || isFolder(fd))
        return false;
    return QFileInfo(pathOf(fd)).absolutePath() == g_closeFolder;
}

} // namespace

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
    return flushThrough(real, fd, true);
}

extern "C" __attribute__((visibility("default"))) int close(int fd)
{
    static const FdCall real = realCall("close");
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

DiskFlushLog::DiskFlushLog(std::function<void(const QString &folder)> atFolder)
{
    QMutexLocker lock(&g_logMutex);
    g_log.clear();
    g_atFolder = std::move(atFolder);
    g_logging = true;
}

DiskFlushLog::~DiskFlushLog()
{
    g_logging = false;
    QMutexLocker lock(&g_logMutex);
    g_atFolder = nullptr;
}

QList<DiskFlush> DiskFlushLog::flushes() const
{
    QMutexLocker lock(&g_logMutex);
    return g_log;
}

QStringList DiskFlushLog::folders() const
{
    QStringList out;
    for (const DiskFlush &f : flushes())
        if (f.folder)
            out << f.path;
    return out;
}

} // namespace vl::test
