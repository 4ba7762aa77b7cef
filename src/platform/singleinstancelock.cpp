#include "platform/singleinstancelock.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include <unistd.h>

namespace vl {

namespace {

// The user's state folder, the same in every session of the user (a desktop's, a console's, an ssh one's),
// whatever runtime folder each has; empty when it cannot be made.
QString userStateFolder()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    QString folder = base + QStringLiteral("/Velloran");
    if (!QDir().mkpath(folder))
        return {};
    return folder;
}

} // namespace

SingleInstanceLock::SingleInstanceLock(const QString &folder)
{
    if (!folder.isEmpty()) {
        m_path = folder + QStringLiteral("/velloran.lock");
    } else if (const QString state = userStateFolder(); !state.isEmpty()) {
        // A home shared by several computers holds one lock for each: a copy on another one cannot be seen
        // to have ended.
        m_path = state + QStringLiteral("/velloran-%1.lock").arg(QSysInfo::machineHostName());
    } else {
        // The temporary folder is shared by every user: the name carries ours.
        m_path = QDir::tempPath() + QStringLiteral("/velloran-%1.lock").arg(::getuid());
    }
    m_lock = std::make_unique<QLockFile>(m_path);
    m_lock->setStaleLockTime(0); // a lock is stale only when its process is gone
}

SingleInstanceLock::~SingleInstanceLock() = default;

SingleInstanceLock::Outcome SingleInstanceLock::fail(const QString &why)
{
    m_error = QStringLiteral("The lock file %1 %2.").arg(QDir::toNativeSeparators(m_path), why);
    return Outcome::Failed;
}

SingleInstanceLock::Outcome SingleInstanceLock::acquire()
{
    if (m_lock->isLocked())
        return Outcome::Locked;
    m_error.clear();
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (m_lock->tryLock(0))
            return Outcome::Locked;
        switch (m_lock->error()) {
        case QLockFile::LockFailedError:
            break;
        case QLockFile::PermissionError:
            return fail(QStringLiteral("cannot be created: its folder is not writable"));
        default:
            return fail(QStringLiteral("cannot be created"));
        }
        const QFileInfo info(m_path);
        if (!info.isFile())
            return fail(QStringLiteral("is not a file"));
        if (info.ownerId() != ::getuid())
            return fail(QStringLiteral("belongs to another user"));
        qint64 pid = 0;
        QString host, app;
        if (m_lock->getLockInfo(&pid, &host, &app))
            return Outcome::HeldByAnother; // QLockFile has already taken over the lock of a process that is gone
        // An empty or garbled lock names no owner that could still run: it is stale.
        if (!m_lock->removeStaleLockFile())
            return fail(QStringLiteral("is damaged and cannot be removed"));
    }
    return fail(QStringLiteral("cannot be taken"));
}

} // namespace vl
