/*
 * Answers questions about drives from three places named in g_env: the mount table, the block
 * devices in sysfs and the label links made by udev. Most answers start at MountedFileSystems,
 * which reads the table afresh on each call; a mount found there goes to typeOf for its kind or to
 * labelOfDevice for its label. Because nothing is cached, a newly mounted disc or a changed
 * environment shows at the next call. Folder sizes and free space are taken from the real file
 * system through Qt and do not depend on g_env.
 */
#include "platform/devices/drives.h"

#include "platform/desktop/iinteractive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

namespace vl {

namespace {

// Shared by the functions that read the mount table, sysfs or the label links; setDriveEnvironment
// replaces it as a whole.
DriveEnvironment g_env;

// "\ooo" (mount table) or "\xhh" (udev label links) stand for one byte each; the bytes are UTF-8.
QString unescapeBytes(const QByteArray &in, bool hex)
{
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        // Three characters must follow the backslash. "\040" is octal for 32, a blank, and "\x20"
        // is the same in hex; whatever does not parse as a number is kept as it stands.
        if (in[i] == '\\' && i + 3 < in.size() && (!hex || in[i + 1] == 'x')) {
            bool ok = false;
            const int v = hex ? in.mid(i + 2, 2).toInt(&ok, 16) : in.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(v));
                i += 3;
                continue;
            }
        }
        out.append(in[i]);
    }
    // Decoding waits until all bytes are there, because one character may be spread over several
    // escapes: "\303\251" is C3 A9, a single accented letter.
    return QString::fromUtf8(out);
}

// Comparing paths with the slash on both sides keeps "/mnt/a" from matching "/mnt/ab". The root
// stays "/".
QString withSlash(const QString &p)
{
    return p.endsWith(QLatin1Char('/')) ? p : p + QLatin1Char('/');
}

// The block device name of a mount's source ("sdb1", "sr0"), following links such as /dev/disk/by-uuid.
QString blockName(const QString &device)
{
    // Sources such as "tmpfs" or a network share have no block device; the empty name tells typeOf
    // so.
    if (!device.startsWith(QLatin1String("/dev/")))
        return {};
    // canonicalFilePath() is empty for a path that does not exist; the name is then taken from the
    // path as given.
    const QString real = QFileInfo(device).canonicalFilePath();
    return QFileInfo(real.isEmpty() ? device : real).fileName();
}

// Looks for the removable flag on the device itself, then on the disk it is part of, and last at
// the bus it hangs on.
bool isRemovableBlock(const QString &name)
{
    if (name.isEmpty())
        return false;
    const QString dir = g_env.sysBlock + QLatin1Char('/') + name;
    const auto readFlag = [](const QString &file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == "1";
    };
    if (readFlag(dir + QStringLiteral("/removable")))
        return true;
    // A partition: the disk holding it carries the flag.
    const QString real = QFileInfo(dir).canonicalFilePath();
    // The sysfs entry of a partition resolves to a folder inside its disk's folder, so for
    // ".../block/sdb/sdb1" the flag is read from ".../block/sdb/removable".
    if (!real.isEmpty() && readFlag(QFileInfo(real).path() + QStringLiteral("/removable")))
        return true;
    // USB hard disks commonly report 0 in the flag; their resolved device path still runs through
    // a "usb" bus folder.
    return real.contains(QLatin1String("/usb"));
}

// The order decides. Optical and RAM devices have block devices as well, so they must be
// recognised before the general test on dev, which would call them "Fixed" or "Removable".
QString typeOf(const MountEntry &m)
{
    static const QStringList optical = {QStringLiteral("iso9660"), QStringLiteral("udf")};
    static const QStringList ram = {QStringLiteral("tmpfs"), QStringLiteral("ramfs")};
    static const QStringList network = {
        QStringLiteral("nfs"),         QStringLiteral("nfs4"),        QStringLiteral("cifs"),
        QStringLiteral("smbfs"),       QStringLiteral("smb3"),        QStringLiteral("9p"),
        QStringLiteral("afs"),         QStringLiteral("ncpfs"),       QStringLiteral("davfs"),
        QStringLiteral("ceph"),        QStringLiteral("glusterfs"),   QStringLiteral("fuse.sshfs"),
        QStringLiteral("fuse.rclone"), QStringLiteral("fuse.davfs2"), QStringLiteral("fuse.gvfsd-fuse")};
    static const QStringList local = {QStringLiteral("ext2"),    QStringLiteral("ext3"),    QStringLiteral("ext4"),
                                      QStringLiteral("xfs"),     QStringLiteral("btrfs"),   QStringLiteral("zfs"),
                                      QStringLiteral("f2fs"),    QStringLiteral("jfs"),     QStringLiteral("reiserfs"),
                                      QStringLiteral("overlay"), QStringLiteral("vfat"),    QStringLiteral("exfat"),
                                      QStringLiteral("ntfs"),    QStringLiteral("ntfs3"),   QStringLiteral("fuseblk"),
                                      QStringLiteral("hfsplus"), QStringLiteral("bcachefs")};
    const QString dev = blockName(m.device);
    if (optical.contains(m.fsType) || dev.startsWith(QLatin1String("sr")) || dev.startsWith(QLatin1String("scd")))
        return QStringLiteral("Cd-Rom");
    if (ram.contains(m.fsType) || dev.startsWith(QLatin1String("ram")) || dev.startsWith(QLatin1String("zram")))
        return QStringLiteral("Ram-disk");
    if (network.contains(m.fsType))
        return QStringLiteral("Network");
    if (!dev.isEmpty())
        return isRemovableBlock(dev) ? QStringLiteral("Removable") : QStringLiteral("Fixed");
    // Reached only without a /dev source, as with an overlay or a ZFS pool, where the file system
    // name is all there is to go by.
    if (local.contains(m.fsType))
        return QStringLiteral("Fixed");
    return QStringLiteral("Unrecognized");
}

