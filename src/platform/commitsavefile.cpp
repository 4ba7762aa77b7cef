#include "platform/commitsavefile.h"

#include "platform/descriptorcopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

// The real path a commit writes: a link's target is what is replaced.
QString realTarget(const QString &path)
{
    const QFileInfo written(path);
    const QString real = written.canonicalFilePath();
    return real.isEmpty() ? written.absoluteFilePath() : real;
}

FileCommit kept(int error)
{
    return {FileCommit::State::Kept, qt_error_string(error), QFileDevice::WriteError, error};
}

// After the rename: flushed, or in place with the reason the folder could not be flushed.
FileCommit renamedInto(const QString &target)
{
    if (FlushFolder(QFileInfo(target).absolutePath()))
        return {FileCommit::State::Replaced, {}, QFileDevice::NoError, 0};
    return {FileCommit::State::Unflushed, qt_error_string(errno), QFileDevice::WriteError, errno};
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

} // namespace

int TakeOwnerAndMode(int fd, const QString &target, mode_t newMode)
{
    struct stat st
    {};
    if (::stat(QFile::encodeName(target).constData(), &st) == 0)
        return takeLikeness(fd, &st, newMode);
    if (errno != ENOENT)
        return errno;
    return takeLikeness(fd, nullptr, newMode);
}

namespace {

// TakeOwnerAndMode for a file renamed over the entry at target as it is: only a plain file there passes on its
// owner and mode. A link goes as a link, so the new file takes nothing of what it points to (a file of root's
// or of another user's), and is new like one in the place of anything else.
int takeLikenessOfEntry(int fd, const QString &target, mode_t newMode)
{
    struct stat st
    {};
    if (::lstat(QFile::encodeName(target).constData(), &st) != 0) {
        if (errno != ENOENT)
            return errno;
    } else if (S_ISREG(st.st_mode)) {
        return takeLikeness(fd, &st, newMode);
    }
    return takeLikeness(fd, nullptr, newMode);
}

} // namespace

FileCommit PlaceOver(const QString &from, const QString &to)
{
    const QByteArray fromName = QFile::encodeName(from);
    const QByteArray toName = QFile::encodeName(to);
    const int fd = ::open(fromName.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return kept(errno);
    int error = takeLikenessOfEntry(fd, to, mode_t(-1));
    ::close(fd);
    if (error == 0 && std::rename(fromName.constData(), toName.constData()) != 0)
        error = errno;
    if (error != 0)
        return kept(error);
    return renamedInto(to);
}

bool FlushFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno == EACCES;
    const bool flushed = syncRetrying(fd) == 0 || cannotFlush(errno);
    const int error = errno;
    ::close(fd);
    errno = error;
    return flushed;
}

int CloseWrittenFile(int fd, const QString &target, mode_t newMode)
{
    int error = takeLikenessOfEntry(fd, target, newMode);
    if (error == 0)
        error = flushToDisk(fd);
    if (error == 0)
        return closeChecked(fd);
    ::close(fd);
    return error;
}

FileCommit CommitWrittenFile(int fd, const QString &temporary, const QString &target, mode_t newMode)
{
    const QByteArray tempName = QFile::encodeName(temporary);
    int error = CloseWrittenFile(fd, target, newMode);
    if (error == 0 && std::rename(tempName.constData(), QFile::encodeName(target).constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(tempName.constData());
        return kept(error);
    }
    return renamedInto(target);
}

int OpenSaveFile(QSaveFile &file, QIODevice::OpenMode mode)
{
    errno = 0;
    if (file.open(mode))
        return 0;
    if (errno != 0)
        return errno;
    return QFileInfo(file.fileName()).isDir() ? EISDIR : EIO;
}

FileCommit CommitSaveFile(QSaveFile &file)
{
    // Dropping the new file sets the device's error text of its own, so the reason is taken first.
    const auto dropped = [&file](FileCommit commit) {
        file.cancelWriting();
        file.commit();
        return commit;
    };
    if (!file.isOpen())
        return dropped({FileCommit::State::Kept, file.errorString(),
                        file.error() != QFileDevice::NoError ? file.error() : QFileDevice::WriteError, EBADF});
    // Qt writes the buffered rest here and gives the reason of whatever failed before a write that took nothing.
    errno = 0;
    if (!file.flush()) {
        const int error = WriteFailure(errno);
        return dropped({FileCommit::State::Kept, qt_error_string(error),
                        file.error() != QFileDevice::NoError ? file.error() : QFileDevice::WriteError, error});
    }
    const QString target = realTarget(file.fileName());
    if (const int fd = file.handle(); fd >= 0) {
        int error = TakeOwnerAndMode(fd, target);
        if (error == 0)
            error = flushToDisk(fd);
        // Qt 6.4's commit ignores a failed close and renames all the same, so a duplicate of the descriptor is
        // closed here first.
        if (error == 0) {
            const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
            error = copy < 0 ? errno : closeChecked(copy);
        }
        if (error != 0)
            return dropped(kept(error));
    }
    errno = 0;
    if (!file.commit()) {
        // What fails here is the rename.
        const int error = errno != 0 ? errno : EIO;
        return {FileCommit::State::Kept, file.errorString(), file.error(), error};
    }
    return renamedInto(target);
}

} // namespace vl
