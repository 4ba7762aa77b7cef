#include "support/beforeeachlock.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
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
    const QString path = QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).symLinkTarget();
    return QFileInfo(path).absolutePath() == g_lockless;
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

LocksMissing::LocksMissing(const QString &folder)
{
    QMutexLocker lock(&g_mutex);
    g_lockless = QFileInfo(folder).canonicalFilePath();
    g_locksFailed = 0;
}

LocksMissing::~LocksMissing()
{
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
    static const auto real = reinterpret_cast<FlockCall>(::dlsym(RTLD_NEXT, "flock"));
    if ((operation & LOCK_UN) == 0) {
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
