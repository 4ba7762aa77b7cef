#pragma once

#include <functional>

namespace vl::bench {

// The main of a benchmark that needs widgets: Qt offscreen unless a platform is set, the build's program
// folder, then the benchmarks; atExit runs before the application goes away.
int runWidgetBenchmarks(int argc, char **argv, const std::function<void()> &atExit = {});

} // namespace vl::bench
