#include "platform/rights/runasperson.h"

#include "platform/files/ownedfd.h"
#include "platform/files/savefile.h"
#include "platform/rights/displayowner.h"
#include "platform/rights/terminalrelay.h"
#include "platform/rights/useraccount.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vl {

namespace {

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

// The rule the refusals below follow, then what stands in its way.
QString ownersRule(const QString &rest)
{
    return QStringLiteral("Run as root, Velloran runs as the owner of its folder; ") + rest;
}

QString because(const QString &what)
{
    return what + QStringLiteral(": ") + qt_error_string(errno);
}

// Qt's settings follow HOME and XDG_CONFIG_HOME as they are now; Qt may have fixed its folder before.
void settingsUnderHome()
{
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    const QString config = configHome.isEmpty() ? QFile::decodeName(qgetenv("HOME")) + QStringLiteral("/.config")
                                                : QFile::decodeName(configHome);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config);
}

// An entry of this kind (S_IFSOCK, S_IFREG) of the user's own at an absolute path, not a link to one.
bool usersOwn(const QByteArray &path, uid_t uid, mode_t kind)
{
    struct stat st
    {};
    return path.startsWith('/') && ::lstat(path.constData(), &st) == 0 && (st.st_mode & S_IFMT) == kind
        && st.st_uid == uid;
}

// The person's own session bus, where the person's session has one; else none at all. Without an address D-Bus
// would start a bus of its own for the display (autolaunch), which would stay after the program.
QByteArray sessionBusOf(uid_t uid)
{
    QByteArray given = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (given.startsWith("unix:path=")) {
        QByteArray path = given.mid(int(sizeof "unix:path=") - 1);
        if (const qsizetype comma = path.indexOf(','); comma >= 0)
            path.truncate(comma);
        if (usersOwn(path, uid, S_IFSOCK))
            return given;
    }
    const QByteArray runtime = "/run/user/" + QByteArray::number(uid) + "/bus";
    return usersOwn(runtime, uid, S_IFSOCK) ? "unix:path=" + runtime : QByteArray("disabled:");
}

// A plain file of the person's own, not a link, a FIFO or another's file that the person may read.
bool thePersonsFile(const QByteArray &path, uid_t uid)
{
    return usersOwn(path, uid, S_IFREG);
}