// The mount a path lives on: the longest mount point that leads it.
std::optional<MountEntry> mountHolding(const QString &path)
{
    const QString p = withSlash(QDir::cleanPath(path));
    std::optional<MountEntry> best;
    for (const MountEntry &m : MountedFileSystems()) {
        // With ">=" the later of two mounts on the same folder wins, which is the one on top.
        // "/media/u/DISC/a.txt" matches both "/" and "/media/u/DISC", and the longer one is kept.
        if (p.startsWith(withSlash(m.mountPoint)) && (!best || m.mountPoint.size() >= best->mountPoint.size()))
            best = m;
    }
    return best;
}

std::optional<MountEntry> mountAt(const QString &root)
{
    const QString r = withSlash(QDir::cleanPath(root));
    std::optional<MountEntry> found;
    // root may also be a device, but then it must be spelled as in the mount table; links are not
    // resolved here.
    for (const MountEntry &m : MountedFileSystems())
        if (withSlash(m.mountPoint) == r || m.device == root)
            found = m; // the last one mounted there is the one seen
    return found;
}

QString labelOfDevice(const QString &device)
{
    if (!device.startsWith(QLatin1String("/dev/")))
        return {};
    const QString real = QFileInfo(device).canonicalFilePath();
    const QString want = real.isEmpty() ? device : real;
    // QDir::System keeps links to device nodes in the listing, which are neither plain files nor
    // folders.
    QDirIterator it(g_env.byLabel, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo link = it.fileInfo();
        const QString target = link.isSymLink() ? link.symLinkTarget() : QString();
        if (target.isEmpty())
            continue;
        // A link whose target is missing has no canonical path; comparing the target's text still
        // matches it.
        if (QFileInfo(target).canonicalFilePath() == want || target == want)
            return UnescapeLabelLink(link.fileName());
    }
    return {};
}

} // namespace

void setDriveEnvironment(const DriveEnvironment &env)
{
    g_env = env;
}

DriveEnvironment driveEnvironment()
{
    return g_env;
}

// An unreadable table gives an empty list, so callers behave as if nothing were mounted.
QList<MountEntry> MountedFileSystems()
{
    QFile f(g_env.mountsFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return ParseMountTable(f.readAll());
}

QList<MountEntry> ParseMountTable(const QByteArray &text)
{
    QList<MountEntry> out;
    for (const QByteArray &line : text.split('\n')) {
        // The line is split before its fields are unescaped: the "\040" in "/media/u/My\040Disk"
        // is not yet a blank and cannot break the field in two.
        const QList<QByteArray> parts = line.simplified().split(' ');
        // Drops the empty piece after the last line break and lines without a mount point. A
        // missing type is let through as an empty string.
        if (parts.size() < 2 || parts.at(0).isEmpty())
            continue;
        out.append(
            {unescapeBytes(parts.at(0), false), unescapeBytes(parts.at(1), false), QString::fromUtf8(parts.value(2))});
    }
    return out;
}

QString UnescapeLabelLink(const QString &name)
{
    return unescapeBytes(QFile::encodeName(name), true);
}

QString JoinPath(const QString &path, const QString &separator, const QString &name)
{
    return (path.endsWith(separator) ? path : path + separator) + name;
}

// Calls itself for each subfolder, with count passed along by reference, so the number runs on
// through the whole tree and is not reset here.
qint64 GetFolderSize(const QString &folder, qint64 &count)
{
    const QDir dir(folder);
    qint64 total = 0;
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &f : files) {
        total += f.size();
        ++count;
    }
    // Leaving out linked folders also keeps a link to a parent folder from sending the recursion
    // round in circles.
    const QFileInfoList subs = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Unsorted);
    for (const QFileInfo &d : subs)
        total += GetFolderSize(d.filePath(), count);
    return total;
}

qint64 GetDiskFreeSpace(const QString &path, qint64 &total)
{
    QFileInfo fi(QDir::cleanPath(QDir::fromNativeSeparators(path)));
    // Climbs to the nearest existing folder: "/mnt/disk/new/sub" may end at "/mnt/disk". The
    // second test ends the loop where a path is its own parent, as "/" is.
    while (!fi.exists() && fi.filePath() != fi.path())
        fi = QFileInfo(fi.path());
    QStorageInfo si(fi.absoluteFilePath());
    if (!si.isValid() || !si.isReady()) {
        total = 0;
        return 0;
    }
    total = si.bytesTotal();
    return si.bytesFree();
}

