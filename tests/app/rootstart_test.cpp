// What a start as root takes from where it was started. Over root's own folder, the person's environment (plugin
// folders, a style, a theme, the temporary folder, the XDG folders) leads to nothing: no plugin of the person's runs
// with uid 0 and nothing of root's is made in the person's folders. Over the person's folder, a plugin left there
// runs as the person only. A folder of root's whose path someone else can change is refused, and the refusal ends on
// a logout's signals. sudo, sudo -E and su all reach the display. One copy runs per account, whatever HOME says.
#include "ownxserver.h"
#include "rootrunfixture.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <pty.h>
#include <string>
#include <utility>

namespace vl::test {
namespace {

using namespace Qt::StringLiterals;

constexpr uid_t NoAccountUid = 54321;

// Who loaded the plugin, one user id a line.
QStringList loadedBy(const QString &plugin)
{
    return QString::fromLatin1(bytesOf(plugin + u".loaded-by"_s)).split(u'\n', Qt::SkipEmptyParts);
}

class RootStartTest : public RootRunTest
{
protected:
    // The real, effective, saved and file system user ids of a running process.
    static QStringList idsOf(uint32_t pid)
    {
        for (const QByteArray &line : bytesOf(u"/proc/%1/status"_s.arg(pid)).split('\n'))
            if (line.startsWith("Uid:"))
                return QString::fromLatin1(line.mid(4)).split(u'\t', Qt::SkipEmptyParts);
        return {};
    }
    // The style and the platform theme "vlmark" in the plugin folder; the paths of the two.
    static std::pair<QString, QString> placePlugins(const QString &folder)
    {
        std::pair<QString, QString> placed{folder + u"/styles/libvltest_markstyle.so"_s,
                                           folder + u"/platformthemes/libvltest_marktheme.so"_s};
        EXPECT_TRUE(QDir().mkpath(folder + u"/styles"_s) && QDir().mkpath(folder + u"/platformthemes"_s));
        EXPECT_TRUE(QFile::copy(QStringLiteral(VL_MARK_STYLE), placed.first));
        EXPECT_TRUE(QFile::copy(QStringLiteral(VL_MARK_THEME), placed.second));
        return placed;
    }
    // A window of the program with the keys (its main window or a message); XCB_NONE when none comes.
    static xcb_window_t focusedWindow(XDisplay &x, QProcess &run, const std::function<bool(xcb_window_t)> &which)
    {
        return waitFor(
            [&]() -> xcb_window_t {
                for (const xcb_window_t w : x.managedWindows())
                    if (which(w) && x.isMapped(w) && x.hasFocus(w))
                        return w;
                return XCB_NONE;
            },
            run);
    }
};

// sudo -E, or su without "-", in root's own folder, the person's variables kept: the person's plugin folder with a
// style and a theme named, the person's temporary and XDG folders, the person's HOME. The same plugins run for the
// person's own start (so they are plugins that load); for root's nothing of the person's runs and nothing is made in
// the person's home, neither the work folder nor Qt's runtime folder.
TEST_F(RootStartTest, ThePersonsPlacesAroundRootsFolderGetNothing)
{
    const QString rootsProgram = roots + u"/Velloran"_s;
    ASSERT_NO_FATAL_FAILURE(install(rootsProgram, roots));
    const auto [style, theme] = placePlugins(home + u"/plugins"_s);
    for (const char *name : {"/tmp", "/xdg-config", "/xdg-data"})
        ASSERT_TRUE(QDir().mkpath(home + QString::fromLatin1(name)));
    for (const QString &path : allUnder(home))
        ASSERT_NO_FATAL_FAILURE(owned(path, PersonUid, PersonGid));
    const QMap<QString, QString> persons{
        {u"QT_PLUGIN_PATH"_s, home + u"/plugins"_s},     {u"QT_STYLE_OVERRIDE"_s, u"vlmark"_s},
        {u"QT_QPA_PLATFORMTHEME"_s, u"vlmark"_s},        {u"TMPDIR"_s, home + u"/tmp"_s},
        {u"XDG_CONFIG_DIRS"_s, home + u"/xdg-config"_s}, {u"XDG_DATA_DIRS"_s, home + u"/xdg-data"_s}};
    const auto person = startAsPerson(program, persons);
    ASSERT_TRUE(person->waitForStarted());
    ASSERT_TRUE(holdsTheLock(*person, home)) << said(*person);
    ASSERT_TRUE(endBy(*person, SIGTERM));
    ASSERT_EQ(loadedBy(theme), QStringList{u"12345"_s}) << said(*person);
    ASSERT_TRUE(loadedBy(style).contains(u"12345"_s)) << said(*person);
    const auto before = snapshot(home);

    QMap<QString, QString> kept = persons;
    kept.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    const auto run = startWithAccounts({rootsProgram + u"/velloran"_s}, environmentOf(home, kept), rootsProgram);
    ASSERT_TRUE(run->waitForStarted());
    const bool held = holdsTheLock(*run, rootsHome);
    ASSERT_TRUE(endBy(*run, SIGTERM));
    ASSERT_TRUE(held) << "no lock in root's home: " << said(*run);
    EXPECT_EQ(run->exitCode(), 0) << said(*run);
    EXPECT_FALSE(loadedBy(theme).contains(u"0"_s));
    EXPECT_FALSE(loadedBy(style).contains(u"0"_s));
    EXPECT_EQ(changes(before, snapshot(home)), QStringList());
    EXPECT_EQ(rootsInTheHome(), QStringList());
}

// Plain sudo over the person's folder, where the person left a style and a theme that the start names: they run,
// with the person's rights only.
TEST_F(RootStartTest, APluginInThePersonsFolderRunsAsThePerson)
{
    const auto [style, theme] = placePlugins(program);
    for (const QString &path : allUnder(program))
        ASSERT_NO_FATAL_FAILURE(owned(path, PersonUid, PersonGid));
    const auto run = startWithAccounts({program + u"/velloran"_s},
                                       environmentOf(rootsHome, {{u"QT_STYLE_OVERRIDE"_s, u"vlmark"_s},
                                                                 {u"QT_QPA_PLATFORMTHEME"_s, u"vlmark"_s},
                                                                 {u"QT_QPA_PLATFORM"_s, u"offscreen"_s}}),
                                       program);
    ASSERT_TRUE(run->waitForStarted());
    const bool held = holdsTheLock(*run, home);
    ASSERT_TRUE(endBy(*run, SIGTERM));
    ASSERT_TRUE(held) << "no lock in the person's home: " << said(*run);
    EXPECT_EQ(loadedBy(theme), QStringList{u"12345"_s});
    for (const QString &uid : loadedBy(style))
        EXPECT_EQ(uid, u"12345"_s);
}

// A program folder of root's whose path another user can change, and how it is made so.
struct ChangeablePath
{
    const char *name;
    const char *above; // the folder that holds the program folder, under the test's folder
    uid_t aboveOwner;
    mode_t aboveMode;
    mode_t programMode;
    gid_t programGroup;
};

void PrintTo(const ChangeablePath &c, std::ostream *os)
{
    *os << c.name;
}

class RootFolderPathTest : public RootStartTest, public ::testing::WithParamInterface<ChangeablePath>
{};

// Root's run from such a folder is refused at once, with its window; the person who swaps the folder for a link to
// root's other program folder meanwhile changes nothing there, and the window's end gives exit code 1.
TEST_P(RootFolderPathTest, IsRefusedAndRootsOtherFolderStaysAsItWas)
{
    const ChangeablePath &c = GetParam();
    const QString above = temp.filePath(QString::fromLatin1(c.above));
    const QString rootsProgram = above + u"/Velloran"_s;
    ASSERT_NO_FATAL_FAILURE(install(rootsProgram, roots));
    ASSERT_NO_FATAL_FAILURE(owned(above, c.aboveOwner, 0, c.aboveMode));
    ASSERT_NO_FATAL_FAILURE(owned(rootsProgram, 0, c.programGroup, c.programMode));
    const QString other = roots + u"/Other"_s;
    ASSERT_NO_FATAL_FAILURE(install(other, roots));
    const auto before = snapshot(other);

    const auto run = startAsRoot(rootsProgram, rootsHome, true);
    ASSERT_TRUE(run->waitForStarted());
    const auto pid = uint32_t(run->processId());
    XDisplay x;
    const xcb_window_t box = focusedWindow(x, *run, [&](xcb_window_t w) { return x.processOf(w) == pid; });
    // The person's swap.
    ASSERT_TRUE(QFile::rename(rootsProgram, rootsProgram + u".away"_s));
    ASSERT_TRUE(QFile::link(other, rootsProgram));
    ASSERT_NE(box, xcb_window_t(XCB_NONE)) << "no window: " << said(*run);
    EXPECT_EQ(x.titleOf(box).find("Velloran.vlb"), std::string::npos) << "the start went on";
    ASSERT_TRUE(endBy(*run, SIGTERM));
    EXPECT_EQ(run->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run->exitCode(), 1) << said(*run);
    EXPECT_EQ(changes(before, snapshot(other)), QStringList());
    EXPECT_FALSE(QFileInfo::exists(lockIn(rootsHome)));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, RootFolderPathTest,
    ::testing::Values(ChangeablePath{"InAFolderOfThePersons", "person/apps", PersonUid, 0755, 0755, 0},
                      ChangeablePath{"UnderAFolderAnyoneMayWrite", "roots/open", 0, 0777, 0755, 0},
                      ChangeablePath{"ItselfWritableByTheGroup", "roots/grouped", 0, 0755, 0775, PersonGid}),
    [](const auto &row) { return std::string(row.param.name); });

class RefusalBoxSignalTest : public RootStartTest, public ::testing::WithParamInterface<int>
{};

// The refusal of a folder whose owner has no account waits for its OK; a logout, a hang-up or Ctrl+C closes it as it
// closes every other start window, with the box's exit code. Before, only OK or SIGKILL ended it.
TEST_P(RefusalBoxSignalTest, TheSignalClosesIt)
{
    const QString nobodys = temp.filePath(u"nobodys"_s);
    ASSERT_NO_FATAL_FAILURE(install(nobodys, roots));
    for (const QString &path : allUnder(nobodys))
        ASSERT_NO_FATAL_FAILURE(owned(path, NoAccountUid, NoAccountUid));
    const auto run = startAsRoot(nobodys, rootsHome, true);
    ASSERT_TRUE(run->waitForStarted());
    const auto pid = uint32_t(run->processId());
    XDisplay x;
    ASSERT_NE(focusedWindow(x, *run, [&](xcb_window_t w) { return x.processOf(w) == pid; }), xcb_window_t(XCB_NONE))
        << "no window: " << said(*run);
    ASSERT_TRUE(endBy(*run, GetParam())) << "the box stayed";
    EXPECT_EQ(run->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run->exitCode(), 1) << said(*run);
}

INSTANTIATE_TEST_SUITE_P(Signals, RefusalBoxSignalTest, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const auto &row) { return std::string(sigabbrev_np(row.param)); });

// Qt looks for plugins in the program's folder, and a refused folder is never root's alone: the refusal's window
// runs nothing of it with uid 0. On root's own display, started by no person, it has no rights at all (the account
// "nobody"); the plugin names of the environment are not kept.
TEST_F(RootStartTest, TheRefusalsWindowRunsNothingOfTheFolderAsRoot)
{
    const QString nobodys = temp.filePath(u"nobodys"_s);
    ASSERT_NO_FATAL_FAILURE(install(nobodys, roots));
    const auto [style, theme] = placePlugins(nobodys);
    for (const QString &path : allUnder(nobodys))
        ASSERT_NO_FATAL_FAILURE(owned(path, NoAccountUid, NoAccountUid));
    // Open to every marker, so that a load by anybody shows.
    for (const QString &folder : {QFileInfo(style).path(), QFileInfo(theme).path()})
        ASSERT_NO_FATAL_FAILURE(owned(folder, NoAccountUid, NoAccountUid, 0777));
    QProcessEnvironment env =
        environmentOf(rootsHome, {{u"QT_STYLE_OVERRIDE"_s, u"vlmark"_s}, {u"QT_QPA_PLATFORMTHEME"_s, u"vlmark"_s}});
    const auto run = startWithAccounts({nobodys + u"/velloran"_s}, env, nobodys);
    ASSERT_TRUE(run->waitForStarted());
    const auto pid = uint32_t(run->processId());
    XDisplay x;
    ASSERT_NE(focusedWindow(x, *run, [&](xcb_window_t w) { return x.processOf(w) == pid; }), xcb_window_t(XCB_NONE))
        << "no window: " << said(*run);
    const QStringList ids = idsOf(pid);
    ASSERT_TRUE(endBy(*run, SIGTERM));
    EXPECT_EQ(run->exitCode(), 1) << said(*run);
    EXPECT_EQ(ids, QStringList(4, u"65534"_s)) << said(*run);
    EXPECT_FALSE(loadedBy(theme).contains(u"0"_s)) << said(*run);
    EXPECT_FALSE(loadedBy(style).contains(u"0"_s)) << said(*run);
}

// Where the display's key is root's to read alone, the window would need root's rights: the reason on standard error
// is all, and the start ends at once.
TEST_F(RootStartTest, ARefusalWhoseDisplayKeyIsRootsAloneSaysWhyOnStandardError)
{
    const QString nobodys = temp.filePath(u"nobodys"_s);
    ASSERT_NO_FATAL_FAILURE(install(nobodys, roots));
    for (const QString &path : allUnder(nobodys))
        ASSERT_NO_FATAL_FAILURE(owned(path, NoAccountUid, NoAccountUid));
    const QString key = roots + u"/.Xauthority"_s;
    ASSERT_TRUE(writeFile(key, QByteArray()));
    ASSERT_NO_FATAL_FAILURE(owned(key, 0, 0, 0600));
    const auto run =
        startWithAccounts({nobodys + u"/velloran"_s}, environmentOf(rootsHome, {{u"XAUTHORITY"_s, key}}), nobodys);
    ASSERT_TRUE(run->waitForFinished(60000));
    EXPECT_EQ(run->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run->exitCode(), 1);
    const QString words = QString::fromLocal8Bit(run->readAllStandardError());
    EXPECT_TRUE(words.startsWith(u"Velloran cannot start:\nRun as root, Velloran runs as the owner of its folder; "_s))
        << words.toStdString();
    EXPECT_TRUE(words.contains(u"who has no account on this computer."_s)) << words.toStdString();
    EXPECT_FALSE(words.contains(u"desktop session"_s)) << words.toStdString();
}

// The person's copy runs with the person's HOME; a second copy of the person started with another HOME (sudo -E
// from another account's shell, a script's own HOME) or another XDG_STATE_HOME meets it and ends without a word:
// the lock is found through the account database's home alone. Before, it followed HOME, and later still
// XDG_STATE_HOME, went on and stopped at "Database error #5".
TEST_F(RootStartTest, AnotherHomeMeetsTheRunningCopy)
{
    const QString otherHome = temp.filePath(u"elsewhere"_s);
    ASSERT_TRUE(QDir().mkpath(otherHome));
    ASSERT_NO_FATAL_FAILURE(owned(otherHome, PersonUid, PersonGid));
    const auto asThePerson = [&](const QString &homeGiven, const QMap<QString, QString> &besides) {
        QMap<QString, QString> variables = besides;
        variables.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        return startWithAccounts({u"setpriv"_s, u"--reuid=%1"_s.arg(PersonUid), u"--regid=%1"_s.arg(PersonGid),
                                  u"--groups=%1,%2"_s.arg(PersonGid).arg(PersonsOtherGroup), program + u"/velloran"_s},
                                 environmentOf(homeGiven, variables), program);
    };
    const auto first = asThePerson(home, {});
    ASSERT_TRUE(first->waitForStarted());
    ASSERT_TRUE(holdsTheLock(*first, home)) << said(*first);
    for (const auto &[homeGiven, besides] :
         {std::pair<QString, QMap<QString, QString>>{otherHome, {}},
          std::pair<QString, QMap<QString, QString>>{home, {{u"XDG_STATE_HOME"_s, otherHome}}}}) {
        const auto second = asThePerson(homeGiven, besides);
        ASSERT_TRUE(second->waitForStarted());
        const bool ended = ends(*second);
        EXPECT_TRUE(ended) << "the second copy went on: " << homeGiven.toStdString();
        EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second->exitCode(), 0) << said(*second);
    }
    EXPECT_EQ(first->state(), QProcess::Running);
    ASSERT_TRUE(endBy(*first, SIGTERM));
    EXPECT_EQ(first->exitCode(), 0) << said(*first);
}

