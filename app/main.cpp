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

#include <QApplication>

int main(int argc, char **argv)
{
    // No Qt::AA_ShareOpenGLContexts here: it makes a GL context at start, which only the web pages need; their
    // module sets one up when it is loaded.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velloran"));
    vl::QtInteractive seam(QStringLiteral("Velloran"));
    vl::setInteractive(&seam);
    vl::RegistryStore registry = vl::RegistryStore::standard();
    vl::setRegistryStore(&registry);
    vl::QtKeychainKeyring keyring;
    vl::setKeyring(&keyring);
    vl::HttpClient::setProxySource([] { return vl::ProxyFromSettings(vl::ProxySettings); });
    vl::clsFreeDb::setHelloSource([] { return vl::clsFreeDb::Hello::fromSettings(vl::ConfigFile); });
    vl::setEmbeddedBrowserFactory(vl::webBrowserModuleFactory(vl::webBrowserModulePath()));
    vl::ProgramWindows windows;

    vl::StartupOptions options;
    options.createMainWindow = [&] { return windows.createMainWindow(); };
    if (const auto exitCode = vl::Main(options))
        return *exitCode;
    const int rc = app.exec();
    vl::EndStartup();
    return rc;
}
