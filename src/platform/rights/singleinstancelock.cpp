#include "platform/rights/singleinstancelock.h"

#include "platform/files/descriptorcopy.h"
#include "platform/files/filefolders.h"
#include "platform/rights/useraccount.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vl {

namespace {

QString &placeForTests()
{
    static QString folder;
    return folder;
}

QString &runtimeForTests()
{
    static QString folder;
    return folder;
}

QString &sharedForTests()
{
    static QString folder;
    return folder;
}

// A folder no one but this user may enter or change: this user's, mode 0700, no link.
bool userAlone(const QString &folder)
{
    struct stat st
    {};
    return ::lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
        && (st.st_mode & 07777) == 0700;
}

// A folder of this user's alone for the lock, never a name another user can take first: the runtime folder the
// system gives the account, where it is the user's; else the first of the user's names in /tmp that is a folder of
// the user's alone or can be made one. A name another user took is passed over. Empty when none is.
QString userLockFolder()
{
    const QString uid = QString::number(::geteuid());
    QString runtime = runtimeForTests().isEmpty() ? QStringLiteral("/run/user/") + uid : runtimeForTests();
    if (userAlone(runtime))
        return runtime;
    const QString shared = sharedForTests().isEmpty() ? QStringLiteral("/tmp") : sharedForTests();
    for (int n = 0; n < 100; ++n) {
        QString folder =
            shared + QStringLiteral("/velloran-") + uid + (n == 0 ? QString() : QStringLiteral("-%1").arg(n));
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) == 0 || errno == EEXIST) {
            if (userAlone(folder))
                return folder;
        }
    }
    return {};
}

// A home shared by several computers holds one lock for each: a copy on another one cannot be seen to have ended.
// The notes of the copy's saves go beside its lock, named the same way.
QString lockNameIn(const QString &folder)
{
    return folder + QStringLiteral("/velloran-%1.lock").arg(QSysInfo::machineHostName());
}

QString notesNameIn(const QString &folder)
{
    return folder + QStringLiteral("/velloran-%1.saves").arg(QSysInfo::machineHostName());
}

// The user's state folder, the same in every session of the user (a desktop's, a console's, an ssh one's),
// whatever runtime folder each has, and whatever HOME or XDG_STATE_HOME a start was given (sudo -E, a script's, a
// person's own setting): under the home of the user's account. Empty when it cannot be made.
QString userStateFolder()
{
    QString base = placeForTests();
    if (base.isEmpty()) {
        const QString account = AccountHome(::geteuid());
        if (!QDir::isAbsolutePath(account))
            return {};
        base = account + QStringLiteral("/.local/state");
    }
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
        m_notes = folder + QStringLiteral("/velloran.saves");
    } else if (const QString state = userStateFolder(); !state.isEmpty()) {
        m_path = lockNameIn(state);
        m_notes = notesNameIn(state);
    } else if (const QString own = userLockFolder(); !own.isEmpty()) {
        m_path = lockNameIn(own);
        m_notes = notesNameIn(own);
    } else {
        m_path = QStringLiteral("/tmp/velloran-%1").arg(::geteuid());
    }
}

void SingleInstanceLock::placeDefaultLocksIn(const QString &stateFolder)
{
    placeForTests() = stateFolder;
}

void SingleInstanceLock::placeSharedLocksIn(const QString &runtimeFolder, const QString &sharedFolder)
{
    runtimeForTests() = runtimeFolder;
    sharedForTests() = sharedFolder;
}

SingleInstanceLock::~SingleInstanceLock()
{
    if (m_fd < 0)
        return;
    // Still held, so nobody else can have put another file in its place.
    const QByteArray name = QFile::encodeName(m_path);
    if (IsAt(m_fd, name.constData()))
        ::unlink(name.constData());
    ::close(m_fd);
}

SingleInstanceLock::Outcome SingleInstanceLock::fail(const QString &why)
{
    m_error = QStringLiteral("The lock file %1 %2.").arg(QDir::toNativeSeparators(m_path), why);
    return Outcome::Failed;
}

SingleInstanceLock::Outcome SingleInstanceLock::acquire()
{
    if (m_fd >= 0)
        return Outcome::Locked;
    m_error.clear();
    if (m_notes.isEmpty())
        return fail(QStringLiteral("cannot be made: that folder and the names after it are not the user's alone"));
    return lockAt(true);
}

SingleInstanceLock::Outcome SingleInstanceLock::lockAt(bool mayMove)
{
    const QByteArray name = QFile::encodeName(m_path);
    // A holder that ends removes the file it held: the start that opened it meanwhile opens the new one.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd < 0) {
            const int error = errno;
            struct stat there
            {};
            const bool exists = ::lstat(name.constData(), &there) == 0;
            if (error == ELOOP || error == EISDIR || (exists && !S_ISREG(there.st_mode)))
                return fail(QStringLiteral("is not a file"));
            if (exists && there.st_uid != ::geteuid())
                return fail(QStringLiteral("belongs to another user"));
            if (error == EACCES || error == EROFS)
                return fail(QStringLiteral("cannot be created: its folder is not writable"));
            return fail(QStringLiteral("cannot be created: %1").arg(qt_error_string(error)));
        }
        struct stat st
        {};
        QString why;
        if (::fstat(fd, &st) != 0)
            why = qt_error_string(errno);
        else if (!S_ISREG(st.st_mode))
            why = QStringLiteral("is not a file");
        else if (st.st_uid != ::geteuid())
            why = QStringLiteral("belongs to another user");
        if (!why.isEmpty()) {
            ::close(fd);
            return fail(why);
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            // A file system without locks (a network home without a lock service): the lock goes to a folder of
            // the user's alone, and the empty file made here goes again.
            if ((error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS) && mayMove) {
                const QString own = userLockFolder();
                if (st.st_size == 0 && IsAt(fd, name.constData()))
                    ::unlink(name.constData());
                ::close(fd);
                if (own.isEmpty())
                    return fail(QStringLiteral("cannot be locked: %1").arg(qt_error_string(error)));
                m_path = lockNameIn(own);
                return lockAt(false);
            }
            ::close(fd);
            if (error == EWOULDBLOCK)
                return Outcome::HeldByAnother;
            return fail(QStringLiteral("cannot be locked: %1").arg(qt_error_string(error)));
        }
        if (!IsAt(fd, name.constData())) {
            ::close(fd);
            continue;
        }
        // Whatever an earlier holder left in it goes: a lock nobody holds names no running copy.
        const QByteArray owner = QByteArray::number(qint64(::getpid())) + '\n'
                               + QCoreApplication::applicationName().toUtf8() + '\n'
                               + QSysInfo::machineHostName().toUtf8() + '\n';
        if (const int error = ::ftruncate(fd, 0) != 0 ? errno : WriteWhole(fd, owner.constData(), owner.size());
            error != 0) {
            ::close(fd);
            return fail(QStringLiteral("cannot be written: %1").arg(qt_error_string(error)));
        }
        m_fd = fd;
        return Outcome::Locked;
    }
    return fail(QStringLiteral("cannot be taken"));
}

} // namespace vl
