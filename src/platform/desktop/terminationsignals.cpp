#include "platform/desktop/terminationsignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vl {

namespace {

// The handler may only write to the pipe; everything else happens in the event loop. The pipe and the
// handlers stay for the rest of the process: a signal late in the exit (the teardown after the event loop)
// must not find the default action back, which would end the program on the spot.
int g_pipe[2] = {-1, -1};
constexpr int Handled[] = {SIGTERM, SIGHUP, SIGINT};
bool g_installed = false;
// Set from the start of a run until its instance is gone: what came meanwhile is this run's.
bool g_runStarted = false;

void onSignal(int signalNumber)
{
    const int saved = errno;
    const unsigned char n = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &n, 1);
    errno = saved;
}

bool install()
{
    if (g_installed)
        return true;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0)
        return false;
    // A full pipe drops a signal rather than blocking the handler; one pending byte is enough. The read end
    // does not block either, so what came while nobody listened can be drained.
    for (const int fd : g_pipe)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (const int s : Handled)
        ::sigaction(s, &sa, nullptr);
    g_installed = true;
    return true;
}

void drainPipe()
{
    unsigned char bytes[16];
    while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
}

} // namespace

void InstallProcessSignals()
{
    ::signal(SIGXFSZ, SIG_IGN);
    // A pipe made here holds only this run's signals, one that came the moment its handler was set among them; an
    // earlier run's pipe (this process started over, as the tests do) may hold what came after that run's end.
    const bool earlierRuns = g_installed;
    if (!install())
        return;
    if (earlierRuns)
        drainPipe();
    g_runStarted = true;
    // Whoever started the program may have left them blocked; one sent meanwhile comes in now.
    sigset_t handled;
    sigemptyset(&handled);
    for (const int s : Handled)
        sigaddset(&handled, s);
    ::pthread_sigmask(SIG_UNBLOCK, &handled, nullptr);
}

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    if (!install())
        return;
    // A signal that came after the previous end (this process started over, as the tests do) is no request
    // to this run.
    if (!g_runStarted)
        drainPipe();
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);
}

TerminationSignals::~TerminationSignals()
{
    // The handlers stay: from now on a signal is taken as the end already under way.
    delete m_notifier;
    g_runStarted = false;
}

void TerminationSignals::readPipe()
{
    unsigned char n = 0;
    if (::read(g_pipe[0], &n, 1) == 1)
        emit received(n);
}

} // namespace vl
