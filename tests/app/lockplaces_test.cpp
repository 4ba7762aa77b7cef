// One copy per user also where the home takes no file locks, and nothing another user makes in a shared folder
// stops a start, in the assembled program.
#include "catalogueplacestest.h"

#include "platform/rights/singleinstancelock.h"
#include "support/beforeeachlock.h"
#include "support/exclusiveholder.h"

#include <cerrno>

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

class LockPlaceTest : public CataloguePlacesTest, public ::testing::WithParamInterface<LockPlaceCase>
{
protected:
    void TearDown() override
    {
        CataloguePlacesTest::TearDown();
        SingleInstanceLock::placeSharedLocksIn({}, {});
    }
};

// The home's lock file cannot be locked (ENOLCK): the program starts, its lock is in a folder of the user's alone,
// a second copy meets it, and the home keeps no lock file.
TEST_P(LockPlaceTest, AHomeWithoutLocksStartsAndKeepsOneCopy)
{
    const LockPlaceCase &c = GetParam();
    const QString home = QFile::decodeName(qgetenv("HOME"));
    const QString state = home + u"/.local/state/Velloran"_s;
    ASSERT_TRUE(QDir().mkpath(state));
    const QString runtime = root.filePath(u"run"_s);
    const QString shared = root.filePath(u"tmp"_s);
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    if (c.runtime != Runtime::Missing) {
        ASSERT_TRUE(QDir().mkpath(runtime));
        ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), c.runtime == Runtime::Own ? 0700 : 0755), 0);
    }
    const QString uid = QString::number(::geteuid());
    const QString first = shared + u"/velloran-"_s + uid;
    switch (c.first) {
    case FirstName::Free:
        break;
    case FirstName::AnotherUsersFile:
        put(first, "another user's");
        // Only root can give it away; for anyone else a file is not a folder either.
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(QFile::encodeName(first).constData(), 65534, 65534), 0);
        }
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
    options.lockFolder.clear();

    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    ASSERT_EQ(start(folder), std::nullopt) << ui.messages().join(u'|').toStdString();
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
    EXPECT_GT(noLocks.failed(), 0);
    const QString expected =
        c.inRuntime ? runtime : first + (c.sharedName == 0 ? QString() : u'-' + QString::number(c.sharedName));
    const QString lockName = u"velloran-"_s + QSysInfo::machineHostName() + u".lock"_s;
    EXPECT_TRUE(QFileInfo(expected + u'/' + lockName).isFile()) << QDir(expected).entryList().join(u' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(state + u'/' + lockName)) << "the home kept a lock file";

    SingleInstanceLock second;
    EXPECT_EQ(second.acquire(), SingleInstanceLock::Outcome::HeldByAnother) << second.errorText().toStdString();
    exitProgram();
    EXPECT_FALSE(QFileInfo::exists(expected + u'/' + lockName)) << "the lock stayed after the exit";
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

} // namespace
} // namespace vl::test
