#include "platform/rights/terminalrelay.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vl {

namespace {

pid_t g_relay = 0;

bool reachesATerminal(int fd)
{
    return ::isatty(fd) != 0;
}

bool writeAll(int fd, const char *data, ssize_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// One relayed stream, from -> to. from is -1 once it ended; to is -1 once it cannot be written, what comes is
// then dropped.
struct Stream
{
    int from;
    int to;
};

void pass(Stream &s)
{
    char buffer[16384];
    const ssize_t n = ::read(s.from, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    const bool input = s.from == STDIN_FILENO;
    if (n <= 0) {
        ::close(input ? s.to : s.from);
        s.from = -1;
        return;
    }
    // The program's input is a pipe it may never read: what it does not take is dropped rather than waited for.
    if (s.to >= 0 && !writeAll(s.to, buffer, n) && errno != EAGAIN) {
        if (input) {
            ::close(s.to);
            s.from = -1;
        }
        s.to = -1;
    }
}

[[noreturn]] void endAsTheProgramEnded(int status)
{
    if (WIFSIGNALED(status)) {
        const int signalNumber = WTERMSIG(status);
        ::signal(signalNumber, SIG_DFL);
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, signalNumber);
        ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
        ::raise(signalNumber);
        ::_exit(128 + signalNumber);
    }
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

[[noreturn]] void relay(pid_t program, int pending, std::vector<Stream> streams)
{
    // It ends by the program's signal, and never with a core file: one of this part's would be root's, in the
    // person's folder, and hold what root's terminal passed.
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    ::prctl(PR_SET_DUMPABLE, 0);
    // A relay in the background gets EIO from the terminal instead of being stopped.
    ::signal(SIGTTIN, SIG_IGN);
    ::signal(SIGTTOU, SIG_IGN);
    ::signal(SIGPIPE, SIG_IGN);
    for (;;) {
        std::vector<pollfd> watched{{pending, POLLIN, 0}};
        for (const Stream &s : streams)
            if (s.from >= 0)
                watched.push_back({s.from, POLLIN, 0});
        if (::poll(watched.data(), watched.size(), -1) < 0 && errno != EINTR)
            break;
        for (Stream &s : streams)
            for (const pollfd &p : watched)
                if (s.from >= 0 && p.fd == s.from && (p.revents & (POLLIN | POLLHUP | POLLERR)) != 0)
                    pass(s);
        if ((watched.front().revents & POLLIN) == 0)
            continue;
        signalfd_siginfo info{};
        while (::read(pending, &info, sizeof info) == sizeof info) {
            if (info.ssi_signo == SIGTSTP) {
                // Ctrl+Z: the program stops, then this part, as the shell expects; fg continues both.
                ::kill(program, SIGSTOP);
                ::raise(SIGSTOP);
                continue;
            }
            if (info.ssi_signo != SIGCHLD) {
                ::kill(program, int(info.ssi_signo));
                continue;
            }
            int status = 0;
            if (::waitpid(program, &status, WNOHANG) != program)
                continue;
            // What the program said last; its own children may hold the pipes open, so only what is there.
            for (Stream &s : streams)
                if (s.from >= 0 && s.from != STDIN_FILENO) {
                    ::fcntl(s.from, F_SETFL, ::fcntl(s.from, F_GETFL) | O_NONBLOCK);
                    char buffer[16384];
                    for (ssize_t n; (n = ::read(s.from, buffer, sizeof buffer)) > 0 && s.to >= 0;)
                        writeAll(s.to, buffer, n);
                }
            endAsTheProgramEnded(status);
        }
    }
    int status = 0;
    ::waitpid(program, &status, 0);
    endAsTheProgramEnded(status);
}

} // namespace

bool LeaveTheTerminal()
{
    std::array<bool, 3> terminal{};
    bool any = false;
    for (int fd = 0; fd < 3; ++fd)
        any = (terminal[size_t(fd)] = reachesATerminal(fd)) || any;
    if (const int controlling = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC); controlling >= 0) {
        ::close(controlling);
        any = true;
    }
    if (!any)
        return true;
    // The standard descriptors that are the terminal become pipes the part that stays relays.
    std::array<std::array<int, 2>, 3> pipes{};
    for (auto &p : pipes)
        p = {-1, -1};
    auto closePipes = [&] {
        for (auto &p : pipes)
            for (int &fd : p)
                if (fd >= 0)
                    ::close(std::exchange(fd, -1));
    };
    for (size_t fd = 0; fd < 3; ++fd)
        if (terminal[fd] && ::pipe2(pipes[fd].data(), O_CLOEXEC) != 0) {
            const int saved = errno;
            closePipes();
            errno = saved;
            return false;
        }
    sigset_t passed, before;
    sigemptyset(&passed);
    for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGCHLD})
        sigaddset(&passed, s);
    ::sigprocmask(SIG_BLOCK, &passed, &before);
    const pid_t program = ::fork();
    if (program < 0) {
        const int saved = errno;
        ::sigprocmask(SIG_SETMASK, &before, nullptr);
        closePipes();
        errno = saved;
        return false;
    }
    if (program == 0) {
        ::sigprocmask(SIG_SETMASK, &before, nullptr);
        for (int fd = 0; fd < 3; ++fd)
            if (terminal[size_t(fd)]) {
                // Input is the pipe's read end, output and error its write end.
                const int end = pipes[size_t(fd)][fd == 0 ? 0 : 1];
                if (::dup2(end, fd) < 0)
                    ::_exit(1);
            }
        closePipes();
        if (::setsid() < 0)
            ::_exit(1);
        g_relay = ::getppid();
        return true;
    }
    std::vector<Stream> streams;
    for (int fd = 0; fd < 3; ++fd) {
        if (!terminal[size_t(fd)])
            continue;
        auto &p = pipes[size_t(fd)];
        if (fd == 0) {
            ::close(std::exchange(p[0], -1));
            ::fcntl(p[1], F_SETFL, ::fcntl(p[1], F_GETFL) | O_NONBLOCK);
            streams.push_back({STDIN_FILENO, std::exchange(p[1], -1)});
        } else {
            ::close(std::exchange(p[1], -1));
            streams.push_back({std::exchange(p[0], -1), fd});
        }
    }
    const int pending = ::signalfd(-1, &passed, SFD_CLOEXEC | SFD_NONBLOCK);
    if (pending < 0) {
        ::kill(program, SIGKILL);
        int status = 0;
        ::waitpid(program, &status, 0);
        ::_exit(1);
    }
    relay(program, pending, std::move(streams));
}

void EndWithTheTerminalsPart()
{
    if (g_relay == 0)
        return;
    ::prctl(PR_SET_PDEATHSIG, SIGHUP);
    // It ended before the tie was made.
    if (::getppid() != g_relay)
        ::raise(SIGHUP);
}

} // namespace vl
