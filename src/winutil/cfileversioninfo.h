#pragma once

#include <QString>
#include <array>

namespace vl {

// The version block of a Windows program or library file (a media folder can hold them): version numbers,
// flags, target system and type as display texts, and the string table. Linux programs carry no such block:
// for them, and for any file that is not a readable Windows image, Available is false.
class CFileVersionInfo
{
public:
    static constexpr int EntryCount = 15;

    QString FullPathName() const { return m_fullPathName; }
    void setFullPathName(const QString &name);

    bool Available() const { return m_available; }
    QString FileFlags() const { return m_fileFlags; }
    QString FileOS() const { return m_fileOS; }
    QString FileType() const { return m_fileType; }
    QString FileSubType() const { return m_fileSubType; }
    QString VerFile() const { return m_verFile; }
    QString VerProduct() const { return m_verProduct; }
    QString VerStructure() const { return m_verStructure; }

    static QString PredefinedName(qint32 index);
    QString PredefinedValue(qint32 index) const;

    QString Comments() const { return m_values[1]; }
    QString CompanyName() const { return m_values[2]; }
    QString FileDescription() const { return m_values[3]; }
    QString FileVersion() const { return m_values[4]; }
    QString InternalName() const { return m_values[5]; }
    QString Language() const { return m_values[0]; }
    QString LegalCopyright() const { return m_values[6]; }
    QString LegalTrademarks() const { return m_values[7]; }
    QString OriginalFilename() const { return m_values[8]; }
    QString ProductName() const { return m_values[9]; }
    QString ProductVersion() const { return m_values[10]; }
    QString PrivateBuild() const { return m_values[11]; }
    QString SpecialBuild() const { return m_values[12]; }

    void Refresh();

    // "major.minor.build+revision" as the version tab shows it, from the two version double words.
    static QString formatVersion(quint32 high, quint32 low);
    // The display name of a Windows language id ("English (United States)"); empty when unknown.
    static QString languageName(quint16 langId);

private:
    QString m_fullPathName;
    bool m_available = false;
    QString m_fileFlags;
    QString m_fileOS;
    QString m_fileType;
    QString m_fileSubType;
    QString m_verFile;
    QString m_verProduct;
    QString m_verStructure;
    std::array<QString, EntryCount> m_values;
};

} // namespace vl
