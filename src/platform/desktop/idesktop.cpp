/*
 * Passes a URL to the installed desktop handler and, when that refuses, works out a reason from
 * the URL and shows it in a message box. The handler is the system's unless setDesktop() put
 * another in its place; the box goes through the interactive seam, so both ends can be replaced.
 */
#include "platform/desktop/idesktop.h"

#include "platform/desktop/iinteractive.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace vl {

namespace {

class SystemDesktop final : public IDesktop
{
public:
    bool openUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

SystemDesktop g_systemDesktop;
// Not owned: whoever installs a handler keeps it alive until another, or nullptr, replaces it.
IDesktop *g_desktop = nullptr;

// What could not be opened and what the desktop lacks for it.
QString refusalText(const QUrl &url)
{
    // The reason is inferred, since openUrl() returns no more than a bool. Existence is asked
    // first because isDir() is also false for a missing path, which would then be blamed on a
    // missing program.
    if (url.isLocalFile()) {
        const QString path = QDir::toNativeSeparators(url.toLocalFile());
        const QFileInfo file(url.toLocalFile());
        if (!file.exists())
            return QStringLiteral("The file %1 could not be opened: it does not exist.").arg(path);
        if (file.isDir())
            return QStringLiteral("The folder %1 could not be opened: no file manager is set up on this desktop.")
                .arg(path);
        return QStringLiteral("The file %1 could not be opened: no program on this desktop is set up to open "
                              "files of its kind.")
            .arg(path);
    }
    const QString address = url.toDisplayString();
    if (url.scheme() == QLatin1String("mailto"))
        return QStringLiteral("The address %1 could not be opened: no mail program is set up on this desktop.")
            .arg(address);
    // Every scheme but file and mailto ends here, https and ftp alike.
    return QStringLiteral("The address %1 could not be opened: no web browser is set up on this desktop.").arg(address);
}

} // namespace

bool openOnDesktop(const QUrl &url)
{
    if (desktop().openUrl(url))
        return true;
    msgBox(refusalText(url), MsgButtons::Ok, MsgIcon::Exclamation);
    return false;
}

IDesktop &desktop()
{
    return g_desktop ? *g_desktop : g_systemDesktop;
}

void setDesktop(IDesktop *d)
{
    g_desktop = d;
}

} // namespace vl
