#include "platform/html/htmlreaderprocess.h"

#include "platform/files/ownedfd.h"
#include "platform/files/programfolder.h"
#include "platform/html/htmldocument.h"
#include "platform/html/htmltreeformat.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace vl {

namespace {

// How often a waiting run looks at its stop flag and its deadline.
constexpr int kPollMs = 10;
// What of the reader's standard error reaches the log: a gumbo assertion fits, a flood does not.
constexpr qsizetype kMaxErrorBytes = 1024;
constexpr qsizetype kMaxLoggedChars = 400;

static_assert(htmltree::kReaderWallSeconds * 1000 > HtmlReaderProcess::kWallLimitMs,
              "the program kills the reader before the reader's own clock ends it");

// The reader's process until it has been waited for: whatever way a run ends, no reader outlives it.
class ReaderChild
{
public:
    ReaderChild() = default;
    ~ReaderChild()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            while (::waitpid(m_pid, &m_status, 0) < 0 && errno == EINTR) {
            }
        }
    }
    ReaderChild(const ReaderChild &) = delete;
    ReaderChild &operator=(const ReaderChild &) = delete;

    pid_t *put() { return &m_pid; }
    // True once the reader has ended; its wait status is then status().
    bool ended()
    {
        const pid_t r = ::waitpid(m_pid, &m_status, WNOHANG);
        if (r == 0 || (r < 0 && errno == EINTR))
            return false;
        // Reaped elsewhere, it tells nothing: the page is unread.
        if (r < 0)
            m_status = htmltree::kExitBroken << 8;
        m_pid = -1;
        return true;
    }
    int status() const { return m_status; }

private:
    pid_t m_pid = -1;
    int m_status = 0;
};

void cannotRun(const QByteArray &program, const char *why)
{
    qWarning().noquote() << QStringLiteral("The page reader %1 cannot be run (%2): the page cannot be read.")
                                .arg(QFile::decodeName(program), QString::fromLocal8Bit(why));
}

// The reader's standard error, once per page: one line, cut short, with no control characters of its own.
void logReaderErrors(const QByteArray &errors, bool cut)
{
    QString text = QString::fromUtf8(errors);
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = u' ';
    }
    text = text.simplified();
    if (text.isEmpty())
        return;
    if (text.size() > kMaxLoggedChars || cut)
        text = text.left(kMaxLoggedChars) + QStringLiteral(" ...");
    qWarning().noquote() << QStringLiteral("The page reader wrote: %1").arg(text);
}

HtmlReading readingOf(int status)
{
    if (WIFEXITED(status)) {
        switch (WEXITSTATUS(status)) {
        case htmltree::kExitRead:
            return HtmlReading::Read;
        case htmltree::kExitTooLarge:
            return HtmlReading::TooLarge;
        default:
            return HtmlReading::Broken;
        }
    }
    // Its CPU limit (SIGXCPU, then SIGKILL), its own clock or the system out of memory; any other signal is
    // a crash.
    if (WIFSIGNALED(status)
        && (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL || WTERMSIG(status) == SIGALRM))
        return HtmlReading::TooLarge;
    return HtmlReading::Broken;
}

// The reader's output and standard error while it runs.
class ReaderOutput
{
public:
    enum class Step { Took, Empty, Ended, TooLarge };

    ReaderOutput(QByteArray &tree, qsizetype maxTree) : m_tree(tree), m_maxTree(maxTree) {}
    ~ReaderOutput() { logReaderErrors(m_errors, m_errorsCut); }
    ReaderOutput(const ReaderOutput &) = delete;
    ReaderOutput &operator=(const ReaderOutput &) = delete;

    // Takes the next piece of the tree.
    Step readTree(int fd)
    {
        const ssize_t n = ::read(fd, m_buffer, sizeof m_buffer);
        if (n > 0) {
            if (m_tree.size() + n > m_maxTree)
                return Step::TooLarge;
            m_tree.append(m_buffer, n);
            return Step::Took;
        }
        return n < 0 && (errno == EAGAIN || errno == EINTR) ? Step::Empty : Step::Ended;
    }
    // Keeps the start of the reader's standard error and drains the rest.
    Step readErrors(int fd)
    {
        const ssize_t n = ::read(fd, m_buffer, sizeof m_buffer);
        if (n <= 0)
            return n < 0 && (errno == EAGAIN || errno == EINTR) ? Step::Empty : Step::Ended;
        const qsizetype kept = std::min<qsizetype>(n, kMaxErrorBytes - m_errors.size());
        m_errors.append(m_buffer, kept);
        m_errorsCut = m_errorsCut || kept < n;
        return Step::Took;
    }

private:
    QByteArray &m_tree;
    const qsizetype m_maxTree;
    QByteArray m_errors;
    bool m_errorsCut = false;
    char m_buffer[65536];
};

