// Over a person's folder a run by root becomes the person and starts over with an environment set afresh from the
// person's account, and takes nothing of root's with it: no variable of root's, no open descriptor, no session bus
// of its own, no process left; the part that stays in root's terminal stops and continues with the program and
// never leaves a core file; a plugin left there runs as the person only. One copy runs per account, whatever HOME
// says.
#include "rootstartfixture.h"

#include <QRandomGenerator>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>

namespace vl::test {
namespace {

// Plain sudo over the person's folder, where the person left a style and a theme that the person's own arguments
// name: they run, with the person's rights only.
TEST_F(RootStartTest, APluginInThePersonsFolderRunsAsThePerson)
{
    const auto [style, theme] = placePlugins(program);
    ASSERT_NO_FATAL_FAILURE(givenToThePerson(program));
    const auto run =
        startWithAccounts({program + u"/velloran"_s, u"-style"_s, u"vlmark"_s, u"-platformtheme"_s, u"vlmark"_s},
                          environmentOf(rootsHome), program);
    ASSERT_TRUE(run->waitForStarted());
    const bool held = holdsTheLock(*run, home);
    ASSERT_TRUE(endBy(*run, SIGTERM));
    ASSERT_TRUE(held) << "no lock in the person's home: " << said(*run);
    EXPECT_EQ(loadedBy(theme), QStringList{u"12345"_s});
    for (const QString &uid : loadedBy(style))
        EXPECT_EQ(uid, u"12345"_s);
}

// How root was reached: the command before the program's path (none: root's own shell).
struct RootWay
{
    const char *name;
    QStringList command;
};

void PrintTo(const RootWay &c, std::ostream *os)
{
    *os << c.name;
}

class RootsEnvironmentTest : public RootStartTest, public ::testing::WithParamInterface<RootWay>
{};

// Root's shell (or su without "-") runs the person's folder with variables of root's besides the person's desktop (a
// secret, an agent, a history file, the loader's and the toolkits' settings, a temporary folder, XDG folders): the
// person's program starts over with an environment set afresh from the account, as runuser -l sets it. A plugin of
// the person's folder finds none of root's variables, nor does the program's /proc/PID/environ: only the account's
// HOME, USER, LOGNAME, SHELL and a secure PATH, and of the caller's the display, the locale, the terminal's kind, the
// time zone and the bus.
TEST_P(RootsEnvironmentTest, NoneOfRootsVariablesReachesThePersonsProgram)
{
    if (!GetParam().command.isEmpty() && QStandardPaths::findExecutable(GetParam().command.first()).isEmpty())
        GTEST_SKIP() << GetParam().command.first().toStdString() << " is not installed";
    const auto [style, theme] = placePlugins(program);
    ASSERT_NO_FATAL_FAILURE(givenToThePerson(program));
    const QMap<QString, QString> roots_{{u"VL_ROOT_SECRET"_s, u"s3cr3t"_s},
                                        {u"SSH_AUTH_SOCK"_s, roots + u"/agent.sock"_s},
                                        {u"HISTFILE"_s, roots + u"/.bash_history"_s},
                                        {u"LD_LIBRARY_PATH"_s, roots + u"/lib"_s},
                                        {u"GTK_MODULES"_s, u"vlroot"_s},
                                        {u"QT_STYLE_OVERRIDE"_s, u"vlmark"_s},
                                        {u"QT_PLUGIN_PATH"_s, roots + u"/plugins"_s},
                                        {u"TMPDIR"_s, roots},
                                        {u"XDG_CONFIG_HOME"_s, roots + u"/xdg"_s},
                                        {u"LANG"_s, u"C.UTF-8"_s},
                                        {u"LC_TIME"_s, u"C"_s},
                                        {u"TZ"_s, u"Europe/Vienna"_s},
                                        {u"TERM"_s, u"xterm"_s}};
    QProcessEnvironment env = environmentOf(rootsHome, roots_);
    env.insert(u"USER"_s, u"root"_s);
    env.insert(u"SHELL"_s, u"/bin/bash"_s);
    QStringList command = GetParam().command;
    const QString program_ = program + u"/velloran"_s;
    if (command.isEmpty())
        command << program_ << u"-style"_s << u"vlmark"_s;
    else
        command << program_ + u" -style vlmark"_s;
    const auto run = startWithAccounts(command, env, program);
    ASSERT_TRUE(run->waitForStarted());
    // The program is the process that holds the lock, whose environment the system shows.
    const bool held = someoneHoldsTheLock(home, *run);
    const QByteArray shown = bytesOf(u"/proc/%1/environ"_s.arg(lockHolder(home)));
    ASSERT_TRUE(endBy(*run, SIGTERM));
    ASSERT_TRUE(held) << "no lock in the person's home: " << said(*run);
    const QStringList inside =
        QString::fromLocal8Bit(bytesOf(style + u".environment"_s)).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(inside.isEmpty()) << "the style did not load: the check sees nothing";
    const QStringList seen = QString::fromLocal8Bit(shown).split(QChar(0), Qt::SkipEmptyParts);
    ASSERT_FALSE(seen.isEmpty()) << "the program's environment could not be read";
    const QSet<QString> taken{u"DISPLAY"_s,
                              u"XAUTHORITY"_s,
                              u"LANG"_s,
                              u"LC_TIME"_s,
                              u"TZ"_s,
                              u"TERM"_s,
                              u"DBUS_SESSION_BUS_ADDRESS"_s,
                              u"XDG_RUNTIME_DIR"_s,
                              u"HOME"_s,
                              u"USER"_s,
                              u"LOGNAME"_s,
                              u"SHELL"_s,
                              u"PATH"_s,
                              u"ASAN_OPTIONS"_s,
                              u"UBSAN_OPTIONS"_s,
                              u"LSAN_OPTIONS"_s};
    for (const QStringList *where : {&seen, &inside}) {
        for (const QString &variable : *where) {
            const QString name = variable.section(u'=', 0, 0);
            EXPECT_TRUE(taken.contains(name) || name.startsWith(u"LC_"_s)) << variable.toStdString();
            EXPECT_FALSE(variable.contains(roots)) << variable.toStdString();
        }
        for (const QString &expected :
             QStringList{u"HOME="_s + home, u"USER=vlperson"_s, u"LOGNAME=vlperson"_s, u"SHELL=/bin/sh"_s,
                         u"PATH=/usr/local/bin:/usr/bin:/bin"_s, u"LANG=C.UTF-8"_s, u"LC_TIME=C"_s,
                         u"TZ=Europe/Vienna"_s, u"TERM=xterm"_s})
            EXPECT_TRUE(where->contains(expected)) << expected.toStdString() << " missing";
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, RootsEnvironmentTest,
                         ::testing::Values(RootWay{"RootsShell", {}}, RootWay{"Su", {u"su"_s, u"-c"_s}}),
                         [](const auto &row) { return std::string(row.param.name); });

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

class RootWayTest : public RootStartTest, public ::testing::WithParamInterface<RootWay>
{};

// sudo, sudo -E, su without "-", setpriv and root's own shell over the person's folder, as a person of the desktop
// starts them (the person's HOME, the display's variables): the main window shows with the keys and File > Exit
// ends the program with exit code 0.
TEST_P(RootWayTest, OverThePersonsFolderShowsTheMainWindowAndExits)
{
    if (!GetParam().command.isEmpty() && QStandardPaths::findExecutable(GetParam().command.first()).isEmpty())
        GTEST_SKIP() << GetParam().command.first().toStdString() << " is not installed";
    const QString folder = program;
    const auto run =
        startWithAccounts(GetParam().command + QStringList{folder + u"/velloran"_s}, environmentOf(home), folder);
    ASSERT_TRUE(run->waitForStarted());
    XDisplay x;
    const xcb_window_t main = focusedWindow(x, *run, [&](xcb_window_t w) {
        return x.titleOf(w).find(folder.toStdString() + "/Velloran.vlb") != std::string::npos;
    });
    ASSERT_NE(main, xcb_window_t(XCB_NONE)) << "no main window: " << said(*run);
    // The program may be a child of sudo or su: its menus are found by the window's own process.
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
                         ::testing::Values(RootWay{"Sudo", {u"sudo"_s}}, RootWay{"SudoE", {u"sudo"_s, u"-E"_s}},
                                           RootWay{"Su", {u"su"_s, u"-c"_s}},
                                           RootWay{"Setpriv",
                                                   {u"setpriv"_s, u"--reuid=0"_s, u"--regid=0"_s, u"--init-groups"_s}},
                                           RootWay{"RootsShell", {}}),
                         [](const auto &row) { return std::string(row.param.name); });

// A display that lets in only who shows its key, as a desktop's does, and where the person keeps the key: in
// ~/.Xauthority, or in a file of the person's that XAUTHORITY names (which sudo and su keep).
struct DisplayKeyWay
{
    const char *name;
    QStringList command;
    bool named; // XAUTHORITY names the key's file, else it is unset and the key is in ~/.Xauthority
};

void PrintTo(const DisplayKeyWay &c, std::ostream *os)
{
    *os << c.name;
}

class DisplayKeyTest : public RootStartTest, public ::testing::WithParamInterface<DisplayKeyWay>
{};

// Over the person's folder the run reaches the display with the person's rights, through the person's key. The
// main window shows; SIGTERM ends it with exit code 0.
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
    const QString folder = program;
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
    // The program may be a child of sudo or su.
    ASSERT_EQ(::kill(pid_t(x.processOf(main)), SIGTERM), 0);
    const bool ended = ends(*run);
    ASSERT_TRUE(ended) << "the program did not end on SIGTERM";
    EXPECT_EQ(run->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run->exitCode(), 0) << said(*run);
}

INSTANTIATE_TEST_SUITE_P(Ways, DisplayKeyTest,
                         ::testing::Values(DisplayKeyWay{"SudoKeyInTheHome", {u"sudo"_s}, false},
                                           DisplayKeyWay{"SudoKeyNamed", {u"sudo"_s}, true},
                                           DisplayKeyWay{"SuKeyInTheHome", {u"su"_s, u"-c"_s}, false},
                                           DisplayKeyWay{"SudoEKeyNamed", {u"sudo"_s, u"-E"_s}, true}),
                         [](const auto &row) { return std::string(row.param.name); });

// Root's shell held a descriptor open on a file of root's alone: the person's run over the person's folder has no
// descriptor that leads to it.
TEST_F(RootStartTest, RootsOpenDescriptorsStayBehind)
{
    const QString secret = roots + u"/secret"_s;
    ASSERT_TRUE(writeFile(secret, "root's alone\n"));
    ASSERT_NO_FATAL_FAILURE(owned(secret, 0, 0, 0600));
    const QByteArray path = QFile::encodeName(secret);
    const auto run =
        startWithAccounts({program + u"/velloran"_s},
                          environmentOf(rootsHome, {{u"QT_QPA_PLATFORM"_s, u"offscreen"_s}}), program, -1, [path] {
                              const int fd = ::open(path.constData(), O_RDWR);
                              if (fd < 0 || (fd != 7 && ::dup2(fd, 7) != 7))
                                  ::_exit(125);
                          });
    ASSERT_TRUE(run->waitForStarted());
    const bool held = holdsTheLock(*run, home);
    QStringList open;
    // Links to files, to pipes and sockets alike.
    for (const QFileInfo &fd : QDir(u"/proc/%1/fd"_s.arg(run->processId()))
                                   .entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        open << fd.fileName() + u" -> "_s + fd.symLinkTarget();
    ASSERT_TRUE(endBy(*run, SIGTERM));
    ASSERT_TRUE(held) << "no lock in the person's home: " << said(*run);
    EXPECT_FALSE(open.isEmpty()) << "the program's descriptors could not be listed";
    for (const QString &line : open)
        EXPECT_FALSE(line.endsWith(secret)) << line.toStdString();
}

// Root's environment has no session bus, and the person has no session of their own: the run starts none (no
// D-Bus autolaunch on the display) and, once it ends, nothing it started is left.
TEST_F(RootStartTest, OverThePersonsFolderNoBusIsStartedAndNothingIsLeft)
{
    if (!loginUidCanBeSet())
        GTEST_SKIP() << "a run's login uid cannot be set here";
    const uid_t login = loginOfItsOwn();
    QProcessEnvironment env = environmentOf(rootsHome);
    env.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
    const auto run = startWithAccounts({program + u"/velloran"_s}, env, program, -1, loggedInAs(login));
    ASSERT_TRUE(run->waitForStarted());
    const auto pid = uint32_t(run->processId());
    XDisplay x;
    const xcb_window_t main = focusedWindow(x, *run, [&](xcb_window_t w) {
        return x.processOf(w) == pid && x.titleOf(w).find("Velloran.vlb") != std::string::npos;
    });
    ASSERT_NE(main, xcb_window_t(XCB_NONE)) << "no main window: " << said(*run);
    const QStringList running = processesLoggedInAs(login);
    ASSERT_TRUE(endBy(*run, SIGTERM));
    EXPECT_EQ(run->exitCode(), 0) << said(*run);
    EXPECT_EQ(running.size(), 1) << running.join(u'\n').toStdString();
    EXPECT_EQ(processesLoggedInAs(login), QStringList());
}

// A terminal of root's, where the run over the person's folder started: Ctrl+Z stops the program and the part that
// stays there, fg continues both, and Ctrl+C then ends the program as its Exit does, with nothing of the run left.
TEST_F(RootStartTest, CtrlZStopsTheProgramAndFgContinuesIt)
{
    if (!loginUidCanBeSet())
        GTEST_SKIP() << "a run's login uid cannot be set here";
    const uid_t login = loginOfItsOwn();
    Terminal terminal;
    ASSERT_TRUE(terminal.opened());
    const auto run = startWithAccounts({program + u"/velloran"_s},
                                       environmentOf(rootsHome, {{u"QT_QPA_PLATFORM"_s, u"offscreen"_s}}), program,
                                       terminal.slave, loggedInAs(login));
    ASSERT_TRUE(run->waitForStarted());
    terminal.handedOver();
    const auto relay = pid_t(run->processId());
    // The lock holds the program's own process, a child of the part in the terminal.
    pid_t programPid = 0;
    for (int waited = 0; waited < 60000 && programPid == 0 && run->state() == QProcess::Running; waited += 20) {
        programPid = pid_t(bytesOf(lockIn(home)).split('\n').first().toInt());
        run->waitForFinished(20);
    }
    ASSERT_NE(programPid, 0) << "no lock in the person's home";
    ASSERT_NE(programPid, relay);
    const auto stateOf = [](pid_t pid) {
        const QByteArray stat = bytesOf(u"/proc/%1/stat"_s.arg(pid));
        const qsizetype close = stat.lastIndexOf(')');
        return close < 0 ? '?' : stat.at(close + 2);
    };
    const auto waitUntil = [&](const std::function<bool()> &reached) {
        for (int waited = 0; waited < 30000; waited += 20) {
            if (reached())
                return true;
            QThread::msleep(20);
        }
        return false;
    };
    // Ctrl+Z, as typed in the terminal.
    ASSERT_EQ(::write(terminal.master, "\x1a", 1), 1);
    EXPECT_TRUE(waitUntil([&] { return stateOf(programPid) == 'T' && stateOf(relay) == 'T'; }))
        << "program " << stateOf(programPid) << ", terminal's part " << stateOf(relay);
    // fg: the shell continues the job's process group.
    ASSERT_EQ(::kill(-::getpgid(relay), SIGCONT), 0);
    EXPECT_TRUE(waitUntil([&] { return stateOf(programPid) != 'T' && stateOf(relay) != 'T'; }))
        << "program " << stateOf(programPid) << ", terminal's part " << stateOf(relay);
    ASSERT_EQ(::write(terminal.master, "\x03", 1), 1);
    const bool ended = run->waitForFinished(30000);
    if (!ended) {
        ::kill(programPid, SIGKILL);
        run->kill();
    }
    run->waitForFinished();
    EXPECT_TRUE(ended) << "Ctrl+C did not end it";
    EXPECT_EQ(run->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run->exitCode(), 0);
    EXPECT_TRUE(waitUntil([&] { return processesLoggedInAs(login).isEmpty(); }))
        << processesLoggedInAs(login).join(u'\n').toStdString();
}

// The person's program crashes while it runs from root's terminal: the part that stays there ends by the same
// signal, and no core file of root's is left, in the person's folder or anywhere the run was.
TEST_F(RootStartTest, ACrashLeavesNoCoreFileOfRoots)
{
    const auto [style, theme] = placePlugins(program);
    ASSERT_NO_FATAL_FAILURE(givenToThePerson(program));
    Terminal terminal;
    ASSERT_TRUE(terminal.opened());
    ASSERT_TRUE(writeFile(style + u".crash"_s, {}));
    ASSERT_NO_FATAL_FAILURE(givenToThePerson(program));
    const auto before = snapshot(home);
    const auto run = startWithAccounts({program + u"/velloran"_s, u"-style"_s, u"vlmark"_s}, environmentOf(rootsHome),
                                       program, terminal.slave, [] {
                                           // As a shell that allows core files leaves it.
                                           const rlimit any{RLIM_INFINITY, RLIM_INFINITY};
                                           ::setrlimit(RLIMIT_CORE, &any);
                                       });
    ASSERT_TRUE(run->waitForStarted());
    terminal.handedOver();
    ASSERT_TRUE(ends(*run)) << "the crash did not end it";
    EXPECT_EQ(run->exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(loadedBy(style).value(0), u"12345"_s) << "the style did not load: nothing crashed";
    QStringList rootsFiles;
    for (const QString &path : allUnder(home))
        if (QFileInfo(path).ownerId() == 0)
            rootsFiles << path;
    EXPECT_EQ(rootsFiles, QStringList());
    const auto after = snapshot(home);
    for (auto it = after.begin(); it != after.end(); ++it)
        EXPECT_FALSE(QFileInfo(it.key()).fileName().startsWith(u"core"_s) && !before.contains(it.key()))
            << it.key().toStdString();
}
// The core file's rule itself, where the system would pipe a core to a program of its own rather than write the
// file: root's start from its terminal leaves the part that stays there and the person's program it started over
// no core file to write (a limit of 0 that neither can raise), whatever limit the shell allowed.
TEST_F(RootStartTest, WhatRootStartedMayWriteNoCoreFile)
{
    ASSERT_NO_FATAL_FAILURE(givenToThePerson(program));
    Terminal terminal;
    ASSERT_TRUE(terminal.opened());
    const auto run =
        startWithAccounts({program + u"/velloran"_s}, environmentOf(rootsHome), program, terminal.slave, [] {
            const rlimit any{RLIM_INFINITY, RLIM_INFINITY};
            ::setrlimit(RLIMIT_CORE, &any);
        });
    ASSERT_TRUE(run->waitForStarted());
    terminal.handedOver();
    const bool held = someoneHoldsTheLock(home, *run);
    const auto coreLimit = [](qint64 pid) {
        for (const QByteArray &line : bytesOf(u"/proc/%1/limits"_s.arg(pid)).split('\n'))
            if (line.startsWith("Max core file size"))
                return QString::fromLatin1(line.simplified());
        return QString();
    };
    const qint64 relay = run->processId(), person = lockHolder(home);
    const QString relays = coreLimit(relay), persons = coreLimit(person);
    ASSERT_TRUE(endBy(*run, SIGTERM));
    ASSERT_TRUE(held) << "no lock in the person's home: " << said(*run);
    EXPECT_NE(relay, person) << "no part stayed in the terminal";
    EXPECT_EQ(relays, u"Max core file size 0 0 bytes"_s);
    EXPECT_EQ(persons, u"Max core file size 0 0 bytes"_s);
}

// Root in a terminal starts the person's folder, where the person left a style that tries to push a command into
// the terminal's input (TIOCSTI) through every terminal it can reach: every try fails and nothing reaches the
// terminal; Ctrl+C typed there ends the program as its Exit does.
TEST_F(RootStartTest, ThePersonsRunCannotReachRootsTerminal)
{
    const auto [style, theme] = placePlugins(program);
    ASSERT_NO_FATAL_FAILURE(givenToThePerson(program));
    Terminal terminal;
    ASSERT_TRUE(terminal.opened());
    // The control: the person's own process with this terminal as its controlling one pushes input into it, as the
    // program could without the part that stays. Where the system refuses even that, the test says nothing.
    const pid_t control = ::fork();
    if (control == 0) {
        if (::setsid() < 0 || ::ioctl(terminal.slave, TIOCSCTTY, 0) != 0 || ::setgroups(0, nullptr) != 0
            || ::setresgid(PersonGid, PersonGid, PersonGid) != 0 || ::setresuid(PersonUid, PersonUid, PersonUid) != 0)
            ::_exit(2);
        for (const char *c = "vlcontrol\n"; *c; ++c)
            if (::ioctl(terminal.slave, TIOCSTI, c) != 0)
                ::_exit(1);
        ::_exit(0);
    }
    int controlStatus = 0;
    ASSERT_EQ(::waitpid(control, &controlStatus, 0), control);
    ASSERT_TRUE(WIFEXITED(controlStatus) && WEXITSTATUS(controlStatus) != 2) << "the control could not be set up";
    if (WEXITSTATUS(controlStatus) != 0)
        GTEST_SKIP() << "this system lets no process push input into a terminal (TIOCSTI): nothing to keep out";
    ASSERT_TRUE(writeFile(style + u".push"_s, "vlpushed\n"));
    ASSERT_NO_FATAL_FAILURE(givenToThePerson(program));
    const auto run = startWithAccounts({program + u"/velloran"_s, u"-style"_s, u"vlmark"_s}, environmentOf(rootsHome),
                                       program, terminal.slave);
    ASSERT_TRUE(run->waitForStarted());
    terminal.handedOver();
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
    ASSERT_EQ(::write(terminal.master, "\x03", 1), 1);
    const bool ended = run->waitForFinished(10000);
    if (!ended)
        run->kill();
    run->waitForFinished();
    QByteArray shown;
    ::fcntl(terminal.master, F_SETFL, ::fcntl(terminal.master, F_GETFL) | O_NONBLOCK);
    for (char buffer[4096]; const ssize_t n = ::read(terminal.master, buffer, sizeof buffer);) {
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
    ASSERT_TRUE(shown.contains("vlcontrol")) << "the control's push is not shown: " << shown.toStdString();
    EXPECT_FALSE(shown.contains("vlpushed")) << shown.toStdString();
    EXPECT_EQ(loadedBy(style).value(0), u"12345"_s);
}

} // namespace
} // namespace vl::test
