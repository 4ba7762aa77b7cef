// The keys after a dialog opened from another dialog closes, in the program as its own process on a desktop with a
// window manager: Manage > Labels, its Add new, and the label editor closed from its close box; the labels' window
// has the keys again, and its Esc closes it.

#include "xprogramwindows.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vl::test {
namespace {

constexpr xcb_keysym_t Down = 0xff54;
constexpr xcb_keysym_t LetterL = 0x6c;
constexpr xcb_keysym_t LetterM = 0x6d;

TEST(EditorClosesKeysTest, TheWindowThatOpenedTheLabelEditorHasTheKeysAgain)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(installProgram(folder.path()));
    QProcess program;
    XDisplay x;
    const xcb_window_t main = startWithMainWindow(program, x, folder.path());
    ASSERT_NE(main, xcb_window_t(XCB_NONE))
        << "no main window with the keys; the program " << (program.state() == QProcess::Running ? "runs" : "ended")
        << " and said: " << program.readAllStandardError().toStdString();
    const auto pid = uint32_t(program.processId());
    // The window of the program owned by owner that has the keys.
    const auto withKeys = [&](xcb_window_t owner, const char *title) {
        return [&x, pid, owner, title]() -> xcb_window_t {
            for (const xcb_window_t w : x.managedWindows())
                if (x.processOf(w) == pid && x.ownerOf(w) == owner && x.titleOf(w).find(title) != std::string::npos
                    && x.isMapped(w) && x.hasFocus(w))
                    return w;
            return XCB_NONE;
        };
    };

    // Manage > Labels from the keyboard: the first command of the menu is Global Genres, the next Labels.
    x.pressWith(AltKey, LetterM);
    ASSERT_TRUE(waitFor([&] { return x.showsPopupOf(pid) ? main : XCB_NONE; }, program, 10000)) << "no Manage menu";
    x.press(Down);
    x.press(Return);
    const xcb_window_t labels = waitFor(withKeys(main, "Labels"), program, 10000);
    ASSERT_NE(labels, xcb_window_t(XCB_NONE)) << "no labels' window with the keys";
    // Its Label > Add new, the menu's first command.
    x.pressWith(AltKey, LetterL);
    ASSERT_TRUE(waitFor([&] { return x.showsPopupOf(pid) ? labels : XCB_NONE; }, program, 10000)) << "no Label menu";
    x.press(Return);
    // The editor, a window of the program's own with the keys.
    const xcb_window_t editor = waitFor(
        [&]() -> xcb_window_t {
            for (const xcb_window_t w : x.managedWindows())
                if (x.processOf(w) == pid && w != main && w != labels && x.isMapped(w) && x.hasFocus(w))
                    return w;
            return XCB_NONE;
        },
        program, 10000);
    ASSERT_NE(editor, xcb_window_t(XCB_NONE)) << "no label editor with the keys";

    x.closeThroughWindowManager(editor);
    EXPECT_EQ(waitFor(withKeys(main, "Labels"), program, 10000), labels) << "the labels' window has not the keys";
    x.press(Escape);
    EXPECT_TRUE(waitFor([&] { return x.isMapped(labels) ? XCB_NONE : labels; }, program, 10000))
        << "the keys did not reach the labels' window";
    program.kill();
    program.waitForFinished(60000);
}

} // namespace
} // namespace vl::test
