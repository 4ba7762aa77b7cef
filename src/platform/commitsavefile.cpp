#include "platform/commitsavefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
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

// The system's reason when the file's data did not reach the disk, empty when it did.
QString flushToDisk(QSaveFile &file)
{
    const int fd = file.handle();
    if (fd < 0)
        return {};
    if (syncRetrying(fd) == 0 || cannotFlush(errno))
        return {};
    return qt_error_string(errno);
}

// A file system may report what it could not store only when the file is closed (a network file system writes
// back at each close of a descriptor). Qt 6.4's commit ignores a failed close and renames all the same, so a
// duplicate of the descriptor is closed here first; the system's reason, empty when it went through.
QString closeChecked(QSaveFile &file)
{
    const int fd = file.handle();
    if (fd < 0)
        return {};
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return qt_error_string(errno);
    // After EINTR the descriptor is gone all the same, and nothing says the data did not go in.
    if (::close(copy) == 0 || errno == EINTR)
        return {};
    return qt_error_string(errno);
}

// The folder the save file's rename went into: a link's target is what QSaveFile replaces.
QString folderOf(const QSaveFile &file)
{
    const QFileInfo written(file.fileName());
    const QString real = written.canonicalFilePath();
    return QFileInfo(real.isEmpty() ? written.absoluteFilePath() : real).absolutePath();
}

} // namespace

bool FlushFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool flushed = syncRetrying(fd) == 0 || cannotFlush(errno);
    const int error = errno;
    ::close(fd);
    errno = error;
    return flushed;
}

bool CommitSaveFile(QSaveFile &file, QString *why, QFileDevice::FileError *error)
{
    const auto failed = [why, error](const QString &reason, QFileDevice::FileError code) {
        if (why)
            *why = reason;
        if (error)
            *error = code;
        return false;
    };
    // Dropping the new file sets the device's error text of its own, so the reason is taken first.
    const auto dropped = [&file, &failed](const QString &reason, QFileDevice::FileError code) {
        failed(reason, code);
        file.cancelWriting();
        file.commit();
        return false;
    };
    if (!file.isOpen() || !file.flush())
        return dropped(file.errorString(),
                       file.error() != QFileDevice::NoError ? file.error() : QFileDevice::WriteError);
    QString reason = flushToDisk(file);
    if (reason.isEmpty())
        reason = closeChecked(file);
    if (!reason.isEmpty())
        return dropped(reason, QFileDevice::WriteError);
    if (!file.commit())
        return failed(file.errorString(), file.error());
    if (!FlushFolder(folderOf(file)))
        return failed(qt_error_string(errno), QFileDevice::WriteError);
    return true;
}

} // namespace vl
