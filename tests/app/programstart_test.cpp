// The program started as a person starts it, as its own process: where it cannot show a window, or where a copy
// of the same user already runs, it ends on its own terms.
#include "platform/singleinstancelock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace vl::test {
namespace {

struct DisplayCase
{
    const char *name;
    const char *display;        // DISPLAY, or null for unset
    const char *waylandDisplay; // WAYLAND_DISPLAY, or null for unset
    const char *says;           // what the reason names
    // WAYLAND_DISPLAY is a socket that listens, as a compositor's does, but that this Qt cannot use (it has
    // no Wayland platform), and no X display.
    bool waylandListens = false;
};

void PrintTo(const DisplayCase &c, std::ostream *os)
{
    *os << c.name;
}

class ProgramWithoutUsableDisplayTest : public ::testing::TestWithParam<DisplayCase>
{};

// Qt aborted with its advice to reinstall the program (exit by SIGABRT) on a display that does not answer (a
// stale ssh or terminal multiplexer session), or that answers but Qt cannot use.
TEST_P(ProgramWithoutUsableDisplayTest, SaysItNeedsADesktopSessionAndEnds)
{
    const DisplayCase &c = GetParam();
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
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    if (c.display)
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
    program.start(QStringLiteral(VL_BIN_DIR "/velloran"), {});
    ASSERT_TRUE(program.waitForFinished(30000));
    const QString said = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(program.exitCode(), 1) << said.toStdString();
    EXPECT_TRUE(said.startsWith(QStringLiteral("Velloran needs a desktop session"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QString::fromLatin1(c.says))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral(VL_BIN_DIR "/velloran"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("einstall"))) << said.toStdString();
    EXPECT_TRUE(QDir(home.path()).isEmpty()) << "the start went on without a display";
}

INSTANTIATE_TEST_SUITE_P(
    Displays, ProgramWithoutUsableDisplayTest,
    ::testing::Values(DisplayCase{"None", nullptr, nullptr, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
                      // No X server has that number: nothing listens on its socket.
                      DisplayCase{"DeadX", ":9173", nullptr, "cannot be used: DISPLAY=:9173"},
                      DisplayCase{"DeadWayland", nullptr, "/nonexistent/wayland-9", "WAYLAND_DISPLAY=/nonexistent"},
                      DisplayCase{"BothDead", ":9173", "wayland-9173", "DISPLAY=:9173 WAYLAND_DISPLAY=wayland-9173"},
                      DisplayCase{"WaylandQtCannotUse", nullptr, nullptr, "WAYLAND_DISPLAY=/", true}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

// A copy of the user's runs in another session, whose runtime folder differs (a desktop and an ssh login, say):
// the second start ends at once, as in the same session, with nothing shown and nothing made: it neither takes
// the lock nor goes on to make its work folder.
TEST(ProgramSecondCopyTest, AnotherSessionsStartEndsAtOnceAndSaysNothing)
{
    QTemporaryDir firstRuntime, secondRuntime, secondTemp;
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
    // A temporary folder of its own, where a start that went on would make its work folder first.
    env.insert(QStringLiteral("TMPDIR"), secondTemp.path());
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VL_BIN_DIR "/velloran"), {});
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
}

} // namespace
} // namespace vl::test
