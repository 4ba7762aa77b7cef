#include "app/programstart.h"

#include "app/programapplication.h"
#include "app/programwindows.h"
#include "app/webbrowsermodule.h"
#include "cdlookup/clsfreedb.h"
#include "cdlookup/proxyfromsettings.h"
#include "core/globals.h"
#include "core/ui/startup.h"
#include "platform/desktop/iinteractive.h"
#include "platform/desktop/ikeyring.h"
#include "platform/desktop/qtkeychainkeyring.h"
#include "platform/desktop/terminationsignals.h"
#include "platform/net/httpclient.h"
#include "platform/rights/runasperson.h"
#include "platform/settings/registrystore.h"
#include "platform/ui/qtinteractive.h"

#include <QRegularExpression>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace vl {

namespace {

bool isSet(const char *name)
{
    const char *value = std::getenv(name);
    return value && *value;
}

// While the application object is made, Qt chooses its window system and connects to it. Where none of its
// choices works, it aborts with its own words about reinstalling; the program says what is wrong instead, with
// Qt's reason. Qt's notes meanwhile are held back (some come from its other threads) and passed on once the
// start got a window system, or given with the reason.
struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};
QtMessageHandler g_passOn = nullptr;
std::mutex g_heldLock;
std::vector<HeldMessage> *g_held = nullptr;
bool g_refusedAlready = false;

QString formatted(const HeldMessage &m)
{
    return qFormatLogMessage(m.type, QMessageLogContext(nullptr, 0, nullptr, m.category.constData()), m.text);
}

// Qt's words without its advice to reinstall, which does not help here.
QString qtsReason(QString fatal)
{
    static const QRegularExpression reinstall(
        QStringLiteral(R"( *Reinstalling the application may fix this problem\.\n?)"));
    fatal.remove(reinstall);
    return fatal.trimmed();
}

void sayWhyItCannotStart(const QString &fatal, const std::vector<HeldMessage> &notes)
{
    // Only a display Qt could not reach means that there is no desktop session here; other failures (a platform
    // Qt does not know, a plugin that is broken) happen with a desktop there, and Qt's reason tells them. Where
    // there is none, the program's words say all: Qt's lines would only repeat them in Qt's terms.
    bool unreachable = false;
    QString said;
    for (const HeldMessage &m : notes) {
        unreachable = unreachable || m.text.contains(QLatin1String("could not connect to display"), Qt::CaseInsensitive)
                   || m.text.contains(QLatin1String("Failed to create wl_display"), Qt::CaseInsensitive);
        said += formatted(m) + QLatin1Char('\n');
    }
    said += qtsReason(fatal) + QLatin1Char('\n');

    std::string given;
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (isSet(name))
            given += std::string(given.empty() ? "" : " ") + name + "=" + std::getenv(name);
    if (!unreachable) {
        std::fprintf(stderr, "Velloran cannot start: Qt could not set up its window system%s.\nQt's reason:\n%s",
                     given.empty() ? "" : (" (" + given + ")").c_str(), said.toLocal8Bit().constData());
        return;
    }
    const std::string why = given.empty() ? std::string("neither DISPLAY nor WAYLAND_DISPLAY is set")
                                          : "the display it was given cannot be used: " + given
                                                + "; the session it belonged to may have ended";
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    std::fprintf(stderr,
                 "Velloran needs a desktop session, and this one has none (%s).\nStart it from your desktop: open a "
                 "terminal there and run\n    %s\nor open that file from the desktop's file manager.\n",
                 why.c_str(), error ? "velloran in its program folder" : self.c_str());
}

// Installed only while g_held is set.
void onMessageWhileConnecting(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    std::unique_lock lock(g_heldLock);
    if (!g_held) {
        // Came in while the handler was being put back.
        lock.unlock();
        qt_message_output(type, context, text);
        return;
    }
    if (type == QtFatalMsg) {
        // A refused start said why already; a display that lets in no one without rights is no news to it.
        if (!g_refusedAlready)
            sayWhyItCannotStart(text, *g_held);
        std::_Exit(1);
    }
    g_held->push_back({type, QByteArray(context.category), text});
}

// The application object, or the program's end with its message and exit code 1.
class ConnectingToDesktop
{
public:
    ConnectingToDesktop()
    {
        g_held = &m_held;
        g_passOn = qInstallMessageHandler(onMessageWhileConnecting);
    }
    ~ConnectingToDesktop()
    {
        qInstallMessageHandler(g_passOn);
        {
            const std::lock_guard lock(g_heldLock);
            g_held = nullptr;
        }
        for (const HeldMessage &m : m_held)
            qt_message_output(m.type, QMessageLogContext(nullptr, 0, nullptr, m.category.constData()), m.text);
    }
    ConnectingToDesktop(const ConnectingToDesktop &) = delete;
    ConnectingToDesktop &operator=(const ConnectingToDesktop &) = delete;

private:
    std::vector<HeldMessage> m_held;
};

} // namespace

int RunProgram(int argc, char **argv, const std::function<void()> &started)
{
    LeaveRootsDescriptors();
    // First of all: connecting to the desktop takes a while, and a logout then must not end the program by the
    // signal's default action.
    InstallProcessSignals();
    // Before Qt reads anything: a run as root becomes the program folder's owner or is refused, so that nothing
    // runs with root's rights. The display is then reached with the person's rights.
    const SettledStart settled = SettleRunAsRoot(argc, argv);
    if (!settled.refused.isEmpty() && !settled.windowMayShow)
        return 1;
    g_refusedAlready = !settled.refused.isEmpty();
    // A refusal's window takes none of the arguments: they could name another display or platform.
    int qtArgc = settled.refused.isEmpty() ? argc : std::min(argc, 1);
    // No Qt::AA_ShareOpenGLContexts here: it makes a GL context at start, which only the web pages need; their
    // module sets one up when it is loaded.
    std::optional<ConnectingToDesktop> connecting(std::in_place);
    ProgramApplication app(qtArgc, argv);
    connecting.reset();
    QApplication::setApplicationName(QStringLiteral("Velloran"));
    QtInteractive seam(QStringLiteral("Velloran"));
    setInteractive(&seam);
    if (const QString &refused = settled.refused; !refused.isEmpty()) {
        // A logout ends it at once (SettleRunAsRoot saw to that).
        msgBox(QStringLiteral("Velloran cannot start:\n") + refused, MsgButtons::Ok, MsgIcon::Critical);
        return 1;
    }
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
