#include "support/diskflushfailure.h"

#include <atomic>
#include <cerrno>
#include <dlfcn.h>

namespace {

std::atomic<int> g_error{0};
std::atomic<int> g_failed{0};

using FlushCall = int (*)(int);

int flushThrough(const char *name, int fd)
{
    if (const int error = g_error.load()) {
        ++g_failed;
        errno = error;
        return -1;
    }
    const auto real = reinterpret_cast<FlushCall>(::dlsym(RTLD_NEXT, name));
    return real ? real(fd) : 0;
}

} // namespace

// Defined in the test program, these come before the C library's for the program and for Qt alike.
extern "C" __attribute__((visibility("default"))) int fsync(int fd)
{
    return flushThrough("fsync", fd);
}

extern "C" __attribute__((visibility("default"))) int fdatasync(int fd)
{
    return flushThrough("fdatasync", fd);
}

namespace vl::test {

DiskFlushFailure::DiskFlushFailure(int error)
{
    g_failed = 0;
    g_error = error;
}

DiskFlushFailure::~DiskFlushFailure()
{
    g_error = 0;
}

int DiskFlushFailure::failed() const
{
    return g_failed.load();
}

} // namespace vl::test
