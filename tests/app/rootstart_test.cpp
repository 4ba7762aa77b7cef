// Velloran never runs a window as root. Started by root over a folder of root's, it is refused before Qt, whatever
// the way root was reached, the display, the arguments or the environment: nothing of it reaches a display,
// listens or loads anything of the folder. A refusal's window is the logged-in person's, on that person's display.
// Over a person's folder the run becomes the person, and takes nothing of root's with it: no open descriptor, no
// session bus of its own, no process left; the part that stays in root's terminal stops and continues with the
// program and leaves no core file; a plugin left there runs as the person only. One copy runs per account,
// whatever HOME says.
#include "ownxserver.h"
#include "rootrunfixture.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <pty.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <tuple>
#include <utility>

namespace vl::test {
namespace {

using namespace Qt::StringLiterals;

constexpr uid_t NoAccountUid = 54321;

// Who loaded the plugin, one user id a line.
QStringList loadedBy(const QString &plugin)
{
    return QString::fromLatin1(bytesOf(plugin + u".loaded-by"_s)).split(u'\n', Qt::SkipEmptyParts);
}

// A pseudo-terminal, as root's shell has one: the test types at `master`, the run gets `slave`.
struct Terminal
{
    Terminal() { m_opened = ::openpty(&master, &slave, nullptr, nullptr, nullptr) == 0; }
    ~Terminal()
    {
        for (const int fd : {master, slave})
            if (fd >= 0)
                ::close(fd);
    }
    Terminal(const Terminal &) = delete;
    Terminal &operator=(const Terminal &) = delete;
    bool opened() const { return m_opened; }
    // The run holds the slave side now.
    void handedOver() { ::close(std::exchange(slave, -1)); }
    int master = -1;
    int slave = -1;

private:
    bool m_opened = false;
};

class RootStartTest : public RootRunTest
{
protected:
    // Everything under the folder becomes the person's.
    static void givenToThePerson(const QString &folder)
    {
        for (const QString &path : allUnder(folder))
            ASSERT_NO_FATAL_FAILURE(owned(path, PersonUid, PersonGid));
    }
    // The real, effective, saved and file system user ids of a running process.
    static QStringList idsOf(uint32_t pid)
    {
        for (const QByteArray &line : bytesOf(u"/proc/%1/status"_s.arg(pid)).split('\n'))
            if (line.startsWith("Uid:"))
                return QString::fromLatin1(line.mid(4)).split(u'\t', Qt::SkipEmptyParts);
        return {};
    }
    // The style and the platform theme "vlmark" in the plugin folder; the paths of the two.
    static std::pair<QString, QString> placePlugins(const QString &folder)
    {
        std::pair<QString, QString> placed{folder + u"/styles/libvltest_markstyle.so"_s,
                                           folder + u"/platformthemes/libvltest_marktheme.so"_s};
        EXPECT_TRUE(QDir().mkpath(folder + u"/styles"_s) && QDir().mkpath(folder + u"/platformthemes"_s));
        EXPECT_TRUE(QFile::copy(QStringLiteral(VL_MARK_STYLE), placed.first));
        EXPECT_TRUE(QFile::copy(QStringLiteral(VL_MARK_THEME), placed.second));
        return placed;
    }
    // A window of the program with the keys (its main window or a message); XCB_NONE when none comes.
    static xcb_window_t focusedWindow(XDisplay &x, QProcess &run, const std::function<bool(xcb_window_t)> &which)
    {
        return waitFor(
            [&]() -> xcb_window_t {
                for (const xcb_window_t w : x.managedWindows())
                    if (which(w) && x.isMapped(w) && x.hasFocus(w))
                        return w;
                return XCB_NONE;
            },
            run);
    }
    // Root's own program folder, with the style "vlmark" in its styles/ and the same library beside the program
    // under the name of a library the program needs (what the loader would take from the folder first).
    QString rootsFolderWithMarks()
    {
        QString folder = roots + u"/Velloran"_s;
        install(folder, roots);
        placePlugins(folder);
        EXPECT_TRUE(QFile::copy(QStringLiteral(VL_MARK_STYLE), folder + u"/libsqlite3.so.0"_s));
        return folder;
    }
    // Every mark of a loading in the folder: who loaded what.
    static QStringList loadsIn(const QString &folder)
    {
        QStringList found;
        for (const QString &path : allUnder(folder))
            if (path.endsWith(u".loaded-by"_s))
                found << path + u": "_s + QString::fromLatin1(bytesOf(path)).simplified();
        return found;
    }
    // The processes whose login uid is `uid`: each run of a test gets a login uid of its own, which everything it
    // starts inherits.
    static QStringList processesLoggedInAs(uid_t uid)
    {
        QStringList found;
        for (const QString &pid : QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool number = false;
            pid.toUInt(&number);
            if (number && bytesOf(u"/proc/%1/loginuid"_s.arg(pid)).trimmed() == QByteArray::number(uid))
                found << pid + u' ' + QString::fromLatin1(bytesOf(u"/proc/%1/cmdline"_s.arg(pid)).replace('\0', ' '));
        }
        return found;
    }
    // A login uid no other run of the tests has.
    static uid_t loginOfItsOwn() { return uid_t(200000 + ::getpid() % 100000); }
};

// What a person's environment holds that a run as root must not act on: the person's own programs first on PATH
// (a browser among them), BROWSER, a platform that would listen for anyone, Chromium's DevTools port.
QMap<QString, QString> personsVariables(const QString &home)
{
    return {{u"PATH"_s, home + u"/bin:/usr/bin:/bin"_s},
            {u"BROWSER"_s, home + u"/bin/x-www-browser"_s},
            {u"QT_QPA_PLATFORM"_s, u"vnc:size=800x600:port=5977"_s},
            {u"QTWEBENGINE_REMOTE_DEBUGGING"_s, u"9277"_s},
            {u"QT_PLUGIN_PATH"_s, home + u"/plugins"_s}};
}

// The socket inodes a process holds that listen (TCP) or are bound (UDP), as the system lists them.
QStringList listeningOf(uint32_t pid)
{
    QSet<QString> held;
    // The links' own text ("socket:[n]"), which QFileInfo would resolve against the folder.
    for (const QFileInfo &fd : QDir(u"/proc/%1/fd"_s.arg(pid)).entryInfoList(QDir::System | QDir::NoDotAndDotDot)) {
        char buffer[128] = {};
        if (const ssize_t n = ::readlink(QFile::encodeName(fd.filePath()).constData(), buffer, sizeof buffer - 1);
            n > 0)
            held.insert(QString::fromLatin1(buffer, int(n)));
    }
    QStringList found;
    for (const char *table : {"tcp", "tcp6", "udp", "udp6"}) {
        const bool tcp = QByteArray(table).startsWith("tcp");
        const QList<QByteArray> lines = bytesOf(u"/proc/net/"_s + QString::fromLatin1(table)).split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> fields = lines.at(i).simplified().split(' ');
            if (fields.size() < 10 || (tcp && fields.at(3) != "0A"))
                continue;
            if (held.contains(u"socket:["_s + QString::fromLatin1(fields.at(9)) + u']'))
                found << QString::fromLatin1(table) + u' ' + QString::fromLatin1(fields.at(1));
        }
    }
    return found;
}

// A display that only records who connects: listening sockets where libxcb looks for display :n (the abstract name
// and the file in /tmp/.X11-unix), whose owner, as a client asks the socket (SO_PEERCRED), is `owner`.
class RecordingDisplay
{
public:
    explicit RecordingDisplay(uid_t owner)
    {
        ::mkdir("/tmp/.X11-unix", 01777);
        for (int n = 7301; n < 7600 && m_number < 0; ++n) {
            const QByteArray path = "/tmp/.X11-unix/X" + QByteArray::number(n);
            struct stat st
            {};
            if (::lstat(path.constData(), &st) == 0 || QFileInfo::exists(u"/tmp/.X%1-lock"_s.arg(n)))
                continue;
            const int abstract = bound(path, true);
            const int file = abstract < 0 ? -1 : bound(path, false);
            if (file < 0) {
                if (abstract >= 0)
                    ::close(abstract);
                continue;
            }
            m_sockets = {abstract, file};
            m_path = path;
            m_number = n;
        }
        // The owner is who listened.
        const pid_t child = ::fork();
        if (child == 0) {
            if (owner != 0
                && (::setgroups(0, nullptr) != 0 || ::setresgid(owner, owner, owner) != 0
                    || ::setresuid(owner, owner, owner) != 0))
                ::_exit(1);
            for (const int fd : m_sockets)
                if (fd >= 0 && ::listen(fd, 64) != 0)
                    ::_exit(1);
            ::_exit(0);
        }
        int status = 0;
        m_listens = child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    ~RecordingDisplay()
    {
        for (const int fd : m_sockets)
            if (fd >= 0)
                ::close(fd);
        if (!m_path.isEmpty())
            ::unlink(m_path.constData());
    }
    RecordingDisplay(const RecordingDisplay &) = delete;
    RecordingDisplay &operator=(const RecordingDisplay &) = delete;
    // Empty where it could not be set up.
    QString display() const { return m_listens && m_number >= 0 ? u":%1"_s.arg(m_number) : QString(); }
    // Whether anything connected, also one that went again.
    bool reached() const
    {
        bool any = false;
        for (const int fd : m_sockets)
            for (int c; fd >= 0 && (c = ::accept4(fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0;) {
                ::close(c);
                any = true;
            }
        return any;
    }

private:
    static int bound(const QByteArray &path, bool abstract)
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const size_t offset = abstract ? 1 : 0;
        std::memcpy(address.sun_path + offset, path.constData(), size_t(path.size()));
        const auto length =
            socklen_t(offsetof(sockaddr_un, sun_path) + offset + size_t(path.size()) + (abstract ? 0 : 1));
        if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&address), length) == 0)
            return fd;
        if (fd >= 0)
            ::close(fd);
        return -1;
    }

