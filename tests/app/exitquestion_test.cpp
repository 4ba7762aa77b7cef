// The exit question on a desktop with a window manager, in the program as its own process: while File > Exit
// asks "Exit the program?", the window manager's close of the main window (its close box, a taskbar's Close) is
// refused. The question stays, and its answer decides: Yes runs the exit work and ends with 0.

#include "platform/settings/inifile.h"
#include "xprogramwindows.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace vl::test {
namespace {

constexpr xcb_keysym_t LetterF = 0x66;

TEST(ExitQuestionTest, TheWindowManagersCloseLeavesTheQuestionToItsAnswer)
{
    QTemporaryDir folder, backup;
    ASSERT_TRUE(folder.isValid() && backup.isValid());
    ASSERT_TRUE(installProgram(folder.path()));
    // The exit copies the catalogue into a backup folder.
    IniFile settings(folder.filePath(QStringLiteral("vrc.cfg")));
    for (const auto &[key, value] : {std::pair{"Compact", QStringLiteral("0")},
                                     {"Backup", QStringLiteral("0")},
                                     {"CopyDb", QStringLiteral("1")},
                                     {"DestFolder", backup.path() + u'/'}})
        ASSERT_TRUE(settings.writeString(QStringLiteral("Maintenance"), QString::fromLatin1(key), value));

    QProcess program;
    XDisplay x;
    const xcb_window_t main = startWithMainWindow(program, x, folder.path(), {backup.path()});
    ASSERT_NE(main, xcb_window_t(XCB_NONE)) << "no main window with the keys";

    const auto question = [&]() -> xcb_window_t {
        for (const xcb_window_t w : x.managedWindows())
            if (x.ownerOf(w) == main && x.isMapped(w) && x.hasFocus(w))
                return w;
        return XCB_NONE;
    };
    // File > Exit from the keyboard.
    const xcb_window_t asked = lastMenuCommand(x, program, LetterF, question);
    ASSERT_NE(asked, xcb_window_t(XCB_NONE)) << "File > Exit asked nothing";

    x.closeThroughWindowManager(main);
    EXPECT_FALSE(program.waitForFinished(1500)) << "the program ended unanswered, rc " << program.exitCode();
    ASSERT_EQ(program.state(), QProcess::Running);
    EXPECT_EQ(waitFor(question, program, 5000), asked) << "the question went";
    EXPECT_FALSE(QFileInfo::exists(backup.filePath(QStringLiteral("Velloran.vlb"))));

    x.press(Return); // Yes
    const bool ended = program.waitForFinished(60000);
    if (!ended)
        program.kill();
    ASSERT_TRUE(ended) << "the program did not end after Yes";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_TRUE(QFileInfo(backup.filePath(QStringLiteral("Velloran.vlb"))).isFile()) << "no exit work";
}

} // namespace
} // namespace vl::test
