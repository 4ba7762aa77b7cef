// Test main: offscreen Qt, and a home of its own so no test touches the user's files or settings.
#include "support/programstateguard.h"
#include "support/testscreen.h"
#include "support/testxserver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSize>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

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

// Xvfb on the first free display number, which it reports once it accepts connections. Ends with the tests.
class XServer
{
public:
    bool start()
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return false;
        const std::string fd = std::to_string(ready[1]);
        const char *argv[] = {"Xvfb",    "-displayfd", fd.c_str(),     "-nolisten", "tcp",
                              "-screen", "0",          "1280x1024x24", "-noreset",  nullptr};
        const bool spawned = ::posix_spawnp(&m_pid, "Xvfb", nullptr, nullptr, const_cast<char **>(argv), environ) == 0;
        ::close(ready[1]);
        std::string number;
        char c = 0;
        while (spawned && ::read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(ready[0]);
        if (number.empty()) {
            std::fprintf(stderr, "Xvfb did not start\n");
            return false;
        }
        qputenv("DISPLAY", QByteArray(":") + number.c_str());
        return true;
    }
    ~XServer()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

private:
    pid_t m_pid = -1;
};
} // namespace

vl::test::TestScreenRequest::TestScreenRequest(int width, int height)
{
    requestedScreen() = QSize(width, height);
}

vl::test::TestXServerRequest::TestXServerRequest()
{
    xServerRequested() = true;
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
    XServer xServer;
    if (xServerRequested()) {
        if (!xServer.start())
            return 1;
        platform = "xcb";
    }
    qputenv("QT_QPA_PLATFORM", platform);
    qputenv("HOME", h);
    qputenv("XDG_CONFIG_HOME", h + "/.config");
    qputenv("XDG_DATA_HOME", h + "/.local/share");
    qputenv("XDG_CACHE_HOME", h + "/.cache");
    // The one-copy lock lives here: the user's running copy must neither stop a test nor be stopped by one.
    qputenv("XDG_STATE_HOME", h + "/.local/state");
    qputenv("XDG_CONFIG_DIRS", h + "/etc-xdg");
    qputenv("XDG_RUNTIME_DIR", h + "/runtime");
    QDir().mkpath(home.path() + QStringLiteral("/runtime"));
    QFile::setPermissions(home.path() + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velloran"));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new vl::test::ProgramStateGuard);
    return RUN_ALL_TESTS();
}
