/*
 * Keeps the user interface alive during long work, either by handling pending events between parts
 * of it or by moving it to a second thread while a local event loop runs here. Both ways raise one
 * shared depth counter for as long as they last, and WorkLetsEventsRun() reads it.
 */
#include "platform/desktop/eventpump.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QThread>

#include <exception>
#include <memory>

namespace vl {

namespace {
// A count, not a flag: an event handled inside one call may start another, and the inner one's end
// must not hide the outer.
int g_depth = 0;

std::function<void(const char *)> &pumpHook()
{
    static std::function<void(const char *)> hook;
    return hook;
}
} // namespace

void LetEventsRun(QEventLoop::ProcessEventsFlags flags, const char *caller)
{
    ++g_depth;
    // Lowers the count on an exception too, such as one thrown by the hook.
    const auto leave = qScopeGuard([] { --g_depth; });
    if (pumpHook())
        pumpHook()(caller);
    QCoreApplication::processEvents(flags);
}

void RunWhileEventsRun(const std::function<void()> &work)
{
    std::exception_ptr failure;
    const std::unique_ptr<QThread> thread(QThread::create([&work, &failure] {
        try {
            work();
        } catch (...) {
            // An exception that left the thread's function would end the program, so it is carried
            // over and thrown again below.
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    // Queued to this thread, so an end before the loop runs still ends it.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    ++g_depth;
    const auto leave = qScopeGuard([] { --g_depth; });
    thread->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // finished is emitted from the thread while it is still ending; `failure` is read and the
    // QThread destroyed after it is done.
    thread->wait();
    if (failure)
        std::rethrow_exception(failure);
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
