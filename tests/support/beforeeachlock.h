#pragma once

#include <functional>

namespace vl::test {

// While it lives, every flock of this process that asks for a lock (not one that lets it go) first calls
// `before` with the descriptor, on the caller's thread: a test puts there what another program does between a
// file's open and its lock. The call is replaced in the test program itself, so the code under test runs unchanged.
class BeforeEachLock
{
public:
    explicit BeforeEachLock(std::function<void(int fd)> before);
    ~BeforeEachLock();
    BeforeEachLock(const BeforeEachLock &) = delete;
    BeforeEachLock &operator=(const BeforeEachLock &) = delete;
};

} // namespace vl::test
