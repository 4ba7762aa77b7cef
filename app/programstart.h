#pragma once

#include <functional>

namespace vl {

// The program's start: its application object and seams, the splash and the main window, then its event loop.
// started runs once the loop is about to begin (a benchmark drives the windows from there); the exit code is
// returned.
int RunProgram(int argc, char **argv, const std::function<void()> &started = {});

} // namespace vl