// Of the caller's variables, those a desktop program needs and the person may have: the display, the locale, the
// kind of terminal and the time zone. Secrets, agents, history files, the loader's and the toolkits' settings stay
// with the caller.
bool takenAlong(const QByteArray &name)
{
    for (const char *kept : {"DISPLAY", "TERM", "TZ", "LANG", "LANGUAGE"})
        if (name == kept)
            return true;
#ifdef __SANITIZE_ADDRESS__
    // A sanitizer build is a developer's: its own settings (leak suppressions) hold for the person's run too.
    for (const char *kept : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (name == kept)
            return true;
#endif
    return name.startsWith("LC_");
}

// The environment the person's program starts with, set afresh as sudo's env_reset and runuser -l set it: the
// account's home, names, shell and a secure PATH, the person's own runtime folder, X authority file and session bus,
// and of the caller's only what takenAlong() keeps. HOME decides nothing of root's: it is the account's.
std::vector<QByteArray> freshEnvironment(uid_t uid, const Account &account)
{
    std::vector<QByteArray> fresh;
    for (char **entry = environ; entry && *entry; ++entry) {
        const QByteArray variable(*entry);
        if (const qsizetype equals = variable.indexOf('='); equals > 0 && takenAlong(variable.left(equals)))
            fresh.push_back(variable);
    }
    if (const QByteArray authority = qgetenv("XAUTHORITY"); thePersonsFile(authority, uid))
        fresh.push_back("XAUTHORITY=" + authority);
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat rt
    {};
    if (!runtime.isEmpty() && ::lstat(runtime.constData(), &rt) == 0 && S_ISDIR(rt.st_mode) && rt.st_uid == uid)
        fresh.push_back("XDG_RUNTIME_DIR=" + runtime);
    fresh.push_back("DBUS_SESSION_BUS_ADDRESS=" + sessionBusOf(uid));
    fresh.push_back("HOME=" + QFile::encodeName(account.home));
    fresh.push_back("USER=" + account.name);
    fresh.push_back("LOGNAME=" + account.name);
    fresh.push_back("SHELL=" + (account.shell.isEmpty() ? QByteArray("/bin/sh") : account.shell));
    fresh.push_back("PATH=/usr/local/bin:/usr/bin:/bin");
    return fresh;
}

// This process's environment becomes the fresh one, for what runs in it before Qt (a refusal's window).
void takeTheEnvironment(const std::vector<QByteArray> &fresh)
{
    ::clearenv();
    for (const QByteArray &variable : fresh) {
        const qsizetype equals = variable.indexOf('=');
        ::setenv(variable.left(equals).constData(), variable.constData() + equals + 1, 1);
    }
    settingsUnderHome();
}

// The program starts over as the person with the fresh environment, as sudo and runuser start a program: nothing
// of root's environment stays in its memory or its /proc/PID/environ. The file is the one running now, whatever
// its name leads to meanwhile. A logout that comes meanwhile waits for the new run's handlers.
QString startOverAsThePerson(int argc, char **argv, const Account &account)
{
    const std::vector<QByteArray> fresh = freshEnvironment(::geteuid(), account);
    std::vector<char *> arguments(argv, argv + argc);
    arguments.push_back(nullptr);
    std::vector<char *> variables;
    variables.reserve(fresh.size() + 1);
    for (const QByteArray &variable : fresh)
        variables.push_back(const_cast<char *>(variable.constData()));
    variables.push_back(nullptr);
    // Root started it: it leaves no core file, as no other run of root's does.
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    sigset_t ending, before;
    sigemptyset(&ending);
    for (const int s : {SIGTERM, SIGHUP, SIGINT})
        sigaddset(&ending, s);
    ::sigprocmask(SIG_BLOCK, &ending, &before);
    ::execve("/proc/self/exe", arguments.data(), variables.data());
    const int saved = errno;
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    errno = saved;
    return because(ownersRule(
        QStringLiteral("it cannot start over with the rights of %1").arg(QString::fromLocal8Bit(account.name))));
}

// The folder the program runs from, open (O_PATH), into fd; its path from the running program itself. Empty when
// it could be opened and holds the program that runs, else why not.
QString openProgramFolder(OwnedFd &fd, QString &path)
{
    char self[PATH_MAX + 1] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, PATH_MAX);
    if (length <= 0)
        return because(ownersRule(QStringLiteral("its own folder cannot be found")));
    const QByteArray program(self, length);
    const qsizetype slash = program.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? program.left(slash) : QByteArray("/");
    path = QFile::decodeName(folder);
    fd.reset(::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!fd.isOpen())
        return because(ownersRule(QStringLiteral("%1 cannot be opened").arg(QDir::toNativeSeparators(path))));
    // Moved or replaced since the program was started from it (the name then leads elsewhere, or nowhere).
    struct stat running
    {
    }, there{};
    if (::stat("/proc/self/exe", &running) != 0
        || ::fstatat(fd.get(), program.constData() + slash + 1, &there, AT_SYMLINK_NOFOLLOW) != 0
        || running.st_dev != there.st_dev || running.st_ino != there.st_ino)
        return ownersRule(
            QStringLiteral("%1 no longer holds the program that runs.").arg(QDir::toNativeSeparators(path)));
    return {};
}

// Takes the account's rights (user, group and other groups, every id, with no way back) in a session of its own,
// away from root's terminal. Empty when it did, else why not.
QString becomeThePerson(uid_t uid, const Account &account)
{
    const QString name = QString::fromLocal8Bit(account.name);
    if (!LeaveTheTerminal())
        return because(ownersRule(QStringLiteral("it cannot leave root's terminal for the rights of %1").arg(name)));
    const std::vector<gid_t> groups = groupsOf(account);
    if (::setgroups(groups.size(), groups.data()) != 0 || ::setresgid(account.group, account.group, account.group) != 0
        || ::setresuid(uid, uid, uid) != 0)
        return because(ownersRule(QStringLiteral("it cannot take the rights of %1").arg(name)));
    if (!isThePerson(uid, account, groups)) {
        errno = EPERM;
        return because(ownersRule(QStringLiteral("it did not get exactly the rights of %1").arg(name)));
    }
    EndWithTheTerminalsPart();
    return {};
}

// What to do instead, said with every refusal of a run by root.
QString whatToDo(const QString &folder)
{
    return QStringLiteral("\nRun Velloran as yourself from a folder of yours (for example a copy in your home), or "
                          "give the folder %1 to your account.")
        .arg(folder);
}

// A folder of root's: the run would stay root, which it never does. Where the folder lies inside a person's
// folder, that is said too, since giving it to the person is then the natural way.
QString rootsFolderRefusal(const QString &path)
{
    const QString folder = QDir::toNativeSeparators(path);
    QString inside;
    for (QString above = QFileInfo(path).path(); !above.isEmpty(); above = QFileInfo(above).path()) {
        struct stat st
        {};
        Account account;
        if (::stat(QFile::encodeName(above).constData(), &st) == 0 && st.st_uid != 0
            && FindAccount(st.st_uid, account)) {
            inside = QStringLiteral(" inside %1, a folder of %2's")
                         .arg(QDir::toNativeSeparators(above), QString::fromLocal8Bit(account.name));
            break;
        }
        if (above == u"/")
            break;
    }
    return QStringLiteral("Velloran does not run as root. Run as root, it runs as the owner of its folder, and %1 is "
                          "a folder of root's%2.")
               .arg(folder, inside)
         + whatToDo(folder);
}

