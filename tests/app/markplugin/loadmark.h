#pragma once

// A plugin's loading leaves its mark: a line with the effective user that loaded it, added to a file beside the
// plugin (<plugin>.loaded-by), whatever the environment the program kept.
#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

namespace vl::test {

inline void markLoading()
{
    Dl_info self{};
    if (::dladdr(reinterpret_cast<void *>(&markLoading), &self) == 0 || !self.dli_fname)
        return;
    const std::string file = std::string(self.dli_fname) + ".loaded-by";
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return;
    const std::string line = std::to_string(::geteuid()) + "\n";
    [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
    ::close(fd);
}

// Where VL_TEST_PUSH_INPUT is set, the loading also tries to push that text into every terminal it can reach (its
// standard descriptors and /dev/tty), as input typed there, and writes down each try (<plugin>.pushed: the
// descriptor, then 0 or the error number).
inline void tryPushingInput()
{
    const char *text = std::getenv("VL_TEST_PUSH_INPUT");
    Dl_info self{};
    if (!text || ::dladdr(reinterpret_cast<void *>(&tryPushingInput), &self) == 0 || !self.dli_fname)
        return;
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
    const std::string file = std::string(self.dli_fname) + ".pushed";
    const int out = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (out < 0)
        return;
    [[maybe_unused]] const ssize_t written = ::write(out, tries.data(), tries.size());
    ::close(out);
}

// Where VL_TEST_CRASH is set, the loading ends the process as a crash does, by a signal whose default action
// writes a core file (SIGABRT, which the sanitizers leave to the system), once its mark is made.
inline void crashIfAsked()
{
    if (std::getenv("VL_TEST_CRASH"))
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
