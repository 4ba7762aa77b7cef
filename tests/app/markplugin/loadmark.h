#pragma once

// A plugin's loading leaves its mark: a line with the effective user that loaded it, added to a file beside the
// plugin (<plugin>.loaded-by), and the environment it found (<plugin>.environment, a variable a line). What else it
// does is asked by files beside it, not by the environment, which a run by root sets afresh.
#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

namespace vl::test {

// The plugin's own file.
inline std::string pluginFile()
{
    Dl_info self{};
    if (::dladdr(reinterpret_cast<void *>(&pluginFile), &self) == 0 || !self.dli_fname)
        return {};
    return self.dli_fname;
}

inline void writeBeside(const std::string &suffix, const std::string &text, int flags)
{
    const int fd = ::open((pluginFile() + suffix).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0666);
    if (fd < 0)
        return;
    [[maybe_unused]] const ssize_t written = ::write(fd, text.data(), text.size());
    ::close(fd);
}

// What a file beside the plugin holds; nothing where there is none.
inline std::optional<std::string> asked(const std::string &suffix)
{
    const int fd = ::open((pluginFile() + suffix).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    ::close(fd);
    return text;
}

inline void markLoading()
{
    if (pluginFile().empty())
        return;
    writeBeside(".loaded-by", std::to_string(::geteuid()) + "\n", O_APPEND);
    std::string variables;
    for (char **entry = environ; entry && *entry; ++entry)
        variables += std::string(*entry) + "\n";
    writeBeside(".environment", variables, O_TRUNC);
}

// Where <plugin>.push holds a text, the loading also tries to push it into every terminal it can reach (its
// standard descriptors and /dev/tty), as input typed there, and writes down each try (<plugin>.pushed: the
// descriptor, then 0 or the error number).
inline void tryPushingInput()
{
    const std::optional<std::string> push = asked(".push");
    if (!push)
        return;
    const char *text = push->c_str();
    std::string tries;
    const int terminal = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    tries += "tty:" + std::to_string(terminal < 0 ? errno : 0) + "\n";
    for (const int fd : {0, 1, 2, terminal}) {
        if (fd < 0)
            continue;
        int result = 0;
        for (const char *c = text; *c && result == 0; ++c)
            result = ::ioctl(fd, TIOCSTI, c) == 0 ? 0 : errno;
        tries += std::to_string(fd) + ":" + std::to_string(result) + "\n";
    }
    if (terminal >= 0)
        ::close(terminal);
    writeBeside(".pushed", tries, O_APPEND);
}

// Where <plugin>.crash is there, the loading ends the process as a crash does, by a signal whose default action
// writes a core file (SIGABRT, which the sanitizers leave to the system), once its mark is made.
inline void crashIfAsked()
{
    if (asked(".crash"))
        std::abort();
}

struct LoadMark
{
    LoadMark()
    {
        markLoading();
        tryPushingInput();
        crashIfAsked();
    }
};

} // namespace vl::test