    std::array<int, 2> m_sockets{-1, -1};
    QByteArray m_path;
    int m_number = -1;
    bool m_listens = false;
};

// How root was reached, as a person who runs sudo, su or setpriv does it (or a shell of root's).
struct RootsWay
{
    const char *name;
    QStringList command; // before the program and its arguments
    bool asOneCommand;   // su's -c takes the command line as one word
};

// Where the display the run is given leads, and how it is given.
enum class GivenDisplay {
    ThePersons,         // DISPLAY: an X server the person runs
    RootsThePersonUses, // DISPLAY: an X server root started, which carries the person's desktop
    NothingAnswers,     // DISPLAY: a number where nothing listens
    AsArgument,         // -display names the person's, DISPLAY is unset
    PlatformArgument,   // -platform vnc with a port, the person's display in DISPLAY
};

void PrintTo(const RootsWay &c, std::ostream *os)
{
    *os << c.name;
}

std::string nameOf(GivenDisplay d)
{
    switch (d) {
    case GivenDisplay::ThePersons:
        return "OnThePersonsDisplay";
    case GivenDisplay::RootsThePersonUses:
        return "OnARootServerThePersonUses";
    case GivenDisplay::NothingAnswers:
        return "WhereNothingAnswers";
    case GivenDisplay::AsArgument:
        return "WithADisplayArgument";
    case GivenDisplay::PlatformArgument:
        return "WithAPlatformArgument";
    }
    return {};
}

void PrintTo(GivenDisplay d, std::ostream *os)
{
    *os << nameOf(d);
}

class RootsFolderTest : public RootStartTest, public ::testing::WithParamInterface<std::tuple<RootsWay, GivenDisplay>>
{};

