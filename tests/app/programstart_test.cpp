// The program started as a person starts it, as its own process: where it cannot show a window, or where a copy
// of the same user already runs, it ends on its own terms.
#include "ownxserver.h"
#include "platform/rights/singleinstancelock.h"
#include "support/plainaccount.h"
#include "support/testsprogram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <grp.h>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace vl::test {
namespace {

constexpr const char *NoDesktop = "Velloran needs a desktop session, and this one has none (";
constexpr const char *NoWindowSystem = "Velloran cannot start: Qt could not set up its window system (";

struct DisplayCase
{
    const char *name;
    const char *firstWords;     // how the first line starts
    const char *display;        // DISPLAY, or null for unset
    const char *waylandDisplay; // WAYLAND_DISPLAY, or null for unset
    const char *says;           // what the reason names
    const char *qtSays;         // what Qt's own reason names (shown only where a desktop session is there)
    // WAYLAND_DISPLAY is a socket that listens, as a compositor's does, but that this Qt cannot use (it has
    // no Wayland platform), and no X display.
    bool waylandListens = false;
    // Qt said it could not reach the display: the session may have ended.
    bool sessionMayHaveEnded = false;
    const char *platform = nullptr; // QT_QPA_PLATFORM, or null for unset
    // The platform's plugin is found first in a folder where its library does not load (a library it needs is
    // missing), and Qt is asked to tell how it looks for plugins.
    bool brokenPlugin = false;
    // DISPLAY is an X server that answers (the display above is not used).
    bool workingDisplay = false;
};

void PrintTo(const DisplayCase &c, std::ostream *os)
{
    *os << c.name;
}

class ProgramWithoutUsableDisplayTest : public ::testing::TestWithParam<DisplayCase>
{};

// Qt aborted with its advice to reinstall the program (exit by SIGABRT) on a display that does not answer (a
// stale ssh or terminal multiplexer session), or that answers but Qt cannot use. Only a display Qt could not reach
// is a missing desktop session; a platform Qt does not know fails with a desktop there.
TEST_P(ProgramWithoutUsableDisplayTest, SaysWhyItCannotStartAndEnds)
{
    const DisplayCase &c = GetParam();
    std::optional<OwnXServer> xServer;
    if (c.workingDisplay) {
        xServer.emplace();
        ASSERT_FALSE(xServer->display().isEmpty()) << "Xvfb did not start";
    }
    QTemporaryDir home, compositor;
    const QString socketPath = compositor.filePath(QStringLiteral("wayland-0"));
    const int listening = c.waylandListens ? ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0) : -1;
    const auto closeSocket = qScopeGuard([listening] {
        if (listening >= 0)
            ::close(listening);
    });
    if (c.waylandListens) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(socketPath);
        ASSERT_LT(size_t(path.size()), sizeof address.sun_path);
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()) + 1);
        ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        ASSERT_EQ(::listen(listening, 4), 0);
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_PLUGIN_PATH", "QT_DEBUG_PLUGINS"})
        env.remove(QString::fromLatin1(name));
    if (c.platform)
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(c.platform));
    QTemporaryDir plugins;
    if (c.brokenPlugin) {
        QFile shipped(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqoffscreen.so"));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        QByteArray library = shipped.readAll();
        const QByteArray needed("libQt6Gui.so.6\0", 15);
        ASSERT_TRUE(library.contains(needed));
        library.replace(needed, QByteArray("libQt6Gux.so.6\0", 15));
        ASSERT_TRUE(QDir(plugins.path()).mkpath(QStringLiteral("platforms")));
        QFile broken(plugins.filePath(QStringLiteral("platforms/libqoffscreen.so")));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        ASSERT_EQ(broken.write(library), library.size());
        broken.close();
        env.insert(QStringLiteral("QT_PLUGIN_PATH"), plugins.path());
        env.insert(QStringLiteral("QT_DEBUG_PLUGINS"), QStringLiteral("1"));
    }
    if (xServer)
        env.insert(QStringLiteral("DISPLAY"), xServer->display());
    else if (c.display)
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(c.display));
    if (c.waylandDisplay)
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromLatin1(c.waylandDisplay));
    if (c.waylandListens) {
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), socketPath);
        env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    }
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    QProcess program;
    program.setProcessEnvironment(env);
    // A person's own start: one as root keeps none of these variables and shows its windows only on root's display.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chmod(QFile::encodeName(plugins.path()).constData(), 0755), 0);
        program.setChildProcessModifier([] {
            if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0
                || ::setresuid(65534, 65534, 65534) != 0)
                ::_exit(127);
        });
    }
    program.start(QStringLiteral(VL_BIN_DIR "/velloran"), {});
    ASSERT_TRUE(program.waitForFinished(30000));
    const QString said = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(program.exitCode(), 1) << said.toStdString();
    const QString firstLine = said.section(u'\n', 0, 0);
    EXPECT_TRUE(firstLine.startsWith(QString::fromLatin1(c.firstWords))) << said.toStdString();
    EXPECT_TRUE(firstLine.contains(QString::fromLatin1(c.says))) << said.toStdString();
    // How to start it from a desktop, where there is none.
    EXPECT_EQ(said.contains(QStringLiteral(VL_BIN_DIR "/velloran")), c.firstWords == NoDesktop) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("einstall"))) << said.toStdString();
    EXPECT_EQ(said.contains(QStringLiteral("may have ended")), c.sessionMayHaveEnded) << said.toStdString();
    // Where there is no desktop session the program's words stand alone; elsewhere Qt's reason is given with them.
    if (c.firstWords == NoDesktop) {
        for (const char *qtsLine :
             {c.qtSays, "qt.qpa", "Available platform plugins", "Qt's reason", "could not connect to display"})
            EXPECT_FALSE(said.contains(QString::fromLatin1(qtsLine))) << qtsLine << " in: " << said.toStdString();
    } else {
        EXPECT_TRUE(said.contains(QString::fromLatin1(c.qtSays))) << said.toStdString();
    }
    EXPECT_TRUE(QDir(home.path()).isEmpty()) << "the start went on without a display";
}

