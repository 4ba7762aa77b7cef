#include "platform/runasperson.h"

#include "platform/ownedfd.h"
#include "platform/programfolder.h"
#include "platform/rootonlypath.h"
#include "platform/useraccount.h"

#include <QDir>
#include <QFile>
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

// Where code, styles, themes, input methods, fonts and configuration come from, besides the plugin names Qt looks up
// in these folders. Root keeps one only when everything it names only root may change.
struct NamedPlace
{
    const char *name;
    bool list;   // several, separated by ':'
    bool shared; // a folder others may make their files in, with the sticky bit (a temporary folder)
};
constexpr NamedPlace RootsPlaces[] = {
    {"QT_PLUGIN_PATH", true, false},
    {"QT_QPA_PLATFORM_PLUGIN_PATH", true, false},
    {"QML_IMPORT_PATH", true, false},
    {"QML2_IMPORT_PATH", true, false},
    {"QT_QPA_FONTDIR", false, false},
    {"QT_XKB_CONFIG_ROOT", false, false},
    {"QT_LOGGING_CONF", false, false},
    {"QTWEBENGINEPROCESS_PATH", false, false},
    {"QTWEBENGINE_RESOURCES_PATH", false, false},
    {"QTWEBENGINE_LOCALES_PATH", false, false},
    {"QTWEBENGINE_DICTIONARIES_PATH", false, false},
    {"XDG_CONFIG_DIRS", true, false},
    {"XDG_DATA_DIRS", true, false},
    {"FONTCONFIG_FILE", false, false},
    {"FONTCONFIG_PATH", true, false},
    {"FONTCONFIG_SYSROOT", false, false},
    {"GTK_PATH", true, false},
    {"GTK_MODULES", true, false},
    {"GTK_IM_MODULE_FILE", false, false},
    {"GTK_EXE_PREFIX", false, false},
    {"GTK_DATA_PREFIX", false, false},
    {"GIO_EXTRA_MODULES", true, false},
    {"GIO_MODULE_DIR", false, false},
    {"TMPDIR", false, true},
};

bool onlyRootMayChangeAll(const QByteArray &value, const NamedPlace &place)
{
    const QList<QByteArray> paths = place.list ? value.split(':') : QList<QByteArray>{value};
    return std::all_of(paths.begin(), paths.end(),
                       [&](const QByteArray &path) { return OnlyRootMayChange(path, place.shared); });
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

// A run that stays root keeps of its environment what only root can change: a HOME or XDG folder of its own (a
// test's or a script's home for root), else root's home from the account database; the places above; a runtime
// folder of root's. Chromium's flags may name programs to run, which nothing here can judge: they go.
void keepOnlyRootsOwn()
{
    const QByteArray given = qgetenv("HOME");
    if (!OnlyRootMayChange(given)) {
        // The display's key was found through that HOME (sudo -E, su): a file there, not a link to anything else.
        struct stat st
        {};
        if (const QByteArray authority = given + "/.Xauthority";
            qgetenv("XAUTHORITY").isEmpty() && given.startsWith('/') && ::lstat(authority.constData(), &st) == 0
            && S_ISREG(st.st_mode))
            qputenv("XAUTHORITY", authority);
        qputenv("HOME", QFile::encodeName(AccountHome(0)));
    }
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        if (!OnlyRootMayChange(qgetenv(name)))
            qunsetenv(name);
    for (const NamedPlace &place : RootsPlaces)
        if (const QByteArray value = qgetenv(place.name); !value.isEmpty() && !onlyRootMayChangeAll(value, place))
            qunsetenv(place.name);
    qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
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

// The account "nobody", with no other group: what its window may run, from a folder root does not hold alone, can
// do nothing root's rights could. The display's key must be readable so; a key only root may read stays closed to
// the plugins that would run here, and the window is not shown.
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
    if (uid == 0 || ::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0
        || ::setresuid(0, 0, 0) == 0)
        return false;
    qputenv("HOME", home);
    qunsetenv("XDG_RUNTIME_DIR");
    const QByteArray authority = qgetenv("XAUTHORITY");
    return authority.isEmpty() || ::access(authority.constData(), R_OK) == 0;
}

QString settle()
{
    OwnedFd fd;
    QString path;
    if (QString why = openProgramFolder(fd, path); !why.isEmpty())
        return why;
    const QString folder = QDir::toNativeSeparators(path);
    struct stat st
    {};
    if (::fstat(fd.get(), &st) != 0)
        return because(ownersRule(QStringLiteral("the owner of %1 cannot be seen").arg(folder)));
    Account account;
    if (!FindAccount(st.st_uid, account)) {
        if (errno != 0)
            return because(ownersRule(QStringLiteral("the owner of %1 cannot be looked up").arg(folder)));
        // Without an account there is no home to keep the settings in, and the folder's numbers may be
        // anybody's.
        return ownersRule(QStringLiteral("%1 belongs to user number %2, who has no account on this computer.")
                              .arg(folder)
                              .arg(st.st_uid));
    }
    if (st.st_uid == 0) {
        if (const QString other = WhoElseMayChange(fd.get(), path); !other.isEmpty())
            return QStringLiteral("Run as root, Velloran runs from a folder of root's only where no one else can "
                                  "change its path; ")
                 + other + QLatin1Char('.');
        // Root's alone from here on: the path leads to the folder that was judged, and keeps leading there.
        struct stat byPath
        {};
        if (::stat(QFile::encodeName(path).constData(), &byPath) != 0 || byPath.st_dev != st.st_dev
            || byPath.st_ino != st.st_ino)
            return ownersRule(QStringLiteral("%1 was replaced while it started.").arg(folder));
        ProgramFolder::setPath(path);
        keepOnlyRootsOwn();
        return {};
    }
    const QString name = QString::fromLocal8Bit(account.name);
    const std::vector<gid_t> groups = groupsOf(account);
    if (::setgroups(groups.size(), groups.data()) != 0 || ::setresgid(account.group, account.group, account.group) != 0
        || ::setresuid(st.st_uid, st.st_uid, st.st_uid) != 0)
        return because(ownersRule(QStringLiteral("it cannot take the rights of %1").arg(name)));
    if (!isThePerson(st.st_uid, account, groups)) {
        errno = EPERM;
        return because(ownersRule(QStringLiteral("it did not get exactly the rights of %1").arg(name)));
    }
    ProgramFolder::setPath(path);
    takeThePersonsPlaces(st.st_uid, account);
    return {};
}

} // namespace

SettledStart SettleRunAsRoot()
{
    if (::geteuid() != 0)
        return {};
    SettledStart settled{settle()};
    if (settled.refused.isEmpty())
        return settled;
    std::fprintf(stderr, "Velloran cannot start:\n%s\n", settled.refused.toLocal8Bit().constData());
    // A run that cannot go on says so with no rights left: Qt takes nothing of anybody else's with root's.
    if (::geteuid() == 0) {
        keepOnlyRootsOwn();
        settled.windowMayShow = dropAllRights();
    }
    return settled;
}

} // namespace vl
