#include "platform/rights/runasperson.h"

#include "platform/files/ownedfd.h"
#include "platform/files/programfolder.h"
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
#include <cstdio>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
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

// A socket of the user's own, not a link.
bool usersSocket(const QByteArray &path, uid_t uid)
{
    struct stat st
    {};
    return path.startsWith('/') && ::lstat(path.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == uid;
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
        if (usersSocket(path, uid))
            return given;
    }
    const QByteArray runtime = "/run/user/" + QByteArray::number(uid) + "/bus";
    return usersSocket(runtime, uid) ? "unix:path=" + runtime : QByteArray("disabled:");
}

// The person's home whatever HOME says, none of root's XDG folders, the person's own runtime folder, X authority
// file and session bus only.
void takeThePersonsPlaces(uid_t uid, const Account &account)
{
    qputenv("HOME", QFile::encodeName(account.home));
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qunsetenv(name);
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat rt
    {};
    if (!runtime.isEmpty() && (::lstat(runtime.constData(), &rt) != 0 || !S_ISDIR(rt.st_mode) || rt.st_uid != uid))
        qunsetenv("XDG_RUNTIME_DIR");
    // Read with the person's rights; without it the display is reached through ~/.Xauthority of that home.
    const QByteArray authority = qgetenv("XAUTHORITY");
    if (!authority.isEmpty() && ::access(authority.constData(), R_OK) != 0)
        qunsetenv("XAUTHORITY");
    qputenv("DBUS_SESSION_BUS_ADDRESS", sessionBusOf(uid));
    settingsUnderHome();
}

// The rule the refusals below follow, then what stands in its way.
QString ownersRule(const QString &rest)
{
    return QStringLiteral("Run as root, Velloran runs as the owner of its folder; ") + rest;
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
    takeThePersonsPlaces(uid, account);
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

// The person who logged in (the audit login uid, which su and sudo keep and no process can change); 0 where it is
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

QString settle()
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
    ProgramFolder::setPath(path);
    return {};
}

} // namespace

void LeaveRootsDescriptors()
{
    if (::geteuid() == 0)
        ::close_range(3, ~0U, 0);
}

SettledStart SettleRunAsRoot()
{
    if (::geteuid() != 0)
        return {};
    SettledStart settled{settle()};
    if (settled.refused.isEmpty())
        return settled;
    std::fprintf(stderr, "Velloran cannot start:\n%s\n", settled.refused.toLocal8Bit().constData());
    // The refusal's window is the logged-in person's, with that person's rights, on that person's display; else
    // standard error is all.
    settled.windowMayShow = false;
    const uid_t person = ::geteuid() == 0 ? loggedInPerson() : 0;
    Account account;
    if (person == 0 || !FindAccount(person, account) || !becomeThePerson(person, account).isEmpty())
        return settled;
    qputenv("QT_QPA_PLATFORM", "xcb");
    settled.windowMayShow = thePersonsDisplay(person);
    return settled;
}

} // namespace vl
