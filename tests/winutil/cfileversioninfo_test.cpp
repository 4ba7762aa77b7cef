/*
 * Checks that the version block of a Windows executable is found and turned into the texts shown
 * to the user. versionResourceOf builds a block from a VersionFields and peImage wraps it in an
 * image; most tests write that image to a temporary file and read it through CFileVersionInfo,
 * while the last ones hand the bytes straight to the pe functions. Tests of broken input patch
 * finished bytes at fixed offsets, so they depend on the layout these builders produce.
 */
#include "winutil/cfileversioninfo.h"
#include "winutil/peversionresource.h"

#include "support/qtprinters.h"
#include "winutil/pefixture.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vl;
using namespace vl::test;

namespace {

class VersionInfoTest : public ::testing::Test
{
protected:
    QString write(const QString &name, const QByteArray &bytes)
    {
        QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Each call reuses x.exe; WriteOnly truncates it, so no tail of a longer earlier image is left
    // behind.
    CFileVersionInfo read(const QByteArray &bytes)
    {
        CFileVersionInfo info;
        info.setFullPathName(write(QStringLiteral("x.exe"), bytes));
        return info;
    }
    QTemporaryDir dir;
};

struct VersionCase
{
    quint32 ms, ls;
    const char *text;
};

class VersionTextTest : public ::testing::TestWithParam<VersionCase>
{};

TEST_P(VersionTextTest, FormatsTheVersionAsTheVersionTabShowsIt)
{
    EXPECT_EQ(CFileVersionInfo::formatVersion(GetParam().ms, GetParam().ls), QString::fromLatin1(GetParam().text));
}

// The first number splits into major and minor, the minor with at least two digits. The halves of
// the second are written one after the other: 0x17704002 is 6000 and 16386, giving 600016386, and
// 3 and 4 give 0304. A high half of zero is dropped and the low one filled to four digits, so
// 0x0A28 gives 2600 and 5 gives 0005.
INSTANTIATE_TEST_SUITE_P(Versions, VersionTextTest,
                         ::testing::Values(VersionCase{0x00050001, 0x00000A28, "5.01.2600"},
                                           VersionCase{0x00060000, 0x17704002, "6.00.600016386"},
                                           VersionCase{0x00010000, 0x9C400001, "1.00.4000001"},
                                           VersionCase{0x00010002, 0x00000005, "1.02.0005"},
                                           VersionCase{0x00010002, 0x00030004, "1.02.0304"},
                                           VersionCase{0xFFFFFFFF, 0xFFFFFFFF, "65535.65535.6553565535"}));

TEST_F(VersionInfoTest, ReadsFixedPartAndStringTable)
{
    // Both image layouts must lead to the same texts.
    for (bool wide : {false, true}) {
        VersionFields fields;
        // Two flag bits at once, to show that their names are joined with a space.
        fields.flags = 1 | 2;
        fields.strings << std::pair{QStringLiteral("LegalTrademarks2"), QStringLiteral("TM2")};
        CFileVersionInfo info = read(peImage(versionResourceOf(fields), wide));
        ASSERT_TRUE(info.Available()) << "wide " << wide;
        EXPECT_EQ(info.VerFile(), QStringLiteral("1.02.0005"));
        EXPECT_EQ(info.VerProduct(), QStringLiteral("1.02.0304"));
        EXPECT_EQ(info.VerStructure(), QStringLiteral("1.0"));
        EXPECT_EQ(info.FileFlags(), QStringLiteral("Debug PreRel"));
        EXPECT_EQ(info.FileOS(), QStringLiteral("NT-Win32"));
        EXPECT_EQ(info.FileType(), QStringLiteral("Application"));
        EXPECT_EQ(info.Language(), QStringLiteral("English (United States)"));
        EXPECT_EQ(info.CompanyName(), QStringLiteral("Acme Audio"));
        EXPECT_EQ(info.FileDescription(), QStringLiteral("Player"));
        // Entries can also be reached by index: 14 is the string added above, and 2 is the same
        // value as CompanyName().
        EXPECT_EQ(info.PredefinedValue(14), QStringLiteral("TM2"));
        EXPECT_EQ(info.PredefinedValue(2), QStringLiteral("Acme Audio"));
        EXPECT_EQ(info.Comments(), QString());
    }
}

TEST_F(VersionInfoTest, NamesOfTheEntries)
{
    EXPECT_EQ(CFileVersionInfo::PredefinedName(0), QStringLiteral("Language"));
    EXPECT_EQ(CFileVersionInfo::PredefinedName(8), QStringLiteral("Original Filename"));
    EXPECT_EQ(CFileVersionInfo::PredefinedName(13), QStringLiteral("LegalTrademarks1"));
    // Valid indexes run from 0 to 14; the values next to both ends, and one far off, must give an
    // empty text for the name as well as for the value.
    for (int index : {-1, 15, 1000}) {
        EXPECT_EQ(CFileVersionInfo::PredefinedName(index), QString());
        EXPECT_EQ(CFileVersionInfo().PredefinedValue(index), QString());
    }
}

TEST_F(VersionInfoTest, TargetSystemTypeAndSubtypeTexts)
{
    struct Case
    {
        quint32 os, type, subType;
        const char *osText, *typeText, *subText;
    };
    // The target system is named from both halves of the number: 0x10004 is DOS with Win32.
    // 0x40000 has an empty low half and counts as unknown. A subtype has meaning only within its
    // type: 1 is a printer for a driver, while 2 under the unknown type 6 gives no text.
    const Case cases[] = {
        {0x10001, 3, 1, "DOS-Win16", "Driver", "Printer drv"},
        {0x40000, 4, 3, "Unknown", "Font", "TrueType Font"},
        {0x30003, 7, 0, "OS/2-16 PM-32", "Lib", ""},
        {0x10004, 6, 2, "DOS-Win32", "Unknown", ""},
    };
    for (const Case &c : cases) {
        VersionFields fields;
        fields.os = c.os;
        fields.type = c.type;
        fields.subType = c.subType;
        const CFileVersionInfo info = read(peImage(versionResourceOf(fields)));
        EXPECT_EQ(info.FileOS(), QLatin1String(c.osText));
        EXPECT_EQ(info.FileType(), QLatin1String(c.typeText));
        EXPECT_EQ(info.FileSubType(), QLatin1String(c.subText));
    }
}

TEST_F(VersionInfoTest, FallsBackToTheUsEnglishTableWhenTheFirstLanguageHasNone)
{
    VersionFields fields;
    // The translation entry says German, but the strings lie under the US English key. The
    // language shown still follows the translation; only the strings come from the other table.
    fields.language = 0x0407;
    fields.tableKey = QStringLiteral("040904B0");
    const CFileVersionInfo info = read(peImage(versionResourceOf(fields)));
    EXPECT_EQ(info.Language(), QStringLiteral("German (Germany)"));
    EXPECT_EQ(info.CompanyName(), QStringLiteral("Acme Audio"));
    EXPECT_EQ(info.FileDescription(), QStringLiteral("Player"));
}

TEST_F(VersionInfoTest, WithoutTranslationTheStringsStayAsTheyWere)
{
    VersionFields fields;
    // The default block does hold a US English table, yet without a translation entry it is not
    // tried. The version numbers come from the fixed part, which needs no language, so the block
    // still counts as available. The object is new, so strings left as they were are empty.
    fields.withTranslation = false;
    const CFileVersionInfo info = read(peImage(versionResourceOf(fields)));
    EXPECT_TRUE(info.Available());
    EXPECT_EQ(info.VerFile(), QStringLiteral("1.02.0005"));
    EXPECT_EQ(info.CompanyName(), QString());
    EXPECT_EQ(info.Language(), QString());
}

TEST_F(VersionInfoTest, FilesWithoutAVersionBlockAreNotAvailable)
{
    const QByteArray noVersion = [] {
        QByteArray img = peImage(versionResourceOf({}));
        // Resource type 16 becomes type 3 (icons): the image has resources but no version.
        put32(img, 0x400 + 16, 3);
        return img;
    }();
    // The literal is split because a hex escape takes every hex digit that follows: the E of ELF
    // would become part of \x7f.
    const QByteArray elf = QByteArray("\x7f"
                                      "ELF\x02\x01\x01",
                                      7)
                         + QByteArray(200, '\0');
    for (const QByteArray &bytes : {QByteArray(), QByteArray("MZ"), elf, noVersion, QByteArray(5000, 'x')}) {
        CFileVersionInfo info;
        info.setFullPathName(write(QStringLiteral("n.bin"), bytes));
        EXPECT_FALSE(info.Available());
    }
    CFileVersionInfo missing;
    missing.setFullPathName(dir.filePath(QStringLiteral("missing.exe")));
    EXPECT_FALSE(missing.Available());
}

// Available() speaks of the last file set, the strings of the last file that had a block. A caller
// must therefore ask Available() before trusting the strings.
TEST_F(VersionInfoTest, KeepsEarlierValuesWhenTheNextFileHasNone)
{
    CFileVersionInfo info;
    info.setFullPathName(write(QStringLiteral("a.exe"), peImage(versionResourceOf({}))));
    ASSERT_TRUE(info.Available());
    info.setFullPathName(write(QStringLiteral("b.txt"), QByteArray("plain text")));
    EXPECT_FALSE(info.Available());
    EXPECT_EQ(info.CompanyName(), QStringLiteral("Acme Audio"));
}

// A damaged file: every cut and many single-byte changes are read without a crash, and any value read
// comes from inside the file.
TEST_F(VersionInfoTest, DamagedImagesNeverCrashTheReader)
{
    const QByteArray good = peImage(versionResourceOf({}));
    // The result is dropped since a cut image may or may not still hold a whole block; the call
    // only has to return. The cuts start at zero bytes.
    for (qsizetype cut = 0; cut < good.size(); ++cut)
        (void)pe::versionResource(QByteArrayView(good).first(cut));

    // A fixed seed gives the same 4000 images on each run, so a failure can be repeated.
    QRandomGenerator rng(7);
    for (int round = 0; round < 4000; ++round) {
        QByteArray bad = good;
        // One to four bytes change, but a new byte may equal the old one or hit the same place
        // twice. An image can thus stay intact, which is why nothing is expected of the result
        // here.
        const int changes = 1 + int(rng.bounded(4));
        for (int i = 0; i < changes; ++i)
            bad[int(rng.bounded(int(bad.size())))] = char(rng.bounded(256));
        if (const auto res = pe::versionResource(bad)) {
            for (const char *path : {"\\", "\\VarFileInfo\\Translation", "\\StringFileInfo\\040904B0\\CompanyName"})
                (void)pe::queryText(*res, QString::fromLatin1(path));
        }
    }
    // Offsets pointing far outside the image.
    for (int at : {0x3C, 0x400 + 20, 0x400 + 0x48, 0x400 + 0x48 + 4}) {
        QByteArray bad = good;
        // Adding 16 to 0x7FFFFFF0 already leaves the range of a signed 32-bit number, so a bounds
        // check done in that type would overflow instead of refusing the offset.
        put32(bad, at, 0x7FFFFFF0);
        EXPECT_FALSE(pe::versionResource(bad).has_value()) << at;
    }
}

TEST_F(VersionInfoTest, BlockLengthsBeyondTheirParentAreRefused)
{
    QByteArray res = versionResourceOf({});
    // The block's first 16-bit word is its own length. Here it claims 100 bytes more than there
    // are, and even the root query must be refused.
    put16(res, 0, quint16(res.size() + 100));
    EXPECT_FALSE(pe::queryValue(res, QStringLiteral("\\")).has_value());
    QByteArray zero = versionResourceOf({});
    // A length of zero cannot cover the block's own header, so it is refused as well.
    put16(zero, 0, 0);
    EXPECT_FALSE(pe::queryValue(zero, QStringLiteral("\\")).has_value());
}

TEST_F(VersionInfoTest, KeysCompareWithoutCase)
{
    const QByteArray res = versionResourceOf({});
    EXPECT_EQ(pe::queryText(res, QStringLiteral("\\stringfileinfo\\040904b0\\companyname")),
              QStringLiteral("Acme Audio"));
}

} // namespace
