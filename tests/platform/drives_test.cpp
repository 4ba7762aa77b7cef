/*
 * Checks the functions that tell drive types, volume labels, optical drives, folder sizes and free
 * space. They run against an invented system built from files and links in the program folder,
 * which setDriveEnvironment puts in place of the real one. That setting outlives a single test, so
 * the fixture saves the old one and restores it at the end. Tests of free space switch back to the
 * saved environment early, because they need the real volume, and messages meant for the user are
 * read back from ui.
 */
#include "platform/devices/drives.h"

#include "support/programfoldertest.h"
#include "support/scriptedinteractive.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace vl;

namespace {

// A system of our own: a mount table, the block devices' removable flags and the label links.
class Drives : public test::ProgramFolderTest
{
protected:
    // The old environment is saved before anything is replaced, and the new one is installed last,
    // when its files and folders exist.
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ui = std::make_unique<test::ScriptedInteractive>();
        saved = driveEnvironment();
        env.mountsFile = programFile(QStringLiteral("mounts"));
        env.sysBlock = programFile(QStringLiteral("sys/class/block"));
        env.byLabel = programFile(QStringLiteral("dev/disk/by-label"));
        QDir().mkpath(env.byLabel);
        // The fields are those of a Linux mount table: device, mount point, file system, options
        // and two numbers. A space in a mount point is written as octal 040, so the stick is
        // mounted at "/media/me/USB STICK".
        writeFile(QStringLiteral("mounts"), "/dev/sda2 / ext4 rw 0 0\n"
                                            "proc /proc proc rw 0 0\n"
                                            "tmpfs /run/user/1000 tmpfs rw 0 0\n"
                                            "/dev/sdb1 /media/me/USB\\040STICK vfat rw 0 0\n"
                                            "/dev/sr0 /media/me/BACH_CD iso9660 ro 0 0\n"
                                            "//server/music /mnt/music cifs rw 0 0\n"
                                            "server:/export /mnt/nfs nfs4 rw 0 0\n"
                                            "/dev/zram0 /var/cache zram rw 0 0\n"
                                            "overlay /var/lib/docker/x overlay rw 0 0\n");
        block(QStringLiteral("sda"), "0");
        // A USB stick's partition: the flag is on the disk that holds it.
        const QString disk = programFile(QStringLiteral("sys/devices/usb1/sdb"));
        QDir().mkpath(disk + QStringLiteral("/sdb1"));
        writeFile(QStringLiteral("sys/devices/usb1/sdb/removable"), "1");
        QFile::link(disk, env.sysBlock + QStringLiteral("/sdb"));
        // The entry is a link into the disk's own folder. The partition has no removable flag, so
        // it must be followed to its real place, where the parent sdb holds the 1.
        QFile::link(disk + QStringLiteral("/sdb1"), env.sysBlock + QStringLiteral("/sdb1"));
        block(QStringLiteral("sr0"), "1");
        // This drive has no line in the mount table, which makes it a drive without a disc.
        block(QStringLiteral("sr1"), "1");
        setDriveEnvironment(env);
    }
    void TearDown() override
    {
        // The real environment returns before the base is torn down, so no later test is left with
        // paths into this one's folder.
        setDriveEnvironment(saved);
        ui.reset();
        ProgramFolderTest::TearDown();
    }
    // Makes a plain folder with the flag directly in it, which suits a whole disk; a partition
    // needs the linked layout built in SetUp.
    void block(const QString &name, const QByteArray &removable)
    {
        QDir().mkpath(env.sysBlock + QLatin1Char('/') + name);
        writeFile(QStringLiteral("sys/class/block/") + name + QStringLiteral("/removable"), removable);
    }
    // The link is named after the label and points to the device. A link may point at nothing, so
    // the device need not exist on the machine running the test.
    void label(const QString &linkName, const QString &device)
    {
        QFile::link(device, env.byLabel + QLatin1Char('/') + linkName);
    }

    DriveEnvironment env, saved;
    std::unique_ptr<test::ScriptedInteractive> ui;
};

