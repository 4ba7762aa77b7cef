/*
 * Checks how LinuxCdRom finds optical drives, using plain files and links in a temporary folder in
 * place of the real /dev and mount table, so no hardware is needed. One test hands mount text
 * straight to parseMounts. The others build a LinuxCdRom on the fixture's folder and mount file,
 * then turn user texts into devices, list the drives, or ask for a table of contents that such
 * files cannot give.
 */
#include "platform/devices/linuxcdrom.h"
#include "support/qtprinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vl;

namespace {

TEST(MountTable, ReadsDevicesAndMountPointsWithEscapes)
{
    const QList<LinuxCdRom::Mount> m =
        LinuxCdRom::parseMounts("proc /proc proc rw,nosuid 0 0\n"
                                "/dev/sr1 /media/me/Data\\040Disc\\011x iso9660 ro,nosuid 0 0\n"
                                "\n"
                                "/dev/sda1 / ext4 rw 0 0");
    // The blank line gives no entry and the last line counts without a line end, so four lines
    // make three mounts.
    ASSERT_EQ(m.size(), 3);
    EXPECT_EQ(m[1].device, QStringLiteral("/dev/sr1"));
    // Mount tables write blanks in octal, since a plain space ends the field: \040 is a space and
    // \011 a tab.
    EXPECT_EQ(m[1].mountPoint, QStringLiteral("/media/me/Data Disc\tx"));
    EXPECT_EQ(m[2].mountPoint, QStringLiteral("/"));
}

// A /dev of our own: three drives, a link to the first, and the second mounted with a label.
class LinuxDrives : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The temporary folder may itself be reached through a link. Resolving it first lets paths
        // that come back resolved match the ones expected here.
        root = QFileInfo(tmp.path()).canonicalFilePath();
        QDir(root).mkpath(QStringLiteral("dev/disk/by-label"));
        QDir(root).mkpath(QStringLiteral("media/Data Disc"));
        // srx and sda are decoys: they exist in the folder but must not be listed as drives.
        for (const char *name : {"sr0", "sr1", "sr10", "srx", "sda"})
            touch(dev(QString::fromLatin1(name)));
        QFile::link(dev(QStringLiteral("sr0")), dev(QStringLiteral("cdrom")));
        // A relative target counts from the link's own folder, so from dev/disk/by-label it leads
        // to dev/sr1. The \x20 in the link's name stands for a space.
        QFile::link(QStringLiteral("../../sr1"), dev(QStringLiteral("disk/by-label/DATA\\x20DISC")));
        QFile mounts(root + QStringLiteral("/mounts"));
        ASSERT_TRUE(mounts.open(QIODevice::WriteOnly));
        mounts.write((dev(QStringLiteral("sr1")) + QStringLiteral(" ") + root
                      + QStringLiteral("/media/Data\\040Disc iso9660 ro 0 0\n"))
                         .toUtf8());
    }

    static void touch(const QString &path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    }
    QString dev(const QString &name) const { return root + QStringLiteral("/dev/") + name; }
    LinuxCdRom drives() const { return LinuxCdRom(root + QStringLiteral("/dev"), root + QStringLiteral("/mounts")); }

    QTemporaryDir tmp;
    QString root;
};

TEST_F(LinuxDrives, DriveTextsNameTheirDevice)
{
    const LinuxCdRom cd = drives();
    const QString sr0 = dev(QStringLiteral("sr0")), sr1 = dev(QStringLiteral("sr1"));
    // An empty result means that no drive matches. "/media" lies above a mount point but is not
    // one, and sr7 looks right but has no file behind it.
    const std::pair<QString, QString> cases[] = {
        {sr0, sr0},
        {QStringLiteral("sr0"), sr0},
        {dev(QStringLiteral("cdrom")), sr0},
        {sr0 + QStringLiteral(" (Audio CD)"), sr0},
        {QStringLiteral("  ") + sr0 + QStringLiteral("  "), sr0},
        {root + QStringLiteral("/media/Data Disc"), sr1},
        {root + QStringLiteral("/media/Data Disc/ (DATA DISC)"), sr1},
        {root + QStringLiteral("/media"), QString()},
        {dev(QStringLiteral("sr7")), QString()},
        {QStringLiteral("sr7 (Audio CD)"), QString()},
        {QString(), QString()},
    };
    for (const auto &[text, device] : cases)
        EXPECT_EQ(cd.deviceFor(text), device) << text.toStdString();
}

TEST_F(LinuxDrives, ListsOpticalDrivesInNumberOrder)
{
    LinuxCdRom cd = drives();
    const QList<CdRomDrive> list = cd.drives();
    // Five files and the cdrom link give three drives; the link leads to sr0, which is not listed
    // twice.
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].device, dev(QStringLiteral("sr0")));
    EXPECT_EQ(list[1].device, dev(QStringLiteral("sr1")));
    EXPECT_EQ(list[2].device, dev(QStringLiteral("sr10")));
    EXPECT_EQ(list[0].mountPoint, QString());
    EXPECT_EQ(list[1].mountPoint, root + QStringLiteral("/media/Data Disc"));
    EXPECT_EQ(list[0].label, QString());
    // The label comes from the name of the by-label link, with its escape decoded.
    EXPECT_EQ(list[1].label, QStringLiteral("DATA DISC"));
}

TEST_F(LinuxDrives, NoTableOfContentsWithoutACdDevice)
{
    LinuxCdRom cd = drives();
    // A file that is no CD-ROM device refuses the ioctls.
    EXPECT_FALSE(cd.readToc(dev(QStringLiteral("sr0"))).has_value());
    EXPECT_FALSE(cd.readToc(dev(QStringLiteral("sr7"))).has_value());
    // The static call takes a path directly, without a drive list, and a path that cannot be
    // opened gives no value either.
    EXPECT_FALSE(LinuxCdRom::readDeviceToc(root + QStringLiteral("/missing")).has_value());
}

} // namespace
