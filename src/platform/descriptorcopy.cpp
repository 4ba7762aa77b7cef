/*
 * Copies between two open descriptors through one buffer, reading a chunk, writing it out and then
 * reporting the running total; both descriptors stay open.
 */
#include "platform/descriptorcopy.h"

#include <QByteArray>

#include <cerrno>
#include <unistd.h>

namespace vl {

int CopyDescriptor(int in, int out, qsizetype chunk, qint64 *copied, const std::function<bool(qint64)> &afterChunk)
{
    // The chunk must be above 0: with an empty buffer read() returns 0, which passes for the end
    // of the input.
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
            // After EINTR error is still 0 and the read is repeated; any other error ends the loop
            // at its condition.
            continue;
        }
        for (ssize_t written = 0; written < n && error == 0;) {
            const ssize_t w = ::write(out, buffer.constData() + written, std::size_t(n - written));
            if (w >= 0)
                written += w;
            else if (errno != EINTR)
                error = errno;
        }
        if (error != 0)
            break;
        // Counted once the chunk is written whole, so after a failed write `out` may hold more
        // bytes than `copied` tells.
        done += n;
        if (afterChunk && !afterChunk(done))
            error = ECANCELED;
    }
    if (copied)
        *copied = done;
    return error;
}

} // namespace vl