// Root's own folder, started by each way with the person's whole environment (a style, plugin folders, PATH,
// BROWSER, a platform that would listen): refused at once with exit code 1, saying that Velloran does not run as
// root and what to do. Qt is never set up: no display is reached, nothing listens, nothing of the folder is
// loaded, and nothing is made in the person's home or root's.
TEST_P(RootsFolderTest, IsRefusedBeforeQt)
{
    const auto &[way, given] = GetParam();
    if (!way.command.isEmpty() && QStandardPaths::findExecutable(way.command.first()).isEmpty())
        GTEST_SKIP() << way.command.first().toStdString() << " is not installed";
    const QString folder = rootsFolderWithMarks();
    RecordingDisplay persons(PersonUid), rootsServer(0);
    ASSERT_FALSE(persons.display().isEmpty() || rootsServer.display().isEmpty()) << "no display to record on";
    QMap<QString, QString> variables = personsVariables(home);
    variables.insert(u"QT_STYLE_OVERRIDE"_s, u"vlmark"_s);
    // Qt names each plugin it looks at: a refusal before Qt says none.
    variables.insert(u"QT_DEBUG_PLUGINS"_s, u"1"_s);
    QStringList arguments;
    switch (given) {
    case GivenDisplay::ThePersons:
        variables.insert(u"DISPLAY"_s, persons.display());
        break;
    case GivenDisplay::RootsThePersonUses:
        variables.insert(u"DISPLAY"_s, rootsServer.display());
        break;
    case GivenDisplay::NothingAnswers:
        variables.insert(u"DISPLAY"_s, u":7299"_s);
        break;
    case GivenDisplay::AsArgument:
        arguments = QStringList{u"-display"_s, persons.display()};
        break;
    case GivenDisplay::PlatformArgument:
        variables.insert(u"DISPLAY"_s, persons.display());
        arguments = QStringList{u"-platform"_s, u"vnc:size=800x600:port=5991"_s};
        break;
    }
    QProcessEnvironment env = environmentOf(home, variables);
    if (given == GivenDisplay::AsArgument)
        env.remove(u"DISPLAY"_s);
    env.remove(u"QT_QPA_PLATFORM"_s);
    if (given != GivenDisplay::AsArgument)
        env.insert(u"QT_QPA_PLATFORM"_s, variables.value(u"QT_QPA_PLATFORM"_s));
    QStringList started = QStringList{folder + u"/velloran"_s} + arguments;
    if (way.asOneCommand)
        started = QStringList{started.join(u' ')};
    const auto before = snapshot(home);
    const auto run = startWithAccounts(way.command + started, env, folder, -1, loggedInAs(NoLogin));
    ASSERT_TRUE(run->waitForStarted());
    const bool ended = ends(*run);
    const QString words = QString::fromLocal8Bit(run->readAllStandardError());
    ASSERT_TRUE(ended) << "the refusal waited: " << words.toStdString();
    if (run->exitCode() == 126)
        GTEST_SKIP() << "a run's login uid cannot be set here";
    EXPECT_EQ(run->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run->exitCode(), 1) << words.toStdString();
    EXPECT_TRUE(words.startsWith(u"Velloran cannot start:\nVelloran does not run as root."_s)) << words.toStdString();
    EXPECT_TRUE(words.contains(u"Run Velloran as yourself from a folder of yours (for example a copy in your home), "
                               u"or give the folder %1 to your account."_s.arg(folder)))
        << words.toStdString();
    EXPECT_FALSE(words.contains(u"qt.core.plugin"_s) || words.contains(u"QFactoryLoader"_s)) << words.toStdString();
    EXPECT_FALSE(persons.reached()) << "the person's display was reached";
    EXPECT_FALSE(rootsServer.reached()) << "root's display was reached";
    EXPECT_EQ(loadsIn(folder), QStringList());
    EXPECT_EQ(changes(before, snapshot(home)), QStringList());
    EXPECT_FALSE(QFileInfo::exists(lockIn(rootsHome)));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RootsFolderTest,
    ::testing::Combine(
        ::testing::Values(RootsWay{"Sudo", {u"sudo"_s}, false}, RootsWay{"SudoE", {u"sudo"_s, u"-E"_s}, false},
                          RootsWay{"Su", {u"su"_s, u"-c"_s}, true},
                          RootsWay{"SuDash", {u"su"_s, u"-"_s, u"-c"_s}, true},
                          RootsWay{"Setpriv", {u"setpriv"_s, u"--reuid=0"_s, u"--regid=0"_s, u"--init-groups"_s}, false},
                          RootsWay{"RootsShell", {}, false}),
        ::testing::Values(GivenDisplay::ThePersons, GivenDisplay::RootsThePersonUses, GivenDisplay::NothingAnswers,
                          GivenDisplay::AsArgument, GivenDisplay::PlatformArgument)),
    [](const auto &row) { return std::string(std::get<0>(row.param).name) + nameOf(std::get<1>(row.param)); });

// A folder of root's inside a folder of the person's says so, with what to do.
TEST_F(RootStartTest, RootsFolderInsideThePersonsSaysWhereItIs)
{
    const QString apps = home + u"/apps"_s;
    const QString folder = apps + u"/Velloran"_s;
    ASSERT_NO_FATAL_FAILURE(install(folder, roots));
    ASSERT_NO_FATAL_FAILURE(owned(apps, PersonUid, PersonGid, 0755));
    const auto run =
        startWithAccounts({u"sudo"_s, folder + u"/velloran"_s}, environmentOf(home), folder, -1, loggedInAs(NoLogin));
    ASSERT_TRUE(run->waitForStarted());
    ASSERT_TRUE(ends(*run));
    if (run->exitCode() == 126)
        GTEST_SKIP() << "a run's login uid cannot be set here";
    const QString words = QString::fromLocal8Bit(run->readAllStandardError());
    EXPECT_EQ(run->exitCode(), 1) << words.toStdString();
    EXPECT_TRUE(words.contains(u"%1 is a folder of root's inside %2, a folder of vlperson's.\nRun Velloran as "
                               u"yourself"_s.arg(folder, apps)))
        << words.toStdString();
}

// Who logged in, and whose display the refusal's window would go to.
struct RefusalWindowCase
{
    const char *name;
    uid_t login;
    uid_t displayOwner; // 0: the test's X server, which root runs; else an X server that user runs
    bool shows;
};

void PrintTo(const RefusalWindowCase &c, std::ostream *os)
{
    *os << c.name;
}

class RefusalWindowTest : public RootStartTest, public ::testing::WithParamInterface<RefusalWindowCase>
{};

