#include "platform/files/commitsavefile.h"

#include "platform/files/descriptorcopy.h"
#include "platform/files/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vl {

namespace {

// Nothing a flush could keep back: the file system has no cache to write (a special or read-only one).
bool cannotFlush(int error)
{
    return error == EINVAL || error == EROFS;
}

int syncRetrying(int fd)
{
    int result;
    do
        result = ::fsync(fd);
    while (result != 0 && errno == EINTR);
    return result;
}

// 0 when the file's data reached the disk, else the system's error number.
int flushToDisk(int fd)
{
    if (syncRetrying(fd) == 0 || cannotFlush(errno))
        return 0;
    return errno;
}

// A file system may report what it could not store only when the file is closed (a network file system writes
// back at each close of a descriptor). 0 when it went through; after EINTR the descriptor is gone all the same,
// and nothing says the data did not go in.
int closeChecked(int fd)
{
    if (::close(fd) == 0 || errno == EINTR)
        return 0;
    return errno;
}

FileCommit kept(int error)
{
    return {FileCommit::State::Kept, qt_error_string(error), QFileDevice::WriteError, error};
}

// Flushes the folder `name` in `at` (AT_FDCWD and a path too).
bool flushFolderAt(int at, const char *name)
{
    const int fd = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno == EACCES;
    const bool flushed = syncRetrying(fd) == 0 || cannotFlush(errno);
    const int error = errno;
    ::close(fd);
    errno = error;
    return flushed;
}

// After the rename into the folder `name` in `at`: flushed, or in place with the reason the folder could not be
// flushed.
FileCommit renamedInto(int at, const char *name)
{
    if (flushFolderAt(at, name))
        return {FileCommit::State::Replaced, {}, QFileDevice::NoError, 0};
    return {FileCommit::State::Unflushed, qt_error_string(errno), QFileDevice::WriteError, errno};
}

FileCommit renamedInto(const QString &target)
{
    return renamedInto(AT_FDCWD, QFile::encodeName(QFileInfo(target).absolutePath()).constData());
}

} // namespace

QString FileCommit::unflushedWords(const QString &file) const
{
    return QStringLiteral("The file %1 was saved, but its folder could not be flushed to disk: %2.")
        .arg(QDir::toNativeSeparators(file), why);
}

namespace {

// The owner and mode of `old`; a new file (old null) is the process's own, with newMode when given.
int takeLikeness(int fd, const struct stat *old, mode_t newMode)
{
    if (!old) {
        if (newMode != mode_t(-1) && ::fchmod(fd, newMode & 07777) != 0)
            return errno;
        return 0;
    }
    // Whoever may (root) keeps the owner; a user keeps the group where he belongs to it, elsewhere his own group
    // is no wider.
    if (::fchown(fd, old->st_uid, old->st_gid) != 0
        && (errno != EPERM || (::fchown(fd, uid_t(-1), old->st_gid) != 0 && errno != EPERM)))
        return errno;
    // After the owner: a change of owner clears the set-id bits.
    if (::fchmod(fd, old->st_mode & 07777) != 0)
        return errno;
    return 0;
}

// The owner and mode for a file renamed over the entry `name` in `at` as it is: only a plain file there passes on
// its owner and mode. A link goes as a link, so the new file takes nothing of what it points to (a file of root's
// or of another user's), and is new like one in the place of anything else.
int takeLikenessOfEntry(int fd, int at, const char *name, mode_t newMode)
{
    struct stat st
    {};
    if (::fstatat(at, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            return errno;
    } else if (S_ISREG(st.st_mode)) {
        return takeLikeness(fd, &st, newMode);
    }
    return takeLikeness(fd, nullptr, newMode);
}

int closeWrittenFileAt(int fd, int at, const char *name, mode_t newMode)
{
    int error = takeLikenessOfEntry(fd, at, name, newMode);
    if (error == 0)
        error = flushToDisk(fd);
    if (error == 0)
        return closeChecked(fd);
    ::close(fd);
    return error;
}

} // namespace

FileCommit PlaceOver(const QString &from, const QString &to)
{
    const QByteArray fromName = QFile::encodeName(from);
    const QByteArray toName = QFile::encodeName(to);
    const int fd = ::open(fromName.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return kept(errno);
    int error = takeLikenessOfEntry(fd, AT_FDCWD, toName.constData(), mode_t(-1));
    ::close(fd);
    if (error == 0 && std::rename(fromName.constData(), toName.constData()) != 0)
        error = errno;
    if (error != 0)
        return kept(error);
    ForgetNewFile(from);
    return renamedInto(to);
}

bool FlushFolder(const QString &folder)
{
    return flushFolderAt(AT_FDCWD, QFile::encodeName(folder).constData());
}

int CloseWrittenFile(int fd, const QString &target, mode_t newMode)
{
    return closeWrittenFileAt(fd, AT_FDCWD, QFile::encodeName(target).constData(), newMode);
}

FileCommit CommitWrittenFile(int fd, const QString &temporary, const QString &target, mode_t newMode)
{
    const QByteArray tempName = QFile::encodeName(temporary);
    int error = CloseWrittenFile(fd, target, newMode);
    if (error == 0 && std::rename(tempName.constData(), QFile::encodeName(target).constData()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(tempName.constData());
    ForgetNewFile(temporary);
    if (error != 0)
        return kept(error);
    return renamedInto(target);
}

int OpenSaveFile(SaveFile &file, QIODevice::OpenMode mode)
{
    return file.open(mode) ? 0 : errno;
}

FileCommit CommitSaveFile(SaveFile &file)
{
    // The reason is taken before the new file goes.
    const auto dropped = [&file](FileCommit commit) {
        file.dropTemporary();
        return commit;
    };
    if (!file.isOpen() || (file.m_temporary.isEmpty() && !file.m_unnamed))
        return dropped({FileCommit::State::Kept, file.errorString(),
                        file.error() != QFileDevice::NoError ? file.error() : QFileDevice::WriteError, EBADF});
    if (file.m_cancelled)
        return dropped(kept(ECANCELED));
    // Qt writes the buffered rest here and gives the reason of whatever failed before a write that took nothing.
    errno = 0;
    if (file.m_writeError != 0 || !file.flush()) {
        const int error = file.m_writeError != 0 ? file.m_writeError : WriteFailure(errno);
        return dropped({FileCommit::State::Kept, qt_error_string(error),
                        file.QFile::error() != QFileDevice::NoError ? file.QFile::error() : QFileDevice::WriteError,
                        error});
    }
    // Closed on a copy of the descriptor, whose close result Qt would not give.
    const int copy = ::fcntl(file.handle(), F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return dropped(kept(errno));
    if (const int error = closeWrittenFileAt(copy, file.m_folder, file.m_name.constData(), mode_t(-1)); error != 0)
        return dropped(kept(error));
    if (const int error = file.nameTemporary(); error != 0)
        return dropped(kept(error));
    file.QFile::close();
    if (::renameat(file.m_folder, file.m_temporary.constData(), file.m_folder, file.m_name.constData()) != 0) {
        const int error = errno;
        FileCommit failed = dropped(kept(error));
        failed.error = QFileDevice::RenameError;
        return failed;
    }
    file.forgetTemporary();
    return renamedInto(file.m_folder, ".");
}

} // namespace vl
