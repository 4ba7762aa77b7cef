#include "platform/rights/singleinstancelock.h"

#include "platform/files/descriptorcopy.h"
#include "platform/files/filefolders.h"
#include "platform/rights/useraccount.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QSysInfo>

#include <algorithm>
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

constexpr int SharedNames = 100;

QString uidText()
{
    return QString::number(::geteuid());
}

// A folder no one but this user may enter or change: this user's, mode 0700, no link.
bool userAlone(const QString &folder)
{
    struct stat st
    {};
    return !folder.isEmpty() && ::lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode)
        && st.st_uid == ::geteuid() && (st.st_mode & 07777) == 0700;
}

QString realRuntimeFolder()
{
    return QStringLiteral("/run/user/") + uidText();
}

// The runtime folder the system gives the account; empty where the tests say there is none.
QString runtimeFolder()
{
    if (!runtimeForTests().isEmpty())
        return runtimeForTests();
    return placeForTests().isEmpty() ? realRuntimeFolder() : QString();
}

QString sharedFolder()
{
    if (!sharedForTests().isEmpty())
        return sharedForTests();
    return placeForTests().isEmpty() ? QStringLiteral("/tmp") : placeForTests();
}

QString sharedName(int n)
{
    return sharedFolder() + QStringLiteral("/velloran-") + uidText()
         + (n == 0 ? QString() : QStringLiteral("-%1").arg(n));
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

// The user's folders in /tmp, and the names there that are in the way (not a folder of the user's alone) with the
// other users who made them. A name another user took is passed over: none can take the user's folder from them.
struct SharedPlaces
{
    QStringList own;
    QStringList taken;
    QStringList owners;
};

SharedPlaces sharedPlaces(bool makeOne)
{
    SharedPlaces places;
    for (int n = 0; n < SharedNames; ++n) {
        const QString folder = sharedName(n);
        struct stat st
        {};
        if (::lstat(QFile::encodeName(folder).constData(), &st) != 0)
            continue;
        if (userAlone(folder)) {
            places.own << folder;
            continue;
        }
        places.taken << folder;
        if (st.st_uid == ::geteuid())
            continue;
        Account account;
        const QString owner = FindAccount(st.st_uid, account) ? QString::fromLocal8Bit(account.name)
                                                              : QStringLiteral("uid %1").arg(st.st_uid);
        if (!places.owners.contains(owner))
            places.owners << owner;
    }
    for (int n = 0; makeOne && places.own.isEmpty() && n < SharedNames; ++n) {
        const QString folder = sharedName(n);
        if ((::mkdir(QFile::encodeName(folder).constData(), 0700) == 0 || errno == EEXIST) && userAlone(folder))
            places.own << folder;
    }
    return places;
}

// A process as a lock file names it: its boot and its start in that boot, so that a later process given the same
// number is not taken for it. Empty when the system does not tell.
QByteArray processStamp(qint64 pid)
{
    QFile boot(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!boot.open(QIODevice::ReadOnly) || !stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray fields = stat.readAll();
    // The process's name, in parentheses, may hold blanks; its start is the 20th field after it.
    const qsizetype nameEnd = fields.lastIndexOf(')');
    const QList<QByteArray> after = fields.mid(nameEnd + 1).simplified().split(' ');
    if (nameEnd < 0 || after.size() < 20)
        return {};
    return boot.readAll().trimmed() + ' ' + after.at(19);
}

QByteArray ownRecord()
{
    return QByteArray::number(qint64(::getpid())) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n'
         + QSysInfo::machineHostName().toUtf8() + '\n' + processStamp(::getpid()) + '\n';
}

bool ownFile(int fd)
{
    struct stat st
    {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

// What a lock file of the user's holds (a little of it); empty for anything else.
QByteArray recordIn(int fd)
{
    if (!ownFile(fd))
        return {};
    char bytes[512];
    const ssize_t read = ::pread(fd, bytes, sizeof bytes, 0);
    return read > 0 ? QByteArray(bytes, qsizetype(read)) : QByteArray();
}

QByteArray recordAt(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray record = recordIn(fd);
    ::close(fd);
    return record;
}

// The record names a copy of this user's that runs on this computer now.
bool namesARunningCopy(const QByteArray &record)
{
    const QList<QByteArray> lines = record.split('\n');
    bool number = false;
    const qint64 pid = lines.value(0).toLongLong(&number);
    if (!number || pid <= 0 || lines.size() < 4 || lines.at(2) != QSysInfo::machineHostName().toUtf8()
        || lines.at(3).isEmpty())
        return false;
    struct stat st
    {};
    if (::stat(QFile::encodeName(QStringLiteral("/proc/%1").arg(pid)).constData(), &st) != 0
        || st.st_uid != ::geteuid())
        return false;
    return processStamp(pid) == lines.at(3);
}

bool writeRecord(int fd)
{
    const QByteArray record = ownRecord();
    return (::ftruncate(fd, 0) != 0 ? errno : WriteWhole(fd, record.constData(), record.size())) == 0;
}

// A copy holds the lock file at path; a file that is not there is nobody's lock.
bool heldThere(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

enum class Try { Locked, Held, Lockless, Failed };

struct Attempt
{
    Try result = Try::Failed;
    int fd = -1;
    QString why;
};

bool locksMissing(int error)
{
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS;
}

// The lock file at path, made where it is missing, locked; what it holds is left as it was.
Attempt lockFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // A holder that ends removes the file it held: the start that opened it meanwhile opens the new one.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd < 0) {
            const int error = errno;
            struct stat there
            {};
            const bool exists = ::lstat(name.constData(), &there) == 0;
            if (error == ELOOP || error == EISDIR || (exists && !S_ISREG(there.st_mode)))
                return {Try::Failed, -1, QStringLiteral("is not a file")};
            if (exists && there.st_uid != ::geteuid())
                return {Try::Failed, -1, QStringLiteral("belongs to another user")};
            if (error == EACCES || error == EROFS)
                return {Try::Failed, -1, QStringLiteral("cannot be created: its folder is not writable")};
            return {Try::Failed, -1, QStringLiteral("cannot be created: %1").arg(qt_error_string(error))};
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
            return {Try::Failed, -1, why};
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            Try result = error == EWOULDBLOCK ? Try::Held : locksMissing(error) ? Try::Lockless : Try::Failed;
            // The empty file made here goes again.
            if (result == Try::Lockless && st.st_size == 0 && IsAt(fd, name.constData()))
                ::unlink(name.constData());
            ::close(fd);
            return {result, -1, QStringLiteral("cannot be locked: %1").arg(qt_error_string(error))};
        }
        if (IsAt(fd, name.constData()))
            return {Try::Locked, fd, {}};
        ::close(fd);
    }
    return {Try::Failed, -1, QStringLiteral("cannot be taken")};
}

// Why no place took the lock, and what to do where another user's names in /tmp are in the way.
QString noPlaceLeft(const QString &state, const QString &homeWhy, const QString &runtime, const SharedPlaces &shared,
                    const QStringList &refused)
{
    QStringList why;
    why << (state.isEmpty() ? QStringLiteral("no state folder can be made in your home")
                            : QDir::toNativeSeparators(lockNameIn(state)) + QLatin1Char(' ') + homeWhy);
    const QString runtimeName = QDir::toNativeSeparators(runtime.isEmpty() ? realRuntimeFolder() : runtime);
    if (!userAlone(runtime))
        why << runtimeName + QStringLiteral(" is not a folder of yours alone");
    why << refused;
    QString advice;
    if (shared.own.isEmpty()) {
        const QString first = QDir::toNativeSeparators(sharedName(0));
        why << QStringLiteral("every name for a folder of yours in %1 is taken: %2 and %2-1 to %2-%3%4")
                   .arg(QDir::toNativeSeparators(sharedFolder()), first)
                   .arg(SharedNames - 1)
                   .arg(shared.owners.isEmpty()
                            ? QStringLiteral(" (none is a folder of yours alone)")
                            : QStringLiteral(", held by ") + shared.owners.join(QStringLiteral(", ")));
        advice = (shared.owners.isEmpty() ? QStringLiteral(" Remove what is at those names")
                                          : QStringLiteral(" Ask the administrator (or %1) to remove those names")
                                                .arg(shared.owners.join(QStringLiteral(", "))))
               + QStringLiteral(", or start Velloran in a desktop session, which gives you %1; then start again.")
                     .arg(runtimeName);
    }
    return QStringLiteral("No lock that keeps one copy running can be had: %1.%2")
        .arg(why.join(QStringLiteral("; ")), advice);
}

} // namespace

SingleInstanceLock::SingleInstanceLock(const QString &folder) : m_folder(folder) {}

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
    release();
}

