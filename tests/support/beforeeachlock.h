#pragma once

#include <QString>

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

// While it lives, every flock of a file in `folder` fails with ENOLCK, as on a network file system that takes no
// lock; with Sqlite::Too every lock SQLite asks of the system there as well.
class LocksMissing
{
public:
    enum class Sqlite { Spared, Too };
    explicit LocksMissing(const QString &folder, Sqlite sqlite = Sqlite::Spared);
    ~LocksMissing();
    LocksMissing(const LocksMissing &) = delete;
    LocksMissing &operator=(const LocksMissing &) = delete;

    // How many locks failed so far.
    int failed() const;
};

} // namespace vl::test
