#pragma once

#include <QString>

namespace vl {

// One running copy per user: a lock file in the user's state folder (not the runtime folder, which differs
// between the user's sessions), held for the whole run by an flock on the open file. A lock file nobody holds
// (left by a copy that crashed, or damaged) is taken as it is; the file is removed only by the copy that holds it,
// so no start removes a lock another start has made. A lock file of another user is never taken.
class SingleInstanceLock
{
public:
    enum class Outcome { Locked, HeldByAnother, Failed };

    // Empty folder: the user's state folder (XDG_STATE_HOME, else ~/.local/state), a lock for this computer;
    // where it cannot be made, a name of this user's own in the temporary folder.
    explicit SingleInstanceLock(const QString &folder = {});
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock &) = delete;
    SingleInstanceLock &operator=(const SingleInstanceLock &) = delete;

    Outcome acquire();
    // True when this copy holds the lock.
    bool tryLock() { return acquire() == Outcome::Locked; }
    // Why the lock could not be had (Failed), for the user.
    QString errorText() const { return m_error; }
    QString path() const { return m_path; }

private:
    Outcome fail(const QString &why);

    QString m_path;
    QString m_error;
    int m_fd = -1; // the held lock file
};

} // namespace vl
