#pragma once

namespace vl::test {

// While it lives, every flush of a file to disk in this process (fsync, fdatasync: the program's own and Qt's)
// fails with `error`, as a network file system reports data it could not store (EIO, EDQUOT). The calls are
// replaced in the test program itself, so that the code under test and Qt run unchanged.
class DiskFlushFailure
{
public:
    explicit DiskFlushFailure(int error);
    ~DiskFlushFailure();
    DiskFlushFailure(const DiskFlushFailure &) = delete;
    DiskFlushFailure &operator=(const DiskFlushFailure &) = delete;

    // How many flushes failed so far.
    int failed() const;
};

} // namespace vl::test
