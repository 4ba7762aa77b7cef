// One copy per user also where the home takes no file locks, and nothing another user makes in a shared folder
// stops a start, in the assembled program.
#include "catalogueplacestest.h"

#include "platform/rights/singleinstancelock.h"
#include "platform/rights/useraccount.h"
#include "support/beforeeachlock.h"
#include "support/exclusiveholder.h"

#include <cerrno>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace vl::test {
namespace {

// What stands for the account's runtime folder, and what is at the user's first name in /tmp.
enum class Runtime { Own, OpenToOthers, Missing };
enum class FirstName { Free, AnotherUsersFile, OpenFolder, Link };

struct LockPlaceCase
{
    const char *name;
    Runtime runtime;
    FirstName first;
    // Where the lock is taken: in the runtime folder, or under the n-th of the user's names in /tmp.
    bool inRuntime;
    int sharedName;
};

// A home, a runtime folder and a /tmp that stand for the account's.
class SharedLockPlaces : public CataloguePlacesTest
{
protected:
    void SetUp() override
    {
        CataloguePlacesTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(state));
        ASSERT_TRUE(QDir().mkpath(shared));
        ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
        options.lockFolder.clear();
    }
    void TearDown() override
    {
        CataloguePlacesTest::TearDown();
        SingleInstanceLock::placeSharedLocksIn({}, {});
    }
    void makeRuntime(mode_t mode = 0700) const
    {
        ASSERT_TRUE(QDir().mkpath(runtime));
        ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), mode), 0);
    }
    // The user's n-th name in /tmp.
    QString sharedName(int n) const
    {
        return shared + u"/velloran-"_s + QString::number(::geteuid())
             + (n == 0 ? QString() : u'-' + QString::number(n));
    }
    // Another user's file at the name; only root can give it away, and for anyone else a file is not a folder
    // either.
    void squat(int n)
    {
        put(sharedName(n), "another user's");
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(QFile::encodeName(sharedName(n)).constData(), 65534, 65534), 0);
        }
    }
    QString messages() const { return ui.messages().join(u'|'); }

    const QString state = QFile::decodeName(qgetenv("HOME")) + u"/.local/state/Velloran"_s;
    const QString runtime = root.filePath(u"run"_s);
    const QString shared = root.filePath(u"tmp"_s);
    const QString lockName = u"velloran-"_s + QSysInfo::machineHostName() + u".lock"_s;
};

class LockPlaceTest : public SharedLockPlaces, public ::testing::WithParamInterface<LockPlaceCase>
{};

// The home's lock file cannot be locked (ENOLCK): the program starts, its lock is in a folder of the user's alone,
// a second copy meets it, and the home keeps no lock file.
TEST_P(LockPlaceTest, AHomeWithoutLocksStartsAndKeepsOneCopy)
{
    const LockPlaceCase &c = GetParam();
    if (c.runtime != Runtime::Missing)
        makeRuntime(c.runtime == Runtime::Own ? 0700 : 0755);
    const QString first = sharedName(0);
    switch (c.first) {
    case FirstName::Free:
        break;
    case FirstName::AnotherUsersFile:
        squat(0);
        break;
    case FirstName::OpenFolder:
        ASSERT_TRUE(QDir().mkdir(first));
        ASSERT_EQ(::chmod(QFile::encodeName(first).constData(), 0777), 0);
        break;
    case FirstName::Link:
        ASSERT_EQ(::symlink(QFile::encodeName(root.path()).constData(), QFile::encodeName(first).constData()), 0);
        break;
    }
    SingleInstanceLock::placeSharedLocksIn(runtime, shared);
    LocksMissing noLocks(state);

    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    ASSERT_EQ(start(folder), std::nullopt) << ui.messages().join(u'|').toStdString();
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
    EXPECT_GT(noLocks.failed(), 0);
    const QString expected =
        c.inRuntime ? runtime : first + (c.sharedName == 0 ? QString() : u'-' + QString::number(c.sharedName));
    EXPECT_TRUE(QFileInfo(expected + u'/' + lockName).isFile()) << QDir(expected).entryList().join(u' ').toStdString();
    // The home's file names the copy that runs, for the starts that find the home's locks back.
    EXPECT_TRUE(bytesOf(state + u'/' + lockName).startsWith(QByteArray(QByteArray::number(::getpid()) + '\n')));

    SingleInstanceLock second;
    EXPECT_EQ(second.acquire(), SingleInstanceLock::Outcome::HeldByAnother) << second.errorText().toStdString();
    exitProgram();
    EXPECT_FALSE(QFileInfo::exists(expected + u'/' + lockName)) << "the lock stayed after the exit";
    EXPECT_FALSE(QFileInfo::exists(state + u'/' + lockName)) << "the home kept a lock file after the exit";
}