INSTANTIATE_TEST_SUITE_P(
    Displays, ProgramWithoutUsableDisplayTest,
    ::testing::Values(
        DisplayCase{"None", NoDesktop, nullptr, nullptr, "neither DISPLAY nor WAYLAND_DISPLAY is set",
                    "could not connect to display"},
        // No X server has that number: nothing listens on its socket.
        DisplayCase{"DeadX", NoDesktop, ":9173", nullptr, "cannot be used: DISPLAY=:9173",
                    "could not connect to display :9173", false, true},
        DisplayCase{"DeadWayland", NoDesktop, nullptr, "/nonexistent/wayland-9", "WAYLAND_DISPLAY=/nonexistent",
                    "could not connect to display", false, true},
        DisplayCase{"BothDead", NoDesktop, ":9173", "wayland-9173", "DISPLAY=:9173 WAYLAND_DISPLAY=wayland-9173",
                    "could not connect to display :9173", false, true},
        DisplayCase{"WaylandQtCannotUse", NoDesktop, nullptr, nullptr, "WAYLAND_DISPLAY=/",
                    "could not connect to display", true, true},
        DisplayCase{"MistypedPlatform", NoWindowSystem, ":9173", nullptr, "DISPLAY=:9173 QT_QPA_PLATFORM=offscren)",
                    "Could not find the Qt platform plugin \"offscren\"", false, false, "offscren"},
        DisplayCase{"UnknownPlatformOnAWorkingDisplay", NoWindowSystem, nullptr, nullptr, "QT_QPA_PLATFORM=bogus)",
                    "Could not find the Qt platform plugin \"bogus\"", false, false, "bogus", false, true},
        DisplayCase{"BrokenPlugin", NoWindowSystem, nullptr, nullptr, "(QT_QPA_PLATFORM=offscreen)",
                    "libQt6Gux.so.6: cannot open shared object file", false, false, "offscreen", true}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

// A copy of the user's runs, and the user starts another with other places in its environment: another session's
// runtime folder (a desktop and an ssh login, say), another state folder or another HOME (a script's, a setting of
// the person's). The second start ends at once, as in the same session, with nothing shown and nothing made: it
// neither takes the lock nor goes on to make its work folder. Before, another XDG_STATE_HOME went on to "Database
// error #5".
class ProgramSecondCopyTest : public ::testing::TestWithParam<const char *>
{};

TEST_P(ProgramSecondCopyTest, AStartWithOtherPlacesEndsAtOnceAndSaysNothing)
{
    QTemporaryDir firstRuntime, secondRuntime, secondTemp, otherPlace;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(firstRuntime.path()));
    SingleInstanceLock first; // as the running copy holds it
    qputenv("XDG_RUNTIME_DIR", runtime);
    ASSERT_TRUE(first.tryLock());
    const auto lockContents = [&first] {
        QFile lock(first.path());
        return lock.open(QIODevice::ReadOnly) ? lock.readAll() : QByteArray();
    };
    const QByteArray held = lockContents();
    ASSERT_TRUE(held.startsWith(QByteArray(QByteArray::number(QCoreApplication::applicationPid()) + '\n')));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), secondRuntime.path());
    if (const QString variable = QString::fromLatin1(GetParam()); !variable.isEmpty())
        env.insert(variable, otherPlace.path());
    // A temporary folder of its own, where a start that went on would make its work folder first.
    env.insert(QStringLiteral("TMPDIR"), secondTemp.path());
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProgram(testsProgram());
    // Run as root, the test starts it as its plain account, to which the places the copy is given belong.
    ASSERT_TRUE(PlainAccount::handOver(
        {QFile::decodeName(qgetenv("HOME")), secondRuntime.path(), secondTemp.path(), otherPlace.path()}));
    PlainAccount::apply(program);
    program.start();
    // A copy that went on would wait for a person: at a message or in its main window.
    const bool ended = program.waitForFinished(30000);
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    const QString said = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_TRUE(ended) << "the second copy did not end";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << said.toStdString();
    EXPECT_EQ(lockContents(), held) << "the second copy took the lock";
    EXPECT_TRUE(QDir(secondTemp.path()).isEmpty()) << "the second copy made its work folder";
    EXPECT_TRUE(QDir(otherPlace.path()).isEmpty()) << "the second copy wrote in the place it was given";
}

