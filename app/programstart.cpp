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

namespace vl {

int RunProgram(int argc, char **argv, const std::function<void()> &started)
{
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