INSTANTIATE_TEST_SUITE_P(
    Places, LockPlaceTest,
    ::testing::Values(LockPlaceCase{"InTheRuntimeFolder", Runtime::Own, FirstName::Free, true, 0},
                      LockPlaceCase{"RuntimeOpenToOthers", Runtime::OpenToOthers, FirstName::Free, false, 0},
                      LockPlaceCase{"NoRuntimeFolder", Runtime::Missing, FirstName::Free, false, 0},
                      LockPlaceCase{"AnotherUsersFileAtTheName", Runtime::Missing, FirstName::AnotherUsersFile, false,
                                    1},
                      LockPlaceCase{"AFolderOpenToOthersAtTheName", Runtime::Missing, FirstName::OpenFolder, false, 1},
                      LockPlaceCase{"ALinkAtTheName", Runtime::Missing, FirstName::Link, false, 1}),
    [](const auto &row) { return std::string(row.param.name); });

// What changes between the start of a copy that runs and the user's next start.
enum class Between {
    RuntimeFolderMade,
    RuntimeFolderRemadeAfterALogout,
    HomesLocksStop,
    HomesLocksStart,
    FirstNameFreed
};

struct Change
{
    const char *name;
    Between change;
};

class LockPlaceChangeTest : public SharedLockPlaces, public ::testing::WithParamInterface<Change>
{};

// The next start takes a place the running copy did not (the runtime folder that a login made, the home once its
// lock service runs, a name in /tmp that was free again) and still meets that copy: it ends without a window or a
// message, with exit code 0. Before, both ran, and on one program folder the second said "Database error #5".
TEST_P(LockPlaceChangeTest, TheNextStartMeetsTheCopyThatRuns)
{
    const Between change = GetParam().change;
    std::optional<LocksMissing> noLocks;
    if (change != Between::HomesLocksStop)
        noLocks.emplace(state);
    if (change == Between::RuntimeFolderRemadeAfterALogout)
        makeRuntime();
    if (change == Between::FirstNameFreed)
        squat(0);
    SingleInstanceLock::placeSharedLocksIn(runtime, shared);
    std::optional<SingleInstanceLock> running(std::in_place); // as the copy that runs holds it
    ASSERT_EQ(running->acquire(), SingleInstanceLock::Outcome::Locked) << running->errorText().toStdString();
    const QString held = running->path();

    switch (change) {
    case Between::RuntimeFolderMade:
        makeRuntime();
        break;
    case Between::RuntimeFolderRemadeAfterALogout:
        ASSERT_TRUE(QDir(runtime).removeRecursively());
        makeRuntime();
        break;
    case Between::HomesLocksStop:
        noLocks.emplace(state);
        break;
    case Between::HomesLocksStart:
        noLocks.reset();
        break;
    case Between::FirstNameFreed:
        ASSERT_TRUE(QFile::remove(sharedName(0)));
        break;
    }
    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    EXPECT_EQ(start(folder), 0) << messages().toStdString();
    EXPECT_TRUE(ui.messages().isEmpty()) << messages().toStdString();
    EXPECT_FALSE(frame) << "a second copy runs";
    if (change != Between::RuntimeFolderRemadeAfterALogout) {
        EXPECT_TRUE(QFileInfo::exists(held)) << "the start removed the running copy's lock";
    }

    // Once that copy ended, a start runs, and what it held goes with it.
    running.reset();
    ASSERT_EQ(start(folder), std::nullopt) << messages().toStdString();
    EXPECT_TRUE(frame);
    exitProgram();
    for (const QString &place : {state, runtime, sharedName(0), sharedName(1)})
        EXPECT_FALSE(QFileInfo::exists(place + u'/' + lockName)) << place.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Changes, LockPlaceChangeTest,
                         ::testing::Values(Change{"RuntimeFolderMade", Between::RuntimeFolderMade},
                                           Change{"RuntimeFolderRemadeAfterALogout",
                                                  Between::RuntimeFolderRemadeAfterALogout},
                                           Change{"HomesLocksStop", Between::HomesLocksStop},
                                           Change{"HomesLocksStart", Between::HomesLocksStart},
                                           Change{"FirstNameFreed", Between::FirstNameFreed}),
                         [](const auto &row) { return std::string(row.param.name); });

