/*
 * Writes bytes to a file so that they either all arrive or the system's error code comes back,
 * with 0 for success. SaveFileWhole opens, writes and commits in that order, each step running
 * only if the one before succeeded.
 */
#include "platform/wholewritedevice.h"

#include "platform/commitsavefile.h"
#include "platform/descriptorcopy.h"

#include <QSaveFile>

#include <cerrno>

namespace vl {

int SaveFileWhole(const QString &path, const QByteArray &bytes, QString *why)
{
    QSaveFile file(path);
    QString reason;
    int error = OpenSaveFile(file, QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (error != 0) {
        reason = file.errorString();
    } else if ((error = WholeWriteDevice::writeAll(file, bytes.constData(), bytes.size())) != 0) {
        reason = qt_error_string(error);
        file.cancelWriting();
    } else if (const FileCommit commit = CommitSaveFile(file); !commit.inPlace()) {
        error = commit.systemError;
        reason = commit.why;
    }
    // On success the caller's text is set too, to an empty one.
    if (why)
        *why = reason;
    return error;
}

WholeWriteDevice::WholeWriteDevice(QFileDevice &file) : m_file(file)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

int WholeWriteDevice::writeAll(QFileDevice &file, const char *data, qint64 size)
{
    // Flushing first keeps the order, as the bytes then go straight to the descriptor, past Qt's
    // buffer.
    errno = 0;
    if (!file.flush())
        return WriteFailure(errno);
    const int fd = file.handle();
    return fd < 0 ? EBADF : WriteWhole(fd, data, size);
}

qint64 WholeWriteDevice::readData(char *, qint64)
{
    return -1;
}

qint64 WholeWriteDevice::writeData(const char *data, qint64 size)
{
    // Reports the full size or -1, never a part.
    m_error = writeAll(m_file, data, size);
    if (m_error == 0)
        return size;
    setErrorString(qt_error_string(m_error));
    return -1;
}

} // namespace vl
