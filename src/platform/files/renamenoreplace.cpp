#include "platform/files/renamenoreplace.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vl {

namespace {

bool sameEntry(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

QByteArray lastName(const char *path)
{
    const char *cut = std::strrchr(path, '/');
    return QByteArray(cut ? cut + 1 : path);
}

// What a file's claim of a name holds: the check of the names of its rename, by which the claim a kill left is
// known as the program's, for that rename alone.
QByteArray claimText(const char *from, const char *to)
{
    const QByteArray names = lastName(from) + '\0' + lastName(to);
    return "Velloran claim " + QCryptographicHash::hash(names, QCryptographicHash::Sha256).toHex().left(32) + '\n';
}

} // namespace

// A plain file of this user's holding the claim's text.

bool ClaimedFor(int fromDir, const char *from, int toDir, const char *to)
{
    const QByteArray text = claimText(from, to);
    // Looked at before it is opened: nothing but a plain file of this user's of the claim's size is read.
    struct stat at
    {};
    struct stat source
    {};
    if (::fstatat(toDir, to, &at, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(at.st_mode) || at.st_uid != ::geteuid()
        || at.st_size != text.size() || ::fstatat(fromDir, from, &source, AT_SYMLINK_NOFOLLOW) != 0
        || !S_ISREG(source.st_mode))
        return false;
    const int fd = ::openat(toDir, to, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat opened
    {};
    QByteArray held(text.size(), '\0');
    const bool same = ::fstat(fd, &opened) == 0 && sameEntry(opened, at);
    const ssize_t got = same ? ::read(fd, held.data(), size_t(held.size())) : -1;
    ::close(fd);
    return got == text.size() && held == text;
}

namespace {

// Where no rename can refuse a taken name: the name is claimed by an empty entry of the source's kind, made only
// where nothing is (mkdir and O_EXCL fail on any taken name), and the rename then replaces that claim alone. A
// file's claim holds its check: where a kill comes before the rename, the same rename finishes later.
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
        const QByteArray text = claimText(from, to);
        // A claim whose check could not be written is only an empty file, as claims were before.
        (void)!::write(fd, text.constData(), size_t(text.size()));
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

int renameUnlessTaken(int fromDir, const char *from, int toDir, const char *to)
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

} // namespace

int RenameNoReplace(int fromDir, const char *from, int toDir, const char *to)
{
    const int result = renameUnlessTaken(fromDir, from, toDir, to);
    // The claim of a rename a kill cut short is the one name this rename may replace.
    if (result == EEXIST && ClaimedFor(fromDir, from, toDir, to))
        return ::renameat(fromDir, from, toDir, to) == 0 ? 0 : errno;
    return result;
}

bool ClaimLeftFor(int fromDir, const char *from, int toDir, const char *to)
{
    struct stat at
    {};
    struct stat source
    {};
    if (::fstatat(toDir, to, &at, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(at.st_mode) || at.st_uid != ::geteuid()
        || ::fstatat(fromDir, from, &source, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(source.st_mode))
        return false;
    return (at.st_size == 0 && at.st_nlink == 1) || ClaimedFor(fromDir, from, toDir, to);
}

int FinishCutRename(int fromDir, const char *from, int toDir, const char *to)
{
    const int result = RenameNoReplace(fromDir, from, toDir, to);
    if (result != EEXIST || !ClaimLeftFor(fromDir, from, toDir, to))
        return result;
    return ::renameat(fromDir, from, toDir, to) == 0 ? 0 : errno;
}

} // namespace vl