// A path has to be a mount point itself: "/home/me/Music" lies on the root volume and is still
// "Unrecognized". A closing slash and surrounding spaces do not matter. Being in the table is not
// enough either, as "/proc" shows.
TEST_F(Drives, TypesComeFromTheFileSystemAndTheDevice)
{
    const struct
    {
        const char *path;
        const char *type;
    } cases[] = {{"/", "Fixed"},
                 {"/media/me/USB STICK", "Removable"},
                 {"/media/me/USB STICK/", "Removable"},
                 {"/media/me/BACH_CD", "Cd-Rom"},
                 {"/mnt/music", "Network"},
                 {"/mnt/nfs", "Network"},
                 {"/run/user/1000", "Ram-disk"},
                 {"/var/lib/docker/x", "Fixed"},
                 {"/proc", "Unrecognized"},
                 {"/media/me", "Unrecognized"},
                 {"/home/me/Music", "Unrecognized"},
                 {"  /mnt/music  ", "Network"}};
    for (const auto &c : cases)
        EXPECT_EQ(GetDriveTypeName(QString::fromUtf8(c.path)), QString::fromUtf8(c.type)) << c.path;
}

TEST_F(Drives, VolumeLabels)
{
    // Link names carry a space as \x20, hexadecimal for 32, which must be decoded to give "BACH
    // CD".
    label(QStringLiteral("BACH\\x20CD"), QStringLiteral("/dev/sr0"));
    EXPECT_EQ(GetVolumeLabel(QStringLiteral("/media/me/BACH_CD")), QStringLiteral("BACH CD"));
    // The stick is mounted but no label link points to it, which is told apart from a drive
    // without a disc.
    EXPECT_EQ(GetVolumeLabel(QStringLiteral("/media/me/USB STICK")), QStringLiteral("(no label)"));
    EXPECT_EQ(GetVolumeLabel(QStringLiteral("/dev/sr1")), QString()); // a drive without a disc
    // GetVolumeName takes a path inside a volume, where GetVolumeLabel above is given the mount
    // point or the device.
    EXPECT_EQ(GetVolumeName(QStringLiteral("/media/me/BACH_CD/track01.wav")), QStringLiteral("BACH CD"));
    EXPECT_EQ(GetVolumeName(QStringLiteral("/home/me")), QStringLiteral("Not available"));
    EXPECT_EQ(GetVolumeName(QStringLiteral("\\\\server\\music\\dir\\file.mp3")), QStringLiteral("Not available"));
}

TEST_F(Drives, OpticalDrivesWithAndWithoutDisc)
{
    QStringList roots, labels;
    ASSERT_TRUE(GetCdRomDrives(roots, labels));
    // The two lists run in parallel. A mounted disc is listed by its mount point, an empty drive
    // by its device with an empty label. The USB stick is removable too but must not appear.
    EXPECT_EQ(roots, (QStringList{QStringLiteral("/media/me/BACH_CD"), QStringLiteral("/dev/sr1")}));
    EXPECT_EQ(labels, (QStringList{QStringLiteral("(no label)"), QString()}));

    // Both sources have to lose the drives, the mount table as well as the block devices. The
    // lists still hold two entries each from the first call, so they must be emptied even when the
    // answer is false.
    writeFile(QStringLiteral("mounts"), "/dev/sda2 / ext4 rw 0 0\n");
    QDir(env.sysBlock + QStringLiteral("/sr0")).removeRecursively();
    QDir(env.sysBlock + QStringLiteral("/sr1")).removeRecursively();
    EXPECT_FALSE(GetCdRomDrives(roots, labels));
    EXPECT_TRUE(roots.isEmpty());
    EXPECT_TRUE(labels.isEmpty());
}

TEST_F(Drives, DriveOfAPath)
{
    QDir().mkpath(programFile(QStringLiteral("media")));
    // The question is whether the drive is there, not the file: "/home/me/a.mp3" passes without
    // existing. Relative and empty paths pass too, while a missing folder under /media or /mnt
    // counts as a missing drive, as does a drive letter.
    const struct
    {
        const char *path;
        bool exists;
    } cases[] = {{"", true},
                 {"music/a.mp3", true},
                 {"/home/me/a.mp3", true},
                 {"/media/nobody-here/USB/a.mp3", false},
                 {"/mnt/no-such-disk/a.mp3", false},
                 {"D:\\Music\\a.mp3", false},
                 {"q:/music", false},
                 {"/", true},
                 {"/tmp/x", true}};
    for (const auto &c : cases)
        EXPECT_EQ(DriveExists(QString::fromUtf8(c.path)), c.exists) << c.path;
}