// How root was reached (the command before the program's path), and over whose folder.
struct RootWay
{
    const char *name;
    QStringList command;
    bool personsFolder;
};

void PrintTo(const RootWay &c, std::ostream *os)
{
    *os << c.name;
}

class RootWayTest : public RootStartTest, public ::testing::WithParamInterface<RootWay>
{};

// sudo, sudo -E and su without "-", each over the person's folder and over root's, as a person of the desktop starts
// them (the person's HOME, the display's variables): the main window shows with the keys and File > Exit ends the
// program with exit code 0.
TEST_P(RootWayTest, ShowsTheMainWindowAndExits)
{
    if (QStandardPaths::findExecutable(GetParam().command.first()).isEmpty())
        GTEST_SKIP() << GetParam().command.first().toStdString() << " is not installed";
    QString folder = program;
    if (!GetParam().personsFolder) {
        folder = roots + u"/Velloran"_s;
        ASSERT_NO_FATAL_FAILURE(install(folder, roots));
    }
    const auto run =
        startWithAccounts(GetParam().command + QStringList{folder + u"/velloran"_s}, environmentOf(home), folder);
    ASSERT_TRUE(run->waitForStarted());
    XDisplay x;
    const xcb_window_t main = focusedWindow(x, *run, [&](xcb_window_t w) {
        return x.titleOf(w).find(folder.toStdString() + "/Velloran.vlb") != std::string::npos;
    });
    ASSERT_NE(main, xcb_window_t(XCB_NONE)) << "no main window: " << said(*run);
    // The program is a child of sudo and su: its menus are found by the window's own process.
    const uint32_t pid = x.processOf(main);
    x.pressWith(AltKey, LetterF);
    ASSERT_NE(waitFor([&]() -> xcb_window_t { return x.showsPopupOf(pid) ? main : XCB_NONE; }, *run, 20000),
              xcb_window_t(XCB_NONE))
        << "no File menu";
    x.press(Up);
    x.press(Return);
    ASSERT_NE(focusedWindow(x, *run, [&](xcb_window_t w) { return x.ownerOf(w) == main; }), xcb_window_t(XCB_NONE))
        << "File > Exit asked nothing";
    x.press(Return);
    const bool ended = ends(*run);
    ASSERT_TRUE(ended) << "the program did not end after Yes";
    EXPECT_EQ(run->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run->exitCode(), 0) << said(*run);
}