// A refusal's window runs with the rights of the person who logged in, and only on a display of that person's (or
// a server of root's that carries it): every id of the window's process is the person's and nothing of the folder
// runs as root. Logged in as root, or with another person's display named, standard error is all, and the start
// ends at once. SUDO_UID names nobody.
TEST_P(RefusalWindowTest, IsThePersonsWhoLoggedIn)
{
    const RefusalWindowCase &c = GetParam();
    if (!loginUidCanBeSet())
        GTEST_SKIP() << "a run's login uid cannot be set here";
    const QString folder = rootsFolderWithMarks();
    // The person's marks may be made where the person can write.
    for (const QString &path : allUnder(folder)) {
        if (path.endsWith(u"/styles"_s) || path.endsWith(u"/platformthemes"_s)) {
            ASSERT_NO_FATAL_FAILURE(owned(path, 0, 0, 0777));
        }
    }
    std::unique_ptr<OwnXServer> server;
    if (c.displayOwner != 0) {
        ::mkdir("/tmp/.X11-unix", 01777);
        server = std::make_unique<OwnXServer>(QStringList{}, c.displayOwner,
                                              c.displayOwner == PersonUid ? PersonGid : NeighbourGid);
        ASSERT_FALSE(server->display().isEmpty()) << "the other Xvfb did not start";
    }
    // A platform that would listen, in the arguments and the environment: the window takes neither.
    QMap<QString, QString> variables{{u"QT_STYLE_OVERRIDE"_s, u"vlmark"_s},
                                     {u"SUDO_UID"_s, u"12346"_s},
                                     {u"QT_QPA_PLATFORM"_s, u"vnc:size=800x600:port=5977"_s}};
    if (server)
        variables.insert(u"DISPLAY"_s, server->display());
    const auto run = startWithAccounts({folder + u"/velloran"_s, u"-platform"_s, u"vnc:size=800x600:port=5991"_s},
                                       environmentOf(rootsHome, variables), folder, -1, loggedInAs(c.login));
    ASSERT_TRUE(run->waitForStarted());
    const auto pid = uint32_t(run->processId());
    if (!c.shows) {
        const bool ended = ends(*run);
        const QString words = QString::fromLocal8Bit(run->readAllStandardError());
        EXPECT_TRUE(ended) << "the refusal waited for a window";
        EXPECT_EQ(run->exitCode(), 1) << words.toStdString();
        EXPECT_TRUE(words.startsWith(u"Velloran cannot start:\nVelloran does not run as root."_s))
            << words.toStdString();
        EXPECT_EQ(loadsIn(folder), QStringList());
        return;
    }
    XDisplay x(xcb_connect(server ? server->display().toLatin1().constData() : nullptr, nullptr));
    const xcb_window_t window = waitFor(
        [&]() -> xcb_window_t {
            // The test's own server has a window manager, which puts each window in a frame of its own.
            for (const xcb_window_t w : server ? x.children(x.root()) : x.managedWindows())
                if (x.processOf(w) == pid && x.isMapped(w))
                    return w;
            return XCB_NONE;
        },
        *run);
    const QStringList ids = idsOf(pid);
    const QStringList listening = listeningOf(pid);
    ASSERT_TRUE(endBy(*run, SIGTERM));
    const QString words = QString::fromLocal8Bit(run->readAllStandardError());
    ASSERT_NE(window, xcb_window_t(XCB_NONE)) << "no window: " << words.toStdString();
    EXPECT_EQ(run->exitCode(), 1) << words.toStdString();
    EXPECT_EQ(ids, QStringList(4, QString::number(c.login))) << words.toStdString();
    EXPECT_EQ(listening, QStringList());
    const QStringList loads = loadsIn(folder);
    EXPECT_FALSE(loads.isEmpty()) << "the style was not loaded: the check sees nothing";
    for (const QString &load : loads)
        EXPECT_TRUE(load.endsWith(u": 12345"_s)) << load.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Logins, RefusalWindowTest,
                         ::testing::Values(RefusalWindowCase{"ThePersonOnARootServer", PersonUid, 0, true},
                                           RefusalWindowCase{"ThePersonOnTheirOwnServer", PersonUid, PersonUid, true},
                                           RefusalWindowCase{"ThePersonWithAnotherPersonsDisplay", PersonUid,
                                                             NeighbourUid, false},
                                           RefusalWindowCase{"RootWhoLoggedIn", 0, 0, false}),
                         [](const auto &row) { return std::string(row.param.name); });

class RefusalBoxSignalTest : public RootStartTest, public ::testing::WithParamInterface<int>
{};

// The refusal of a folder whose owner has no account waits for its OK; a logout, a hang-up or Ctrl+C closes it as it
// closes every other start window, with the box's exit code.
TEST_P(RefusalBoxSignalTest, TheSignalClosesIt)
{
    if (!loginUidCanBeSet())
        GTEST_SKIP() << "a run's login uid cannot be set here";
    const QString nobodys = temp.filePath(u"nobodys"_s);
    ASSERT_NO_FATAL_FAILURE(install(nobodys, roots));
    for (const QString &path : allUnder(nobodys))
        ASSERT_NO_FATAL_FAILURE(owned(path, NoAccountUid, NoAccountUid));
    const auto run =
        startWithAccounts({nobodys + u"/velloran"_s}, environmentOf(rootsHome), nobodys, -1, loggedInAs(PersonUid));
    ASSERT_TRUE(run->waitForStarted());
    const auto pid = uint32_t(run->processId());
    XDisplay x;
    ASSERT_NE(focusedWindow(x, *run, [&](xcb_window_t w) { return x.processOf(w) == pid; }), xcb_window_t(XCB_NONE))
        << "no window: " << said(*run);
    ASSERT_TRUE(endBy(*run, GetParam())) << "the box stayed";
    EXPECT_EQ(run->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run->exitCode(), 1) << said(*run);
}

INSTANTIATE_TEST_SUITE_P(Signals, RefusalBoxSignalTest, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const auto &row) { return std::string(sigabbrev_np(row.param)); });

