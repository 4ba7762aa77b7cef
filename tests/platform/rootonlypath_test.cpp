// Which folders a run as root may take as its own: root owns them and everything above them, and no one else may
// write in them, but for a shared folder with the sticky bit above. Judged by path for the environment's values, and
// on an open folder for the program's own, with the reason naming the folder and who else may change it.
#include "platform/rights/rootonlypath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <list>
#include <vector>

namespace vl::test {
namespace {

using namespace Qt::StringLiterals;

constexpr uid_t OtherUid = 12345;
constexpr gid_t OtherGid = 23456;

// A folder under the test's folder: its path from there, owner, group and mode.
struct Step
{
    const char *path;
    uid_t owner;
    gid_t group;
    mode_t mode;
};

struct FolderCase
{
    const char *name;
    std::vector<Step> steps; // made in order; the last is the folder judged
    const char *says;        // what the reason starts with after the test's folder, empty when only root may change it
};

void PrintTo(const FolderCase &c, std::ostream *os)
{
    *os << c.name;
}

class RootOnlyFolderTest : public ::testing::TestWithParam<FolderCase>
{
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "not run as root: the folders need root's and another user's owners";
        ASSERT_TRUE(base.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
    }
    QString made(const std::vector<Step> &steps)
    {
        QString last;
        for (const Step &step : steps) {
            last = base.filePath(QString::fromLatin1(step.path));
            const QByteArray name = QFile::encodeName(last);
            EXPECT_TRUE(QDir().mkpath(last));
            EXPECT_EQ(::chown(name.constData(), step.owner, step.group), 0);
            EXPECT_EQ(::chmod(name.constData(), step.mode), 0);
        }
        return last;
    }
    QTemporaryDir base;
};

TEST_P(RootOnlyFolderTest, JudgedOpenAndByPath)
{
    const QString folder = made(GetParam().steps);
    const int fd = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const QString why = WhoElseMayChange(fd, folder);
    ::close(fd);
    const QString says = QString::fromLatin1(GetParam().says);
    if (says.isEmpty()) {
        EXPECT_EQ(why, QString());
        EXPECT_TRUE(OnlyRootMayChange(QFile::encodeName(folder)));
    } else {
        EXPECT_EQ(why, base.path() + u'/' + says);
        EXPECT_FALSE(OnlyRootMayChange(QFile::encodeName(folder)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, RootOnlyFolderTest,
    ::testing::Values(FolderCase{"RootsAlone", {{"a", 0, 0, 0755}, {"a/prog", 0, 0, 0755}}, ""},
                      FolderCase{"StickySharedAbove", {{"shared", 0, 0, 01777}, {"shared/prog", 0, 0, 0755}}, ""},
                      FolderCase{"ItselfSharedEvenSticky", {{"prog", 0, 0, 01777}}, "prog can be written by every user"},
                      FolderCase{"ItselfAnothers",
                                 {{"prog", OtherUid, OtherGid, 0755}},
                                 "prog belongs to user number 12345, who can rename or replace it"},
                      FolderCase{"AboveAnothers",
                                 {{"apps", OtherUid, OtherGid, 0755}, {"apps/prog", 0, 0, 0755}},
                                 "apps, above it, belongs to user number 12345, who can rename or replace it"},
                      FolderCase{"AboveWritableByAGroup",
                                 {{"grouped", 0, OtherGid, 0775}, {"grouped/prog", 0, 0, 0755}},
                                 "grouped, above it, can be written by the group number 23456"},
                      FolderCase{"AboveWritableByAllNotSticky",
                                 {{"open", 0, 0, 0777}, {"open/x", 0, 0, 0755}, {"open/x/prog", 0, 0, 0755}},
                                 "open, above it, can be written by every user"}),
    [](const auto &row) { return std::string(row.param.name); });

// The environment's values: a shared folder passes only where it may (a temporary folder), a link is judged where it
// leads, a path not there yet by the folder it would be made in, and no relative path passes.
TEST(RootOnlyPath, ValuesOfTheEnvironment)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "not run as root";
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
    const QByteArray b = QFile::encodeName(base.path());
    // Stable while a call holds two of them.
    std::list<QByteArray> names;
    const auto at = [&](const char *name) { return names.emplace_back(b + name).constData(); };
    ASSERT_EQ(::mkdir(at("/tmp"), 0755), 0);
    ASSERT_EQ(::chmod(at("/tmp"), 01777), 0);
    ASSERT_EQ(::mkdir(at("/persons"), 0755), 0);
    ASSERT_EQ(::chown(at("/persons"), OtherUid, OtherGid), 0);
    QFile conf(base.filePath(u"logging.conf"_s));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.close();
    ASSERT_EQ(::symlink(at("/persons"), at("/link-to-persons")), 0);

    EXPECT_TRUE(OnlyRootMayChange(b + "/tmp", true));
    EXPECT_FALSE(OnlyRootMayChange(b + "/tmp"));
    EXPECT_TRUE(OnlyRootMayChange(b + "/logging.conf"));
    EXPECT_FALSE(OnlyRootMayChange(b + "/persons", true));
    EXPECT_FALSE(OnlyRootMayChange(at("/link-to-persons")));
    // Not there yet: only where no one else may make the name first.
    EXPECT_TRUE(OnlyRootMayChange(b + "/missing"));
    EXPECT_TRUE(OnlyRootMayChange(b + "/missing/deeper/still"));
    EXPECT_FALSE(OnlyRootMayChange(b + "/tmp/missing", true));
    EXPECT_FALSE(OnlyRootMayChange(b + "/persons/missing"));
    EXPECT_FALSE(OnlyRootMayChange(b + "/link-to-persons/missing"));
    ASSERT_EQ(::symlink(at("/nowhere"), at("/dangling")), 0);
    EXPECT_FALSE(OnlyRootMayChange(b + "/dangling"));
    EXPECT_FALSE(OnlyRootMayChange(b + "/logging.conf/missing"));
    EXPECT_FALSE(OnlyRootMayChange("relative/path"));
    EXPECT_FALSE(OnlyRootMayChange(QByteArray()));
}

} // namespace
} // namespace vl::test