INSTANTIATE_TEST_SUITE_P(Ways, RootWayTest,
                         ::testing::Values(RootWay{"SudoOverThePersons", {u"sudo"_s}, true},
                                           RootWay{"SudoEOverThePersons", {u"sudo"_s, u"-E"_s}, true},
                                           RootWay{"SuOverThePersons", {u"su"_s, u"-c"_s}, true},
                                           RootWay{"SudoOverRoots", {u"sudo"_s}, false},
                                           RootWay{"SudoEOverRoots", {u"sudo"_s, u"-E"_s}, false},
                                           RootWay{"SuOverRoots", {u"su"_s, u"-c"_s}, false}),
                         [](const auto &row) { return std::string(row.param.name); });

// A display that lets in only who shows its key, as a desktop's does, and where the person keeps the key: in
// ~/.Xauthority, or in a file of the person's that XAUTHORITY names (which sudo and su keep).
struct DisplayKeyWay
{
    const char *name;
    QStringList command;
    bool personsFolder;
    bool named; // XAUTHORITY names the key's file, else it is unset and the key is in ~/.Xauthority
};

void PrintTo(const DisplayKeyWay &c, std::ostream *os)
{
    *os << c.name;
}

class DisplayKeyTest : public RootStartTest, public ::testing::WithParamInterface<DisplayKeyWay>
{};

