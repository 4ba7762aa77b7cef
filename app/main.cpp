#include "cdlookup/proxyfromsettings.h"
#include "core/iconregistry.h"
#include "core/windowplacement.h"
#include "core/ui/formregistry.h"
#include "core/ui/startup.h"
#include "items/ui/itemeditorsui.h"
#include "mainwin/ui/mainwindowfactory.h"
#include "mainwin/ui/mdi.h"
#include "platform/httpclient.h"
#include "platform/iinteractive.h"
#include "platform/ikeyring.h"
#include "platform/qtkeychainkeyring.h"
#include "platform/registrystore.h"
#include "platform/ui/qtfileprogress.h"
#include "platform/ui/qtinteractive.h"
#include "winutil/ui/frmdisclaimer.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velloran"));
    vl::QtInteractive seam(QStringLiteral("Velloran"));
    vl::setInteractive(&seam);
    vl::RegistryStore registry = vl::RegistryStore::standard();
    vl::setRegistryStore(&registry);
    vl::QtKeychainKeyring keyring;
    vl::setKeyring(&keyring);
    vl::setWindowRegistry(&vl::FormRegistry::instance());
    vl::MainWindowFactory windows;
    vl::setWindowFactory(&windows);
    vl::QtFileProgress fileProgress;
    vl::setFileProgress(&fileProgress);
    vl::ItemEditorsUi itemEditors;
    vl::setItemEditors(&itemEditors);
    vl::HttpClient::setProxySource(vl::ProxyFromSettings);
    vl::frmDisclaimer::setIconLookup(
        [](const QString &key) { return vl::IconRegistry::icon(vl::ImageList::IL32, key); });
    vl::frmDisclaimer::setPlacement([](QWidget *w, bool positionOnly) { return vl::LoadFormPlacement(w, positionOnly); },
                                    [](QWidget *w) { vl::SaveFormPlacement(w); });

    vl::StartupOptions options;
    options.createMainWindow = [&] {
        auto *frame = new vl::MDI;
        windows.setOwner(frame);
        fileProgress.setOwner(frame);
        QTimer::singleShot(0, frame, &vl::MDI::finishLoad);
        return frame;
    };
    if (const auto exitCode = vl::Main(options))
        return *exitCode;
    const int rc = app.exec();
    vl::EndStartup();
    return rc;
}
