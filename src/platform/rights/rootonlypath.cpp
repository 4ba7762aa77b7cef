#include "platform/rights/rootonlypath.h"

#include "platform/files/ownedfd.h"
#include "platform/rights/useraccount.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vl {

namespace {

// Another user may write in the folder, and so rename or replace what it holds (unless it is sticky and what it
// holds is root's, which `stickyOk` says may be relied on).
bool othersMayWrite(const struct stat &st, bool stickyOk)
{
    return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && !(stickyOk && (st.st_mode & S_ISVTX) != 0);
}

QString parentOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash > 0 ? path.left(slash) : QStringLiteral("/");
}

QString userName(uid_t uid)
{
    Account account;
    if (FindAccount(uid, account))
        return QString::fromLocal8Bit(account.name);
    return QStringLiteral("user number %1").arg(uid);
}

QString groupName(gid_t gid)
{
    long size = ::sysconf(_SC_GETGR_R_SIZE_MAX);
    std::vector<char> buffer(size_t(size > 0 ? size : 16384));
    for (;;) {
        group entry{};
        group *found = nullptr;
        const int error = ::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found);
        if (error == ERANGE) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        return found ? QString::fromLocal8Bit(entry.gr_name) : QStringLiteral("number %1").arg(gid);
    }
}

} // namespace

bool OnlyRootMayChange(const QByteArray &path, bool shared)
{
    if (!path.startsWith('/'))
        return false;
    char *real = ::realpath(path.constData(), nullptr);
    // Not there yet (a state folder before the first start): root makes it in the nearest folder that is there,
    // which then must let no one else write at all, or someone could make the name first.
    bool missing = false;
    if (!real && errno == ENOENT) {
        // Taken off as the system takes the path: ".." stays a name for the folder above, not a cut in the text.
        QByteArray there = path;
        struct stat st
        {};
        while (::lstat(there.constData(), &st) != 0) {
            if (errno != ENOENT || there == "/")
                return false;
            const qsizetype slash = there.lastIndexOf('/');
            there.truncate(slash > 0 ? slash : 1);
        }
        missing = true;
        real = ::realpath(there.constData(), nullptr);
    }
    if (!real)
        return false;
    QByteArray at(real);
    std::free(real);
    for (bool itself = true;; itself = false) {
        struct stat st
        {};
        // Itself a folder or a file (a configuration file, a program); above it folders.
        if (::lstat(at.constData(), &st) != 0 || !(S_ISDIR(st.st_mode) || (itself && !missing && S_ISREG(st.st_mode)))
            || st.st_uid != 0 || othersMayWrite(st, !itself || (shared && !missing && S_ISDIR(st.st_mode))))
            return false;
        if (at == "/")
            return true;
        const qsizetype slash = at.lastIndexOf('/');
        at.truncate(slash > 0 ? slash : 1);
    }
}

QString WhoElseMayChange(int folder, const QString &path)
{
    QString name = QDir::toNativeSeparators(path);
    // The folders above, each opened from the one below; the given one stays the caller's.
    OwnedFd above;
    int at = folder;
    for (bool itself = true;; itself = false) {
        struct stat st
        {};
        if (::fstat(at, &st) != 0)
            return QStringLiteral("%1 cannot be checked: %2").arg(name, qt_error_string(errno));
        const QString where = itself ? name : QStringLiteral("%1, above it,").arg(name);
        if (st.st_uid != 0)
            return QStringLiteral("%1 belongs to %2, who can rename or replace it").arg(where, userName(st.st_uid));
        if (othersMayWrite(st, !itself))
            return (st.st_mode & S_IWOTH) != 0
                     ? QStringLiteral("%1 can be written by every user").arg(where)
                     : QStringLiteral("%1 can be written by the group %2").arg(where, groupName(st.st_gid));
        OwnedFd up(::openat(at, "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat parent
        {};
        if (!up.isOpen() || ::fstat(up.get(), &parent) != 0)
            return QStringLiteral("the folder above %1 cannot be checked: %2").arg(name, qt_error_string(errno));
        // The root of the file system is its own parent.
        if (parent.st_dev == st.st_dev && parent.st_ino == st.st_ino)
            return {};
        above = std::move(up);
        at = above.get();
        name = parentOf(name);
    }
}

} // namespace vl