// The run reaches the display with the rights it keeps: as the person through the person's key, as root through the
// key the person's session named or keeps in the HOME given. The main window shows; SIGTERM ends it with exit code 0.
TEST_P(DisplayKeyTest, TheMainWindowShows)
{
    const DisplayKeyWay &c = GetParam();
    for (const QString &needed : {c.command.first(), u"xauth"_s})
        if (QStandardPaths::findExecutable(needed).isEmpty())
            GTEST_SKIP() << needed.toStdString() << " is not installed";
    QByteArray cookie(16, 0);
    for (char &b : cookie)
        b = char(QRandomGenerator::system()->bounded(256));
    const QString hex = QString::fromLatin1(cookie.toHex());
    const QString serverKey = temp.filePath(u"server-key"_s);
    ASSERT_TRUE(writeFile(serverKey, {}));
    ASSERT_EQ(QProcess::execute(u"xauth"_s, {u"-q"_s, u"-f"_s, serverKey, u"add"_s, u":0"_s, u"."_s, hex}), 0);
    OwnXServer server({u"-auth"_s, serverKey});
    const QString display = server.display();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not start";
    xcb_connection_t *keyless = xcb_connect(display.toLatin1().constData(), nullptr);
    const bool refused = xcb_connection_has_error(keyless) != 0;
    xcb_disconnect(keyless);
    ASSERT_TRUE(refused) << "the display lets in who has no key";

    const QString key = c.named ? home + u"/.cache/display-key"_s : home + u"/.Xauthority"_s;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(key).path()));
    ASSERT_TRUE(writeFile(key, {}));
    ASSERT_EQ(QProcess::execute(u"xauth"_s, {u"-q"_s, u"-f"_s, key, u"add"_s, display, u"."_s, hex}), 0);
    for (const QString &path : allUnder(home))
        ASSERT_NO_FATAL_FAILURE(owned(path, PersonUid, PersonGid));
    ASSERT_NO_FATAL_FAILURE(owned(key, PersonUid, PersonGid, 0600));
    QString folder = program;
    if (!c.personsFolder) {
        folder = roots + u"/Velloran"_s;
        ASSERT_NO_FATAL_FAILURE(install(folder, roots));
    }
    QProcessEnvironment env = environmentOf(home, {{u"DISPLAY"_s, display}, {u"QT_QPA_PLATFORM"_s, u"xcb"_s}});
    if (c.named)
        env.insert(u"XAUTHORITY"_s, key);
    else
        env.remove(u"XAUTHORITY"_s);
    const auto run = startWithAccounts(c.command + QStringList{folder + u"/velloran"_s}, env, folder);
    ASSERT_TRUE(run->waitForStarted());

    static const char keyName[] = "MIT-MAGIC-COOKIE-1";
    xcb_auth_info_t auth{int(sizeof keyName - 1), const_cast<char *>(keyName), int(cookie.size()), cookie.data()};
    XDisplay x(xcb_connect_to_display_with_auth_info(display.toLatin1().constData(), &auth, nullptr));
    const std::string title = folder.toStdString() + "/Velloran.vlb";
    const xcb_window_t main = waitFor(
        [&]() -> xcb_window_t {
            for (const xcb_window_t w : x.children(x.root()))
                if (x.isMapped(w) && x.titleOf(w).find(title) != std::string::npos)
                    return w;
            return XCB_NONE;
        },
        *run);
    ASSERT_NE(main, xcb_window_t(XCB_NONE)) << "no main window: " << said(*run);
    // The program is a child of sudo and su.
    ASSERT_EQ(::kill(pid_t(x.processOf(main)), SIGTERM), 0);
    const bool ended = ends(*run);
    ASSERT_TRUE(ended) << "the program did not end on SIGTERM";
    EXPECT_EQ(run->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run->exitCode(), 0) << said(*run);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DisplayKeyTest,
    ::testing::Values(DisplayKeyWay{"SudoOverThePersonsKeyInTheHome", {u"sudo"_s}, true, false},
                      DisplayKeyWay{"SudoOverThePersonsKeyNamed", {u"sudo"_s}, true, true},
                      DisplayKeyWay{"SuOverThePersonsKeyInTheHome", {u"su"_s, u"-c"_s}, true, false},
                      DisplayKeyWay{"SudoEOverRootsKeyInTheHome", {u"sudo"_s, u"-E"_s}, false, false},
                      DisplayKeyWay{"SudoEOverRootsKeyNamed", {u"sudo"_s, u"-E"_s}, false, true},
                      DisplayKeyWay{"SuOverRootsKeyNamed", {u"su"_s, u"-c"_s}, false, true}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
} // namespace vl::test

