// Velloran never runs a window as root. Started by root over a folder of root's, it is refused before Qt, whatever
// the way root was reached, the display, the arguments or the environment: nothing of it reaches a display,
// listens or loads anything of the folder. A refusal's window is the logged-in person's, on that person's display,
// with an environment set afresh from the person's account.
#include "rootstartfixture.h"

#include <QStandardPaths>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <tuple>

namespace vl::test {
namespace {

// How root was reached, as a person who runs sudo, su or setpriv does it (or a shell of root's).
struct RootsWay
{
    const char *name;
    QStringList command; // before the program and its arguments
    bool asOneCommand;   // su's -c takes the command line as one word
};

// Where the display the run is given leads, and how it is given.
enum class GivenDisplay {
    ThePersons,         // DISPLAY: an X server the person runs
    RootsThePersonUses, // DISPLAY: an X server root started, which carries the person's desktop
    NothingAnswers,     // DISPLAY: a number where nothing listens
    AsArgument,         // -display names the person's, DISPLAY is unset
    PlatformArgument,   // -platform vnc with a port, the person's display in DISPLAY
};

void PrintTo(const RootsWay &c, std::ostream *os)
{
    *os << c.name;
}

std::string nameOf(GivenDisplay d)
{
    switch (d) {
    case GivenDisplay::ThePersons:
        return "OnThePersonsDisplay";
    case GivenDisplay::RootsThePersonUses:
        return "OnARootServerThePersonUses";
    case GivenDisplay::NothingAnswers:
        return "WhereNothingAnswers";
    case GivenDisplay::AsArgument:
        return "WithADisplayArgument";
    case GivenDisplay::PlatformArgument:
        return "WithAPlatformArgument";
    }
    return {};
}

void PrintTo(GivenDisplay d, std::ostream *os)
{
    *os << nameOf(d);
}

class RootsFolderTest : public RootStartTest, public ::testing::WithParamInterface<std::tuple<RootsWay, GivenDisplay>>
{};

// Root's own folder, started by each way with the person's whole environment (a style, plugin folders, PATH,
// BROWSER, a platform that would listen): refused at once with exit code 1, saying that Velloran does not run as
// root and what to do. Qt is never set up: no display is reached, nothing listens, nothing of the folder is
// loaded, and nothing is made in the person's home or root's.
TEST_P(RootsFolderTest, IsRefusedBeforeQt)
{
    const auto &[way, given] = GetParam();
    if (!way.command.isEmpty() && QStandardPaths::findExecutable(way.command.first()).isEmpty())
        GTEST_SKIP() << way.command.first().toStdString() << " is not installed";
    const QString folder = rootsFolderWithMarks();
    RecordingDisplay persons(PersonUid), rootsServer(0);
    ASSERT_FALSE(persons.display().isEmpty() || rootsServer.display().isEmpty()) << "no display to record on";
    QMap<QString, QString> variables = personsVariables(home);
    variables.insert(u"QT_STYLE_OVERRIDE"_s, u"vlmark"_s);
    // Qt names each plugin it looks at: a refusal before Qt says none.
    variables.insert(u"QT_DEBUG_PLUGINS"_s, u"1"_s);
    QStringList arguments;
    switch (given) {
    case GivenDisplay::ThePersons:
        variables.insert(u"DISPLAY"_s, persons.display());
        break;
    case GivenDisplay::RootsThePersonUses:
        variables.insert(u"DISPLAY"_s, rootsServer.display());
        break;
    case GivenDisplay::NothingAnswers:
        variables.insert(u"DISPLAY"_s, u":7299"_s);
        break;
    case GivenDisplay::AsArgument:
        arguments = QStringList{u"-display"_s, persons.display()};
        break;
    case GivenDisplay::PlatformArgument:
        variables.insert(u"DISPLAY"_s, persons.display());
        arguments = QStringList{u"-platform"_s, u"vnc:size=800x600:port=5991"_s};
        break;
    }
    QProcessEnvironment env = environmentOf(home, variables);
    if (given == GivenDisplay::AsArgument)
        env.remove(u"DISPLAY"_s);
    env.remove(u"QT_QPA_PLATFORM"_s);
    if (given != GivenDisplay::AsArgument)
        env.insert(u"QT_QPA_PLATFORM"_s, variables.value(u"QT_QPA_PLATFORM"_s));
    QStringList started = QStringList{folder + u"/velloran"_s} + arguments;
    if (way.asOneCommand)
        started = QStringList{started.join(u' ')};
    const auto before = snapshot(home);
    const auto run = startWithAccounts(way.command + started, env, folder, -1, loggedInAs(NoLogin));
    ASSERT_TRUE(run->waitForStarted());
    const bool ended = ends(*run);
    const QString words = QString::fromLocal8Bit(run->readAllStandardError());
    ASSERT_TRUE(ended) << "the refusal waited: " << words.toStdString();
    if (run->exitCode() == 126)
        GTEST_SKIP() << "a run's login uid cannot be set here";
    EXPECT_EQ(run->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run->exitCode(), 1) << words.toStdString();
    EXPECT_TRUE(words.startsWith(u"Velloran cannot start:\nVelloran does not run as root."_s)) << words.toStdString();
    EXPECT_TRUE(words.contains(u"Run Velloran as yourself from a folder of yours (for example a copy in your home), "
                               u"or give the folder %1 to your account."_s.arg(folder)))
        << words.toStdString();
    EXPECT_FALSE(words.contains(u"qt.core.plugin"_s) || words.contains(u"QFactoryLoader"_s)) << words.toStdString();
    EXPECT_FALSE(persons.reached()) << "the person's display was reached";
    EXPECT_FALSE(rootsServer.reached()) << "root's display was reached";
    EXPECT_EQ(loadsIn(folder), QStringList());
    EXPECT_EQ(changes(before, snapshot(home)), QStringList());
    EXPECT_FALSE(QFileInfo::exists(lockIn(rootsHome)));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RootsFolderTest,
    ::testing::Combine(
        ::testing::Values(RootsWay{"Sudo", {u"sudo"_s}, false}, RootsWay{"SudoE", {u"sudo"_s, u"-E"_s}, false},
                          RootsWay{"Su", {u"su"_s, u"-c"_s}, true},
                          RootsWay{"SuDash", {u"su"_s, u"-"_s, u"-c"_s}, true},
                          RootsWay{"Setpriv", {u"setpriv"_s, u"--reuid=0"_s, u"--regid=0"_s, u"--init-groups"_s}, false},
                          RootsWay{"RootsShell", {}, false}),
        ::testing::Values(GivenDisplay::ThePersons, GivenDisplay::RootsThePersonUses, GivenDisplay::NothingAnswers,
                          GivenDisplay::AsArgument, GivenDisplay::PlatformArgument)),
    [](const auto &row) { return std::string(std::get<0>(row.param).name) + nameOf(std::get<1>(row.param)); });

// A folder of root's inside a folder of the person's says so, with what to do.
TEST_F(RootStartTest, RootsFolderInsideThePersonsSaysWhereItIs)
{
    const QString apps = home + u"/apps"_s;
    const QString folder = apps + u"/Velloran"_s;
    ASSERT_NO_FATAL_FAILURE(install(folder, roots));
    ASSERT_NO_FATAL_FAILURE(owned(apps, PersonUid, PersonGid, 0755));
    const auto run =
        startWithAccounts({u"sudo"_s, folder + u"/velloran"_s}, environmentOf(home), folder, -1, loggedInAs(NoLogin));
    ASSERT_TRUE(run->waitForStarted());
    ASSERT_TRUE(ends(*run));
    if (run->exitCode() == 126)
        GTEST_SKIP() << "a run's login uid cannot be set here";
    const QString words = QString::fromLocal8Bit(run->readAllStandardError());
    EXPECT_EQ(run->exitCode(), 1) << words.toStdString();
    EXPECT_TRUE(words.contains(u"%1 is a folder of root's inside %2, a folder of vlperson's.\nRun Velloran as "
                               u"yourself"_s.arg(folder, apps)))
        << words.toStdString();
}

// Who logged in, and whose display the refusal's window would go to.
// Where XAUTHORITY leads.
enum class DisplayKey {
    Unset,
    Fifo,      // a FIFO of the person's, which nothing ever writes
    RootsFile, // a file of root's that the person may read
};

struct RefusalWindowCase
{
    const char *name;
    uid_t login;
    uid_t displayOwner; // 0: the test's X server, which root runs; else an X server that user runs
    bool shows;
    DisplayKey key = DisplayKey::Unset;
};

void PrintTo(const RefusalWindowCase &c, std::ostream *os)
{
    *os << c.name;
}

class RefusalWindowTest : public RootStartTest, public ::testing::WithParamInterface<RefusalWindowCase>
{};

// A refusal's window runs with the rights of the person who logged in, and only on a display of that person's (or
// a server of root's that carries it): every id of the window's process is the person's and nothing of the folder
// runs as root. Logged in as root, or with another person's display named, standard error is all, and the start
// ends at once. SUDO_UID names nobody.
TEST_P(RefusalWindowTest, IsThePersonsWhoLoggedIn)
{
    const RefusalWindowCase &c = GetParam();
    if (!loginUidCanBeSet())
        GTEST_SKIP() << "a run's login uid cannot be set here";
    const QString folder = rootsFolderWithMarks();
    // The person's marks may be made where the person can write.
    for (const QString &path : allUnder(folder)) {
        if (path.endsWith(u"/styles"_s) || path.endsWith(u"/platformthemes"_s)) {
            ASSERT_NO_FATAL_FAILURE(owned(path, 0, 0, 0777));
        }
    }
    std::unique_ptr<OwnXServer> server;
    if (c.displayOwner != 0) {
        ::mkdir("/tmp/.X11-unix", 01777);
        server = std::make_unique<OwnXServer>(QStringList{}, c.displayOwner,
                                              c.displayOwner == PersonUid ? PersonGid : NeighbourGid);
        ASSERT_FALSE(server->display().isEmpty()) << "the other Xvfb did not start";
    }
    // Another person's plugins, where the caller's plugin folders lead.
    const QString neighbours = temp.filePath(u"neighbours"_s);
    placePlugins(neighbours);
    ASSERT_TRUE(QDir().mkpath(neighbours + u"/platforms"_s));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VL_MARK_STYLE), neighbours + u"/platforms/libqxcb.so"_s));
    for (const QString &path : allUnder(neighbours))
        ASSERT_NO_FATAL_FAILURE(owned(path, NeighbourUid, NeighbourGid, QFileInfo(path).isDir() ? 0777 : 0666));
    // A platform that would listen, in the arguments and the environment, a style and the caller's plugin folders:
    // the window takes none of them.
    QMap<QString, QString> variables{{u"QT_STYLE_OVERRIDE"_s, u"vlmark"_s},
                                     {u"SUDO_UID"_s, u"12346"_s},
                                     {u"QT_QPA_PLATFORM"_s, u"vnc:size=800x600:port=5977"_s},
                                     {u"QT_PLUGIN_PATH"_s, neighbours},
                                     {u"QT_QPA_PLATFORM_PLUGIN_PATH"_s, neighbours + u"/platforms"_s}};
    if (server)
        variables.insert(u"DISPLAY"_s, server->display());
    const QString key = temp.filePath(u"key"_s);
    if (c.key == DisplayKey::Fifo) {
        ASSERT_EQ(::mkfifo(QFile::encodeName(key).constData(), 0600), 0);
        ASSERT_NO_FATAL_FAILURE(owned(key, PersonUid, PersonGid));
    } else if (c.key == DisplayKey::RootsFile) {
        ASSERT_TRUE(writeFile(key, {}));
        ASSERT_NO_FATAL_FAILURE(owned(key, 0, 0, 0644));
    }
    if (c.key != DisplayKey::Unset)
        variables.insert(u"XAUTHORITY"_s, key);
    const auto run = startWithAccounts({folder + u"/velloran"_s, u"-platform"_s, u"vnc:size=800x600:port=5991"_s},
                                       environmentOf(rootsHome, variables), folder, -1, loggedInAs(c.login));
    ASSERT_TRUE(run->waitForStarted());
    const auto pid = uint32_t(run->processId());
    if (!c.shows) {
        const bool ended = ends(*run);
        const QString words = QString::fromLocal8Bit(run->readAllStandardError());
        EXPECT_TRUE(ended) << "the refusal waited for a window";
        EXPECT_EQ(run->exitCode(), 1) << words.toStdString();
        EXPECT_TRUE(words.startsWith(u"Velloran cannot start:\nVelloran does not run as root."_s))
            << words.toStdString();
        EXPECT_EQ(loadsIn(folder) + loadsIn(neighbours), QStringList());
        return;
    }
    XDisplay x(xcb_connect(server ? server->display().toLatin1().constData() : nullptr, nullptr));
    const xcb_window_t window = waitFor(
        [&]() -> xcb_window_t {
            // The test's own server has a window manager, which puts each window in a frame of its own.
            for (const xcb_window_t w : server ? x.children(x.root()) : x.managedWindows())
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
    EXPECT_EQ(ids, QStringList(4, QString::number(c.login))) << words.toStdString();
    EXPECT_EQ(listening, QStringList());
    EXPECT_EQ(loadsIn(folder) + loadsIn(neighbours), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Logins, RefusalWindowTest,
    ::testing::Values(RefusalWindowCase{"ThePersonOnARootServer", PersonUid, 0, true},
                      RefusalWindowCase{"ThePersonOnTheirOwnServer", PersonUid, PersonUid, true},
                      RefusalWindowCase{"ThePersonWithAnotherPersonsDisplay", PersonUid, NeighbourUid, false},
                      RefusalWindowCase{"RootWhoLoggedIn", 0, 0, false},
                      RefusalWindowCase{"ThePersonWithAFifoForTheKey", PersonUid, 0, false, DisplayKey::Fifo},
                      RefusalWindowCase{"ThePersonWithRootsFileForTheKey", PersonUid, 0, false, DisplayKey::RootsFile}),
    [](const auto &row) { return std::string(row.param.name); });

class RefusalBoxSignalTest : public RootStartTest, public ::testing::WithParamInterface<int>
{};

// The refusal of a folder whose owner has no account waits for its OK; a logout, a hang-up or Ctrl+C closes it as it
// closes every other start window, with the box's exit code.
TEST_P(RefusalBoxSignalTest, TheSignalClosesIt)
{
    if (!loginUidCanBeSet())
        GTEST_SKIP() << "a run's login uid cannot be set here";
    const QString nobodys = noAccountsFolder();
    ASSERT_FALSE(HasFatalFailure());
    const auto run =
        startWithAccounts({nobodys + u"/velloran"_s}, environmentOf(rootsHome), nobodys, -1, loggedInAs(PersonUid));
    ASSERT_TRUE(run->waitForStarted());
    const auto pid = uint32_t(run->processId());
    XDisplay x;
    ASSERT_NE(focusedWindow(x, *run, [&](xcb_window_t w) { return x.processOf(w) == pid; }), xcb_window_t(XCB_NONE))
        << "no window: " << said(*run);
    ASSERT_TRUE(endBy(*run, GetParam())) << "the box stayed";
    EXPECT_EQ(run->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run->exitCode(), 1) << said(*run);
}

// The same refusal on a display of the person's that takes the connection and never answers (a stalled relay):
// the signal still ends it at once, with the box's exit code.
TEST_P(RefusalBoxSignalTest, TheSignalEndsItWhileItsDisplayStalls)
{
    if (!loginUidCanBeSet())
        GTEST_SKIP() << "a run's login uid cannot be set here";
    const QString nobodys = noAccountsFolder();
    ASSERT_FALSE(HasFatalFailure());
    RecordingDisplay stalled(PersonUid);
    ASSERT_FALSE(stalled.display().isEmpty()) << "no display to stall on";
    const auto run =
        startWithAccounts({nobodys + u"/velloran"_s}, environmentOf(rootsHome, {{u"DISPLAY"_s, stalled.display()}}),
                          nobodys, -1, loggedInAs(PersonUid));
    ASSERT_TRUE(run->waitForStarted());
    int held = -1;
    for (int waited = 0; waited < 60000 && held < 0 && run->state() == QProcess::Running; waited += 20) {
        held = stalled.holdConnection();
        run->waitForFinished(20);
    }
    ASSERT_GE(held, 0) << "the refusal never reached its display: " << said(*run);
    ASSERT_TRUE(endBy(*run, GetParam())) << "the box stayed";
    ::close(held);
    EXPECT_EQ(run->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run->exitCode(), 1) << said(*run);
}

INSTANTIATE_TEST_SUITE_P(Signals, RefusalBoxSignalTest, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const auto &row) { return std::string(sigabbrev_np(row.param)); });

// Without a person who logged in, the refusal of a folder whose owner has no account says why and what to do on
// standard error, and the start ends at once.
TEST_F(RootStartTest, ANoAccountRefusalWithNoOneLoggedInSaysWhyAndWhatToDo)
{
    const QString nobodys = noAccountsFolder();
    ASSERT_FALSE(HasFatalFailure());
    const auto run =
        startWithAccounts({nobodys + u"/velloran"_s}, environmentOf(rootsHome), nobodys, -1, loggedInAs(NoLogin));
    ASSERT_TRUE(run->waitForStarted());
    ASSERT_TRUE(ends(*run)) << "the refusal waited";
    if (run->exitCode() == 126)
        GTEST_SKIP() << "a run's login uid cannot be set here";
    EXPECT_EQ(run->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run->exitCode(), 1);
    const QString words = QString::fromLocal8Bit(run->readAllStandardError());
    EXPECT_EQ(words, u"Velloran cannot start:\nRun as root, Velloran runs as the owner of its folder; %1 belongs to "
                     u"user number %2, who has no account on this computer.\nRun Velloran as yourself from a folder of "
                     u"yours (for example a copy in your home), or give the folder %1 to your account.\n"_s.arg(nobodys)
                         .arg(NoAccountUid));
}

} // namespace
} // namespace vl::test
