#pragma once

// The windows of the program running as its own process, on the X server of an X test program, and its menus
// from the keyboard.

#include "xdisplay.h"

#include <QElapsedTimer>
#include <QProcess>

#include <functional>

namespace vl::test {

// Waits until found gives a window, at most ms, while the program runs; XCB_NONE when it never does.
inline xcb_window_t waitFor(const std::function<xcb_window_t()> &found, QProcess &program, int ms = 60000)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms && program.state() == QProcess::Running) {
        if (const xcb_window_t w = found())
            return w;
        program.waitForFinished(20);
    }
    return XCB_NONE;
}

// The last command of the menu Alt and the letter open, from the keyboard, its keys given once the menu is on the
// screen; the window it brings, as found gives it, or XCB_NONE.
inline xcb_window_t lastMenuCommand(XDisplay &x, QProcess &program, xcb_keysym_t letter,
                                    const std::function<xcb_window_t()> &found)
{
    const auto pid = uint32_t(program.processId());
    x.pressWith(AltKey, letter);
    QElapsedTimer clock;
    clock.start();
    while (!x.showsPopupOf(pid)) {
        if (clock.elapsed() > 10000 || program.state() != QProcess::Running)
            return XCB_NONE;
        program.waitForFinished(20);
    }
    x.press(Up);
    x.press(Return);
    return waitFor(found, program, 10000);
}

} // namespace vl::test