INSTANTIATE_TEST_SUITE_P(Places, ProgramSecondCopyTest, ::testing::Values("", "XDG_STATE_HOME", "HOME"),
                         [](const auto &testInfo) {
                             const std::string variable = testInfo.param;
                             return variable.empty() ? std::string("AnotherSession") : variable;
                         });

// The program in a folder of its own, started with an offscreen window system: what its start writes (the
// settings, the catalogue) stays out of the build.
class ProgramCopy
{
public:
    ProgramCopy()
    {
        const QDir bin(QStringLiteral(VL_BIN_DIR));
        for (const QFileInfo &file : bin.entryInfoList(QDir::Files))
            m_copied = QFile::copy(programFileSource(file), m_folder.filePath(file.fileName())) && m_copied;
        // As the install does, where the folder has no catalogue yet.
        m_copied = QFile::copy(bin.filePath(QStringLiteral("Velloran.empty.vlb")),
                               m_folder.filePath(QStringLiteral("Velloran.vlb")))
                && m_copied;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        for (const char *name : {"HOME", "XDG_RUNTIME_DIR", "XDG_STATE_HOME", "XDG_CONFIG_HOME", "TMPDIR"})
            env.insert(QString::fromLatin1(name), m_home.path());
        env.insert(QString::fromLatin1(SingleInstanceLock::TestsStateVariable), stateFolder());
        program.setProcessEnvironment(env);
        program.setProgram(m_folder.filePath(QStringLiteral("velloran")));
        program.setChildProcessModifier(PlainAccount::childSetUp());
    }
    bool copied() const { return m_copied; }
    QString file(const QString &name) const { return m_folder.filePath(name); }
    // HOME and the XDG folders of the run.
    QString home() const { return m_home.path(); }
    // Its state folder, where its one-copy lock is.
    QString stateFolder() const { return home(); }
    // Started as the test's plain account where the test runs as root, with what the test put in its folders.
    void start(const std::function<void()> &before = {})
    {
        if (!PlainAccount::handOver({m_folder.path(), m_home.path()}))
            return;
        if (before)
            program.setChildProcessModifier([before, setUp = PlainAccount::childSetUp()] {
                before();
                setUp();
            });
        program.start();
    }
    // Waits for the end; a program that goes on is ended, and false returned.
    bool ended()
    {
        if (program.waitForFinished(60000))
            return true;
        program.kill();
        program.waitForFinished();
        return false;
    }
    // Starts the program and sends the signal at once, held from the exec on, so that it comes in as soon as the
    // program takes it, whenever that is; then as ended().
    bool endedBySignalAtStart(int signalNumber)
    {
        start([signalNumber] {
            sigset_t blocked;
            sigemptyset(&blocked);
            sigaddset(&blocked, signalNumber);
            ::sigprocmask(SIG_BLOCK, &blocked, nullptr);
        });
        if (!program.waitForStarted() || ::kill(pid_t(program.processId()), signalNumber) != 0)
            return false;
        return ended();
    }

