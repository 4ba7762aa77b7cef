// The page reader: a page's bytes (UTF-8) on standard input, its tree on standard output in the form of
// platform/html/htmltreeformat.h. The parser runs here rather than in the program, so that whatever a page does
// to it (an assertion, a crash, endless work) ends this process and no other: the program reads the exit
// status, and kills it on a stop or past its time. Its one argument, when given, is the program's process id.
#include "htmlread/htmltreewriter.h"
#include "htmlread/nestingscan.h"
#include "platform/html/htmltreeformat.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <gumbo.h>
#include <malloc.h>
#include <new>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define VL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VL_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

using namespace vl;

// Far more than any page the program fetches (its caps are a few MB).
constexpr std::size_t kMaxPageBytes = std::size_t(64) << 20;
// What gumbo may hold at once for one page: several times what a page within the node cap needs (a few
// hundred bytes a node), while a page that makes gumbo build far more nodes than it has tags is cut short.
constexpr std::size_t kMaxParserBytes = std::size_t(256) << 20;
// The operating system's own bounds, should anything here outgrow the ones above; the program also kills
// the reader past its wall-clock limit, and this CPU limit ends it should the program be gone.
constexpr rlim_t kMaxAddressSpace = rlim_t(1) << 30;
constexpr rlim_t kMaxCpuSeconds = 10;

[[noreturn]] void end(int status)
{
    _exit(status);
}

void lower(int resource, rlim_t value)
{
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0)
        return;
    if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max > value)
        limit.rlim_max = value;
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > limit.rlim_max)
        limit.rlim_cur = limit.rlim_max;
    setrlimit(resource, &limit);
}

void limitSelf()
{
    lower(RLIMIT_CPU, kMaxCpuSeconds);
    // A page that crashes the parser leaves no core file behind.
    lower(RLIMIT_CORE, 0);
#ifndef VL_ADDRESS_SANITIZER
    // The address sanitizer reserves terabytes of address space for its shadow memory.
    lower(RLIMIT_AS, kMaxAddressSpace);
#endif
}

std::size_t g_parserBytes = 0;

void *allocate(void *, std::size_t size)
{
    if (size > kMaxParserBytes || g_parserBytes + size > kMaxParserBytes)
        end(htmltree::kExitTooLarge);
    void *p = std::malloc(size);
    if (!p)
        end(htmltree::kExitTooLarge);
    g_parserBytes += malloc_usable_size(p);
    return p;
}

void deallocate(void *, void *p)
{
    if (!p)
        return;
    g_parserBytes -= malloc_usable_size(p);
    std::free(p);
}

std::string readInput()
{
    std::string page;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n == 0)
            return page;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            end(htmltree::kExitBroken);
        }
        if (page.size() + std::size_t(n) > kMaxPageBytes)
            end(htmltree::kExitTooLarge);
        page.append(buffer, std::size_t(n));
    }
}

void writeOutput(const std::string &bytes)
{
    const char *p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = write(STDOUT_FILENO, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            end(htmltree::kExitBroken);
        p += n;
        left -= std::size_t(n);
    }
}

// Ends the reader with its program, whatever way the program ends (a crash, kill -9): the kernel sends the
// signal when the thread that started the reader goes, and the program's threads wait for their readers. A
// program gone before the signal was set has left the reader to another parent, so the check follows it.
void endWithProgram(int argc, char **argv)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (argc > 1 && std::strtol(argv[1], nullptr, 10) != long(getppid()))
        end(htmltree::kExitBroken);
    // Should the program live on but stop waiting, the reader still ends (SIGALRM is left at its default).
    alarm(htmltree::kReaderWallSeconds);
}

#ifdef VL_HTMLREAD_FAULTS
// The faults the program must survive, on demand: only the reader built for the tests has this.
void obeyTestSwitch()
{
    const char *mode = std::getenv(htmltree::kTestSwitch);
    if (!mode)
        return;
    if (std::strcmp(mode, "abort") == 0)
        std::abort();
    if (std::strcmp(mode, "crash") == 0)
        std::raise(SIGSEGV);
    if (std::strcmp(mode, "hang") == 0) {
        for (;;)
            pause();
    }
    if (std::strcmp(mode, "garbage") == 0) {
        // A valid start, then an element whose tag claims more bytes than follow.
        std::string junk(htmltree::kMagic, sizeof htmltree::kMagic);
        junk += char(htmltree::kVersion);
        junk += char(htmltree::kOpen);
        junk += "\xff\xff\xff\x7f<html>";
        writeOutput(junk);
        end(htmltree::kExitRead);
    }
}
#else
void obeyTestSwitch() {}
#endif

} // namespace

int main(int argc, char **argv)
{
    endWithProgram(argc, argv);
    limitSelf();
    try {
        const std::string page = readInput();
        obeyTestSwitch();
        if (SurelyNestsPast(page, kHtmlMaxDepth))
            end(htmltree::kExitTooLarge);
        GumboOptions options = kGumboDefaultOptions;
        options.allocator = &allocate;
        options.deallocator = &deallocate;
        // Each error gumbo records holds a copy of its stack of open elements: on a deeply nested page that
        // is quadratic in time and memory, and the errors are never read.
        options.max_errors = 0;
        const GumboOutput *output = gumbo_parse_with_options(&options, page.data(), page.size());
        std::string tree;
        if (!HtmlTreeWriter::write(*output, page.size(), tree))
            end(htmltree::kExitTooLarge);
        writeOutput(tree);
        // gumbo's tree goes with the process: gumbo_destroy_output would walk it recursively.
        end(htmltree::kExitRead);
    } catch (const std::bad_alloc &) {
        end(htmltree::kExitTooLarge);
    }
}
