#include "platform/rights/runasperson.h"

#include "platform/files/ownedfd.h"
#include "platform/files/programfolder.h"
#include "platform/files/savefile.h"
#include "platform/rights/displayowner.h"
#include "platform/rights/rootonlypath.h"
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
#include <cstdlib>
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

// The system's own programs only, as sudo's secure_path.
constexpr char SystemPath[] = "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin";

// A locale name, not a path to locale files of someone's choosing.
bool plainLocale(const QByteArray &value)
{
    return !value.contains('/');
}

// The platform a run as root may have: Qt's X platform, or its offscreen one, which opens nothing. Any options go:
// they can make a platform listen or open devices. Empty where none was asked for: Qt's own choice is then the X
// platform, with no Wayland session left in the environment.
QByteArray rootsPlatform()
{
    const QByteArray given = qgetenv("QT_QPA_PLATFORM");
    if (given.isEmpty())
        return {};
    return given.split(':').constFirst().trimmed() == "offscreen" ? QByteArray("offscreen") : QByteArray("xcb");
}

// A run as root sets its own environment, as sudo's env_reset does: the display and its key, the plain locale
// names and TERM are kept; HOME, USER, LOGNAME and SHELL come from root's account and PATH is the system's; nothing
// else (no plugin, theme or style folders, no XDG folders, no session bus, no temporary folder of anyone's). The
// session bus is closed outright: without an address, D-Bus would look for one on the display.
void setRootsOwnEnvironment(const QByteArray &platform)
{
    QList<std::pair<QByteArray, QByteArray>> kept;
    QList<const char *> names{"DISPLAY", "XAUTHORITY", "TERM", "LANG", "LANGUAGE"};
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer build's own settings, for the helper programs it starts.
    names << "ASAN_OPTIONS"
          << "UBSAN_OPTIONS"
          << "LSAN_OPTIONS";
#endif
    for (const char *name : names)
        if (const QByteArray value = qgetenv(name); !value.isEmpty())
            kept.append({name, value});
    for (char **entry = environ; entry && *entry; ++entry) {
        const QByteArray line(*entry);
        const qsizetype equals = line.indexOf('=');
        if (line.startsWith("LC_") && equals > 3)
            kept.append({line.left(equals), line.mid(equals + 1)});
    }
    // The display's key was found through the HOME the run was given (sudo -E, su): a file there, not a link.
    const QByteArray given = qgetenv("HOME");
    struct stat st
    {};
    if (const QByteArray authority = given + "/.Xauthority"; qgetenv("XAUTHORITY").isEmpty() && given.startsWith('/')
                                                             && ::lstat(authority.constData(), &st) == 0
                                                             && S_ISREG(st.st_mode))
        kept.append({"XAUTHORITY", authority});
    ::clearenv();
    for (const auto &[name, value] : kept)
        if (!(name.startsWith("LC_") || name.startsWith("LANG")) || plainLocale(value))
            qputenv(name.constData(), value);
    Account root;
    const bool known = FindAccount(0, root);
    qputenv("HOME", QFile::encodeName(known ? root.home : QStringLiteral("/root")));
    qputenv("USER", known ? root.name : QByteArray("root"));
    qputenv("LOGNAME", known ? root.name : QByteArray("root"));
    qputenv("SHELL", known && !root.shell.isEmpty() ? root.shell : QByteArray("/bin/sh"));
    qputenv("PATH", SystemPath);
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    settingsUnderHome();
}

// The person's home whatever HOME says, none of root's XDG folders, and the person's own runtime folder and X
// authority file only.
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

// The account "nobody", with no other group, for a refusal whose display has no person known: what its window may
// run can do nothing root's rights could. The display's key must be readable so; a key only root may read stays
// closed to the plugins that would run here, and the window is not shown.
bool dropAllRights()
{
    uid_t uid = 65534;
    gid_t gid = 65534;
    QByteArray home("/nonexistent");
    if (const passwd *nobody = ::getpwnam("nobody")) {
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
        home = nobody->pw_dir;
    }
    if (uid == 0 || !LeaveTheTerminal() || ::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0
        || ::setresuid(uid, uid, uid) != 0 || ::setresuid(0, 0, 0) == 0)
        return false;
    EndWithTheTerminalsPart();
    qputenv("HOME", home);
    const QByteArray authority = qgetenv("XAUTHORITY");
    return authority.isEmpty() || ::access(authority.constData(), R_OK) == 0;
}

// A user number from a variable sudo or pkexec sets, 0 where there is none.
uid_t startedBy(const char *name)
{
    const QByteArray value = qgetenv(name);
    bool ok = false;
    const uint uid = value.toUInt(&ok);
    return ok ? uid_t(uid) : 0;
}

// What to do instead, said with every refusal of a run that would stay root.
QString whatToDo(const QString &folder)
{
    return QStringLiteral("\nRun Velloran as yourself from a folder of yours (for example a copy in your home), or "
                          "give the folder %1 to your account.")
        .arg(folder);
}

