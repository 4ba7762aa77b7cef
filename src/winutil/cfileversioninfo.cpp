/*
 * Extracts the version information of a Windows program file without Windows, by reading its
 * version resource. Setting a path runs Refresh, which fetches the resource block and decodes its
 * two independent parts: the binary fixed part with version numbers, flags and types, and the
 * string table with texts such as the company name. The string table is found through the language
 * and code page given in the translation entry. Texts are kept in m_values under the same index as
 * the Entries table, which PredefinedName and PredefinedValue share.
 */
#include "winutil/cfileversioninfo.h"

#include "platform/files/regularfile.h"
#include "winutil/peversionresource.h"

#include <QDir>
#include <QFile>
#include <QLocale>

namespace vl {

namespace {

// Pairs the label shown to the user with the name under which the string table stores the text. A
// null key marks Language, which is worked out from the translation entry instead of being looked
// up.
struct Entry
{
    const char *display;
    const char *key;
};

// The position is the public index and the slot in m_values. Refresh relies on Language being 0
// and Company Name being 2, and ReadOrder covers the other thirteen, so a new or moved entry means
// changing those too.
constexpr Entry Entries[CFileVersionInfo::EntryCount] = {
    {"Language", nullptr},
    {"Comments", "Comments"},
    {"Company Name", "CompanyName"},
    {"File Description", "FileDescription"},
    {"File Version", "FileVersion"},
    {"Internal Name", "InternalName"},
    {"Legal Copyright", "LegalCopyright"},
    {"Legal Trademarks", "LegalTrademarks"},
    {"Original Filename", "OriginalFilename"},
    {"Product Name", "ProductName"},
    {"Product Version", "ProductVersion"},
    {"Private Build", "PrivateBuild"},
    {"Special Build", "SpecialBuild"},
    {"LegalTrademarks1", "LegalTrademarks1"},
    {"LegalTrademarks2", "LegalTrademarks2"},
};

// Reading order after CompanyName, which decides the table to use.
constexpr int ReadOrder[] = {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};

// Assembles the number byte by byte, so it does not depend on the machine's byte order or on
// alignment: the bytes 34 12 00 00 give 0x1234. The caller must make sure that four bytes exist at
// the offset.
quint32 le32(const QByteArray &b, int o)
{
    const auto *p = reinterpret_cast<const uchar *>(b.constData() + o);
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

// Four capital hex digits with leading zeros, as used in the string table names: 0x409 gives
// "0409".
QString hex4(quint32 v)
{
    return QStringLiteral("%1").arg(v & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper();
}

// The bytes of a file that can hold a version block; big files are mapped, not read.
std::optional<QByteArray> readVersionBlock(const QString &path)
{
    QFile f;
    // Anything that cannot be opened as a regular file, or is shorter than 64 bytes, counts as
    // having no version block.
    if (RegularFile::open(path, f) != RegularFile::Status::Ok || f.size() < 64)
        return std::nullopt;
    // The resource is extracted while the mapping is still valid, and the mapping is released
    // afterwards. If mapping fails, the whole file is read instead.
    if (uchar *mapped = f.map(0, f.size())) {
        auto res = pe::versionResource(QByteArrayView(reinterpret_cast<const char *>(mapped), f.size()));
        f.unmap(mapped);
        return res;
    }
    return pe::versionResource(f.readAll());
}

} // namespace

// An empty name leaves the current file set; any other is made absolute and cleaned, then read at
// once.
void CFileVersionInfo::setFullPathName(const QString &name)
{
    if (name.isEmpty())
        return;
    m_fullPathName = QDir::cleanPath(QDir::current().absoluteFilePath(name));
    Refresh();
}

// The label for an index from 0 to EntryCount - 1; outside that range the result is an empty
// string, as in PredefinedValue.
QString CFileVersionInfo::PredefinedName(qint32 index)
{
    if (index < 0 || index >= EntryCount)
        return {};
    return QString::fromLatin1(Entries[index].display);
}

QString CFileVersionInfo::PredefinedValue(qint32 index) const
{
    if (index < 0 || index >= EntryCount)
        return {};
    return m_values[size_t(index)];
}

// Formats the four 16-bit parts packed in two numbers. High 0x00050001 with low 0x00000A28 gives
// "5.01.2600"; the second part always has at least two digits.
QString CFileVersionInfo::formatVersion(quint32 high, quint32 low)
{
    const quint32 build = low >> 16;
    const quint32 revision = low & 0xFFFF;
    QString text = QString::number(high >> 16) + QLatin1Char('.')
                 + QStringLiteral("%1").arg(high & 0xFFFF, 2, 10, QLatin1Char('0')) + QLatin1Char('.');
    // With an upper half of zero the lower half stands alone, padded to four digits. Otherwise
    // both halves are joined with two digits each: low 0x00020003 gives "0203".
    if (build == 0)
        return text + QStringLiteral("%1").arg(revision, 4, 10, QLatin1Char('0'));
    return text + QStringLiteral("%1%2").arg(build, 2, 10, QLatin1Char('0')).arg(revision, 2, 10, QLatin1Char('0'));
}

// Turns a Windows language id into text such as "English (United States)" for 0x0409. Zero means
// language neutral, and an id that is not in the table gives an empty string.
QString CFileVersionInfo::languageName(quint16 langId)
{
    if (langId == 0)
        return QStringLiteral("Language Neutral");
    struct Lcid
    {
        quint16 id;
        QLocale::Language language;
        QLocale::Territory territory;
    };
    // The low ten bits of an id name the language and the upper bits its regional form, so 0x0407,
    // 0x0807 and 0x0C07 are all German. The full id has to match.
    static const Lcid table[] = {
        {0x0401, QLocale::Arabic, QLocale::SaudiArabia},    {0x0402, QLocale::Bulgarian, QLocale::Bulgaria},
        {0x0403, QLocale::Catalan, QLocale::Spain},         {0x0404, QLocale::Chinese, QLocale::Taiwan},
        {0x0405, QLocale::Czech, QLocale::CzechRepublic},   {0x0406, QLocale::Danish, QLocale::Denmark},
        {0x0407, QLocale::German, QLocale::Germany},        {0x0408, QLocale::Greek, QLocale::Greece},
        {0x0409, QLocale::English, QLocale::UnitedStates},  {0x040A, QLocale::Spanish, QLocale::Spain},
        {0x040B, QLocale::Finnish, QLocale::Finland},       {0x040C, QLocale::French, QLocale::France},
        {0x040D, QLocale::Hebrew, QLocale::Israel},         {0x040E, QLocale::Hungarian, QLocale::Hungary},
        {0x040F, QLocale::Icelandic, QLocale::Iceland},     {0x0410, QLocale::Italian, QLocale::Italy},
        {0x0411, QLocale::Japanese, QLocale::Japan},        {0x0412, QLocale::Korean, QLocale::SouthKorea},
        {0x0413, QLocale::Dutch, QLocale::Netherlands},     {0x0414, QLocale::NorwegianBokmal, QLocale::Norway},
        {0x0415, QLocale::Polish, QLocale::Poland},         {0x0416, QLocale::Portuguese, QLocale::Brazil},
        {0x0418, QLocale::Romanian, QLocale::Romania},      {0x0419, QLocale::Russian, QLocale::Russia},
        {0x041A, QLocale::Croatian, QLocale::Croatia},      {0x041B, QLocale::Slovak, QLocale::Slovakia},
        {0x041D, QLocale::Swedish, QLocale::Sweden},        {0x041E, QLocale::Thai, QLocale::Thailand},
        {0x041F, QLocale::Turkish, QLocale::Turkey},        {0x0422, QLocale::Ukrainian, QLocale::Ukraine},
        {0x0424, QLocale::Slovenian, QLocale::Slovenia},    {0x0425, QLocale::Estonian, QLocale::Estonia},
        {0x0426, QLocale::Latvian, QLocale::Latvia},        {0x0427, QLocale::Lithuanian, QLocale::Lithuania},
        {0x0804, QLocale::Chinese, QLocale::China},         {0x0807, QLocale::German, QLocale::Switzerland},
        {0x0809, QLocale::English, QLocale::UnitedKingdom}, {0x080A, QLocale::Spanish, QLocale::Mexico},
        {0x080C, QLocale::French, QLocale::Belgium},        {0x0810, QLocale::Italian, QLocale::Switzerland},
        {0x0813, QLocale::Dutch, QLocale::Belgium},         {0x0816, QLocale::Portuguese, QLocale::Portugal},
        {0x0C07, QLocale::German, QLocale::Austria},        {0x0C09, QLocale::English, QLocale::Australia},
        {0x0C0A, QLocale::Spanish, QLocale::Spain},         {0x0C0C, QLocale::French, QLocale::Canada},
        {0x1009, QLocale::English, QLocale::Canada},        {0x100C, QLocale::French, QLocale::Switzerland},
    };
    for (const Lcid &l : table)
        if (l.id == langId)
            return QLocale::languageToString(l.language) + QStringLiteral(" (")
                 + QLocale::territoryToString(l.territory) + QLatin1Char(')');
    return {};
}

// Reads the file again. Without a version block only m_available is cleared and the texts keep
// their last values, so availability has to be checked before using them.
void CFileVersionInfo::Refresh()
{
    const std::optional<QByteArray> res = readVersionBlock(m_fullPathName);
    if (!res) {
        m_available = false;
        return;
    }
    m_available = true;

    // Without a readable fixed part its texts stay as they were; the string table does not depend on it.
    const auto fixed = pe::queryValue(*res, QStringLiteral("\\"));
    // Size and signature are checked before any field is used. The last field read below ends at
    // byte 44, well inside the required 52.
    if (fixed && fixed->size() >= 52 && le32(*fixed, 0) == 0xFEEF04BDu) {
        const quint32 structure = le32(*fixed, 4);
        // The upper half is the major and the lower half the minor number: 0x00010000 gives "1.0".
        m_verStructure = QString::number(structure >> 16) + QLatin1Char('.') + QString::number(structure & 0xFFFF);
        // Each version is stored as two numbers, the more significant one first: the file's at
        // offsets 8 and 12, the product's at 16 and 20.
        m_verFile = formatVersion(le32(*fixed, 8), le32(*fixed, 12));
        m_verProduct = formatVersion(le32(*fixed, 16), le32(*fixed, 20));

        const quint32 flags = le32(*fixed, 28);
        static const char *const words[] = {"Debug ", "PreRel ", "Patched ", "Private ", "Info ", "Special "};
        QString text;
        // Bit n adds word n, so flags of 3 give "Debug PreRel". Each word brings its own trailing
        // space, and the last one is trimmed.
        for (int bit = 0; bit < 6; ++bit)
            if (flags & (1u << bit))
                text += QLatin1String(words[bit]);
        m_fileFlags = text.trimmed();

        // The value is compared as a whole; a combination that is not listed is shown as
        // "Unknown".
        switch (le32(*fixed, 32)) {
        case 0x10001:
            m_fileOS = QStringLiteral("DOS-Win16");
            break;
        case 0x10004:
            m_fileOS = QStringLiteral("DOS-Win32");
            break;
        case 0x20002:
            m_fileOS = QStringLiteral("OS/2-16 PM-16");
            break;
        case 0x30003:
            m_fileOS = QStringLiteral("OS/2-16 PM-32");
            break;
        case 0x40004:
            m_fileOS = QStringLiteral("NT-Win32");
            break;
        default:
            m_fileOS = QStringLiteral("Unknown");
        }

        const quint32 type = le32(*fixed, 36);
        const quint32 subType = le32(*fixed, 40);
        // Indexed by the type number, with null for numbers that have no name. The range is tested
        // before the lookup, so 0, 6 and anything from 8 up give "Unknown".
        static const char *const types[] = {nullptr, "Application", "DLL", "Driver", "Font", "VxD", nullptr, "Lib"};
        m_fileType = (type < 8 && types[type]) ? QLatin1String(types[type]) : QStringLiteral("Unknown");
        static const char *const drivers[] = {"Unknown",     "Printer drv", "Keyboard drv", "Language drv",
                                              "Display drv", "Mouse drv",   "Network drv",  "System drv",
                                              "Installable", "Sound drv",   "Comm drv"};
        static const char *const fonts[] = {nullptr, "Raster Font", "Vector Font", "TrueType Font"};
        // The same subtype number means different things by type: 3 is "Language drv" for a driver
        // and "TrueType Font" for a font. The bounds match the lengths of the two tables.
        if (type == 3 && subType < 11)
            m_fileSubType = QLatin1String(drivers[subType]);
        else if (type == 4 && subType >= 1 && subType < 4)
            m_fileSubType = QLatin1String(fonts[subType]);
    }

    const auto translation = pe::queryValue(*res, QStringLiteral("\\VarFileInfo\\Translation"));
    // Without a language and code page the name of the string table cannot be built, so no texts
    // are read.
    if (!translation || translation->size() < 4)
        return;
    // Only the first language and code page pair is used. The bytes 09 04 B0 04 read as
    // 0x04B00409: language 0409 in the low half, code page 04B0 in the high half, which leads to
    // the table "040904B0".
    const quint32 first = le32(*translation, 0);
    const quint32 language = first & 0xFFFF;
    const quint32 codePage = first >> 16;
    m_values[0] = languageName(quint16(language));

    QString prefix = QStringLiteral("\\StringFileInfo\\") + hex4(language) + hex4(codePage) + QLatin1Char('\\');
    m_values[2] = pe::queryText(*res, prefix + QStringLiteral("CompanyName"));
    // The company name serves as a probe for the right table. If the declared language has none,
    // US English with the same code page is tried, and the prefix changes only when that finds a
    // name; otherwise the remaining texts still come from the declared table.
    if (m_values[2].isEmpty()) {
        const QString english = QStringLiteral("\\StringFileInfo\\0409") + hex4(codePage) + QLatin1Char('\\');
        m_values[2] = pe::queryText(*res, english + QStringLiteral("CompanyName"));
        if (!m_values[2].isEmpty())
            prefix = english;
    }
    // Runs last because it depends on the prefix settled above, so that all these texts come from
    // one table.
    for (int index : ReadOrder)
        m_values[size_t(index)] = pe::queryText(*res, prefix + QLatin1String(Entries[index].key));
}

} // namespace vl
