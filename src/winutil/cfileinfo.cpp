/*
 * Reads a file's metadata into the object's fields and writes back the few items Linux allows to
 * be changed. Setting a path leads to Refresh, which fills all fields from one look at the disk;
 * the getters return only those stored values. The setters for times and attributes change the
 * file first and then call Refresh, so the fields show what the file system really kept. The two
 * static formatters need no file.
 */
#include "winutil/cfileinfo.h"

#include "winutil/fileicons.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace vl {

// An empty name is ignored and the current file stays set. A relative name is resolved against the
// working directory, and parts such as ".." are folded: "/a/../b.txt" becomes "/b.txt".
void CFileInfo::setFullPathName(const QString &name)
{
    if (name.isEmpty())
        return;
    m_fullPathName = QDir::cleanPath(QDir::current().absoluteFilePath(name));
    Refresh();
}

// For a missing file only m_fileExists is cleared; the other fields keep their last values, so
// FileExists() has to be checked first.
void CFileInfo::Refresh()
{
    QFileInfo fi(m_fullPathName);
    // Makes each query go to the disk, so that changes just made by the setters are seen.
    fi.setCaching(false);
    if (!fi.exists()) {
        m_fileExists = false;
        return;
    }
    m_fileExists = true;
    m_pathExists = true;

    qint32 attrs = 0;
    // The owner's write permission, as file managers show it (root may write anyway).
    if (!(fi.permissions() & QFile::WriteOwner))
        attrs |= ATTR_READONLY;
    if (fi.fileName().startsWith(QLatin1Char('.')))
        attrs |= ATTR_HIDDEN;
    if (fi.isDir())
        attrs |= ATTR_DIRECTORY;
    // ATTR_NORMAL is used only when no other bit applies: a hidden read-only file gives 2 + 1 = 3,
    // a plain one 128.
    m_attributes = attrs == 0 ? ATTR_NORMAL : attrs;

    m_size = fi.isDir() ? 0 : fi.size();
    // Allocated blocks tell the size on disk; a sparse or compressing file system stores less than the size.
    m_compressedSize = m_size;
    struct stat st
    {};
    if (::stat(QFile::encodeName(m_fullPathName).constData(), &st) == 0) {
        // st_blocks counts units of 512 bytes. A 10000-byte file with 8 blocks occupies 4096,
        // which is reported; a 100-byte file with 8 blocks keeps 100, because rounding up to whole
        // blocks is not wanted here.
        const qint64 onDisk = qint64(st.st_blocks) * 512;
        if (onDisk < m_size)
            m_compressedSize = onDisk;
    }

    // Converts to local time and cuts the milliseconds, giving the whole seconds that setTime also
    // writes. An invalid time passes through unchanged.
    auto toSecond = [](QDateTime t) {
        if (!t.isValid())
            return t;
        t = t.toLocalTime();
        return t.addMSecs(-t.time().msec());
    };
    const QDateTime birth = fi.birthTime();
    // Not every file system records a birth time; the last metadata change then stands in for it.
    m_creationTime = toSecond(birth.isValid() ? birth : fi.metadataChangeTime());
    m_lastAccessTime = toSecond(fi.lastRead());
    m_modifyTime = toSecond(fi.lastModified());

    m_filename = fi.fileName();
    m_filePath = fi.absolutePath();
    // The root directory already ends in a slash; elsewhere one is added so that path plus name
    // gives the full path.
    if (!m_filePath.endsWith(QLatin1Char('/')))
        m_filePath += QLatin1Char('/');
    m_fullPathName = m_filePath + m_filename;

    // Only the part after the last dot counts: "a.tar.gz" gives "gz", and a name without a dot
    // gives an empty extension.
    const qsizetype dot = m_filename.lastIndexOf(QLatin1Char('.'));
    m_fileExtension = dot < 0 ? QString() : m_filename.mid(dot + 1);

    m_shortName = m_filename.toUpper();
    m_shortPathName = m_fullPathName;
    m_shortPath = m_shortPathName.left(m_shortPathName.size() - m_shortName.size());

    FileShellInfo info;
    if (queryFileInfo(m_fullPathName, info)) {
        m_icon = info.icon;
        m_displayName = info.displayName;
        m_typeName = info.typeName;
    }
    // Without a type from the system one is built from the extension: "txt" gives "TXT File", no
    // extension just "File".
    if (m_typeName.trimmed().isEmpty()) {
        const QString ext = m_fileExtension.trimmed().toUpper();
        m_typeName = ext.isEmpty() ? QStringLiteral("File") : ext + QStringLiteral(" File");
    }
}