void SingleInstanceLock::release()
{
    if (m_fd < 0)
        return;
    // Still held, so nobody else can have put another file in its place, nor named another copy in the record.
    if (!m_record.isEmpty() && recordAt(m_record) == ownRecord())
        ::unlink(QFile::encodeName(m_record).constData());
    const QByteArray name = QFile::encodeName(m_path);
    if (IsAt(m_fd, name.constData()))
        ::unlink(name.constData());
    ::close(m_fd);
    m_fd = -1;
    m_record.clear();
}

SingleInstanceLock::Outcome SingleInstanceLock::fail(const QString &why)
{
    m_error = why;
    return Outcome::Failed;
}

SingleInstanceLock::Outcome SingleInstanceLock::failAt(const QString &path, const QString &why)
{
    m_path = path;
    return fail(QStringLiteral("The lock file %1 %2.").arg(QDir::toNativeSeparators(path), why));
}

SingleInstanceLock::Outcome SingleInstanceLock::take(const QString &path, int fd)
{
    if (!writeRecord(fd)) {
        ::close(fd);
        return failAt(path, QStringLiteral("cannot be written: %1").arg(qt_error_string(errno)));
    }
    m_fd = fd;
    m_path = path;
    return Outcome::Locked;
}

SingleInstanceLock::Outcome SingleInstanceLock::acquire()
{
    if (m_fd >= 0)
        return Outcome::Locked;
    m_error.clear();
    if (m_folder.isEmpty())
        return acquireDefault();
    m_path = m_folder + QStringLiteral("/velloran.lock");
    m_notes = m_folder + QStringLiteral("/velloran.saves");
    const Attempt a = lockFile(m_path);
    if (a.result == Try::Held)
        return Outcome::HeldByAnother;
    if (a.result != Try::Locked)
        return failAt(m_path, a.why);
    return take(m_path, a.fd);
}

