// A test program that crashes under the X test main fails at once: its X server and window manager end with
// it and hold none of its output open, so ctest sees the crash instead of waiting for its time-out. Its tests
// are listed where no X server is installed.
#include "support/testxserver.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace vl::test {
namespace {

// Gone, or ended and not yet reaped by whoever took it over.
bool hasEnded(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    const auto name = line.rfind(')');
    return name != std::string::npos && name + 2 < line.size() && (line[name + 2] == 'Z' || line[name + 2] == 'X');
}

bool waitForEnd(pid_t pid)
{
    for (int i = 0; i < 3000; ++i) {
        if (hasEnded(pid))
            return true;
        ::usleep(10000);
    }
    return false;
}

// This test program run again with the argument and these variables replaced, its output read to its end.
struct SelfRun
{
    std::string output;
    bool closed = false; // the output came to its end: no process holds it open
    int status = -1;
};

SelfRun runSelf(const char *argument, const std::vector<std::string> &replaced)
{
    SelfRun run;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    ::posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    QByteArray self = QCoreApplication::applicationFilePath().toLocal8Bit();
    std::string arg = argument;
    char *argv[] = {self.data(), arg.data(), nullptr};
    std::vector<char *> env;
    for (char **e = environ; *e; ++e) {
        bool kept = true;
        for (const std::string &r : replaced)
            kept = kept && std::strncmp(*e, r.c_str(), r.find('=') + 1) != 0;
        if (kept)
            env.push_back(*e);
    }
    for (const std::string &r : replaced)
        env.push_back(const_cast<char *>(r.c_str()));
    env.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, self.constData(), &actions, nullptr, argv, env.data());
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return run;
    }
    pollfd ready{out[0], POLLIN, 0};
    while (::poll(&ready, 1, 120000) > 0) {
        char buffer[4096];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) {
            run.closed = n == 0;
            break;
        }
        run.output.append(buffer, size_t(n));
    }
    ::close(out[0]);
    if (!run.closed)
        ::kill(pid, SIGKILL);
    ::waitpid(pid, &run.status, 0);
    return run;
}

TEST(XProcessEnd, ACrashingTestProgramFailsAtOnceAndLeavesNoXServerRunning)
{
    QTemporaryDir temp; // where the crashed program's own temporary home stays
    ASSERT_TRUE(temp.isValid());
    const SelfRun run = runSelf(CrashOnPurpose::Argument, {"TMPDIR=" + temp.path().toStdString()});
    const std::string &output = run.output;
    // ctest reads the output to its end.
    EXPECT_TRUE(run.closed) << "a process of the crashed program holds its output open:\n" << output;
    EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGABRT) << "exit status " << run.status << "\n"
                                                                            << output;

    auto line = output.rfind("\nx ");
    line = line != std::string::npos ? line + 1 : output.compare(0, 2, "x ") == 0 ? 0 : line;
    int server = 0;
    int windowManager = 0;
    ASSERT_NE(line, std::string::npos) << output;
    ASSERT_EQ(std::sscanf(output.c_str() + line, "x %d %d", &server, &windowManager), 2) << output;
    EXPECT_GT(server, 0);
    EXPECT_EQ(windowManager > 0, testXProcesses().windowManager > 0);
    if (server > 0) {
        EXPECT_TRUE(waitForEnd(server)) << "its X server runs on";
    }
    if (windowManager > 0) {
        EXPECT_TRUE(waitForEnd(windowManager)) << "its window manager runs on";
    }
}

// ctest's discovery lists the tests where no X server is installed.
TEST(XProcessEnd, TheTestsAreListedWithoutAnXServer)
{
    const SelfRun run = runSelf("--gtest_list_tests", {"PATH=/nonexistent"});
    EXPECT_TRUE(run.closed);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.output;
    EXPECT_NE(run.output.find("TheTestsAreListedWithoutAnXServer"), std::string::npos) << run.output;
}

} // namespace
} // namespace vl::test
