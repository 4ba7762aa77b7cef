/*
 * Copies bytes between descriptors that stay open for the caller: each chunk read goes through
 * WriteWhole before the next read, and the first error but EINTR ends the copy.
 */
#include "platform/files/descriptorcopy.h"

#include <QByteArray>

#include <cerrno>
#include <unistd.h>

namespace vl {

int WriteFailure(int error)
{
    return error != 0 ? error : ENOSPC;
}

int WriteWhole(int fd, const char *data, qsizetype size)
{
    // Writes in a row that take nothing before the file counts as full: no progress is never success.
    constexpr int idleTries = 3;
    int idle = 0;
    for (qsizetype done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, std::size_t(size - done));
        if (n > 0) {
            done += n;
            // Only empty writes in a row count: 0, 0, 5 bytes, 0 leaves idle at 1.
            idle = 0;
        } else if (n == 0) {
            if (++idle == idleTries)
                return WriteFailure(0);
        } else if (errno != EINTR) {
            return WriteFailure(errno);
        }
    }
    return 0;
}

int CopyDescriptor(int in, int out, qsizetype chunk, qint64 *copied, const std::function<bool(qint64)> &afterChunk)
{
    // chunk must be above 0: a read into an empty buffer returns 0, which passes for the end of
    // input.
    QByteArray buffer(chunk, Qt::Uninitialized);
    qint64 done = 0;
    int error = 0;
    while (error == 0) {
        const ssize_t n = ::read(in, buffer.data(), std::size_t(buffer.size()));
        if (n == 0)
            break;
        if (n < 0) {
            if (errno != EINTR)
                error = errno;
            continue;
        }
        error = WriteWhole(out, buffer.constData(), n);
        if (error != 0)
            break;
        // Counted only once written whole, so after a failed write out may hold more bytes than
        // copied tells.
        done += n;
        if (afterChunk && !afterChunk(done))
            error = ECANCELED;
    }
    if (copied)
        *copied = done;
    return error;
}

} // namespace vl
