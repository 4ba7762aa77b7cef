/*
 * Finds the optical drives and reads an audio disc's table of contents through the kernel's CD-ROM
 * ioctls. drives() joins the device nodes with the mount table and adds a label to each. readToc()
 * goes the other way: deviceFor turns the user's text back into a device, and readDeviceToc
 * queries it. Device paths are compared in canonical form, so links and direct names meet.
 */
#include "platform/devices/linuxcdrom.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace vl {

namespace {

// Frames before LBA 0: the two-second pre-gap every position on an audio CD counts from.
constexpr int kLeadInFrames = 150;

// Owns one open descriptor and closes it at the end of the scope, on early returns too. It cannot
// be copied, since two owners would close the same number twice. O_NONBLOCK lets a drive be opened
// with no disc in it.
class Fd
{
public:
    explicit Fd(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
    {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    bool ok() const { return m_fd >= 0; }

private:
    int m_fd;
};

// Keeps the given text when the path does not exist, so it can still be compared.
QString canonical(const QString &path)
{
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? path : c;
}

} // namespace

LinuxCdRom::LinuxCdRom(QString devDir, QString mountsFile)
    : m_devDir(std::move(devDir)), m_mountsFile(std::move(mountsFile))
{}

QList<LinuxCdRom::Mount> LinuxCdRom::mounts() const
{
    QFile f(m_mountsFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return parseMounts(f.readAll());
}

// Takes "sr0", a device path or a mount point, each with or without a label: "/dev/sr0 (Audio CD)"
// is cut at the blank before the bracket. Empty means that no existing device was found.
QString LinuxCdRom::deviceFor(const QString &drive) const
{
    QString text = drive.trimmed();
    // The drive lists show "root (label)"; the root is what names the drive.
    if (const qsizetype p = text.indexOf(QStringLiteral(" (")); p > 0 && text.endsWith(u')'))
        text = text.left(p).trimmed();
    if (text.isEmpty())
        return {};

    QString path;
    if (!text.contains(u'/'))
        path = m_devDir + u'/' + text; // "sr0"
    else
        path = QDir::cleanPath(text);

    // The closing slash keeps a folder whose name merely begins like the device folder from
    // passing as part of it.
    const QString devPrefix = QDir::cleanPath(m_devDir) + u'/';
    if (!path.startsWith(devPrefix)) {
        // A mount point: the device mounted there.
        QString device;
        for (const Mount &m : mounts()) {
            if (QDir::cleanPath(m.mountPoint) == path)
                device = m.device; // the last mount on a folder is the one in effect
        }
        if (device.isEmpty())
            return {};
        path = device;
    }
    if (!QFileInfo::exists(path))
        return {};
    return canonical(path);
}

// device must already be canonical, as drives() passes it, because the link targets are compared
// with it in that form.
QString LinuxCdRom::volumeLabel(const QString &device) const
{
    {
        Fd fd(device);
        if (fd.ok()) {
            const int status = ::ioctl(fd.get(), CDROM_DISC_STATUS, 0);
            // Audio is asked first: such a disc has no volume label of its own, and a mixed one is
            // to show as audio as well.
            if (status == CDS_AUDIO || status == CDS_MIXED)
                return QStringLiteral("Audio CD");
        }
    }
    QDir byLabel(m_devDir + QStringLiteral("/disk/by-label"));
    const QFileInfoList links = byLabel.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &link : links) {
        if (canonical(link.absoluteFilePath()) == device)
            return UnescapeLabelLink(link.fileName());
    }
    return {};
}

QList<CdRomDrive> LinuxCdRom::drives()
{
    QDir dev(m_devDir);
    QStringList names = dev.entryList({QStringLiteral("sr*")}, QDir::Files | QDir::System);
    static const QRegularExpression srN(QStringLiteral("^sr(\\d+)$"));
    // The "sr*" pattern also lets names without a pure number through; they must go before the
    // sort, which reads the digits.
    names.erase(std::remove_if(names.begin(), names.end(), [](const QString &n) { return !srN.match(n).hasMatch(); }),
                names.end());
    // Sorted by number, so sr10 comes after sr2 and not before it.
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.mid(2).toInt() < b.mid(2).toInt(); });

    const QList<Mount> table = mounts();
    QList<CdRomDrive> result;
    for (const QString &n : names) {
        CdRomDrive d;
        d.device = canonical(dev.filePath(n));
        for (const Mount &m : table) {
            if (canonical(m.device) == d.device)
                d.mountPoint = m.mountPoint;
        }
        d.label = volumeLabel(d.device);
        result.append(d);
    }
    return result;
}

std::optional<CdToc> LinuxCdRom::readToc(const QString &drive)
{
    const QString device = deviceFor(drive);
    if (device.isEmpty())
        return std::nullopt;
    return readDeviceToc(device);
}

// All or nothing: one failed query discards the whole table, so a returned one has a start for
// each track from first to last.
std::optional<CdToc> LinuxCdRom::readDeviceToc(const QString &device)
{
    Fd fd(device);
    if (!fd.ok())
        return std::nullopt;

    cdrom_tochdr hdr{};
    if (::ioctl(fd.get(), CDROMREADTOCHDR, &hdr) != 0)
        return std::nullopt;
    // A CD numbers its tracks from 1 to 99; anything else is an unusable answer.
    if (hdr.cdth_trk0 < 1 || hdr.cdth_trk1 < hdr.cdth_trk0 || hdr.cdth_trk1 > 99)
        return std::nullopt;

    bool audio = false;
    // Besides returning the start, this sets audio once a track without the data flag is seen. The
    // lead-out is left out of that test, as it is no track.
    auto entry = [&](int track) -> std::optional<int> {
        cdrom_tocentry e{};
        e.cdte_track = static_cast<__u8>(track);
        e.cdte_format = CDROM_LBA;
        if (::ioctl(fd.get(), CDROMREADTOCENTRY, &e) != 0)
            return std::nullopt;
        if (track != CDROM_LEADOUT && !(e.cdte_ctrl & CDROM_DATA_TRACK))
            audio = true;
        // The drive counts from LBA 0, CdToc from the start of the disc: a first track at LBA 0
        // becomes 150.
        return e.cdte_addr.lba + kLeadInFrames;
    };

    CdToc toc;
    toc.firstTrack = hdr.cdth_trk0;
    toc.lastTrack = hdr.cdth_trk1;
    for (int t = hdr.cdth_trk0; t <= hdr.cdth_trk1; ++t) {
        const auto start = entry(t);
        if (!start)
            return std::nullopt;
        toc.trackStarts.append(*start);
    }
    const auto leadOut = entry(CDROM_LEADOUT);
    // audio is only settled after the loop has asked for every track.
    if (!leadOut || !audio) // a data disc is no audio CD
        return std::nullopt;
    toc.leadOut = *leadOut;
    return toc;
}

} // namespace vl
