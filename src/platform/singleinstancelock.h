#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace vl {

// One running copy per user: a lock file in the user's runtime folder, held for the whole run. A lock
// left by a copy that crashed is taken over.
class SingleInstanceLock
{
public:
    // Empty folder: the user's runtime folder (the temporary folder where there is none).
    explicit SingleInstanceLock(const QString &folder = {});
    ~SingleInstanceLock();

    // False when another copy holds the lock.
    bool tryLock();
    QString path() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace vl
