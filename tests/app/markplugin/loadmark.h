#pragma once

// A plugin's loading leaves its mark: a line with the effective user that loaded it, added to a file beside the
// plugin (<plugin>.loaded-by), whatever the environment the program kept.
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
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

struct LoadMark
{
    LoadMark() { markLoading(); }
};

} // namespace vl::test
