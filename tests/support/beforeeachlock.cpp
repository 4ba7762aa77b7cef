#include "support/beforeeachlock.h"

#include <QMutex>

#include <dlfcn.h>
#include <sys/file.h>
#include <utility>

namespace {

QMutex g_mutex;
std::function<void(int)> g_before;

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
    return real(fd, operation);
}
