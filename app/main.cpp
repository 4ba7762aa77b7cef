#include "app/programwindows.h"
#include "app/qtwebbrowser.h"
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
    // QtWebEngine shares its GL contexts with the widgets: set before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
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
    vl::setEmbeddedBrowserFactory(&vl::QtWebBrowser::create);
    vl::ProgramWindows windows;

    vl::StartupOptions options;
    options.createMainWindow = [&] { return windows.createMainWindow(); };
    if (const auto exitCode = vl::Main(options))
        return *exitCode;
    const int rc = app.exec();
    vl::EndStartup();
    return rc;
}
