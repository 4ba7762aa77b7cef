#pragma once

#include <QtGlobal>
#include <functional>

namespace vl::test {

// How far a piece of work raises the process's peak resident memory above what it holds before: the kernel's
// high-water mark, reset first (Linux 4.0 and later). A fault lets the heap keep what it frees, so a repeat
// is measured from where the last one left off.
class PeakMemory
{
public:
    // The rise in MB, or -1 where the kernel does not let the mark be reset.
    static qint64 riseMb(const std::function<void()> &work);
};

} // namespace vl::test
