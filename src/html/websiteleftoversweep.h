#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <thread>

namespace vl {

// What earlier builds left beside the site (RemoveWebSiteLeftovers) deleted on a thread of its own: a killed
// build's staging folder may hold tens of thousands of files, minutes of deletion the window must not wait for.
// A build's own sweep waits for this one. Its end, or stop(), cuts the deletion short at the next file; the rest
// is left for next time.
class WebSiteLeftoverSweep : public QObject
{
    Q_OBJECT
public:
    explicit WebSiteLeftoverSweep(QObject *parent = nullptr);
    ~WebSiteLeftoverSweep() override; // stops and waits for the file under way
    WebSiteLeftoverSweep(const WebSiteLeftoverSweep &) = delete;
    WebSiteLeftoverSweep &operator=(const WebSiteLeftoverSweep &) = delete;

    // Once only.
    void start(const QString &outputDir);
    void stop() { m_stop = true; }
    // The sweep ran to its end or was stopped, and finished was told.
    bool isOver() const { return m_over; }

signals:
    // In the owner's thread: each folder that stayed, as RemoveTree tells it.
    void finished(const QStringList &unremoved);

private:
    void run(const QString &outputDir);

    std::atomic<bool> m_stop{false};
    bool m_over = false; // in the owner's thread
    std::thread m_thread;
};

} // namespace vl