// Sets one time stamp, cut to whole seconds, and returns whether that worked. A missing file, an
// invalid time or a failed open changes nothing.
bool CFileInfo::setTime(QFileDevice::FileTime which, const QDateTime &t)
{
    if (!m_fileExists || !t.isValid())
        return false;
    QDateTime local = t;
    local.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    QFile f(m_fullPathName);
    // Times are set through a handle; a folder opens read-only on Linux, which is enough for this.
    if (!f.open(QFileInfo(m_fullPathName).isDir() ? QIODevice::ReadOnly : QIODevice::ReadWrite))
        return false;
    const bool ok = f.setFileTime(local, which);
    f.close();
    if (ok)
        Refresh();
    return ok;
}

void CFileInfo::setCreationTime(const QDateTime &t)
{
    // Linux keeps no settable creation time.
    setTime(QFileDevice::FileBirthTime, t);
}

void CFileInfo::setLastAccessTime(const QDateTime &t)
{
    setTime(QFileDevice::FileAccessTime, t);
}

void CFileInfo::setModifyTime(const QDateTime &t)
{
    setTime(QFileDevice::FileModificationTime, t);
}

// Applies a changed attribute mask. Only the read-only bit reaches the disk; other changed bits
// are dropped when Refresh rebuilds the mask from the file.
void CFileInfo::setAttributes(qint32 value)
{
    if (value == m_attributes || !m_fileExists)
        return;
    // Only read-only has a Linux meaning that can be set: the write permissions.
    if (bool(value & ATTR_READONLY) != bool(m_attributes & ATTR_READONLY)) {
        QFile::Permissions p = QFile::permissions(m_fullPathName);
        // Read-only takes the write permission from everybody, while clearing it gives it back to
        // the owner alone, so group and others do not gain access.
        if (value & ATTR_READONLY)
            p &= ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther);
        else
            p |= QFile::WriteOwner | QFile::WriteUser;
        if (!QFile::setPermissions(m_fullPathName, p))
            return;
    }
    Refresh();
}

void CFileInfo::setBit(qint32 bit, bool on)
{
    // Changes one bit and keeps the rest: 128 with ATTR_READONLY switched on gives 129.
    setAttributes(on ? (m_attributes | bit) : (m_attributes & ~bit));
}

QString CFileInfo::FormatFileDate(const QDateTime &dt, const QLocale &locale)
{
    return locale.toString(dt.date(), QLocale::LongFormat) + QLatin1Char(' ')
         + locale.toString(dt.time(), QLocale::LongFormat);
}

// Writes a size with about three significant figures, followed by the exact byte count. 1536 bytes
// become "1.50KB (1,536 bytes)" in an English locale; below 1024 only the byte count is given.
QString CFileInfo::FormatFileSize(qint64 size, const QLocale &locale)
{
    QLocale grouped = locale;
    grouped.setNumberOptions(QLocale::DefaultNumberOptions);
    QLocale loc = locale; // the unit figure has no thousands separator
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString bytes = grouped.toString(size);
    if (size < 1024)
        return bytes + QStringLiteral(" bytes");
    // The whole number of kilobytes picks the unit and decimals. Units change at 1000, not 1024,
    // so the figure stays short: 1,024,000 bytes are exactly 1000 KB and appear as 0.98MB.
    const qint64 k = size / 1024;
    const double kb = double(size) / 1024.0;
    const double mb = double(size) / 1048576.0;
    QString number;
    if (k < 10)
        number = loc.toString(kb, 'f', 2) + QStringLiteral("KB");
    else if (k < 100)
        number = loc.toString(kb, 'f', 1) + QStringLiteral("KB");
    else if (k < 1000)
        number = loc.toString(kb, 'f', 0) + QStringLiteral("KB");
    else if (k < 10000)
        number = loc.toString(mb, 'f', 2) + QStringLiteral("MB");
    else if (k < 100000)
        number = loc.toString(mb, 'f', 1) + QStringLiteral("MB");
    else if (k < 1000000)
        number = loc.toString(mb, 'f', 0) + QStringLiteral("MB");
    else
        number = loc.toString(mb / 1024.0, 'f', 2) + QStringLiteral("GB");
    return number + QStringLiteral(" (") + bytes + QStringLiteral(" bytes)");
}

} // namespace vl
