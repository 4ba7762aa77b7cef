/*
 * Runs the sweep on one thread: the atomic m_stop carries the request to end into it, and the
 * queued call brings the result back, so m_over is set and finished emitted in the object's own
 * thread.
 */
#include "html/websiteleftoversweep.h"

#include "html/websitefolder.h"

#include <system_error>

namespace vl {

WebSiteLeftoverSweep::WebSiteLeftoverSweep(QObject *parent) : QObject(parent) {}

WebSiteLeftoverSweep::~WebSiteLeftoverSweep()
{
    stop();
    if (m_thread.joinable())
        m_thread.join();
}

void WebSiteLeftoverSweep::start(const QString &outputDir)
{
    try {
        m_thread = std::thread([this, outputDir] { run(outputDir); });
    } catch (const std::system_error &) {
        // Without a thread the sweep blocks the caller, yet finished still comes later, through
        // the event loop.
        run(outputDir);
    }
}

void WebSiteLeftoverSweep::run(const QString &outputDir)
{
    const QStringList unremoved = RemoveWebSiteLeftovers(outputDir, [this] { return m_stop.load(); });
    // Told in the owner's thread; a sweep deleted before takes the event with it.
    QMetaObject::invokeMethod(
        this,
        [this, unremoved] {
            m_over = true;
            emit finished(unremoved);
        },
        Qt::QueuedConnection);
}

} // namespace vl
