// A run by root (sudo, sudo -E, su) over a person's folder: the program itself, started by root as its own
// process, runs as the person, whose links in the home and the program folder lead to nothing of root's, whatever
// HOME says; and while the person's copy runs it ends at once, as the person's second copy does.
#include "rootrunfixture.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace vl::test {
namespace {

using namespace Qt::StringLiterals;

// Where the person's links lead: root's files and a folder of root's.
struct PlantedLinks
{
    const char *name;
    bool registryDangles; // into root's folder, else to a file of root's
};

void PrintTo(const PlantedLinks &c, std::ostream *os)
{
    *os << c.name;
}

class RootRunLinksTest : public RootRunTest, public ::testing::WithParamInterface<PlantedLinks>
{};

// sudo over the person's folder (HOME is root's): the program is the person, keeps its settings and lock in the
// person's home from the account database, and the person's links to root's files, followed or not, change
// nothing of root's through the start, the folder chooser, Settings' Apply and the exit.
TEST_P(RootRunLinksTest, ThePersonsLinksLeadToNothingOfRoots)
{
    // Root's files: a secret, settings of root's, a registry.
    const QString secret = roots + u"/shadow"_s;
    ASSERT_TRUE(writeFile(secret, "root:*:20000:0:99999:7:::\n"));
    ASSERT_NO_FATAL_FAILURE(owned(secret, 0, 42, 0640));
    const QString rootsSettings = roots + u"/vrc.cfg"_s;
    ASSERT_NO_FATAL_FAILURE(writeSettings(rootsSettings, program, home + u"/Backups"_s));
    ASSERT_NO_FATAL_FAILURE(owned(rootsSettings, 0, 0, 0644));
    const QString rootsRegistry = roots + u"/registry.ini"_s;
    if (!GetParam().registryDangles) {
        ASSERT_TRUE(writeFile(rootsRegistry, "[Software]\n"));
        ASSERT_NO_FATAL_FAILURE(owned(rootsRegistry, 0, 0, 0600));
    }
    // The person's links.
    ASSERT_TRUE(QDir().mkpath(home + u"/.config/Velloran"_s));
    const QString registry = home + u"/.config/Velloran/registry.ini"_s;
    ASSERT_TRUE(QFile::link(rootsRegistry, registry));
    ASSERT_TRUE(QFile::link(secret, home + u"/.config/QtProject.conf"_s));
    ASSERT_TRUE(QFile::remove(program + u"/vrc.cfg"_s));
    ASSERT_TRUE(QFile::link(rootsSettings, program + u"/vrc.cfg"_s));
    for (const QString &path : allUnder(home + u"/.config"_s) + QStringList{program + u"/vrc.cfg"_s})
        ASSERT_NO_FATAL_FAILURE(owned(path, PersonUid, PersonGid));
    const auto rootsBefore = snapshot(roots);

    const auto run = startAsRoot(program, roots, true);
    ASSERT_TRUE(run->waitForStarted());
    ASSERT_TRUE(holdsTheLock(*run, home)) << "no lock in the person's home: " << said(*run);
    const auto pid = uint32_t(run->processId());
    // Every id the person's, and the person's groups alone.
    QStringList ids;
    for (const QByteArray &line : bytesOf(u"/proc/%1/status"_s.arg(pid)).split('\n'))
        if (line.startsWith("Uid:") || line.startsWith("Gid:") || line.startsWith("Groups:"))
            ids << QString::fromLatin1(line.simplified());
    EXPECT_EQ(ids, (QStringList{u"Uid: 12345 12345 12345 12345"_s, u"Gid: 23456 23456 23456 23456"_s,
                                u"Groups: 23456 23457"_s}));
    XDisplay x;
    const auto focused = [&](const std::function<bool(xcb_window_t)> &which) {
        return [&x, which]() -> xcb_window_t {
            for (const xcb_window_t w : x.managedWindows())
                if (which(w) && x.isMapped(w) && x.hasFocus(w))
                    return w;
            return XCB_NONE;
        };
    };
    const xcb_window_t main =
        waitFor(focused([&](xcb_window_t w) {
                    return x.processOf(w) == pid && x.titleOf(w).find("Velloran.vlb") != std::string::npos;
                }),
                *run);
    ASSERT_NE(main, xcb_window_t(XCB_NONE)) << "no main window with the keys: " << said(*run);
    const auto over = [&](xcb_window_t owner) {
        return focused([&x, owner](xcb_window_t w) { return x.ownerOf(w) == owner; });
    };

    // Tools > Settings, the menu's last command.
    const xcb_window_t settings = lastMenuCommand(x, *run, LetterT, over(main));
    ASSERT_NE(settings, xcb_window_t(XCB_NONE)) << "no Settings: " << said(*run);
    // From the tabs to Maintenance; its first box changed, then its folder chooser, cancelled.
    x.press(Right);
    x.press(Right);
    x.press(TabKey);
    x.press(Space);
    for (int i = 0; i < 4; ++i)
        x.press(TabKey);
    x.press(Space);
    const xcb_window_t chooser = waitFor(over(settings), *run, 20000);
    ASSERT_NE(chooser, xcb_window_t(XCB_NONE)) << "no folder chooser: " << said(*run);
    x.press(Escape);
    ASSERT_EQ(waitFor(focused([settings](xcb_window_t w) { return w == settings; }), *run, 20000), settings);
    // OK applies the change.
    x.press(TabKey);
    x.press(Space);
    ASSERT_NE(waitFor(focused([main](xcb_window_t w) { return w == main; }), *run, 20000), xcb_window_t(XCB_NONE))
        << "Settings stayed";

    // File > Exit, answered Yes.
    const xcb_window_t asked = lastMenuCommand(x, *run, LetterF, over(main));
    ASSERT_NE(asked, xcb_window_t(XCB_NONE)) << "File > Exit asked nothing";
    x.press(Return);
    const bool ended = run->waitForFinished(60000);
    if (!ended)
        run->kill();
    ASSERT_TRUE(ended) << "the program did not end after Yes";
    EXPECT_EQ(run->exitCode(), 0) << said(*run);

    EXPECT_EQ(changes(rootsBefore, snapshot(roots)), QStringList());
    EXPECT_EQ(rootsInTheHome(), QStringList());
    // The settings went into a file of the person's in the place of the link; the exit's copy too.
    const QString settingsFile = program + u"/vrc.cfg"_s;
    EXPECT_FALSE(QFileInfo(settingsFile).isSymLink());
    EXPECT_EQ(QFileInfo(settingsFile).ownerId(), PersonUid);
    EXPECT_EQ(IniFile(settingsFile).value(u"Maintenance"_s, u"Compact"_s), u"1"_s);
    EXPECT_TRUE(QFileInfo(home + u"/Backups/Velloran.vlb"_s).isFile()) << "no exit work";
}

INSTANTIATE_TEST_SUITE_P(Links, RootRunLinksTest,
                         ::testing::Values(PlantedLinks{"RegistryIntoRootsFolder", true},
                                           PlantedLinks{"RegistryToRootsFile", false}),
                         [](const auto &row) { return std::string(row.param.name); });

// While the person's copy runs, root's start over the person's folder ends at once without a word, whichever
// HOME it was given.
TEST_F(RootRunTest, WhileThePersonsCopyRunsRootsStartEnds)
{
    const auto person = startAsPerson(program);
    ASSERT_TRUE(person->waitForStarted());
    ASSERT_TRUE(holdsTheLock(*person, home)) << said(*person);
    for (const QString &homeGiven : {rootsHome, home}) {
        const auto run = startAsRoot(program, homeGiven, false);
        ASSERT_TRUE(run->waitForStarted());
        const bool ended = run->waitForFinished(60000);
        if (!ended)
            run->kill();
        EXPECT_TRUE(ended) << "root's start went on with HOME " << homeGiven.toStdString();
        EXPECT_EQ(run->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run->exitCode(), 0) << said(*run);
    }
    EXPECT_EQ(person->state(), QProcess::Running);
    EXPECT_TRUE(bytesOf(lockIn(home)).startsWith(QByteArray(QByteArray::number(person->processId()) + '\n')));
    ASSERT_TRUE(endBy(*person, SIGTERM));
    EXPECT_EQ(person->exitCode(), 0) << said(*person);
    EXPECT_EQ(rootsInTheHome(), QStringList());
}

} // namespace
} // namespace vl::test
