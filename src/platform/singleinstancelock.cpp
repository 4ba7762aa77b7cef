#include "platform/singleinstancelock.h"

#include "platform/filefolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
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
    if (!MakeFolderPath(folder))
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
        if (m_lock->tryLock(0)) {
            // A run as root with the user's home leaves the user a lock the user can take over once it is gone.
            TakeFolderOwner(m_path);
            return Outcome::Locked;
        }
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
        if (info.ownerId() != ::getuid()) {
            // QLockFile cannot remove a lock it may not open for writing, such as one an earlier run as root
            // left in the user's folder.
            if (!removeGoneOwnersLock())
                return fail(QStringLiteral("belongs to another user"));
            continue;
        }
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

bool SingleInstanceLock::removeGoneOwnersLock()
{
    qint64 pid = 0;
    QString host, app;
    // As for the user's own lock, one that names no owner is stale.
    if (m_lock->getLockInfo(&pid, &host, &app) && pid > 0
        && ((!host.isEmpty() && host != QSysInfo::machineHostName()) || ::kill(pid_t(pid), 0) == 0 || errno != ESRCH))
        return false;
    const QByteArray name = QFile::encodeName(m_path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A copy that holds the lock holds this too: only a lock nobody holds goes.
    const bool removed = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(name.constData()) == 0;
    ::close(fd);
    return removed;
}

} // namespace vl
