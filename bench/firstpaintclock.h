#pragma once

#include <QEvent>
#include <QObject>

#include <chrono>

namespace vl::bench {

// Notes when a list first paints after it was armed: its first screen, shown before the rest is read.
class FirstPaintClock : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && armed) {
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            armed = false;
        }
        return QObject::eventFilter(watched, event);
    }
    void arm()
    {
        start = std::chrono::steady_clock::now();
        armed = true;
        ++runs;
    }
    // Mean seconds to the first paint.
    double mean() const { return runs > 0 ? seconds / runs : 0; }
    // Armed and not painted yet.
    bool waiting() const { return armed; }

private:
    std::chrono::steady_clock::time_point start;
    bool armed = false;
    double seconds = 0;
    int runs = 0;
};

} // namespace vl::bench
