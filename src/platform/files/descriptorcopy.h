#pragma once

#include <QtGlobal>

#include <functional>

namespace vl {

// The system's error number for a write that did not take all it was given, from errno as the write left it
// (cleared before it): a write that takes nothing sets no errno and counts as a full disk (ENOSPC), so that no
// writer reports a reason left over from an earlier call.
int WriteFailure(int error);

// Writes all of data to fd: a short write goes on with the rest, EINTR is retried, and a write that takes nothing
// is tried a few times more before it counts as a full disk (WriteFailure), so that it neither spins nor passes. 0 when
// all of it was written, else the system's error number.
int WriteWhole(int fd, const char *data, qsizetype size);

// Copies what is left to read on `in` to `out` in chunks of `chunk` bytes, each written whole (WriteWhole) and
// EINTR retried. `copied` gets the bytes copied; afterChunk, when given, hears that count after each chunk and stops
// the copy by returning false. 0 when all of it was copied, ECANCELED when afterChunk stopped it, else the system's
// error number.
int CopyDescriptor(int in, int out, qsizetype chunk, qint64 *copied = nullptr,
                   const std::function<bool(qint64 copied)> &afterChunk = {});

} // namespace vl
