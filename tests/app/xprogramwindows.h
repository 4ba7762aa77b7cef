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

// The last command of the menu Alt and the letter open, from the keyboard; the window it brings, as found gives
// it, or XCB_NONE. A menu that opens late on a busy machine is given longer the next time.
inline xcb_window_t lastMenuCommand(XDisplay &x, QProcess &program, xcb_keysym_t letter,
                                    const std::function<xcb_window_t()> &found)
{
    xcb_window_t shown = XCB_NONE;
    for (int attempt = 1; attempt <= 3 && !shown && program.state() == QProcess::Running; ++attempt) {
        x.pressWith(AltKey, letter);
        program.waitForFinished(300 * attempt);
        x.press(Up);
        x.press(Return);
        shown = waitFor(found, program, 10000);
        if (!shown) {
            x.press(Escape);
            x.press(Escape);
        }
    }
    return shown;
}

} // namespace vl::test