bool CheckFreeSpace(const QString &source, const QString &destination, bool sourceIsFile)
{
    qint64 count = 0;
    const qint64 size = sourceIsFile ? QFileInfo(source).size() : GetFolderSize(source, count);
    qint64 total = 0;
    const qint64 free = GetDiskFreeSpace(destination, total);
    // A source of 900000 bytes needs more than 1000000 free; exactly 1000000 is refused. An
    // unknown volume reports 0 free and is refused as well.
    if (free > size + 100000)
        return true;
    msgBox(QStringLiteral("There is not enough space in ") + destination + QLatin1Char('.'), MsgButtons::Ok,
           MsgIcon::Exclamation);
    return false;
}

// Builds two lists that run in step, a label for each root. Mounted discs come first, then drives
// without one: with sr0 mounted and sr1 empty, the roots are the mount point of sr0 and
// "/dev/sr1". Both outputs are replaced even when the result is false.
bool GetCdRomDrives(QStringList &roots, QStringList &labels)
{
    QStringList r, l;
    QStringList mountedDevices;
    for (const MountEntry &m : MountedFileSystems()) {
        if (typeOf(m) != QLatin1String("Cd-Rom"))
            continue;
        r << m.mountPoint;
        l << GetVolumeLabel(m.mountPoint);
        mountedDevices << blockName(m.device);
    }
    // Drives with no disc mounted are listed by their device.
    const QStringList blocks =
        QDir(g_env.sysBlock)
            .entryList({QStringLiteral("sr*")}, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &b : blocks) {
        // A drive already listed by its mount point must not appear a second time by its device.
        if (mountedDevices.contains(b))
            continue;
        r << QStringLiteral("/dev/") + b;
        l << QString();
    }
    roots = r;
    labels = l;
    return !r.isEmpty();
}

QString GetVolumeLabel(const QString &root)
{
    const auto m = mountAt(root);
    if (!m)
        return {};
    const QString label = labelOfDevice(m->device);
    return label.trimmed().isEmpty() ? QStringLiteral("(no label)") : label;
}

QString GetDriveTypeName(const QString &path)
{
    const QString p = withSlash(path.trimmed());
    for (const MountEntry &m : MountedFileSystems())
        if (withSlash(m.mountPoint) == p)
            return typeOf(m);
    return QStringLiteral("Unrecognized");
}

QString GetVolumeName(const QString &path)
{
    // With backslashes turned round, a share written the Windows way takes the "//" branch below.
    const QString p = QString(path.trimmed()).replace(QLatin1Char('\\'), QLatin1Char('/'));
    std::optional<MountEntry> m;
    if (p.startsWith(QLatin1String("//"))) {
        // A network share: the mount whose source is //server/share.
        const int shareEnd = p.indexOf(QLatin1Char('/'), p.indexOf(QLatin1Char('/'), 2) + 1);
        // In "//server/share/dir" the slash after the server is at 8 and the next one at 14, so
        // the first 14 characters, "//server/share", are kept.
        const QString share = shareEnd < 0 ? p : p.left(shareEnd);
        for (const MountEntry &e : MountedFileSystems())
            if (e.device.compare(share, Qt::CaseInsensitive) == 0)
                m = e;
    } else {
        m = mountHolding(p);
    }
    const QString label = m ? labelOfDevice(m->device) : QString();
    return label.trimmed().isEmpty() ? QStringLiteral("Not available") : label;
}

bool DriveExists(const QString &path)
{
    const QString p = QString(path.trimmed()).replace(QLatin1Char('\\'), QLatin1Char('/'));
    static const QRegularExpression letter(QStringLiteral("^[A-Za-z]:(/|$)"));
    if (letter.match(p).hasMatch())
        return false;
    if (p.isEmpty() || !p.startsWith(QLatin1Char('/')) || p == QLatin1String("/"))
        return true;
    // The last component is the file itself: a missing file is not a missing drive.
    const QStringList parts = QDir::cleanPath(p).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    int depth = 0;
    if (parts.at(0) == QLatin1String("media"))
        depth = 3;
    else if (parts.size() > 1 && parts.at(0) == QLatin1String("run") && parts.at(1) == QLatin1String("media"))
        depth = 4;
    else if (parts.at(0) == QLatin1String("mnt"))
        depth = 2;
    // At most the folders above the last component are checked. "/media/u/STICK/a.jpg" has four
    // parts, so depth stays 3 and "/media/u/STICK" must exist; "/mnt/a.jpg" drops to 1 and counts
    // as present.
    depth = std::min<int>(depth, static_cast<int>(parts.size()) - 1);
    if (depth <= 1)
        return true;
    return QFileInfo(QLatin1Char('/') + parts.mid(0, depth).join(QLatin1Char('/'))).isDir();
}

} // namespace vl