namespace vl::test {
namespace {

// What a person's environment holds that a run as root must not act on: the person's own programs first on PATH
// (a browser among them), BROWSER, a platform that would listen for anyone, Chromium's DevTools port.
QMap<QString, QString> personsVariables(const QString &home)
{
    return {{u"PATH"_s, home + u"/bin:/usr/bin:/bin"_s},
            {u"BROWSER"_s, home + u"/bin/x-www-browser"_s},
            {u"QT_QPA_PLATFORM"_s, u"vnc:size=800x600:port=5977"_s},
            {u"QTWEBENGINE_REMOTE_DEBUGGING"_s, u"9277"_s},
            {u"QT_PLUGIN_PATH"_s, home + u"/plugins"_s}};
}

// The socket inodes a process holds that listen (TCP) or are bound (UDP), as the system lists them.
QStringList listeningOf(uint32_t pid)
{
    QSet<QString> held;
    // The links' own text ("socket:[n]"), which QFileInfo would resolve against the folder.
    for (const QFileInfo &fd : QDir(u"/proc/%1/fd"_s.arg(pid)).entryInfoList(QDir::System | QDir::NoDotAndDotDot)) {
        char buffer[128] = {};
        if (const ssize_t n = ::readlink(QFile::encodeName(fd.filePath()).constData(), buffer, sizeof buffer - 1);
            n > 0)
            held.insert(QString::fromLatin1(buffer, int(n)));
    }
    QStringList found;
    for (const char *table : {"tcp", "tcp6", "udp", "udp6"}) {
        const bool tcp = QByteArray(table).startsWith("tcp");
        const QList<QByteArray> lines = bytesOf(u"/proc/net/"_s + QString::fromLatin1(table)).split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> fields = lines.at(i).simplified().split(' ');
            if (fields.size() < 10 || (tcp && fields.at(3) != "0A"))
                continue;
            if (held.contains(u"socket:["_s + QString::fromLatin1(fields.at(9)) + u']'))
                found << QString::fromLatin1(table) + u' ' + QString::fromLatin1(fields.at(1));
        }
    }
    return found;
}

// Root's own folder on a display of the person's (an X server the person runs), with the person's variables: the
// start is refused before Qt, saying why and what to do, and its window is the person's process, not root's.
TEST_F(RootStartTest, RootsFolderOnThePersonsDisplayIsRefusedWithThePersonsWindow)
{
    const QString rootsProgram = roots + u"/Velloran"_s;
    ASSERT_NO_FATAL_FAILURE(install(rootsProgram, roots));
    // Where a first X server of root's would have made it.
    QDir().mkpath(u"/tmp/.X11-unix"_s);
    ::chmod("/tmp/.X11-unix", 01777);
    OwnXServer persons({}, PersonUid, PersonGid);
    ASSERT_FALSE(persons.display().isEmpty()) << "the person's Xvfb did not start";
    QMap<QString, QString> variables = personsVariables(home);
    variables.insert(u"DISPLAY"_s, persons.display());
    const auto run = startWithAccounts({rootsProgram + u"/velloran"_s}, environmentOf(home, variables), rootsProgram);
    ASSERT_TRUE(run->waitForStarted());
    const auto pid = uint32_t(run->processId());
    XDisplay x(xcb_connect(persons.display().toLatin1().constData(), nullptr));
    const xcb_window_t window = waitFor(
        [&]() -> xcb_window_t {
            for (const xcb_window_t w : x.children(x.root()))
                if (x.processOf(w) == pid && x.isMapped(w))
                    return w;
            return XCB_NONE;
        },
        *run);
    const QStringList ids = idsOf(pid);
    const QStringList listening = listeningOf(pid);
    ASSERT_TRUE(endBy(*run, SIGTERM));
    const QString words = QString::fromLocal8Bit(run->readAllStandardError());
    ASSERT_NE(window, xcb_window_t(XCB_NONE)) << "no window: " << words.toStdString();
    EXPECT_EQ(run->exitCode(), 1) << words.toStdString();
    EXPECT_EQ(ids, QStringList(4, u"12345"_s)) << words.toStdString();
    EXPECT_EQ(listening, QStringList());
    EXPECT_TRUE(words.startsWith(u"Velloran cannot start:\n"_s)) << words.toStdString();
    EXPECT_TRUE(words.contains(u"DISPLAY=%1 is the display of vlperson."_s.arg(persons.display())))
        << words.toStdString();
    EXPECT_TRUE(words.contains(u"Run Velloran as yourself from a folder of yours"_s)) << words.toStdString();
}

// The same folder and variables on root's own display (the test's X server, which root runs): the program runs
// there on Qt's X platform, whatever platform it was given, and nothing of it listens.
TEST_F(RootStartTest, RootsFolderOnRootsOwnDisplayTakesNoneOfThePersonsVariables)
{
    const QString rootsProgram = roots + u"/Velloran"_s;
    ASSERT_NO_FATAL_FAILURE(install(rootsProgram, roots));
    const auto run =
        startWithAccounts({rootsProgram + u"/velloran"_s}, environmentOf(home, personsVariables(home)), rootsProgram);
    ASSERT_TRUE(run->waitForStarted());
    const auto pid = uint32_t(run->processId());
    XDisplay x;
    const xcb_window_t main = focusedWindow(x, *run, [&](xcb_window_t w) {
        return x.processOf(w) == pid && x.titleOf(w).find("Velloran.vlb") != std::string::npos;
    });
    const QStringList listening = listeningOf(pid);
    ASSERT_TRUE(endBy(*run, SIGTERM));
    ASSERT_NE(main, xcb_window_t(XCB_NONE)) << "no main window on root's display: " << said(*run);
    EXPECT_EQ(run->exitCode(), 0) << said(*run);
    EXPECT_EQ(listening, QStringList());
}

// Root's own folder holding plugin folders of the person's (imageformats/ with a library in it, styles/ whose
// plugin is the person's): Qt would load from them with root's rights, so the start is refused, naming them.
TEST_F(RootStartTest, RootsFolderWithAPersonsPluginFolderIsRefused)
{
    const QString rootsProgram = roots + u"/Velloran"_s;
    ASSERT_NO_FATAL_FAILURE(install(rootsProgram, roots));
    const auto [style, theme] = placePlugins(rootsProgram);
    ASSERT_TRUE(QDir().mkpath(rootsProgram + u"/imageformats"_s));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VL_MARK_STYLE), rootsProgram + u"/imageformats/libvlmark.so"_s));
    ASSERT_NO_FATAL_FAILURE(owned(rootsProgram + u"/imageformats"_s, PersonUid, PersonGid));
    ASSERT_NO_FATAL_FAILURE(owned(style, PersonUid, PersonGid));
    const auto run =
        startWithAccounts({rootsProgram + u"/velloran"_s},
                          environmentOf(rootsHome, {{u"QT_QPA_PLATFORM"_s, u"offscreen"_s}}), rootsProgram);
    ASSERT_TRUE(run->waitForStarted());
    QString words;
    for (int waited = 0; waited < 60000 && !words.contains(u"your account."_s) && run->state() == QProcess::Running;
         waited += 20) {
        run->waitForReadyRead(20);
        words += QString::fromLocal8Bit(run->readAllStandardError());
    }
    ASSERT_TRUE(endBy(*run, SIGTERM));
    EXPECT_EQ(run->exitCode(), 1) << words.toStdString();
    EXPECT_TRUE(words.contains(u"Qt would load plugins or read its settings from %1/imageformats, %1/styles, which "
                               u"someone other than root can change."_s.arg(rootsProgram)))
        << words.toStdString();
    EXPECT_FALSE(loadedBy(style).contains(u"0"_s));
    EXPECT_FALSE(loadedBy(theme).contains(u"0"_s));
}

