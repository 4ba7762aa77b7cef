#include "platform/files/renamenoreplace.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vl {

namespace {

bool sameEntry(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Where no rename can refuse a taken name: the name is claimed by an empty entry of the source's kind, made only
// where nothing is (mkdir and O_EXCL fail on any taken name), and the rename then replaces that claim alone.
int claimThenRename(int fromDir, const char *from, int toDir, const char *to, bool folder)
{
    struct stat claim
    {};
    if (folder) {
        if (::mkdirat(toDir, to, 0700) != 0 || ::fstatat(toDir, to, &claim, AT_SYMLINK_NOFOLLOW) != 0)
            return errno;
    } else {
        const int fd = ::openat(toDir, to, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return errno;
        const bool known = ::fstat(fd, &claim) == 0;
        ::close(fd);
        if (!known)
            return EIO;
    }
    if (::renameat(fromDir, from, toDir, to) == 0)
        return 0;
    const int error = errno;
    // The claim goes again; whatever else took the name meanwhile stays.
    struct stat now
    {};
    if (::fstatat(toDir, to, &now, AT_SYMLINK_NOFOLLOW) == 0 && sameEntry(now, claim))
        ::unlinkat(toDir, to, folder ? AT_REMOVEDIR : 0);
    return error;
}

} // namespace

int RenameNoReplace(int fromDir, const char *from, int toDir, const char *to)
{
    if (::renameat2(fromDir, from, toDir, to, RENAME_NOREPLACE) == 0)
        return 0;
    // A file system without the flag (a network share, an older one) refuses it this way.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    struct stat source
    {};
    if (::fstatat(fromDir, from, &source, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    const bool folder = S_ISDIR(source.st_mode);
    if (!folder) {
        // A second name fails on a taken one as the flag would; the old name then goes.
        if (::linkat(fromDir, from, toDir, to, 0) == 0) {
            ::unlinkat(fromDir, from, 0);
            return 0;
        }
        // Only a file system without links goes on to the claim.
        if (errno != EPERM && errno != EOPNOTSUPP)
            return errno;
    }
    return claimThenRename(fromDir, from, toDir, to, folder);
}

} // namespace vl