// Every name the user's copies may take in /tmp is in the way (another user's, where the test can give files
// away), on a home without locks and with no runtime folder: the start says which names are taken, by whom, and
// what to do, instead of naming the home's lock. With a runtime folder (a desktop session) it runs.
TEST_F(SharedLockPlaces, EveryNameTakenIsToldWithWhatToDo)
{
    for (int n = 0; n < 100; ++n)
        squat(n);
    SingleInstanceLock::placeSharedLocksIn(runtime, shared);
    LocksMissing noLocks(state);
    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    EXPECT_EQ(start(folder), 1);
    ASSERT_EQ(ui.messages().size(), 1) << messages().toStdString();
    const QString said = ui.messages().first();
    const QString first = sharedName(0);
    EXPECT_TRUE(said.startsWith(u"Velloran cannot start:\n"_s)) << said.toStdString();
    EXPECT_TRUE(said.contains(first + u" and "_s + first + u"-1 to "_s + first + u"-99"_s)) << said.toStdString();
    Account nobody;
    if (::geteuid() == 0 && FindAccount(65534, nobody)) {
        EXPECT_TRUE(said.contains(u"held by "_s + QString::fromLocal8Bit(nobody.name))) << said.toStdString();
    }
    EXPECT_TRUE(said.contains(u"remove"_s, Qt::CaseInsensitive)) << said.toStdString();
    EXPECT_TRUE(said.contains(u"desktop session, which gives you "_s + runtime)) << said.toStdString();
    EXPECT_FALSE(frame);

    makeRuntime();
    ASSERT_EQ(start(folder), std::nullopt) << messages().toStdString();
    EXPECT_TRUE(QFileInfo(runtime + u'/' + lockName).isFile());
    exitProgram();
}

// A catalogue another program holds (the sqlite3 shell after "begin exclusive", a write left open) ends the start
// with the error number, and the catalogue stays the other program's.
class HeldCatalogueTest : public CataloguePlacesTest, public ::testing::WithParamInterface<bool>
{};

TEST_P(HeldCatalogueTest, EndsTheStartWithItsNumber)
{
    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    ExclusiveHolder holder(folder + u"/Velloran.vlb"_s, GetParam());
    ASSERT_TRUE(holder.holding());
    EXPECT_EQ(start(folder), 1);
    EXPECT_EQ(ui.messages(), QStringList{u"Database error #5"_s});
    EXPECT_FALSE(frame) << "the main window opened";
}

INSTANTIATE_TEST_SUITE_P(Holders, HeldCatalogueTest, ::testing::Bool(),
                         [](const auto &row) { return row.param ? "AnOpenWrite" : "ExclusiveLocking"; });

// A catalogue on a file system that takes no locks (a network home without a lock service): the start ends with the
// number SQLite gives it and says what it is and what to do, where before it read as another program's hold.
class LocklessCatalogueTest : public CataloguePlacesTest
{};

TEST_F(LocklessCatalogueTest, TheStartSaysThatItsFileSystemTakesNoLocks)
{
    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    const QString catalogue = folder + u"/Velloran.vlb"_s;
    const QByteArray before = bytesOf(catalogue);
    LocksMissing noLocks(folder, LocksMissing::Sqlite::Too);
    EXPECT_EQ(start(folder), 1);
    ASSERT_EQ(ui.messages().size(), 1) << ui.messages().join(u'|').toStdString();
    const QString said = ui.messages().first();
    EXPECT_TRUE(said.startsWith(u"Database error #5\n"_s)) << said.toStdString();
    EXPECT_TRUE(said.contains(u"takes no file locks"_s)) << said.toStdString();
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(folder))) << said.toStdString();
    EXPECT_TRUE(said.contains(u"Move the folder to a local disk"_s)) << said.toStdString();
    EXPECT_GT(noLocks.failed(), 0);
    EXPECT_FALSE(frame) << "the main window opened";
    EXPECT_EQ(bytesOf(catalogue), before) << "the catalogue was changed";
}

} // namespace
} // namespace vl::test