    QProcess program;

private:
    QTemporaryDir m_folder, m_home;
    bool m_copied = true;
};

class EarlySignalTest : public ::testing::TestWithParam<int>
{};

// A logout while the program starts: the signal sent at once, before the program's own code has run, came while
// only the default action was there (rc -15, the lock and the journal left). Blocked from its exec on, it is held
// until the program can take it, which is the earliest it can.
TEST_P(EarlySignalTest, ASignalBeforeTheMainWindowEndsTheStartAsAnExit)
{
    ProgramCopy copy;
    ASSERT_TRUE(copy.copied());
    const bool ended = copy.endedBySignalAtStart(GetParam());
    const QString said = QString::fromLocal8Bit(copy.program.readAllStandardError());
    ASSERT_TRUE(ended) << "the program did not end: " << said.toStdString();
    EXPECT_EQ(copy.program.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(copy.program.exitCode(), 0) << said.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signals, EarlySignalTest, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const auto &testInfo) { return std::string(sigabbrev_np(testInfo.param)); });

class LockBoxSignalTest : public ::testing::TestWithParam<int>
{};

// The one-copy lock cannot be had (a folder holds its name): "Velloran cannot start" waits for its OK, and a
// logout, a hang-up or Ctrl+C closes it as it closes the other start windows; the exit code is the box's. Before,
// the box came before the program listened for them, and only SIGKILL ended it.
TEST_P(LockBoxSignalTest, TheSignalClosesIt)
{
    ProgramCopy copy;
    ASSERT_TRUE(copy.copied());
    const QString lock =
        copy.stateFolder() + QStringLiteral("/Velloran/velloran-%1.lock").arg(QSysInfo::machineHostName());
    ASSERT_TRUE(QDir().mkpath(lock));
    const bool ended = copy.endedBySignalAtStart(GetParam());
    const QString said = QString::fromLocal8Bit(copy.program.readAllStandardError());
    ASSERT_TRUE(ended) << "the box stayed: " << said.toStdString();
    EXPECT_EQ(copy.program.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(copy.program.exitCode(), 1) << said.toStdString();
    EXPECT_TRUE(QFileInfo(lock).isDir());
}

INSTANTIATE_TEST_SUITE_P(Signals, LockBoxSignalTest, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const auto &testInfo) { return std::string(sigabbrev_np(testInfo.param)); });

