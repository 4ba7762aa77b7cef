#pragma once

#include <QString>

namespace vl {

// One running copy per user and computer: a lock file in the user's state folder (not the runtime folder, which
// differs between the user's sessions), held for the whole run by an flock on the open file. Where that folder's
// file system takes no lock (a network home without a lock service), the lock is in a folder of the user's alone
// (the runtime folder the system gives the account, else one made in /tmp and checked), and the state folder's
// lock file names the copy that runs, so that a start finds it whichever of those places it would choose itself.
// Every start also looks at each place a copy may have taken when the places were otherwise (a runtime folder
// that came or went, a lock service that started or stopped). A lock file nobody holds (left by a copy that
// crashed, or damaged) is taken as it is; the file is removed only by the copy that holds it, so no start removes a
// lock another start has made. A lock file of another user is never taken.
class SingleInstanceLock
{
public:
    enum class Outcome { Locked, HeldByAnother, Failed };

    // Empty folder: the state folder under the home of the user's account (~/.local/state), a lock for this
    // computer, whatever the environment says, with the places above. Otherwise that folder's lock alone.
    explicit SingleInstanceLock(const QString &folder = {});
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock &) = delete;
    SingleInstanceLock &operator=(const SingleInstanceLock &) = delete;

    // For the tests, who must neither stop a person's running copy nor be stopped by it: the state folder that
    // stands for the account's. Only code sets it (a test program, the tests' build of the program), never the
    // environment of a person's start. Unless placeSharedLocksIn says otherwise, the account's runtime folder is
    // then taken to be missing and that folder stands for /tmp.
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
    // The lock this copy holds, or the one it tried.
    QString path() const { return m_path; }
    // Where the run that holds the lock keeps its notes of unfinished saves: the state folder, which outlives a
    // reboot, else beside the lock.
    QString notesPath() const { return m_notes; }

private:
    Outcome fail(const QString &why);
    Outcome failAt(const QString &path, const QString &why);
    // The lock locked on fd at path becomes this copy's, its record written.
    Outcome take(const QString &path, int fd);
    Outcome acquireDefault();
    void release();

    QString m_folder;
    QString m_path;
    QString m_notes;
    QString m_error;
    // Where the lock this copy holds is not in the state folder, the state folder's file that names the copy.
    QString m_record;
    int m_fd = -1; // the held lock file
};

} // namespace vl
