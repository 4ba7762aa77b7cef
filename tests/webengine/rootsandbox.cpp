// Chromium refuses to start as root with its sandbox on, and the suite also runs as root. The program never runs as
// root, so only these tests turn the sandbox off, and only there.
#include <QtGlobal>

#include <unistd.h>

namespace {

const bool g_sandboxOff = [] {
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}();

} // namespace
