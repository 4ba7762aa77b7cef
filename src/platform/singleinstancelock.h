#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace vl {

// One running copy per user: a lock file in the user's state folder (not the runtime folder, which differs
// between the user's sessions), held for the whole run. A lock left by a copy that crashed (also one of a run as
// root with the user's home), or one that holds no readable owner, is taken over.
class SingleInstanceLock
{
public:
    enum class Outcome { Locked, HeldByAnother, Failed };

    // Empty folder: the user's state folder (XDG_STATE_HOME, else ~/.local/state), a lock for this computer;
    // where it cannot be made, a name of this user's own in the temporary folder.
    explicit SingleInstanceLock(const QString &folder = {});
    ~SingleInstanceLock();

    Outcome acquire();
    // True when this copy holds the lock.
    bool tryLock() { return acquire() == Outcome::Locked; }
    // Why the lock could not be had (Failed), for the user.
    QString errorText() const { return m_error; }
    QString path() const { return m_path; }

private:
    Outcome fail(const QString &why);
    // Removes another user's lock whose process on this computer is gone, or that names none; false when it
    // stays.
    bool removeGoneOwnersLock();

    QString m_path;
    QString m_error;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace vl
