#pragma once

// The windows of the program running as its own process, on the X server of an X test program, and its menus
// from the keyboard.

#include "core/configfile.h"
#include "core/globals.h"
#include "platform/files/programfolder.h"
#include "platform/rights/singleinstancelock.h"
#include "support/plainaccount.h"
#include "support/testsprogram.h"
#include "xdisplay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <functional>
#include <list>

namespace vl::test {

// A program folder of the built program in folder: its files, a new catalogue, the data folders and the settings an
// earlier run wrote.
inline bool installProgram(const QString &folder)
{
    const QDir bin(QStringLiteral(VL_BIN_DIR));
    for (const QFileInfo &file : bin.entryInfoList(QDir::Files))
        if (!QFile::copy(programFileSource(file), folder + u'/' + file.fileName()))
            return false;
    if (!QFile::copy(bin.filePath(QStringLiteral("Velloran.empty.vlb")), folder + QStringLiteral("/Velloran.vlb")))
        return false;
    for (const char *name : {"Velloran_Images", "Velloran_Docs", "Velloran_Labels", "Velloran_Media", "Velloran_Html"})
        if (!QDir(folder).mkdir(QString::fromLatin1(name)))
            return false;
    ProgramFolder::setPath(folder);
    ConfigFile = folder + QStringLiteral("/vrc.cfg");
    DataFolders.Database = folder + QStringLiteral("/Velloran.vlb");
    const bool written = WriteDefaultSettings();
    ConfigFile.clear();
    DataFolders = {};
    ProgramFolder::setPath(QString());
    return written;
}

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

// Started as the test's plain account where the test runs as root: a home of the run's own, and the folder and
// the others named (folders its settings write to) handed to the account.
inline bool startAsTheTestsUser(QProcess &program, const QString &folder, const QStringList &written = {})
{
    if (PlainAccount::needed()) {
        static std::list<QTemporaryDir> homes;
        const QString home = homes.emplace_back().path();
        QProcessEnvironment env = program.processEnvironment();
        if (env.isEmpty())
            env = QProcessEnvironment::systemEnvironment();
        for (const char *name :
             {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"})
            env.insert(QString::fromLatin1(name), home);
        env.insert(QString::fromLatin1(SingleInstanceLock::TestsStateVariable), home);
        program.setProcessEnvironment(env);
        if (!PlainAccount::handOver(QStringList{folder, home} + written))
            return false;
        PlainAccount::apply(program);
    }
    program.start();
    return program.waitForStarted();
}

// The program of the folder started; its main window once it has the keys, or XCB_NONE when it does not come.
inline xcb_window_t startWithMainWindow(QProcess &program, XDisplay &x, const QString &folder,
                                        const QStringList &written = {})
{
    program.setProgram(folder + QStringLiteral("/velloran"));
    if (!startAsTheTestsUser(program, folder, written))
        return XCB_NONE;
    const auto pid = uint32_t(program.processId());
    return waitFor(
        [&]() -> xcb_window_t {
            for (const xcb_window_t w : x.managedWindows())
                if (x.processOf(w) == pid && x.titleOf(w).find("Velloran.vlb") != std::string::npos && x.hasFocus(w))
                    return w;
            return XCB_NONE;
        },
        program);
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