// Without a person who logged in, the refusal of a folder whose owner has no account says why and what to do on
// standard error, and the start ends at once.
TEST_F(RootStartTest, ANoAccountRefusalWithNoOneLoggedInSaysWhyAndWhatToDo)
{
    const QString nobodys = temp.filePath(u"nobodys"_s);
    ASSERT_NO_FATAL_FAILURE(install(nobodys, roots));
    for (const QString &path : allUnder(nobodys))
        ASSERT_NO_FATAL_FAILURE(owned(path, NoAccountUid, NoAccountUid));
    const auto run =
        startWithAccounts({nobodys + u"/velloran"_s}, environmentOf(rootsHome), nobodys, -1, loggedInAs(NoLogin));
    ASSERT_TRUE(run->waitForStarted());
    ASSERT_TRUE(ends(*run)) << "the refusal waited";
    if (run->exitCode() == 126)
        GTEST_SKIP() << "a run's login uid cannot be set here";
    EXPECT_EQ(run->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run->exitCode(), 1);
    const QString words = QString::fromLocal8Bit(run->readAllStandardError());
    EXPECT_EQ(words, u"Velloran cannot start:\nRun as root, Velloran runs as the owner of its folder; %1 belongs to "
                     u"user number %2, who has no account on this computer.\nRun Velloran as yourself from a folder of "
                     u"yours (for example a copy in your home), or give the folder %1 to your account.\n"_s.arg(nobodys)
                         .arg(NoAccountUid));
}
// Plain sudo over the person's folder, where the person left a style and a theme that the start names: they run,
// with the person's rights only.
TEST_F(RootStartTest, APluginInThePersonsFolderRunsAsThePerson)
{
    const auto [style, theme] = placePlugins(program);
    ASSERT_NO_FATAL_FAILURE(givenToThePerson(program));
    const auto run = startWithAccounts({program + u"/velloran"_s},
                                       environmentOf(rootsHome, {{u"QT_STYLE_OVERRIDE"_s, u"vlmark"_s},
                                                                 {u"QT_QPA_PLATFORMTHEME"_s, u"vlmark"_s},
                                                                 {u"QT_QPA_PLATFORM"_s, u"offscreen"_s}}),
                                       program);
    ASSERT_TRUE(run->waitForStarted());
    const bool held = holdsTheLock(*run, home);
    ASSERT_TRUE(endBy(*run, SIGTERM));
    ASSERT_TRUE(held) << "no lock in the person's home: " << said(*run);
    EXPECT_EQ(loadedBy(theme), QStringList{u"12345"_s});
    for (const QString &uid : loadedBy(style))
        EXPECT_EQ(uid, u"12345"_s);
}

// The person's copy runs with the person's HOME; a second copy of the person started with another HOME (sudo -E
// from another account's shell, a script's own HOME) or another XDG_STATE_HOME meets it and ends without a word:
// the lock is found through the account database's home alone. Before, it followed HOME, and later still
// XDG_STATE_HOME, went on and stopped at "Database error #5".
TEST_F(RootStartTest, AnotherHomeMeetsTheRunningCopy)
{
    const QString otherHome = temp.filePath(u"elsewhere"_s);
    ASSERT_TRUE(QDir().mkpath(otherHome));
    ASSERT_NO_FATAL_FAILURE(owned(otherHome, PersonUid, PersonGid));
    const auto asThePerson = [&](const QString &homeGiven, const QMap<QString, QString> &besides) {
        QMap<QString, QString> variables = besides;
        variables.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        return startWithAccounts({u"setpriv"_s, u"--reuid=%1"_s.arg(PersonUid), u"--regid=%1"_s.arg(PersonGid),
                                  u"--groups=%1,%2"_s.arg(PersonGid).arg(PersonsOtherGroup), program + u"/velloran"_s},
                                 environmentOf(homeGiven, variables), program);
    };
    const auto first = asThePerson(home, {});
    ASSERT_TRUE(first->waitForStarted());
    ASSERT_TRUE(holdsTheLock(*first, home)) << said(*first);
    for (const auto &[homeGiven, besides] :
         {std::pair<QString, QMap<QString, QString>>{otherHome, {}},
          std::pair<QString, QMap<QString, QString>>{home, {{u"XDG_STATE_HOME"_s, otherHome}}}}) {
        const auto second = asThePerson(homeGiven, besides);
        ASSERT_TRUE(second->waitForStarted());
        const bool ended = ends(*second);
        EXPECT_TRUE(ended) << "the second copy went on: " << homeGiven.toStdString();
        EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second->exitCode(), 0) << said(*second);
    }
    EXPECT_EQ(first->state(), QProcess::Running);
    ASSERT_TRUE(endBy(*first, SIGTERM));
    EXPECT_EQ(first->exitCode(), 0) << said(*first);
}

// How root was reached: the command before the program's path (none: root's own shell).
struct RootWay
{
    const char *name;
    QStringList command;
};

void PrintTo(const RootWay &c, std::ostream *os)
{
    *os << c.name;
}

class RootWayTest : public RootStartTest, public ::testing::WithParamInterface<RootWay>
{};

// sudo, sudo -E, su without "-", setpriv and root's own shell over the person's folder, as a person of the desktop
// starts them (the person's HOME, the display's variables): the main window shows with the keys and File > Exit
// ends the program with exit code 0.
TEST_P(RootWayTest, OverThePersonsFolderShowsTheMainWindowAndExits)
{
    if (!GetParam().command.isEmpty() && QStandardPaths::findExecutable(GetParam().command.first()).isEmpty())
        GTEST_SKIP() << GetParam().command.first().toStdString() << " is not installed";
    const QString folder = program;
    const auto run =
        startWithAccounts(GetParam().command + QStringList{folder + u"/velloran"_s}, environmentOf(home), folder);
    ASSERT_TRUE(run->waitForStarted());
    XDisplay x;
    const xcb_window_t main = focusedWindow(x, *run, [&](xcb_window_t w) {
        return x.titleOf(w).find(folder.toStdString() + "/Velloran.vlb") != std::string::npos;
    });
    ASSERT_NE(main, xcb_window_t(XCB_NONE)) << "no main window: " << said(*run);
    // The program may be a child of sudo or su: its menus are found by the window's own process.
    const uint32_t pid = x.processOf(main);
    x.pressWith(AltKey, LetterF);
    ASSERT_NE(waitFor([&]() -> xcb_window_t { return x.showsPopupOf(pid) ? main : XCB_NONE; }, *run, 20000),
              xcb_window_t(XCB_NONE))
        << "no File menu";
    x.press(Up);
    x.press(Return);
    ASSERT_NE(focusedWindow(x, *run, [&](xcb_window_t w) { return x.ownerOf(w) == main; }), xcb_window_t(XCB_NONE))
        << "File > Exit asked nothing";
    x.press(Return);
    const bool ended = ends(*run);
    ASSERT_TRUE(ended) << "the program did not end after Yes";
    EXPECT_EQ(run->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run->exitCode(), 0) << said(*run);
}

