#pragma once

#include <QEventLoop>

#include <functional>

namespace vl {

// Work on the user-interface thread that lets pending events run between its parts does it here, never by
// QCoreApplication::processEvents itself: a timer that fires in here runs while the work is still on the stack,
// and the program's end must not close the catalogue under it. The end asks WorkLetsEventsRun() and waits until
// the work has returned to the event loop.
// `caller` is the calling source file, for the test hook below (std::source_location is beyond clang-tidy's
// clang with this library).
void LetEventsRun(QEventLoop::ProcessEventsFlags flags = QEventLoop::ExcludeUserInputEvents,
                  const char *caller = __builtin_FILE());

// Runs the work on a thread of its own while this thread's events run, user input held back until it returns:
// a window shown before stays painted through a long call. It counts as work inside LetEventsRun. What the work
// throws is thrown here.
void RunWhileEventsRun(const std::function<void()> &work);

// True while some work is inside LetEventsRun or RunWhileEventsRun.
bool WorkLetsEventsRun();

// For tests: called at the start of every LetEventsRun, inside it (so an end asked there meets the work), with
// the source file of the work that called it. Empty clears it.
void SetEventPumpHook(std::function<void(const char *file)> hook);

} // namespace vl