HtmlReading runReader(const QString &path, const QByteArray &utf8, const std::atomic_bool *stop, QByteArray &tree)
{
    const auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
    if (stopped())
        return HtmlReading::Stopped;
    const QByteArray program = QFile::encodeName(path);
    if (::access(program.constData(), X_OK) != 0) {
        cannotRun(program, std::strerror(errno));
        return HtmlReading::NoReader;
    }

    // The page goes through a socket, whose writes can refuse SIGPIPE, should the reader stop reading early.
    OwnedFd input[2], output[2], errors[2];
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
        cannotRun(program, std::strerror(errno));
        return HtmlReading::Broken;
    }
    input[0].reset(fds[0]);
    input[1].reset(fds[1]);
    for (OwnedFd *pipe : {output, errors}) {
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            cannotRun(program, std::strerror(errno));
            return HtmlReading::Broken;
        }
        pipe[0].reset(fds[0]);
        pipe[1].reset(fds[1]);
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[1].get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1].get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errors[1].get(), STDERR_FILENO);
    // Nothing else of the program's reaches the reader, whatever a library left open without close-on-exec:
    // not the catalogue, nor a pipe whose reader waits for its last writer to go.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (const int s : {SIGPIPE, SIGABRT, SIGSEGV, SIGXCPU, SIGALRM, SIGTERM, SIGINT, SIGHUP})
        sigaddset(&defaults, s);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // The reader checks that its parent is still the program once it has asked to end with it.
    QByteArray parent = QByteArray::number(::getpid());
    char *argv[] = {const_cast<char *>(program.constData()), parent.data(), nullptr};
    ReaderChild child;
    const int spawned = ::posix_spawn(child.put(), program.constData(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    input[1].reset();
    output[1].reset();
    errors[1].reset();
    if (spawned != 0) {
        *child.put() = -1;
        cannotRun(program, std::strerror(spawned));
        const bool theFile = spawned == ENOENT || spawned == EACCES || spawned == ENOEXEC || spawned == EPERM;
        return theFile ? HtmlReading::NoReader : HtmlReading::Broken;
    }
    for (const OwnedFd *fd : {&input[0], &output[0], &errors[0]})
        ::fcntl(fd->get(), F_SETFL, O_NONBLOCK);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(HtmlReaderProcess::kWallLimitMs);
    // The outcome while the reader runs on: a stop, or past its time.
    const auto interrupted = [&]() -> std::optional<HtmlReading> {
        if (stopped())
            return HtmlReading::Stopped;
        if (Clock::now() >= deadline)
            return HtmlReading::TooLarge;
        return std::nullopt;
    };
    // Logs the reader's standard error however the run ends.
    ReaderOutput received(tree, qsizetype(htmltree::maxTreeBytes(std::size_t(utf8.size()))));
    qsizetype sent = 0;
    if (utf8.isEmpty())
        input[0].reset();
    while (output[0].isOpen()) {
        if (const auto why = interrupted())
            return *why;
        pollfd polled[3] = {{output[0].get(), POLLIN, 0}, {errors[0].get(), POLLIN, 0}, {input[0].get(), POLLOUT, 0}};
        if (::poll(polled, input[0].isOpen() ? 3 : 2, kPollMs) < 0 && errno != EINTR)
            return HtmlReading::Broken;
        if (input[0].isOpen() && polled[2].revents != 0) {
            const ssize_t n = ::send(input[0].get(), utf8.constData() + sent, size_t(utf8.size() - sent),
                                     MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0)
                sent += n;
            // A reader that reads no more has ended, or will; its status tells.
            if (sent == utf8.size() || (n < 0 && errno != EAGAIN && errno != EINTR))
                input[0].reset();
        }
        if (polled[1].revents != 0 && received.readErrors(errors[0].get()) == ReaderOutput::Step::Ended)
            errors[0].reset();
        // A reader that writes without end must not keep the run from its stop flag and its clock.
        for (ReaderOutput::Step step = ReaderOutput::Step::Took;
             polled[0].revents != 0 && step == ReaderOutput::Step::Took;) {
            if (const auto why = interrupted())
                return *why;
            step = received.readTree(output[0].get());
            if (step == ReaderOutput::Step::TooLarge)
                return HtmlReading::TooLarge;
            if (step == ReaderOutput::Step::Ended)
                output[0].reset();
        }
    }
    input[0].reset();
    // The reader's last words, as much as a pipe holds: a reader that fills the pipe would wait for the
    // program to read them, and whatever still writes after it must not hold the program.
    const auto readErrors = [&] {
        for (int i = 0; i < 16 && errors[0].isOpen(); ++i) {
            const ReaderOutput::Step step = received.readErrors(errors[0].get());
            if (step == ReaderOutput::Step::Ended)
                errors[0].reset();
            if (step != ReaderOutput::Step::Took)
                break;
        }
    };
    while (!child.ended()) {
        if (const auto why = interrupted())
            return *why;
        readErrors();
        ::poll(nullptr, 0, 1);
    }
    readErrors();
    return readingOf(child.status());
}

} // namespace

HtmlReading HtmlReaderProcess::run(const QByteArray &utf8, const std::atomic_bool *stop, QByteArray &tree)
{
    tree.clear();
    const HtmlReading reading = runReader(ProgramFolder::file(programName()), utf8, stop, tree);
    if (reading != HtmlReading::Read)
        tree.clear();
    return reading;
}

QString HtmlReaderProcess::cannotRunText()
{
    // What to do first: a status line of one line may cut the rest.
    return QStringLiteral("Please reinstall Velloran (./setup.sh install): the page reader %1 is missing or "
                          "cannot be run.")
        .arg(QDir::toNativeSeparators(ProgramFolder::file(programName())));
}

} // namespace vl
