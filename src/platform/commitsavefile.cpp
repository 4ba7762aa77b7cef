#include "platform/commitsavefile.h"

#include <QSaveFile>

#include <cerrno>
#include <unistd.h>

namespace vl {

namespace {

// The system's reason when the file's data did not reach the disk, empty when it did.
QString flushToDisk(QSaveFile &file)
{
    const int fd = file.handle();
    if (fd < 0)
        return {};
    int result;
    do
        result = ::fsync(fd);
    while (result != 0 && errno == EINTR);
    // A file system that cannot flush at all (EINVAL, EROFS on a special file) keeps nothing back either.
    if (result == 0 || errno == EINVAL || errno == EROFS)
        return {};
    return qt_error_string(errno);
}

} // namespace

bool CommitSaveFile(QSaveFile &file, QString *why, QFileDevice::FileError *error)
{
    QString reason;
    QFileDevice::FileError code = QFileDevice::WriteError;
    if (file.isOpen() && file.flush()) {
        reason = flushToDisk(file);
        if (reason.isEmpty()) {
            if (file.commit())
                return true;
            if (why)
                *why = file.errorString();
            if (error)
                *error = file.error();
            return false;
        }
    } else {
        reason = file.errorString();
        code = file.error() != QFileDevice::NoError ? file.error() : QFileDevice::WriteError;
    }
    if (why)
        *why = reason;
    if (error)
        *error = code;
    // Dropping the new file sets the device's error text of its own.
    file.cancelWriting();
    file.commit();
    return false;
}

} // namespace vl
