#pragma once

#include <QObject>

class QSocketNotifier;

namespace vl {

// SIGTERM, SIGHUP and SIGINT (a desktop logging out, a shutdown, Ctrl+C in a terminal) turned into a signal of
// the event loop, so that the program can end as an ordinary exit instead of dying on the spot. One instance at
// a time. The handlers stay once installed, also after the instance is gone: a signal then (late in the exit)
// is taken as the end already under way, and is otherwise ignored.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    // False when the handlers could not be installed (the signals then keep their default action).
    bool isActive() const { return m_notifier != nullptr; }

signals:
    void received(int signalNumber);

private:
    void readPipe();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace vl