// Whether a window whose title names the catalogue (the main window's) shows on the display.
bool mainWindowShows(xcb_connection_t *x, const QByteArray &catalogue)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(x, xcb_query_tree(x, screen->root), nullptr);
    bool shows = false;
    for (int i = 0; tree && i < xcb_query_tree_children_length(tree) && !shows; ++i) {
        const xcb_window_t window = xcb_query_tree_children(tree)[i];
        xcb_get_window_attributes_reply_t *attributes =
            xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        if (!viewable)
            continue;
        xcb_get_property_reply_t *name = xcb_get_property_reply(
            x, xcb_get_property(x, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
        shows = name
             && QByteArray(static_cast<const char *>(xcb_get_property_value(name)), xcb_get_property_value_length(name))
                    .contains(catalogue);
        std::free(name);
    }
    std::free(tree);
    return shows;
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

enum class DesktopEnd { Logout, DisplayGone };

class ProgramOnADesktopEndTest : public ::testing::TestWithParam<DesktopEnd>
{};

// The program on a desktop, its main window shown, when the session ends. A logout that tells the program
// (SIGTERM) ends it as its Exit does, with the exit maintenance (a copy into the backup folder). A display server
// that goes first takes the program with it: Qt ends it with exit code 1, the catalogue stays as it was last saved
// and no exit maintenance runs.
TEST_P(ProgramOnADesktopEndTest, TheEndAsTheSessionGoes)
{
    OwnXServer xServer;
    ASSERT_FALSE(xServer.display().isEmpty()) << "Xvfb did not start";
    ProgramCopy copy;
    ASSERT_TRUE(copy.copied());
    // The exit maintenance copies the catalogue into a backup folder.
    const QString backupFolder = copy.file(QStringLiteral("backup"));
    ASSERT_TRUE(QDir().mkpath(backupFolder));
    QFile settings(copy.file(QStringLiteral("vrc.cfg")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Maintenance]\nCopyDb=1\nDestFolder=" + QFile::encodeName(backupFolder) + "\n");
    settings.close();
    QProcessEnvironment env = copy.program.processEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), xServer.display());
    copy.program.setProcessEnvironment(env);
    copy.start();
    ASSERT_TRUE(copy.program.waitForStarted());
    xcb_connection_t *x = xcb_connect(xServer.display().toLatin1().constData(), nullptr);
    const auto disconnect = qScopeGuard([x] { xcb_disconnect(x); });
    ASSERT_EQ(xcb_connection_has_error(x), 0);
    bool shows = false;
    // A minute at most: a start that waits for a person shows no main window.
    for (int i = 0;
         i < 3000 && !shows && copy.program.state() == QProcess::Running && !copy.program.waitForFinished(20); ++i)
        shows = mainWindowShows(x, "/Velloran.vlb");
    if (!shows)
        copy.ended();
    ASSERT_TRUE(shows) << "no main window: " << copy.program.readAllStandardError().toStdString();
    const QByteArray saved = contentsOf(copy.file(QStringLiteral("Velloran.vlb")));
    ASSERT_FALSE(saved.isEmpty());

    if (GetParam() == DesktopEnd::Logout)
        ASSERT_EQ(::kill(pid_t(copy.program.processId()), SIGTERM), 0);
    else
        xServer.end();
    const bool ended = copy.ended();
    const QString said = QString::fromLocal8Bit(copy.program.readAllStandardError());
    ASSERT_TRUE(ended) << said.toStdString();
    EXPECT_EQ(copy.program.exitStatus(), QProcess::NormalExit) << said.toStdString();
    const bool backup = QFile::exists(backupFolder + QStringLiteral("/Velloran.vlb"));
    if (GetParam() == DesktopEnd::Logout) {
        EXPECT_EQ(copy.program.exitCode(), 0) << said.toStdString();
        EXPECT_TRUE(backup);
    } else {
        EXPECT_EQ(copy.program.exitCode(), 1) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("The X11 connection broke"))) << said.toStdString();
        EXPECT_FALSE(backup);
        EXPECT_EQ(contentsOf(copy.file(QStringLiteral("Velloran.vlb"))), saved);
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, ProgramOnADesktopEndTest, ::testing::Values(DesktopEnd::Logout, DesktopEnd::DisplayGone),
                         [](const auto &testInfo) {
                             return std::string(testInfo.param == DesktopEnd::Logout ? "Logout" : "DisplayGone");
                         });

// The signals a process ignores and catches, from the kernel's view of it; empty while it cannot be read.
std::optional<std::pair<quint64, quint64>> ignoredAndCaught(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    quint64 ignored = 0, caught = 0;
    bool seen = false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigIgn:"))
            ignored = line.mid(7).trimmed().toULongLong(nullptr, 16);
        else if (line.startsWith("SigCgt:"))
            caught = line.mid(7).trimmed().toULongLong(&seen, 16);
    }
    return seen ? std::optional(std::pair(ignored, caught)) : std::nullopt;
}

constexpr quint64 bit(int signalNumber)
{
    return quint64(1) << (signalNumber - 1);
}

// Under a file-size limit (a quota set by ulimit), the first write past it killed the program with SIGXFSZ (rc
// -25, the lock and the catalogue's journal left): the program ignores it from its first step on, so that the
// write fails with its reason and the program says so, and the program still ends as an exit.
TEST(ProgramFileSizeLimitTest, AWritePastTheLimitDoesNotKillTheProgram)
{
    ProgramCopy copy;
    ASSERT_TRUE(copy.copied());
    copy.start([] {
        // As a shell that set the limit leaves it: the signal at its default action.
        ::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 16 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    ASSERT_TRUE(copy.program.waitForStarted());
    // From the moment the program takes a logout, SIGXFSZ is ignored too.
    std::optional<std::pair<quint64, quint64>> dispositions;
    while (copy.program.state() == QProcess::Running
           && (!(dispositions = ignoredAndCaught(copy.program.processId())) || !(dispositions->second & bit(SIGTERM))))
        QThread::yieldCurrentThread();
    ASSERT_TRUE(dispositions.has_value()) << "the program ended before it took its signals";
    EXPECT_TRUE(dispositions->first & bit(SIGXFSZ));
    ::kill(pid_t(copy.program.processId()), SIGTERM);
    const bool ended = copy.ended();
    const QString said = QString::fromLocal8Bit(copy.program.readAllStandardError());
    ASSERT_TRUE(ended) << said.toStdString();
    EXPECT_EQ(copy.program.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(copy.program.exitCode(), 0) << said.toStdString();
}

} // namespace
} // namespace vl::test
