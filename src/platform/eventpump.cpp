/*
 * Runs pending Qt events in the middle of other work, counting nested calls so that an event's
 * handler can tell it runs inside one.
 */
#include "platform/eventpump.h"

#include <QCoreApplication>
#include <QScopeGuard>

namespace vl {

namespace {
int g_depth = 0;

std::function<void(const char *)> &pumpHook()
{
    // Built on first use, so even a static initializer elsewhere may set it.
    static std::function<void(const char *)> hook;
    return hook;
}
} // namespace

void LetEventsRun(QEventLoop::ProcessEventsFlags flags, const char *caller)
{
    ++g_depth;
    // Lowers the count even when the hook throws.
    const auto leave = qScopeGuard([] { --g_depth; });
    if (pumpHook())
        pumpHook()(caller);
    QCoreApplication::processEvents(flags);
}

bool WorkLetsEventsRun()
{
    return g_depth > 0;
}

void SetEventPumpHook(std::function<void(const char *file)> hook)
{
    pumpHook() = std::move(hook);
}

} // namespace vl
