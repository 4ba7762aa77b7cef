#include "app/programstart.h"

#include "app/programapplication.h"
#include "app/programwindows.h"
#include "app/webbrowsermodule.h"
#include "cdlookup/clsfreedb.h"
#include "cdlookup/proxyfromsettings.h"
#include "core/globals.h"
#include "core/ui/startup.h"
#include "platform/httpclient.h"
#include "platform/iinteractive.h"
#include "platform/ikeyring.h"
#include "platform/qtkeychainkeyring.h"
#include "platform/registrystore.h"
#include "platform/ui/qtinteractive.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace vl {

namespace {

bool isSet(const char *name)
{
    const char *value = std::getenv(name);
    return value && *value;
}

// A platform chosen by hand (the environment or "-platform"): Qt is left to it.
bool platformChosen(int argc, char **argv)
{
    if (isSet("QT_QPA_PLATFORM"))
        return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    return false;
}

bool xDisplayAnswers()
{
    int screen = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screen);
    const bool open = xcb_connection_has_error(c) == 0;
    xcb_disconnect(c);
    return open;
}

// The compositor's socket: WAYLAND_DISPLAY is a path, or a name in the runtime folder.
bool waylandDisplayAnswers()
{
    std::string path = std::getenv("WAYLAND_DISPLAY");
    if (path.front() != '/') {
        if (!isSet("XDG_RUNTIME_DIR"))
            return false;
        path = std::string(std::getenv("XDG_RUNTIME_DIR")) + '/' + path;
    }
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool open = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return open;
}

// Before the application object: where Qt finds no window system to show the windows on, it aborts with its
// own words about reinstalling.
enum class Display { Usable, None, Dead };

Display probeDisplay(int argc, char **argv)
{
    if (platformChosen(argc, argv))
        return Display::Usable;
    const bool x = isSet("DISPLAY"), wayland = isSet("WAYLAND_DISPLAY");
    if (!x && !wayland)
        return Display::None;
    if ((wayland && waylandDisplayAnswers()) || (x && xDisplayAnswers()))
        return Display::Usable;
    return Display::Dead;
}

void sayADesktopIsNeeded(Display display)
{
    std::string why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    if (display == Display::Dead) {
        why = "the display it was given does not answer:";
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY"})
            if (isSet(name))
                why += std::string(" ") + name + "=" + std::getenv(name);
        why += "; the session it belonged to may have ended";
    }
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    std::fprintf(stderr,
                 "Velloran needs a desktop session, and this one has none (%s).\nStart it from your desktop: open a "
                 "terminal there and run\n    %s\nor open that file from the desktop's file manager.\n",
                 why.c_str(), error ? "velloran in its program folder" : self.c_str());
}

} // namespace

int RunProgram(int argc, char **argv, const std::function<void()> &started)
{
    if (const Display display = probeDisplay(argc, argv); display != Display::Usable) {
        sayADesktopIsNeeded(display);
        return 1;
    }
    // No Qt::AA_ShareOpenGLContexts here: it makes a GL context at start, which only the web pages need; their
    // module sets one up when it is loaded.
    ProgramApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velloran"));
    QtInteractive seam(QStringLiteral("Velloran"));
    setInteractive(&seam);
    RegistryStore registry = RegistryStore::standard();
    setRegistryStore(&registry);
    QtKeychainKeyring keyring;
    setKeyring(&keyring);
    HttpClient::setProxySource([] { return ProxyFromSettings(ProxySettings); });
    clsFreeDb::setHelloSource([] { return clsFreeDb::Hello::fromSettings(ConfigFile); });
    setEmbeddedBrowserFactory(webBrowserModuleFactory(webBrowserModulePath()));
    ProgramWindows windows;

    StartupOptions options;
    options.createMainWindow = [&] { return windows.createMainWindow(); };
    if (const auto exitCode = Main(options))
        return *exitCode;
    if (started)
        started();
    const int rc = app.exec();
    EndStartup();
    return rc;
}

} // namespace vl
