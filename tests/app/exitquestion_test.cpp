// The exit question on a desktop with a window manager, in the program as its own process: while File > Exit
// asks "Exit the program?", the window manager's close of the main window (its close box, a taskbar's Close) is
// refused. The question stays, and its answer decides: Yes runs the exit work and ends with 0.

#include "core/configfile.h"
#include "core/globals.h"
#include "platform/inifile.h"
#include "platform/programfolder.h"
#include "xdisplay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace vl::test {
namespace {

constexpr xcb_keysym_t LetterF = 0x66;

// Waits until found gives a window, at most ms; XCB_NONE when it never does.
xcb_window_t waitFor(const std::function<xcb_window_t()> &found, QProcess &program, int ms = 60000)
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

TEST(ExitQuestionTest, TheWindowManagersCloseLeavesTheQuestionToItsAnswer)
{
    QTemporaryDir folder, backup;
    ASSERT_TRUE(folder.isValid() && backup.isValid());
    const QDir bin(QStringLiteral(VL_BIN_DIR));
    for (const QFileInfo &file : bin.entryInfoList(QDir::Files))
        ASSERT_TRUE(QFile::copy(file.filePath(), folder.filePath(file.fileName())));
    ASSERT_TRUE(QFile::copy(bin.filePath(QStringLiteral("Velloran.empty.vlb")),
                            folder.filePath(QStringLiteral("Velloran.vlb"))));
    for (const char *name : {"Velloran_Images", "Velloran_Docs", "Velloran_Labels", "Velloran_Media", "Velloran_Html"})
        ASSERT_TRUE(QDir(folder.path()).mkdir(QString::fromLatin1(name)));
    // The settings an earlier run wrote, with the exit's copy into a backup folder.
    ProgramFolder::setPath(folder.path());
    ConfigFile = folder.filePath(QStringLiteral("vrc.cfg"));
    DataFolders.Database = folder.filePath(QStringLiteral("Velloran.vlb"));
    ASSERT_TRUE(WriteDefaultSettings());
    IniFile settings(ConfigFile);
    for (const auto &[key, value] : {std::pair{"Compact", QStringLiteral("0")},
                                     {"Backup", QStringLiteral("0")},
                                     {"CopyDb", QStringLiteral("1")},
                                     {"DestFolder", backup.path() + u'/'}})
        ASSERT_TRUE(settings.writeString(QStringLiteral("Maintenance"), QString::fromLatin1(key), value));
    ConfigFile.clear();
    DataFolders = {};
    ProgramFolder::setPath(QString());

    QProcess program;
    program.setProgram(folder.filePath(QStringLiteral("velloran")));
    program.start();
    ASSERT_TRUE(program.waitForStarted());
    const auto pid = uint32_t(program.processId());
    XDisplay x;
    const xcb_window_t main = waitFor(
        [&]() -> xcb_window_t {
            for (const xcb_window_t w : x.managedWindows())
                if (x.processOf(w) == pid && x.titleOf(w).find("Velloran.vlb") != std::string::npos && x.hasFocus(w))
                    return w;
            return XCB_NONE;
        },
        program);
    ASSERT_NE(main, xcb_window_t(XCB_NONE)) << "no main window with the keys";

    const auto question = [&]() -> xcb_window_t {
        for (const xcb_window_t w : x.managedWindows())
            if (x.ownerOf(w) == main && x.isMapped(w) && x.hasFocus(w))
                return w;
        return XCB_NONE;
    };
    // File > Exit from the keyboard, the menu's keys once the menu is shown.
    x.pressWith(AltKey, LetterF);
    const bool menu = waitFor([&] { return x.showsPopupOf(pid) ? main : xcb_window_t(XCB_NONE); }, program, 10000);
    ASSERT_TRUE(menu) << "Alt+F opened no menu";
    x.press(Up); // the menu's last command, Exit
    x.press(Return);
    const xcb_window_t asked = waitFor(question, program, 10000);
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
