#include "platform/runasperson.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <algorithm>
#include <cstdlib>
#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vl {

namespace {

struct Account
{
    QByteArray name;
    gid_t group = 0;
    QString home;
};

// The user's entry in the account database; errno 0 when there is none.
bool findAccount(uid_t uid, Account &out)
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size_t(size > 0 ? size : 16384));
    for (;;) {
        passwd entry{};
        passwd *found = nullptr;
        const int error = ::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found);
        if (error == ERANGE) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (!found) {
            errno = error;
            return false;
        }
        out = {QByteArray(entry.pw_name), entry.pw_gid, QFile::decodeName(entry.pw_dir)};
        return true;
    }
}

std::vector<gid_t> groupsOf(const Account &account)
{
    int count = 32;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    while (::getgrouplist(account.name.constData(), account.group, groups.data(), &count) < 0) {
        groups.resize(size_t(count) + 32);
        count = int(groups.size());
    }
    groups.resize(size_t(count));
    std::sort(groups.begin(), groups.end());
    groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
    return groups;
}

std::vector<gid_t> currentGroups()
{
    std::vector<gid_t> groups(size_t(std::max(::getgroups(0, nullptr), 0)));
    groups.resize(size_t(std::max(::getgroups(int(groups.size()), groups.data()), 0)));
    std::sort(groups.begin(), groups.end());
    groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
    return groups;
}

// Every id is the person's and root's cannot be had again.
bool isThePerson(uid_t uid, const Account &account, const std::vector<gid_t> &groups)
{
    uid_t ru = 0, eu = 0, su = 0;
    gid_t rg = 0, eg = 0, sg = 0;
    if (::getresuid(&ru, &eu, &su) != 0 || ::getresgid(&rg, &eg, &sg) != 0)
        return false;
    if (ru != uid || eu != uid || su != uid || rg != account.group || eg != account.group || sg != account.group)
        return false;
    std::vector<gid_t> held = currentGroups();
    std::vector<gid_t> wanted = groups;
    // The system may or may not list the primary group among the others.
    for (auto *list : {&held, &wanted})
        list->erase(std::remove(list->begin(), list->end(), account.group), list->end());
    return held == wanted && ::setresuid(0, 0, 0) != 0;
}

// A folder of root's that no one else can write, rename or replace: root owns it and every folder above it, and
// none of them lets another user write (a folder above may be a shared one with the sticky bit, where only an
// entry's owner moves it).
bool onlyRootMayChange(const QByteArray &path)
{
    if (!path.startsWith('/'))
        return false;
    char *real = ::realpath(path.constData(), nullptr);
    if (!real)
        return false;
    QByteArray at(real);
    std::free(real);
    for (bool itself = true;; itself = false) {
        struct stat st
        {};
        if (::lstat(at.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != 0)
            return false;
        if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (itself || (st.st_mode & S_ISVTX) == 0))
            return false;
        if (at == "/")
            return true;
        const qsizetype slash = at.lastIndexOf('/');
        at.truncate(slash > 0 ? slash : 1);
    }
}

QString because(const QString &what)
{
    return what + QStringLiteral(": ") + qt_error_string(errno);
}

} // namespace

QString RunAsProgramFolderOwner(const QString &programFolder)
{
    if (::geteuid() != 0)
        return {};
    const QString folder = QDir::toNativeSeparators(programFolder);
    struct stat st
    {};
    if (::stat(QFile::encodeName(programFolder).constData(), &st) != 0)
        return because(QStringLiteral("Run as root, Velloran runs as the owner of its folder; the owner of %1 cannot "
                                      "be seen")
                           .arg(folder));
    Account account;
    if (!findAccount(st.st_uid, account)) {
        if (errno != 0)
            return because(
                QStringLiteral("Run as root, Velloran runs as the owner of its folder; the owner of %1 cannot be "
                               "looked up")
                    .arg(folder));
        // Without an account there is no home to keep the settings in, and the folder's numbers may be
        // anybody's.
        return QStringLiteral("Run as root, Velloran runs as the owner of its folder; %1 belongs to user number %2, "
                              "who has no account on this computer.")
            .arg(folder)
            .arg(st.st_uid);
    }
    if (st.st_uid != 0) {
        const std::vector<gid_t> groups = groupsOf(account);
        if (::setgroups(groups.size(), groups.data()) != 0
            || ::setresgid(account.group, account.group, account.group) != 0
            || ::setresuid(st.st_uid, st.st_uid, st.st_uid) != 0)
            return because(QStringLiteral("Run as root, Velloran runs as the owner of its folder; it cannot take the "
                                          "rights of %1")
                               .arg(QString::fromLocal8Bit(account.name)));
        if (!isThePerson(st.st_uid, account, groups)) {
            errno = EPERM;
            return because(QStringLiteral("Run as root, Velloran runs as the owner of its folder; it did not get "
                                          "exactly the rights of %1")
                               .arg(QString::fromLocal8Bit(account.name)));
        }
    }
    // Root keeps a folder of its environment that only root can change (a home of its own a test or a
    // script gave it); anything another user could change is the account database's home, or Qt's default.
    const bool keptForRoot = st.st_uid == 0;
    if (!keptForRoot || !onlyRootMayChange(qgetenv("HOME")))
        qputenv("HOME", QFile::encodeName(account.home));
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        if (!keptForRoot || !onlyRootMayChange(qgetenv(name)))
            qunsetenv(name);
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat rt
    {};
    if (!runtime.isEmpty()
        && (::lstat(runtime.constData(), &rt) != 0 || !S_ISDIR(rt.st_mode) || rt.st_uid != st.st_uid))
        qunsetenv("XDG_RUNTIME_DIR");
    // Qt fixes the folder of its dialogs' settings at its first use, which may have come with the start's HOME.
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    const QString config = configHome.isEmpty() ? QFile::decodeName(qgetenv("HOME")) + QStringLiteral("/.config")
                                                : QFile::decodeName(configHome);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config);
    return {};
}

} // namespace vl
