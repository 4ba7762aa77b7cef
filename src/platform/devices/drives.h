#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vl {

// Drives on Linux: mount points stand where drive letters stood. Types come from the mount's file system
// and its block device.

// One mounted file system, as the mount table lists it.
struct MountEntry
{
    QString device;
    QString mountPoint;
    QString fsType;
};

// Where the drive functions read the system's facts; tests point them at files of their own.
struct DriveEnvironment
{
    QString mountsFile = QStringLiteral("/proc/self/mounts");
    QString sysBlock = QStringLiteral("/sys/class/block"); // <dev>/removable, whole disks and partitions
    QString byLabel = QStringLiteral("/dev/disk/by-label");
};
void setDriveEnvironment(const DriveEnvironment &env);
DriveEnvironment driveEnvironment();

QList<MountEntry> MountedFileSystems();
// The mount table's lines; its fields come octal-escaped ("\040" for a blank).
QList<MountEntry> ParseMountTable(const QByteArray &text);
// udev writes unsafe characters of a label link's name as "\xNN".
QString UnescapeLabelLink(const QString &name);

// path, then separator unless path already ends with it, then name.
QString JoinPath(const QString &path, const QString &separator, const QString &name);
// Bytes of the plain files of a folder tree; hidden files and folders and linked folders are not counted.
// count grows by the number of files counted (the caller sets it to 0 first).
qint64 GetFolderSize(const QString &folder, qint64 &count);
// Free bytes of the volume holding path (all free bytes, not only the user's share); total gets its size.
// A path not created yet counts on the volume of its nearest existing folder. 0 when unknown.
qint64 GetDiskFreeSpace(const QString &path, qint64 &total);
// True when the destination's volume has more than the source's size + 100000 bytes free; otherwise says
// "There is not enough space in <destination>." and returns false.
bool CheckFreeSpace(const QString &source, const QString &destination, bool sourceIsFile);
// Optical drives: their mount points (the device for a drive with no disc mounted) and volume labels.
bool GetCdRomDrives(QStringList &roots, QStringList &labels);
// Label of the volume mounted at root (a mount point or a device); "(no label)" when it has none, empty
// when nothing is mounted there.
QString GetVolumeLabel(const QString &root);
// "Removable", "Fixed", "Network", "Cd-Rom", "Ram-disk"; "Unrecognized" for anything that is not a mount
// point.
QString GetDriveTypeName(const QString &path);
// Label of the volume that holds path; "Not available" when it has none.
QString GetVolumeName(const QString &path);
// Whether the drive a path lives on is there: a removable-media mount folder (/media/<user>/<name>,
// /run/media/<user>/<name>, /mnt/<name>) must exist; a path with a Windows drive letter never does.
// Empty and relative paths count as existing.
bool DriveExists(const QString &path);

} // namespace vl
