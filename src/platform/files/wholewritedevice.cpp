/*
 * Hands each write to the file's descriptor whole and keeps the resulting error number for
 * systemError.
 */
#include "platform/files/wholewritedevice.h"

#include "platform/files/descriptorcopy.h"

#include <QFileDevice>

#include <cerrno>

namespace vl {

WholeWriteDevice::WholeWriteDevice(QFileDevice &file) : m_file(file)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

int WholeWriteDevice::writeAll(QFileDevice &file, const char *data, qint64 size)
{
    // Cleared so that a failed flush cannot report an earlier call's number. The flush comes
    // first, or Qt's held bytes would land after these.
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
    m_error = writeAll(m_file, data, size);
    if (m_error == 0)
        return size;
    setErrorString(qt_error_string(m_error));
    return -1;
}

} // namespace vl
