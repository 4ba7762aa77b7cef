/*
 * Holds a snapshot of one file behind Windows-style accessors. Getters return stored fields and
 * never touch the disk; setFullPathName and Refresh fill them. The attribute setters all go
 * through setBit to setAttributes, and the time setters through setTime, so each successful change
 * ends in a new reading of the file.
 */
#pragma once

#include <QDateTime>
#include <QIcon>
#include <QLocale>
#include <QString>

namespace vl {

// One file's names, type, sizes, times and attributes, read in one pass when the file is set. Windows
// attributes map to their Linux meaning: read-only is "not writable", hidden is a leading dot; system,
// archive, temporary and compressed have none. Linux has no 8.3 names, so the short names are the long ones.
class CFileInfo
{
public:
    // Attribute bits with the Windows values, combined by OR in m_attributes. A hidden folder, for
    // instance, is 2 + 16 = 18.
    static constexpr qint32 ATTR_READONLY = 1;
    static constexpr qint32 ATTR_HIDDEN = 2;
    static constexpr qint32 ATTR_SYSTEM = 4;
    static constexpr qint32 ATTR_DIRECTORY = 16;
    static constexpr qint32 ATTR_ARCHIVE = 32;
    // Never combined with other bits by Refresh; it means that none of them applies.
    static constexpr qint32 ATTR_NORMAL = 128;
    static constexpr qint32 ATTR_TEMPORARY = 256;
    static constexpr qint32 ATTR_COMPRESSED = 2048;

    QString FullPathName() const { return m_fullPathName; }
    void setFullPathName(const QString &name);

    QString Filename() const { return m_filename; }
    QString FilePath() const { return m_filePath; }
    QString FileExtension() const { return m_fileExtension; }
    QString ShortPathName() const { return m_shortPathName; }
    // The file name in capitals; the short path name keeps the spelling of the full one.
    QString ShortName() const { return m_shortName; }
    QString ShortPath() const { return m_shortPath; }
    QString DisplayName() const { return m_displayName; }
    QString TypeName() const { return m_typeName; }
    bool FileExists() const { return m_fileExists; }
    bool PathExists() const { return m_pathExists; }

    qint64 Size() const { return m_size; }
    // The low 32 bits as a signed number, so sizes from 2 GiB up can look negative: 3,000,000,000
    // gives -1294967296. Use Size() for the real value, or combine this as unsigned with
    // FileSizeHigh().
    qint32 FileSize() const { return qint32(quint32(quint64(m_size) & 0xFFFFFFFFu)); }
    // The upper 32 bits: a file of 5,368,709,120 bytes gives 1 here and 1073741824 in FileSize().
    qint32 FileSizeHigh() const { return qint32(quint64(m_size) >> 32); }
    // Never larger than Size(); it is smaller only when the file occupies less space than its
    // length.
    qint64 CompressedSize() const { return m_compressedSize; }
    qint32 CompressedFileSize() const { return qint32(quint32(quint64(m_compressedSize) & 0xFFFFFFFFu)); }
    qint32 CompressedFileSizeHigh() const { return qint32(quint64(m_compressedSize) >> 32); }

    QDateTime CreationTime() const { return m_creationTime; }
    void setCreationTime(const QDateTime &t);
    QDateTime LastAccessTime() const { return m_lastAccessTime; }
    void setLastAccessTime(const QDateTime &t);
    QDateTime ModifyTime() const { return m_modifyTime; }
    void setModifyTime(const QDateTime &t);

    qint32 Attributes() const { return m_attributes; }
    void setAttributes(qint32 value);
    bool attrReadOnly() const { return m_attributes & ATTR_READONLY; }
    void setAttrReadOnly(bool on) { setBit(ATTR_READONLY, on); }
    bool attrHidden() const { return m_attributes & ATTR_HIDDEN; }
    // Hidden follows from the file's name, so setting it leaves the file alone and the next
    // Refresh restores the real state.
    void setAttrHidden(bool on) { setBit(ATTR_HIDDEN, on); }
    bool attrSystem() const { return m_attributes & ATTR_SYSTEM; }
    void setAttrSystem(bool on) { setBit(ATTR_SYSTEM, on); }
    bool attrArchive() const { return m_attributes & ATTR_ARCHIVE; }
    void setAttrArchive(bool on) { setBit(ATTR_ARCHIVE, on); }
    bool attrTemporary() const { return m_attributes & ATTR_TEMPORARY; }
    // Accepted without effect, as is setAttrCompressed, since neither attribute can be stored
    // here.
    void setAttrTemporary(bool) {}
    bool attrCompressed() const { return m_attributes & ATTR_COMPRESSED; }
    void setAttrCompressed(bool) {}

    QIcon hIcon() const { return m_icon; }

    void Refresh();

    static QString FormatFileDate(const QDateTime &dt, const QLocale &locale = QLocale());
    static QString FormatFileSize(qint64 size, const QLocale &locale = QLocale());

private:
    void setBit(qint32 bit, bool on);
    // Returns false when the file could not be changed; the public time setters do not pass this
    // on.
    bool setTime(QFileDevice::FileTime which, const QDateTime &t);

    QString m_fullPathName;
    QString m_filename;
    QString m_filePath;
    QString m_fileExtension;
    QString m_shortPathName;
    QString m_shortName;
    QString m_shortPath;
    QString m_displayName;
    QString m_typeName;
    // False until a Refresh finds the file; until then the time and attribute setters do nothing.
    bool m_fileExists = false;
    bool m_pathExists = false;
    qint64 m_size = 0;
    qint64 m_compressedSize = 0;
    QDateTime m_creationTime;
    QDateTime m_lastAccessTime;
    QDateTime m_modifyTime;
    // Zero means that no file has been read yet, since an existing file has at least ATTR_NORMAL.
    qint32 m_attributes = 0;
    QIcon m_icon;
};

} // namespace vl
