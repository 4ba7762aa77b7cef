#pragma once

#include "platform/devices/drives.h"
#include "platform/devices/icdrom.h"

#include <QByteArray>

namespace vl {

// The optical drives of a Linux machine: /dev/sr*, the mount table, and the table of contents read with
// the CD-ROM ioctls. The folders are parameters so tests can point them at a temporary tree.
class LinuxCdRom final : public ICdRom
{
public:
    explicit LinuxCdRom(QString devDir = QStringLiteral("/dev"), QString mountsFile = QStringLiteral("/proc/mounts"));

    QList<CdRomDrive> drives() override;
    std::optional<CdToc> readToc(const QString &drive) override;

    using Mount = MountEntry;
    // Lines of /proc/mounts; blanks and other special characters come octal-escaped ("\040").
    static QList<Mount> parseMounts(const QByteArray &text) { return ParseMountTable(text); }

    // The device file a drive text names, "" when it names none.
    QString deviceFor(const QString &drive) const;

    // Reads the table of contents straight from a device file.
    static std::optional<CdToc> readDeviceToc(const QString &device);

private:
    QList<Mount> mounts() const;
    QString volumeLabel(const QString &device) const;

    QString m_devDir;
    QString m_mountsFile;
};

} // namespace vl
