#pragma once

#include "core/ui/help.h"

#include <QString>
#include <QUrl>

namespace vl::test {

// The help pages of the build's program folder, and the page that the help window shows.
class HelpProbe
{
public:
    HelpProbe() { InstallHelp(QStringLiteral(VL_BIN_DIR) + QStringLiteral("/help")); }
    ~HelpProbe()
    {
        delete helpWindow();
        InstallHelp(QString());
    }
    HelpProbe(const HelpProbe &) = delete;
    HelpProbe &operator=(const HelpProbe &) = delete;

    static void closeHelp()
    {
        if (HelpWindow *w = helpWindow())
            w->close();
    }
    // "page.html" or "page.html#section"; empty while no help window shows.
    static QString shownPage()
    {
        const HelpWindow *w = helpWindow();
        if (!w || !w->isVisible())
            return {};
        const QUrl url = w->source();
        return url.hasFragment() ? url.fileName() + QLatin1Char('#') + url.fragment() : url.fileName();
    }
};

} // namespace vl::test