// Qt loads plugins from folders in the program's folder named as its plugin kinds are (platforms/, styles/,
// imageformats/ ...) and reads its qt.conf there: each must be root's alone, with all it holds. Empty when they
// are, else why not.
QString whoElseMayChangeWhatQtLoads(const QString &path)
{
    const QDir folder(path);
    if (!folder.isReadable())
        return because(QStringLiteral("%1 cannot be read").arg(QDir::toNativeSeparators(path)));
    const auto pluginKind = [](const QString &name) {
        return std::all_of(name.begin(), name.end(),
                           [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-'; });
    };
    const auto rootsAlone = [](const QString &at) { return OnlyRootMayChange(QFile::encodeName(at)); };
    QStringList changeable;
    for (const QString &name :
         folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QFileInfo at(folder.filePath(name));
        // Qt follows links here, and so does the judge.
        if (!(at.isDir() && pluginKind(name)) && !(name == u"qt.conf" && at.exists()))
            continue;
        bool alone = rootsAlone(at.filePath());
        if (alone && at.isDir()) {
            const QDir inside(at.filePath());
            const QStringList held =
                inside.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            alone = std::all_of(held.begin(), held.end(),
                                [&](const QString &one) { return rootsAlone(inside.filePath(one)); });
        }
        if (!alone)
            changeable << QDir::toNativeSeparators(at.filePath());
    }
    if (changeable.isEmpty())
        return {};
    changeable.sort();
    return QStringLiteral("Qt would load plugins or read its settings from %1, which someone other than root can "
                          "change")
        .arg(changeable.join(QStringLiteral(", ")));
}

// Where a run that stays root may show its windows: root's own X server, or nowhere (offscreen). Empty when it may
// go on there, else why not; `person` is the display's owner where it is another's.
QString rootsOwnDisplay(const QByteArray &platform, uid_t &person)
{
    if (platform == "offscreen")
        return {};
    const QByteArray display = qgetenv("DISPLAY");
    const DisplayOwner owner = OwnerOfDisplay(display);
    const QString named = QStringLiteral("DISPLAY=") + QString::fromLocal8Bit(display);
    const QString rule = QStringLiteral("Run as root, Velloran shows its windows only on root's own display, since "
                                        "every program on a display can read and drive the windows there; ");
    switch (owner.kind) {
    case DisplayOwner::None:
        // Nothing answers: Qt says the program needs a desktop session.
        return {};
    case DisplayOwner::Local:
        if (owner.uid == 0)
            return {};
        person = owner.uid;
        {
            Account account;
            const QString who = FindAccount(owner.uid, account) ? QString::fromLocal8Bit(account.name)
                                                                : QStringLiteral("user number %1").arg(owner.uid);
            return rule + QStringLiteral("%1 is the display of %2.").arg(named, who);
        }
    case DisplayOwner::Unknown:
        break;
    }
    return rule
         + QStringLiteral("%1 is reached over the network or through a socket whose owner cannot be told.").arg(named);
}

struct Settling
{
    QString refused;
    // The person whose desktop the refusal's window is shown on (the display's owner), 0 where none is known.
    uid_t person = 0;
};

Settling settle()
{
    OwnedFd fd;
    QString path;
    if (QString why = openProgramFolder(fd, path); !why.isEmpty())
        return {why};
    const QString folder = QDir::toNativeSeparators(path);
    struct stat st
    {};
    if (::fstat(fd.get(), &st) != 0)
        return {because(ownersRule(QStringLiteral("the owner of %1 cannot be seen").arg(folder)))};
    Account account;
    if (!FindAccount(st.st_uid, account)) {
        if (errno != 0)
            return {because(ownersRule(QStringLiteral("the owner of %1 cannot be looked up").arg(folder)))};
        // Without an account there is no home to keep the settings in, and the folder's numbers may be
        // anybody's.
        return {ownersRule(QStringLiteral("%1 belongs to user number %2, who has no account on this computer.")
                               .arg(folder)
                               .arg(st.st_uid))};
    }
    if (st.st_uid == 0) {
        if (const QString other = WhoElseMayChange(fd.get(), path); !other.isEmpty())
            return {QStringLiteral("Run as root, Velloran runs from a folder of root's only where no one else can "
                                   "change its path; ")
                    + other + QLatin1Char('.') + whatToDo(folder)};
        // Root's alone from here on: the path leads to the folder that was judged, and keeps leading there.
        struct stat byPath
        {};
        if (::stat(QFile::encodeName(path).constData(), &byPath) != 0 || byPath.st_dev != st.st_dev
            || byPath.st_ino != st.st_ino)
            return {ownersRule(QStringLiteral("%1 was replaced while it started.").arg(folder))};
        if (const QString other = whoElseMayChangeWhatQtLoads(path); !other.isEmpty())
            return {QStringLiteral("Run as root, Velloran loads nothing another user can change; ") + other
                    + QLatin1Char('.') + whatToDo(folder)};
        const QByteArray platform = rootsPlatform();
        uid_t person = 0;
        if (const QString why = rootsOwnDisplay(platform, person); !why.isEmpty())
            return {why + whatToDo(folder), person};
        ProgramFolder::setPath(path);
        setRootsOwnEnvironment(platform);
        KeepWritesToRootsOwnPlaces();
        return {};
    }
    if (QString why = becomeThePerson(st.st_uid, account); !why.isEmpty())
        return {why};
    ProgramFolder::setPath(path);
    return {};
}

} // namespace

SettledStart SettleRunAsRoot()
{
    if (::geteuid() != 0)
        return {};
    const Settling settling = settle();
    SettledStart settled{settling.refused};
    if (settled.refused.isEmpty())
        return settled;
    std::fprintf(stderr, "Velloran cannot start:\n%s\n", settled.refused.toLocal8Bit().constData());
    if (::geteuid() != 0)
        return settled;
    // A run that cannot go on shows its window with the rights of the person whose desktop it is on (the display's
    // owner, else who started sudo or pkexec), or with none at all: Qt takes nothing of anybody's with root's.
    uid_t person = settling.person;
    for (const char *name : {"SUDO_UID", "PKEXEC_UID"})
        if (person == 0)
            person = startedBy(name);
    setRootsOwnEnvironment(rootsPlatform());
    Account account;
    if (person != 0 && FindAccount(person, account))
        settled.windowMayShow = becomeThePerson(person, account).isEmpty();
    else
        settled.windowMayShow = dropAllRights();
    return settled;
}

} // namespace vl