// Root in a terminal starts the person's folder, where the person left a style that tries to push a command into
// the terminal's input (TIOCSTI) through every terminal it can reach: every try fails and nothing reaches the
// terminal; Ctrl+C typed there ends the program as its Exit does.
TEST_F(RootStartTest, ThePersonsRunCannotReachRootsTerminal)
{
    const auto [style, theme] = placePlugins(program);
    for (const QString &path : allUnder(program))
        ASSERT_NO_FATAL_FAILURE(owned(path, PersonUid, PersonGid));
    int master = -1, slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    const auto closeBoth = qScopeGuard([&] {
        ::close(master);
        if (slave >= 0)
            ::close(slave);
    });
    const auto run = startWithAccounts({program + u"/velloran"_s},
                                       environmentOf(rootsHome, {{u"QT_STYLE_OVERRIDE"_s, u"vlmark"_s},
                                                                 {u"QT_QPA_PLATFORM"_s, u"offscreen"_s},
                                                                 {u"VL_TEST_PUSH_INPUT"_s, u"vlpushed\n"_s}}),
                                       program, slave);
    ASSERT_TRUE(run->waitForStarted());
    ::close(std::exchange(slave, -1));
    // The lock is the program's, whose process may be another than the one started.
    bool held = false;
    for (int waited = 0; waited < 60000 && !held && run->state() == QProcess::Running; waited += 20) {
        held = !bytesOf(lockIn(home)).isEmpty();
        run->waitForFinished(20);
    }
    QByteArray tries;
    for (int waited = 0; waited < 60000 && !tries.contains("tty:") && run->state() == QProcess::Running; waited += 20) {
        tries = bytesOf(style + u".pushed"_s);
        run->waitForFinished(20);
    }
    // Ctrl+C, as typed in the terminal.
    ASSERT_EQ(::write(master, "\x03", 1), 1);
    const bool ended = run->waitForFinished(10000);
    if (!ended)
        run->kill();
    run->waitForFinished();
    QByteArray shown;
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    for (char buffer[4096]; const ssize_t n = ::read(master, buffer, sizeof buffer);) {
        if (n <= 0)
            break;
        shown.append(buffer, n);
    }
    ASSERT_TRUE(held) << "no lock in the person's home: " << shown.toStdString();
    ASSERT_TRUE(tries.contains("tty:")) << "the style did not try: " << shown.toStdString();
    EXPECT_TRUE(ended) << "Ctrl+C did not end it within 10 s";
    EXPECT_EQ(run->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run->exitCode(), 0) << shown.toStdString();
    for (const QByteArray &line : tries.split('\n')) {
        if (!line.isEmpty()) {
            EXPECT_FALSE(line.endsWith(":0")) << "pushed through " << line.toStdString();
        }
    }
    EXPECT_FALSE(shown.contains("vlpushed")) << shown.toStdString();
    EXPECT_EQ(loadedBy(style).value(0), u"12345"_s);
}

} // namespace
} // namespace vl::test
