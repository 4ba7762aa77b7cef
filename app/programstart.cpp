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
#include <system_error>

namespace vl {

namespace {

bool isSet(const char *name)
{
    const char *value = std::getenv(name);
    return value && *value;
}

// A window system to show the windows on: an X or Wayland display, or a platform chosen by hand (the
// environment or "-platform"). Without one Qt would abort with its own words about reinstalling.
bool hasDisplay(int argc, char **argv)
{
    if (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM"))
        return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    return false;
}

void sayADesktopIsNeeded()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    std::fprintf(stderr,
                 "Velloran needs a desktop session, and this one has none (neither DISPLAY nor WAYLAND_DISPLAY is "
                 "set).\nStart it from your desktop: open a terminal there and run\n    %s\nor open that file "
                 "from the desktop's file manager.\n",
                 error ? "velloran in its program folder" : self.c_str());
}

} // namespace

int RunProgram(int argc, char **argv, const std::function<void()> &started)
{
    if (!hasDisplay(argc, argv)) {
        sayADesktopIsNeeded();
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
