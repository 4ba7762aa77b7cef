#include "platform/files/privatetempfolder.h"
#include "platform/files/programfolder.h"
#include "platform/rights/singleinstancelock.h"

#include "support/beforeeachlock.h"
#include "support/qtprinters.h"

#include <QCryptographicHash>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>
#include <unistd.h>
#include <vector>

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

// Starts that meet a lock nobody holds all at once: exactly one of them runs. None removes the lock another has
// just made and holds, so none can make one of its own beside it.
TEST(SingleInstanceLockTest, OfStartsAtOnceOverALeftLockOneRuns)
{
    QTemporaryDir dir;
    constexpr int Starts = 8;
    for (int round = 0; round < 300; ++round) {
        QFile f(dir.filePath(QStringLiteral("velloran.lock")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("2147483646\nvelloran\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        f.close();
        std::latch ready(Starts), tried(Starts);
        std::atomic<int> running{0};
        std::vector<std::thread> starts;
        starts.reserve(Starts);
        for (int i = 0; i < Starts; ++i)
            starts.emplace_back([&] {
                SingleInstanceLock lock(dir.path());
                ready.arrive_and_wait();
                if (lock.acquire() == SingleInstanceLock::Outcome::Locked)
                    ++running;
                // Held until every start has tried.
                tried.arrive_and_wait();
            });
        for (std::thread &t : starts)
            t.join();
        ASSERT_EQ(running.load(), 1) << "round " << round;
    }
}

// The copy that holds the lock ends (it removes the file and lets the lock go) after a start opened the file and
// before it locked it: that start must not run on the removed file, beside the next start on a new one. It takes
// the file now at the name, and the next start is refused.
TEST(SingleInstanceLockTest, AStartThatOpenedTheFileOfACopyThatEndedTakesTheNewOne)
{
    QTemporaryDir dir;
    auto holder = std::make_unique<SingleInstanceLock>(dir.path());
    ASSERT_EQ(holder->acquire(), SingleInstanceLock::Outcome::Locked);
    SingleInstanceLock late(dir.path());
    {
        vl::test::BeforeEachLock between([&holder](int) { holder.reset(); });
        EXPECT_EQ(late.acquire(), SingleInstanceLock::Outcome::Locked);
    }
    ASSERT_FALSE(holder);
    SingleInstanceLock next(dir.path());
    EXPECT_EQ(next.acquire(), SingleInstanceLock::Outcome::HeldByAnother) << "two copies run";
}

TEST(SingleInstanceLockTest, ADamagedLockIsStale)
{
    for (const QByteArray &content : {QByteArray(), QByteArray("garbage"), QByteArray("\n\n\n"), QByteArray("-1\n")}) {
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("velloran.lock")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        SingleInstanceLock lock(dir.path());
        EXPECT_EQ(lock.acquire(), SingleInstanceLock::Outcome::Locked) << content.toStdString();
        // and it is a working lock again
        SingleInstanceLock second(dir.path());
        EXPECT_EQ(second.acquire(), SingleInstanceLock::Outcome::HeldByAnother) << content.toStdString();
    }
}

TEST(SingleInstanceLockTest, ALockThatCannotBeMadeIsAFailureWithItsReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("velloran.lock")));
    SingleInstanceLock folderInTheWay(dir.path());
    EXPECT_EQ(folderInTheWay.acquire(), SingleInstanceLock::Outcome::Failed);
    EXPECT_TRUE(folderInTheWay.errorText().contains(folderInTheWay.path()));

    SingleInstanceLock noFolder(dir.filePath(QStringLiteral("missing")));
    EXPECT_EQ(noFolder.acquire(), SingleInstanceLock::Outcome::Failed);
    EXPECT_FALSE(noFolder.errorText().isEmpty());

    if (::geteuid() == 0)
        return; // root writes anywhere
    QTemporaryDir locked;
    QFile::setPermissions(locked.path(), QFile::ReadOwner | QFile::ExeOwner);
    SingleInstanceLock unwritable(locked.path());
    EXPECT_EQ(unwritable.acquire(), SingleInstanceLock::Outcome::Failed);
    QFile::setPermissions(locked.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A link in the lock's place, or a lock file of another user's, is never taken (nor written, nor removed): the
// start fails and says why.
TEST(SingleInstanceLockTest, ALockThatIsNotTheUsersOwnFileIsNeverTaken)
{
    QTemporaryDir dir;
    const QString lockPath = dir.filePath(QStringLiteral("velloran.lock"));
    const QString named = dir.filePath(QStringLiteral("named"));
    ASSERT_TRUE(QFile::link(named, lockPath));
    SingleInstanceLock throughLink(dir.path());
    EXPECT_EQ(throughLink.acquire(), SingleInstanceLock::Outcome::Failed);
    EXPECT_TRUE(throughLink.errorText().contains(QStringLiteral("is not a file")));
    EXPECT_FALSE(QFileInfo::exists(named)) << "the link was followed";
    ASSERT_TRUE(QFile::remove(lockPath));

    if (::geteuid() != 0)
        return; // only root can give a file away
    QFile f(lockPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("2147483646\nvelloran\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    f.close();
    ASSERT_EQ(::chown(QFile::encodeName(lockPath).constData(), 12345, 23456), 0);
    {
        SingleInstanceLock anothers(dir.path());
        EXPECT_EQ(anothers.acquire(), SingleInstanceLock::Outcome::Failed);
        EXPECT_TRUE(anothers.errorText().contains(QStringLiteral("belongs to another user")));
    }
    EXPECT_EQ(QFileInfo(lockPath).ownerId(), 12345u);
    EXPECT_TRUE(QFileInfo(lockPath).size() > 0);
}

TEST(ProgramManifestTest, AFileIsTrustedOnlyWhenItMatchesTheBuildsList)
{
    QTemporaryDir dir;
    vl::ProgramFolder::setPath(dir.path());
    const auto put = [&](const QString &name, const QByteArray &bytes) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    const QByteArray content("the library's bytes");
    put(QStringLiteral("lib.so"), content);
    EXPECT_TRUE(vl::ProgramFolder::matchesManifest(QStringLiteral("lib.so"))) << "no list: nothing to check against";
    put(vl::ProgramFolder::manifestName(), QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex() + ' '
                                               + QByteArray::number(content.size()) + " lib.so\n");

    struct Case
    {
        const char *name;
        QByteArray bytes;
        bool trusted;
    };
    const Case cases[] = {
        {"as built", content, true},
        {"cut short", content.left(5), false},
        {"same size, other bytes", QByteArray(content).replace("the", "THE"), false},
        {"longer", content + "x", false},
        {"empty", QByteArray(), false},
    };
    for (const Case &c : cases) {
        put(QStringLiteral("lib.so"), c.bytes);
        EXPECT_EQ(vl::ProgramFolder::matchesManifest(QStringLiteral("lib.so")), c.trusted) << c.name;
    }
    QFile::remove(dir.filePath(QStringLiteral("lib.so")));
    EXPECT_FALSE(vl::ProgramFolder::matchesManifest(QStringLiteral("lib.so"))) << "listed but gone";
    EXPECT_TRUE(vl::ProgramFolder::matchesManifest(QStringLiteral("other.dat"))) << "not listed";
    vl::ProgramFolder::setPath(QString());
}

// One folder per user once served every program folder: two copies shared the import's Schema.ini.
TEST(PrivateTempFolderTest, EachProgramFolderHasItsOwn)
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first"));
    const QString second = dir.filePath(QStringLiteral("second"));
    QDir().mkpath(first);
    QDir().mkpath(second);
    vl::ProgramFolder::setPath(first);
    const QString ofFirst = PrivateTempFolder::defaultPath();
    vl::ProgramFolder::setPath(first + QStringLiteral("/"));
    EXPECT_EQ(PrivateTempFolder::defaultPath(), ofFirst) << "the same folder, however it is written";
    vl::ProgramFolder::setPath(second);
    const QString ofSecond = PrivateTempFolder::defaultPath();
    vl::ProgramFolder::setPath(QString());
    EXPECT_NE(ofFirst, ofSecond);
    const QString user =
        QDir::tempPath() + QStringLiteral("/VlrnTemp-") + QString::number(::getuid()) + QLatin1Char('-');
    EXPECT_TRUE(ofFirst.startsWith(user)) << ofFirst.toStdString();
    EXPECT_TRUE(ofSecond.startsWith(user)) << ofSecond.toStdString();
}

TEST(PrivateTempFolderTest, IsCreatedForTheUserOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("VlrnTemp-test"));
    ASSERT_TRUE(PrivateTempFolder::ensure(path));
    EXPECT_EQ(QFileInfo(path).permissions()
                  & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    // An existing folder of ours is tightened; a link planted in its place is refused.
    QFile::setPermissions(path, QFile::Permissions(0x7777));
    ASSERT_TRUE(PrivateTempFolder::ensure(path));
    EXPECT_FALSE(QFileInfo(path).permissions().testFlag(QFile::ReadOther));
    const QString link = dir.filePath(QStringLiteral("planted"));
    ASSERT_TRUE(QFile::link(dir.path(), link));
    EXPECT_FALSE(PrivateTempFolder::ensure(link));
    // A name taken by something else gives a folder of a name of its own.
    const QString prepared = PrivateTempFolder::prepare(QStringLiteral("vltest-prepare"));
    ASSERT_TRUE(PrivateTempFolder::ensure(prepared));
    QFile squatter(PrivateTempFolder::defaultPath(QStringLiteral("vltest-squat")));
    ASSERT_TRUE(squatter.open(QIODevice::WriteOnly));
    const QString other = PrivateTempFolder::prepare(QStringLiteral("vltest-squat"));
    EXPECT_TRUE(other.startsWith(squatter.fileName() + QLatin1Char('-')));
    EXPECT_TRUE(QFileInfo(other).isDir());
    QDir(other).removeRecursively();
    QDir(prepared).removeRecursively();
    squatter.remove();
    EXPECT_TRUE(PrivateTempFolder::defaultPath().startsWith(QDir::tempPath()));
}
