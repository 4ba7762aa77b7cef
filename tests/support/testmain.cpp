// Test main: offscreen Qt, and a home of its own so no test touches the user's files or settings.
#include "support/programstateguard.h"
#include "support/testscreen.h"
#include "support/testxserver.h"
#include "platform/rights/singleinstancelock.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSize>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
QSize &requestedScreen()
{
    static QSize size;
    return size;
}

bool &xServerRequested()
{
    static bool asked = false;
    return asked;
}

bool &windowManagerRequested()
{
    static bool asked = false;
    return asked;
}

vl::test::TestXProcesses &xProcesses()
{
    static vl::test::TestXProcesses pids;
    return pids;
}

// A process of the test's desktop that ends with the test however the test ends: the kernel sends it SIGTERM
// when this process dies, a crash included, and it writes nowhere, so it holds none of the pipes ctest reads
// to their end. fd, when given, is passed on as descriptor 3. Called while this process has one thread.
pid_t spawnTied(const char *const argv[], int fd = -1)
{
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent)
        ::_exit(127);
    const int null = ::open("/dev/null", O_RDWR);
    for (int i = 0; i < 3; ++i)
        ::dup2(null, i);
    if (fd >= 0 && fd != 3)
        ::dup2(fd, 3);
    ::close_range(fd >= 0 ? 4 : 3, ~0U, 0);
    ::execvp(argv[0], const_cast<char **>(argv));
    ::_exit(127);
}

// Xvfb on the first free display number, which it reports once it accepts connections.
bool startXServer()
{
    int ready[2];
    if (::pipe(ready) != 0)
        return false;
    const char *argv[] = {"Xvfb", "-displayfd",   "3",        "-nolisten", "tcp", "-screen",
                          "0",    "1280x1024x24", "-noreset", nullptr};
    xProcesses().server = spawnTied(argv, ready[1]);
    ::close(ready[1]);
    std::string number;
    char c = 0;
    while (xProcesses().server > 0 && ::read(ready[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(ready[0]);
    if (number.empty()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return false;
    }
    qputenv("DISPLAY", QByteArray(":") + number.c_str());
    return true;
}

// Openbox with the system's configuration (the test's own XDG folders hide it), running once it holds the
// screen's window-manager selection.
bool startWindowManager()
{
    const char *argv[] = {"openbox", "--sm-disable", "--config-file", "/etc/xdg/openbox/rc.xml", nullptr};
    xProcesses().windowManager = spawnTied(argv);
    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    bool running = false;
    if (xProcesses().windowManager > 0 && !xcb_connection_has_error(x)) {
        xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, 5, "WM_S0"), nullptr);
        for (int i = 0; atom && !running && i < 1000; ++i) {
            xcb_get_selection_owner_reply_t *owner =
                xcb_get_selection_owner_reply(x, xcb_get_selection_owner(x, atom->atom), nullptr);
            running = owner && owner->owner != XCB_NONE;
            std::free(owner);
            if (!running && ::waitpid(xProcesses().windowManager, nullptr, WNOHANG) != 0)
                break;
            if (!running)
                ::usleep(10000);
        }
        std::free(atom);
    }
    xcb_disconnect(x);
    if (!running)
        std::fprintf(stderr, "openbox did not start\n");
    return running;
}

bool listsTests(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    return false;
}
} // namespace

vl::test::TestScreenRequest::TestScreenRequest(int width, int height)
{
    requestedScreen() = QSize(width, height);
}

vl::test::TestXServerRequest::TestXServerRequest()
{
    xServerRequested() = true;
}

vl::test::TestWindowManagerRequest::TestWindowManagerRequest()
{
    xServerRequested() = true;
    windowManagerRequested() = true;
}

bool vl::test::TestWindowManagerRequest::isDeclared()
{
    return windowManagerRequested();
}

vl::test::TestXProcesses vl::test::testXProcesses()
{
    return xProcesses();
}

int main(int argc, char **argv)
{
    if (vl::test::ForeignClipboardOwner::isAsked(argc, argv))
        return vl::test::ForeignClipboardOwner::run(argc, argv);
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/vltest-home-XXXXXX"));
    const QByteArray h = home.path().toUtf8();
    QByteArray platform = "offscreen";
    if (const QSize s = requestedScreen(); s.isValid()) {
        QFile config(home.path() + QStringLiteral("/offscreen.json"));
        if (config.open(QIODevice::WriteOnly))
            config.write(QStringLiteral(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": %1, "height": %2}]})")
                             .arg(s.width())
                             .arg(s.height())
                             .toUtf8());
        platform += ":configfile=" + config.fileName().toUtf8();
    }
    qputenv("HOME", h);
    qputenv("XDG_CONFIG_HOME", h + "/.config");
    qputenv("XDG_DATA_HOME", h + "/.local/share");
    qputenv("XDG_CACHE_HOME", h + "/.cache");
    // The one-copy lock lives here: the user's running copy must neither stop a test nor be stopped by one. The
    // program finds it by the account, never by XDG_STATE_HOME; the tests place it, and their build of the program
    // takes the place from them.
    qputenv("XDG_STATE_HOME", h + "/.local/state");
    vl::SingleInstanceLock::placeDefaultLocksIn(home.path() + QStringLiteral("/.local/state"));
    qputenv(vl::SingleInstanceLock::TestsStateVariable, h + "/.local/state");
    qputenv("XDG_CONFIG_DIRS", h + "/etc-xdg");
    qputenv("XDG_RUNTIME_DIR", h + "/runtime");
    QDir().mkpath(home.path() + QStringLiteral("/runtime"));
    // The start clears the work folders of earlier runs in the temporary folder: the user's must not be among them.
    // Open to every user as the system's is, since a test may run a step as another user.
    QTemporaryDir temp(QDir::tempPath() + QStringLiteral("/vltest-tmp-XXXXXX"));
    ::chmod(QFile::encodeName(temp.path()).constData(), 01777);
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    QFile::setPermissions(home.path() + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Listing the tests, as ctest's discovery does, needs no X server, so it works where none is installed.
    if (xServerRequested() && !listsTests(argc, argv)) {
        if (!startXServer() || (windowManagerRequested() && !startWindowManager()))
            return 1;
        platform = "xcb";
    }
    qputenv("QT_QPA_PLATFORM", platform);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velloran"));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new vl::test::ProgramStateGuard);
    if (vl::test::CrashOnPurpose::isAsked(argc, argv))
        vl::test::CrashOnPurpose::run();
    return RUN_ALL_TESTS();
}
