#pragma once

#include <QObject>

class QSocketNotifier;

namespace vl {

// The start of a run of the program, before anything else: from here on SIGTERM, SIGHUP and SIGINT are noted
// for the TerminationSignals of this run (a logout while the program connects to the desktop ends it as soon as
// it can; they are unblocked where the starter left them blocked), and SIGXFSZ is ignored, so that a write past
// a file-size limit fails with its reason (EFBIG) instead of killing the program with its lock and journal left
// behind.
void InstallProcessSignals();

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