SingleInstanceLock::Outcome SingleInstanceLock::acquireDefault()
{
    const QString state = userStateFolder();
    const QString runtime = runtimeFolder();
    // Every place a copy may have taken besides the state folder, in the order a start takes them.
    QStringList places;
    if (userAlone(runtime))
        places << lockNameIn(runtime);
    SharedPlaces shared = sharedPlaces(false);
    for (const QString &folder : std::as_const(shared.own))
        places << lockNameIn(folder);
    const auto heldElsewhere = [&places](const QString &except) {
        return std::any_of(places.begin(), places.end(),
                           [&except](const QString &place) { return place != except && heldThere(place); });
    };

    QString homeWhy;
    if (!state.isEmpty()) {
        const QString home = lockNameIn(state);
        m_notes = notesNameIn(state);
        const Attempt a = lockFile(home);
        if (a.result == Try::Held)
            return Outcome::HeldByAnother;
        if (a.result == Try::Failed)
            return failAt(home, a.why);
        if (a.result == Try::Locked) {
            // A copy that started while the home took no locks holds one of the other places, and its record here.
            if (namesARunningCopy(recordIn(a.fd)) || heldElsewhere(home)) {
                ::close(a.fd);
                return Outcome::HeldByAnother;
            }
            return take(home, a.fd);
        }
        homeWhy = a.why;
        // The home's lock service stopped while a copy ran, or that copy holds a place this start would not take.
        if (namesARunningCopy(recordAt(home)))
            return Outcome::HeldByAnother;
    }

    if (shared.own.isEmpty()) {
        shared = sharedPlaces(true);
        for (const QString &folder : std::as_const(shared.own))
            places << lockNameIn(folder);
    }
    QStringList refused;
    for (const QString &place : std::as_const(places)) {
        const Attempt a = lockFile(place);
        if (a.result == Try::Held)
            return Outcome::HeldByAnother;
        if (a.result != Try::Locked) {
            refused << QDir::toNativeSeparators(place) + QLatin1Char(' ') + a.why;
            continue;
        }
        // Again for the home's record: a start that found the home's locks back meanwhile names itself there.
        if (heldElsewhere(place) || (!state.isEmpty() && namesARunningCopy(recordAt(lockNameIn(state))))) {
            ::close(a.fd);
            return Outcome::HeldByAnother;
        }
        if (state.isEmpty())
            m_notes = notesNameIn(QFileInfo(place).path());
        const Outcome taken = take(place, a.fd);
        if (taken == Outcome::Locked && !state.isEmpty()) {
            // Names this copy to the starts that find the home's lock service back, or another runtime folder.
            const QString home = lockNameIn(state);
            const int fd = ::open(QFile::encodeName(home).constData(),
                                  O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
            if (fd >= 0 && ownFile(fd) && writeRecord(fd))
                m_record = home;
            if (fd >= 0)
                ::close(fd);
        }
        return taken;
    }
    return fail(noPlaceLeft(state, homeWhy, runtime, shared, refused));
}

} // namespace vl