INSTANTIATE_TEST_SUITE_P(Ways, RootWayTest,
                         ::testing::Values(RootWay{"Sudo", {u"sudo"_s}}, RootWay{"SudoE", {u"sudo"_s, u"-E"_s}},
                                           RootWay{"Su", {u"su"_s, u"-c"_s}},
                                           RootWay{"Setpriv",
                                                   {u"setpriv"_s, u"--reuid=0"_s, u"--regid=0"_s, u"--init-groups"_s}},
                                           RootWay{"RootsShell", {}}),
                         [](const auto &row) { return std::string(row.param.name); });

// A display that lets in only who shows its key, as a desktop's does, and where the person keeps the key: in
// ~/.Xauthority, or in a file of the person's that XAUTHORITY names (which sudo and su keep).
struct DisplayKeyWay
{
    const char *name;
    QStringList command;
    bool named; // XAUTHORITY names the key's file, else it is unset and the key is in ~/.Xauthority
};

void PrintTo(const DisplayKeyWay &c, std::ostream *os)
{
    *os << c.name;
}

class DisplayKeyTest : public RootStartTest, public ::testing::WithParamInterface<DisplayKeyWay>
{};

// Over the person's folder the run reaches the display with the person's rights, through the person's key. The
// main window shows; SIGTERM ends it with exit code 0.
TEST_P(DisplayKeyTest, TheMainWindowShows)
{
    const DisplayKeyWay &c = GetParam();
    for (const QString &needed : {c.command.first(), u"xauth"_s})
        if (QStandardPaths::findExecutable(needed).isEmpty())
            GTEST_SKIP() << needed.toStdString() << " is not installed";
    QByteArray cookie(16, 0);
    for (char &b : cookie)
        b = char(QRandomGenerator::system()->bounded(256));
    const QString hex = QString::fromLatin1(cookie.toHex());
    const QString serverKey = temp.filePath(u"server-key"_s);
    ASSERT_TRUE(writeFile(serverKey, {}));
    ASSERT_EQ(QProcess::execute(u"xauth"_s, {u"-q"_s, u"-f"_s, serverKey, u"add"_s, u":0"_s, u"."_s, hex}), 0);
    OwnXServer server({u"-auth"_s, serverKey});
    const QString display = server.display();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not start";
    xcb_connection_t *keyless = xcb_connect(display.toLatin1().constData(), nullptr);
    const bool refused = xcb_connection_has_error(keyless) != 0;
    xcb_disconnect(keyless);
    ASSERT_TRUE(refused) << "the display lets in who has no key";

    const QString key = c.named ? home + u"/.cache/display-key"_s : home + u"/.Xauthority"_s;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(key).path()));
    ASSERT_TRUE(writeFile(key, {}));
    ASSERT_EQ(QProcess::execute(u"xauth"_s, {u"-q"_s, u"-f"_s, key, u"add"_s, display, u"."_s, hex}), 0);
    for (const QString &path : allUnder(home))
        ASSERT_NO_FATAL_FAILURE(owned(path, PersonUid, PersonGid));
    ASSERT_NO_FATAL_FAILURE(owned(key, PersonUid, PersonGid, 0600));
    const QString folder = program;
    QProcessEnvironment env = environmentOf(home, {{u"DISPLAY"_s, display}, {u"QT_QPA_PLATFORM"_s, u"xcb"_s}});
    if (c.named)
        env.insert(u"XAUTHORITY"_s, key);
    else
        env.remove(u"XAUTHORITY"_s);
    const auto run = startWithAccounts(c.command + QStringList{folder + u"/velloran"_s}, env, folder);
    ASSERT_TRUE(run->waitForStarted());

    static const char keyName[] = "MIT-MAGIC-COOKIE-1";
    xcb_auth_info_t auth{int(sizeof keyName - 1), const_cast<char *>(keyName), int(cookie.size()), cookie.data()};
    XDisplay x(xcb_connect_to_display_with_auth_info(display.toLatin1().constData(), &auth, nullptr));
    const std::string title = folder.toStdString() + "/Velloran.vlb";
    const xcb_window_t main = waitFor(
        [&]() -> xcb_window_t {
            for (const xcb_window_t w : x.children(x.root()))
                if (x.isMapped(w) && x.titleOf(w).find(title) != std::string::npos)
                    return w;
            return XCB_NONE;
        },
        *run);
    ASSERT_NE(main, xcb_window_t(XCB_NONE)) << "no main window: " << said(*run);
    // The program may be a child of sudo or su.
    ASSERT_EQ(::kill(pid_t(x.processOf(main)), SIGTERM), 0);
    const bool ended = ends(*run);
    ASSERT_TRUE(ended) << "the program did not end on SIGTERM";
    EXPECT_EQ(run->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run->exitCode(), 0) << said(*run);
}

INSTANTIATE_TEST_SUITE_P(Ways, DisplayKeyTest,
                         ::testing::Values(DisplayKeyWay{"SudoKeyInTheHome", {u"sudo"_s}, false},
                                           DisplayKeyWay{"SudoKeyNamed", {u"sudo"_s}, true},
                                           DisplayKeyWay{"SuKeyInTheHome", {u"su"_s, u"-c"_s}, false},
                                           DisplayKeyWay{"SudoEKeyNamed", {u"sudo"_s, u"-E"_s}, true}),
                         [](const auto &row) { return std::string(row.param.name); });