// The person who logged in (the audit login uid, which su and sudo keep and only root may set); 0 where it is
// root or unset.
uid_t loggedInPerson()
{
    QFile file(QStringLiteral("/proc/self/loginuid"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    const qulonglong uid = file.readAll().trimmed().toULongLong(&ok);
    return ok && uid != 0 && uid < qulonglong(uid_t(-1)) ? uid_t(uid) : 0;
}

// Once the run is the person: whether the display it names is one the person may be shown a message on, a local
// X server of the person's own or root's (a display manager's, which carries the person's desktop). The person's
// own rights and key decide whether it lets the window in.
bool thePersonsDisplay(uid_t uid)
{
    const DisplayOwner owner = OwnerOfDisplay(qgetenv("DISPLAY"));
    return owner.kind == DisplayOwner::Local && (owner.uid == uid || owner.uid == 0);
}

// The X authority file the window would read: where it is not a plain file of the person's (a FIFO would hold the
// start for good, another's file is not the person's key), there is no window.
bool thePersonsAuthority(uid_t uid, const Account &account)
{
    const QByteArray named = qgetenv("XAUTHORITY");
    if (!named.isEmpty())
        return thePersonsFile(named, uid);
    const QByteArray usual = QFile::encodeName(account.home) + "/.Xauthority";
    struct stat st
    {};
    return ::lstat(usual.constData(), &st) != 0 || thePersonsFile(usual, uid);
}

// A refusal's window holds nothing to save: a logout, a hang-up or Ctrl+C ends it at once with the refusal's exit
// code, also while its display is slow to answer or stalled.
void endsAtOnceOnALogout()
{
    struct sigaction ending
    {};
    ending.sa_handler = [](int) { ::_exit(1); };
    sigemptyset(&ending.sa_mask);
    for (const int s : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(s, &ending, nullptr);
}

QString settle(int argc, char **argv)
{
    OwnedFd fd;
    QString path;
    if (QString why = openProgramFolder(fd, path); !why.isEmpty())
        return why + whatToDo(QDir::toNativeSeparators(path));
    const QString folder = QDir::toNativeSeparators(path);
    struct stat st
    {};
    if (::fstat(fd.get(), &st) != 0)
        return because(ownersRule(QStringLiteral("the owner of %1 cannot be seen").arg(folder))) + whatToDo(folder);
    if (st.st_uid == 0)
        return rootsFolderRefusal(path);
    Account account;
    if (!FindAccount(st.st_uid, account)) {
        if (errno != 0)
            return because(ownersRule(QStringLiteral("the owner of %1 cannot be looked up").arg(folder)))
                 + whatToDo(folder);
        // Without an account there is no home to keep the settings in, and the folder's numbers may be
        // anybody's.
        return ownersRule(QStringLiteral("%1 belongs to user number %2, who has no account on this computer.")
                              .arg(folder)
                              .arg(st.st_uid))
             + whatToDo(folder);
    }
    if (QString why = becomeThePerson(st.st_uid, account); !why.isEmpty())
        return why + whatToDo(folder);
    return startOverAsThePerson(argc, argv, account) + whatToDo(folder);
}

} // namespace

void LeaveRootsDescriptors()
{
    if (::geteuid() == 0)
        ::close_range(3, ~0U, 0);
}

SettledStart SettleRunAsRoot(int argc, char **argv)
{
    if (::geteuid() != 0)
        return {};
    SettledStart settled{settle(argc, argv)};
    std::fprintf(stderr, "Velloran cannot start:\n%s\n", settled.refused.toLocal8Bit().constData());
    // The refusal's window is the logged-in person's, with that person's rights, on that person's display; else
    // standard error is all.
    settled.windowMayShow = false;
    const uid_t person = ::geteuid() == 0 ? loggedInPerson() : 0;
    Account account;
    if (person == 0 || !FindAccount(person, account) || !becomeThePerson(person, account).isEmpty())
        return settled;
    const bool thePersonsKey = thePersonsAuthority(person, account);
    takeTheEnvironment(freshEnvironment(person, account));
    qputenv("QT_QPA_PLATFORM", "xcb");
    settled.windowMayShow = thePersonsKey && thePersonsDisplay(person);
    if (settled.windowMayShow)
        endsAtOnceOnALogout();
    return settled;
}

} // namespace vl
