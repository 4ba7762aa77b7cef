/*
 * Hands out one process-wide desktop: the object last given to setDesktop, which stays its
 * caller's, or the system's handlers while none is set.
 */
#include "platform/idesktop.h"

#include <QDesktopServices>

namespace vl {

namespace {

class SystemDesktop final : public IDesktop
{
public:
    bool openUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

SystemDesktop g_systemDesktop;
IDesktop *g_desktop = nullptr;

} // namespace

IDesktop &desktop()
{
    return g_desktop ? *g_desktop : g_systemDesktop;
}

void setDesktop(IDesktop *d)
{
    g_desktop = d;
}

} // namespace vl