// Root's shell held a descriptor open on a file of root's alone: the person's run over the person's folder has no
// descriptor that leads to it.
TEST_F(RootStartTest, RootsOpenDescriptorsStayBehind)
{
    const QString secret = roots + u"/secret"_s;
    ASSERT_TRUE(writeFile(secret, "root's alone\n"));
    ASSERT_NO_FATAL_FAILURE(owned(secret, 0, 0, 0600));
    const QByteArray path = QFile::encodeName(secret);
    const auto run =
        startWithAccounts({program + u"/velloran"_s},
                          environmentOf(rootsHome, {{u"QT_QPA_PLATFORM"_s, u"offscreen"_s}}), program, -1, [path] {
                              const int fd = ::open(path.constData(), O_RDWR);
                              if (fd < 0 || (fd != 7 && ::dup2(fd, 7) != 7))
                                  ::_exit(125);
                          });
    ASSERT_TRUE(run->waitForStarted());
    const bool held = holdsTheLock(*run, home);
    QStringList open;
    // Links to files, to pipes and sockets alike.
    for (const QFileInfo &fd : QDir(u"/proc/%1/fd"_s.arg(run->processId()))
                                   .entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        open << fd.fileName() + u" -> "_s + fd.symLinkTarget();
    ASSERT_TRUE(endBy(*run, SIGTERM));
    ASSERT_TRUE(held) << "no lock in the person's home: " << said(*run);
    EXPECT_FALSE(open.isEmpty()) << "the program's descriptors could not be listed";
    for (const QString &line : open)
        EXPECT_FALSE(line.endsWith(secret)) << line.toStdString();
}

// Root's environment has no session bus, and the person has no session of their own: the run starts none (no
// D-Bus autolaunch on the display) and, once it ends, nothing it started is left.
TEST_F(RootStartTest, OverThePersonsFolderNoBusIsStartedAndNothingIsLeft)
{
    if (!loginUidCanBeSet())
        GTEST_SKIP() << "a run's login uid cannot be set here";
    const uid_t login = loginOfItsOwn();
    QProcessEnvironment env = environmentOf(rootsHome);
    env.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
    const auto run = startWithAccounts({program + u"/velloran"_s}, env, program, -1, loggedInAs(login));
    ASSERT_TRUE(run->waitForStarted());
    const auto pid = uint32_t(run->processId());
    XDisplay x;
    const xcb_window_t main = focusedWindow(x, *run, [&](xcb_window_t w) {
        return x.processOf(w) == pid && x.titleOf(w).find("Velloran.vlb") != std::string::npos;
    });
    ASSERT_NE(main, xcb_window_t(XCB_NONE)) << "no main window: " << said(*run);
    const QStringList running = processesLoggedInAs(login);
    ASSERT_TRUE(endBy(*run, SIGTERM));
    EXPECT_EQ(run->exitCode(), 0) << said(*run);
    EXPECT_EQ(running.size(), 1) << running.join(u'\n').toStdString();
    EXPECT_EQ(processesLoggedInAs(login), QStringList());
}

// A terminal of root's, where the run over the person's folder started: Ctrl+Z stops the program and the part that
// stays there, fg continues both, and Ctrl+C then ends the program as its Exit does, with nothing of the run left.
TEST_F(RootStartTest, CtrlZStopsTheProgramAndFgContinuesIt)
{
    if (!loginUidCanBeSet())
        GTEST_SKIP() << "a run's login uid cannot be set here";
    const uid_t login = loginOfItsOwn();
    Terminal terminal;
    ASSERT_TRUE(terminal.opened());
    const auto run = startWithAccounts({program + u"/velloran"_s},
                                       environmentOf(rootsHome, {{u"QT_QPA_PLATFORM"_s, u"offscreen"_s}}), program,
                                       terminal.slave, loggedInAs(login));
    ASSERT_TRUE(run->waitForStarted());
    terminal.handedOver();
    const auto relay = pid_t(run->processId());
    // The lock holds the program's own process, a child of the part in the terminal.
    pid_t programPid = 0;
    for (int waited = 0; waited < 60000 && programPid == 0 && run->state() == QProcess::Running; waited += 20) {
        programPid = pid_t(bytesOf(lockIn(home)).split('\n').first().toInt());
        run->waitForFinished(20);
    }
    ASSERT_NE(programPid, 0) << "no lock in the person's home";
    ASSERT_NE(programPid, relay);
    const auto stateOf = [](pid_t pid) {
        const QByteArray stat = bytesOf(u"/proc/%1/stat"_s.arg(pid));
        const qsizetype close = stat.lastIndexOf(')');
        return close < 0 ? '?' : stat.at(close + 2);
    };
    const auto waitUntil = [&](const std::function<bool()> &reached) {
        for (int waited = 0; waited < 30000; waited += 20) {
            if (reached())
                return true;
            QThread::msleep(20);
        }
        return false;
    };
    // Ctrl+Z, as typed in the terminal.
    ASSERT_EQ(::write(terminal.master, "\x1a", 1), 1);
    EXPECT_TRUE(waitUntil([&] { return stateOf(programPid) == 'T' && stateOf(relay) == 'T'; }))
        << "program " << stateOf(programPid) << ", terminal's part " << stateOf(relay);
    // fg: the shell continues the job's process group.
    ASSERT_EQ(::kill(-::getpgid(relay), SIGCONT), 0);
    EXPECT_TRUE(waitUntil([&] { return stateOf(programPid) != 'T' && stateOf(relay) != 'T'; }))
        << "program " << stateOf(programPid) << ", terminal's part " << stateOf(relay);
    ASSERT_EQ(::write(terminal.master, "\x03", 1), 1);
    const bool ended = run->waitForFinished(30000);
    if (!ended) {
        ::kill(programPid, SIGKILL);
        run->kill();
    }
    run->waitForFinished();
    EXPECT_TRUE(ended) << "Ctrl+C did not end it";
    EXPECT_EQ(run->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run->exitCode(), 0);
    EXPECT_TRUE(waitUntil([&] { return processesLoggedInAs(login).isEmpty(); }))
        << processesLoggedInAs(login).join(u'\n').toStdString();
}

// The person's program crashes while it runs from root's terminal: the part that stays there ends by the same
// signal, and no core file of root's is left, in the person's folder or anywhere the run was.
TEST_F(RootStartTest, ACrashLeavesNoCoreFileOfRoots)
{
    const auto [style, theme] = placePlugins(program);
    ASSERT_NO_FATAL_FAILURE(givenToThePerson(program));
    Terminal terminal;
    ASSERT_TRUE(terminal.opened());
    const auto before = snapshot(home);
    const auto run = startWithAccounts({program + u"/velloran"_s},
                                       environmentOf(rootsHome, {{u"QT_STYLE_OVERRIDE"_s, u"vlmark"_s},
                                                                 {u"QT_QPA_PLATFORM"_s, u"offscreen"_s},
                                                                 {u"VL_TEST_CRASH"_s, u"1"_s}}),
                                       program, terminal.slave, [] {
                                           // As a shell that allows core files leaves it.
                                           const rlimit any{RLIM_INFINITY, RLIM_INFINITY};
                                           ::setrlimit(RLIMIT_CORE, &any);
                                       });
    ASSERT_TRUE(run->waitForStarted());
    terminal.handedOver();
    ASSERT_TRUE(ends(*run)) << "the crash did not end it";
    EXPECT_EQ(run->exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(loadedBy(style).value(0), u"12345"_s) << "the style did not load: nothing crashed";
    QStringList rootsFiles;
    for (const QString &path : allUnder(home))
        if (QFileInfo(path).ownerId() == 0)
            rootsFiles << path;
    EXPECT_EQ(rootsFiles, QStringList());
    const auto after = snapshot(home);
    for (auto it = after.begin(); it != after.end(); ++it)
        EXPECT_FALSE(QFileInfo(it.key()).fileName().startsWith(u"core"_s) && !before.contains(it.key()))
            << it.key().toStdString();
}
// Root in a terminal starts the person's folder, where the person left a style that tries to push a command into
// the terminal's input (TIOCSTI) through every terminal it can reach: every try fails and nothing reaches the
// terminal; Ctrl+C typed there ends the program as its Exit does.
TEST_F(RootStartTest, ThePersonsRunCannotReachRootsTerminal)
{
    const auto [style, theme] = placePlugins(program);
    ASSERT_NO_FATAL_FAILURE(givenToThePerson(program));
    Terminal terminal;
    ASSERT_TRUE(terminal.opened());
    // The control: the person's own process with this terminal as its controlling one pushes input into it, as the
    // program could without the part that stays. Where the system refuses even that, the test says nothing.
    const pid_t control = ::fork();
    if (control == 0) {
        if (::setsid() < 0 || ::ioctl(terminal.slave, TIOCSCTTY, 0) != 0 || ::setgroups(0, nullptr) != 0
            || ::setresgid(PersonGid, PersonGid, PersonGid) != 0 || ::setresuid(PersonUid, PersonUid, PersonUid) != 0)
            ::_exit(2);
        for (const char *c = "vlcontrol\n"; *c; ++c)
            if (::ioctl(terminal.slave, TIOCSTI, c) != 0)
                ::_exit(1);
        ::_exit(0);
    }
    int controlStatus = 0;
    ASSERT_EQ(::waitpid(control, &controlStatus, 0), control);
    ASSERT_TRUE(WIFEXITED(controlStatus) && WEXITSTATUS(controlStatus) != 2) << "the control could not be set up";
    if (WEXITSTATUS(controlStatus) != 0)
        GTEST_SKIP() << "this system lets no process push input into a terminal (TIOCSTI): nothing to keep out";
    const auto run = startWithAccounts({program + u"/velloran"_s},
                                       environmentOf(rootsHome, {{u"QT_STYLE_OVERRIDE"_s, u"vlmark"_s},
                                                                 {u"QT_QPA_PLATFORM"_s, u"offscreen"_s},
                                                                 {u"VL_TEST_PUSH_INPUT"_s, u"vlpushed\n"_s}}),
                                       program, terminal.slave);
    ASSERT_TRUE(run->waitForStarted());
    terminal.handedOver();
    // The lock is the program's, whose process may be another than the one started.
    bool held = false;
    for (int waited = 0; waited < 60000 && !held && run->state() == QProcess::Running; waited += 20) {
        held = !bytesOf(lockIn(home)).isEmpty();
        run->waitForFinished(20);
    }
    QByteArray tries;
    for (int waited = 0; waited < 60000 && !tries.contains("tty:") && run->state() == QProcess::Running; waited += 20) {
        tries = bytesOf(style + u".pushed"_s);
        run->waitForFinished(20);
    }
    // Ctrl+C, as typed in the terminal.
    ASSERT_EQ(::write(terminal.master, "\x03", 1), 1);
    const bool ended = run->waitForFinished(10000);
    if (!ended)
        run->kill();
    run->waitForFinished();
    QByteArray shown;
    ::fcntl(terminal.master, F_SETFL, ::fcntl(terminal.master, F_GETFL) | O_NONBLOCK);
    for (char buffer[4096]; const ssize_t n = ::read(terminal.master, buffer, sizeof buffer);) {
        if (n <= 0)
            break;
        shown.append(buffer, n);
    }
    ASSERT_TRUE(held) << "no lock in the person's home: " << shown.toStdString();
    ASSERT_TRUE(tries.contains("tty:")) << "the style did not try: " << shown.toStdString();
    EXPECT_TRUE(ended) << "Ctrl+C did not end it within 10 s";
    EXPECT_EQ(run->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run->exitCode(), 0) << shown.toStdString();
    for (const QByteArray &line : tries.split('\n')) {
        if (!line.isEmpty()) {
            EXPECT_FALSE(line.endsWith(":0")) << "pushed through " << line.toStdString();
        }
    }
    ASSERT_TRUE(shown.contains("vlcontrol")) << "the control's push is not shown: " << shown.toStdString();
    EXPECT_FALSE(shown.contains("vlpushed")) << shown.toStdString();
    EXPECT_EQ(loadedBy(style).value(0), u"12345"_s);
}

} // namespace
} // namespace vl::test
