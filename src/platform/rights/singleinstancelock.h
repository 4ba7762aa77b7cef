#pragma once

#include <QString>

namespace vl {

// One running copy per user: a lock file in the user's state folder (not the runtime folder, which differs
// between the user's sessions), held for the whole run by an flock on the open file. Where that folder's file
// system takes no lock (a network home without a lock service) or there is none, the lock is in a folder of the
// user's alone: the runtime folder the system gives the account, else one made in /tmp and checked. A lock file nobody holds
// (left by a copy that crashed, or damaged) is taken as it is; the file is removed only by the copy that holds it,
// so no start removes a lock another start has made. A lock file of another user is never taken.
class SingleInstanceLock
{
public:
    enum class Outcome { Locked, HeldByAnother, Failed };

    // Empty folder: the state folder under the home of the user's account (~/.local/state), a lock for this
    // computer, whatever the environment says; where it cannot be made or locked, a folder of the user's alone.
    explicit SingleInstanceLock(const QString &folder = {});
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock &) = delete;
    SingleInstanceLock &operator=(const SingleInstanceLock &) = delete;

    // For the tests, who must neither stop a person's running copy nor be stopped by it: the state folder that
    // stands for the account's. Only code sets it (a test program, the tests' build of the program), never the
    // environment of a person's start.
    static void placeDefaultLocksIn(const QString &stateFolder);
    // The variable through which the tests give their build of the program that folder; the shipped program reads
    // no such variable.
    static constexpr const char *TestsStateVariable = "VL_TEST_STATE_HOME";
    // For the tests: what stands for the account's runtime folder and for /tmp.
    static void placeSharedLocksIn(const QString &runtimeFolder, const QString &sharedFolder);

    Outcome acquire();
    // True when this copy holds the lock.
    bool tryLock() { return acquire() == Outcome::Locked; }
    // Why the lock could not be had (Failed), for the user.
    QString errorText() const { return m_error; }
    QString path() const { return m_path; }
    // Where the run that holds the lock keeps its notes of unfinished saves: the state folder, which outlives a
    // reboot, else beside the lock.
    QString notesPath() const { return m_notes; }

private:
    Outcome fail(const QString &why);
    Outcome lockAt(bool mayMove);

    QString m_path;
    QString m_notes;
    QString m_error;
    int m_fd = -1; // the held lock file
};

} // namespace vl
