#include "platform/privatetempfolder.h"
#include "platform/singleinstancelock.h"

#include "support/qtprinters.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using vl::PrivateTempFolder;
using vl::SingleInstanceLock;

TEST(SingleInstanceLockTest, SecondCopyIsRefusedUntilTheFirstEnds)
{
    QTemporaryDir dir;
    auto first = std::make_unique<SingleInstanceLock>(dir.path());
    ASSERT_TRUE(first->tryLock());
    SingleInstanceLock second(dir.path());
    EXPECT_FALSE(second.tryLock());
    first.reset();
    EXPECT_TRUE(second.tryLock());
}

TEST(SingleInstanceLockTest, LockOfAProcessThatIsGoneIsTakenOver)
{
    QTemporaryDir dir;
    // What a crashed copy leaves: a lock naming a process that no longer runs.
    QFile f(dir.filePath(QStringLiteral("velloran.lock")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("2147483646\nvelloran\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    f.close();
    SingleInstanceLock lock(dir.path());
    EXPECT_TRUE(lock.tryLock());
}

TEST(PrivateTempFolderTest, IsCreatedForTheUserOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("VlrnTemp-test"));
    ASSERT_TRUE(PrivateTempFolder::ensure(path));
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    // An existing folder of ours is tightened; a link planted in its place is refused.
    QFile::setPermissions(path, QFile::Permissions(0x7777));
    ASSERT_TRUE(PrivateTempFolder::ensure(path));
    EXPECT_FALSE(QFileInfo(path).permissions().testFlag(QFile::ReadOther));
    const QString link = dir.filePath(QStringLiteral("planted"));
    ASSERT_TRUE(QFile::link(dir.path(), link));
    EXPECT_FALSE(PrivateTempFolder::ensure(link));
    EXPECT_TRUE(PrivateTempFolder::defaultPath().startsWith(QDir::tempPath()));
}