TEST_F(Drives, JoinPathAddsOneSeparator)
{
    // The folder already ends in a separator, so none is added; the next case has none and gets
    // one.
    EXPECT_EQ(JoinPath(QStringLiteral("C:\\Data\\"), QStringLiteral("\\"), QStringLiteral("x")),
              QStringLiteral("C:\\Data\\x"));
    EXPECT_EQ(JoinPath(QStringLiteral("C:\\Data"), QStringLiteral("\\"), QStringLiteral("x")),
              QStringLiteral("C:\\Data\\x"));
    EXPECT_EQ(JoinPath(QStringLiteral("/data"), QStringLiteral("/"), QStringLiteral("x")), QStringLiteral("/data/x"));
}

TEST_F(Drives, FolderSizeCountsPlainFilesOfTheTree)
{
    const QString root = programFile(QStringLiteral("tree"));
    QDir().mkpath(root);
    // Starts at 5 to show that the function adds to the caller's count and does not reset it.
    qint64 count = 5;
    EXPECT_EQ(GetFolderSize(root, count), 0);
    EXPECT_EQ(count, 5);

    writeFile(QStringLiteral("tree/a"), QByteArray(100, 'a'));
    QDir().mkpath(root + QStringLiteral("/sub/deeper"));
    writeFile(QStringLiteral("tree/sub/b"), QByteArray(20, 'b'));
    writeFile(QStringLiteral("tree/sub/deeper/c"), QByteArray(3, 'c'));
    writeFile(QStringLiteral("tree/.hidden"), QByteArray(1000, 'h'));
    QDir().mkpath(root + QStringLiteral("/.cache"));
    writeFile(QStringLiteral("tree/.cache/d"), QByteArray(1000, 'd'));
    // Points back to a folder that contains the tree, so following it would count the files again
    // or never end.
    QFile::link(programFolder(), root + QStringLiteral("/loop"));
    count = 0;
    // 100 + 20 + 3 bytes in three files; the hidden file and the one in the hidden folder would
    // add 1000 each.
    EXPECT_EQ(GetFolderSize(root, count), 123);
    EXPECT_EQ(count, 3);
}

TEST_F(Drives, FreeSpaceIsSixtyFourBit)
{
    setDriveEnvironment(saved);
    qint64 total = 0;
    const qint64 free = GetDiskFreeSpace(programFolder(), total);
    EXPECT_GT(total, 0);
    EXPECT_GT(free, 0);
    EXPECT_LE(free, total);
    // A folder not made yet counts on the volume of its nearest existing folder.
    qint64 total2 = 0;
    EXPECT_EQ(GetDiskFreeSpace(programFile(QStringLiteral("not/yet/made")), total2) > 0, true);
    // Only the totals are compared, since free space can change between the two calls.
    EXPECT_EQ(total2, total);
}

TEST_F(Drives, NotEnoughSpaceIsSaid)
{
    setDriveEnvironment(saved);
    writeFile(QStringLiteral("small"), "12345");
    EXPECT_TRUE(CheckFreeSpace(programFile(QStringLiteral("small")), programFolder(), true));
    EXPECT_TRUE(ui->messages().isEmpty());

    // A sparse file larger than the disk.
    qint64 total = 0;
    GetDiskFreeSpace(programFolder(), total);
    QFile huge(programFile(QStringLiteral("huge")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // One MiB more than the whole volume, so it cannot fit however much is free. The file's length
    // has to count, not the blocks it occupies.
    ASSERT_TRUE(huge.resize(total + (1 << 20)));
    huge.close();
    EXPECT_FALSE(CheckFreeSpace(huge.fileName(), programFolder(), true));
    // Exactly one message: the call that found enough room added none.
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_EQ(ui->messages().first(),
              QStringLiteral("There is not enough space in ") + programFolder() + QLatin1Char('.'));
    EXPECT_EQ(ui->shown().first().icon, MsgIcon::Exclamation);
}

} // namespace
