#pragma once

#include <QtGlobal>

#include <functional>

namespace vl {

// Copies what is left to read on `in` to `out` in chunks of `chunk` bytes, each write taken whole (a short write is
// written again) and EINTR retried. `copied` gets the bytes copied; afterChunk, when given, hears that count after
// each chunk and stops the copy by returning false. 0 when all of it was copied, ECANCELED when afterChunk stopped
// it, else the system's error number.
int CopyDescriptor(int in, int out, qsizetype chunk, qint64 *copied = nullptr,
                   const std::function<bool(qint64 copied)> &afterChunk = {});

} // namespace vl
