/*
 * Checks what CFileInfo reports about real files in a temporary folder, and how it formats sizes
 * and dates. A CFileInfo gets its values when a path is set; its setters then change the file on
 * disk as well as what the getters answer. The formatting tests pass a fixed locale, so they do
 * not depend on the machine's settings.
 */
#include "winutil/cfileinfo.h"

#include "support/qtprinters.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vl;

namespace {

struct SizeCase
{
    qint64 size;
    const char *text;
};

class FormatFileSizeTest : public ::testing::TestWithParam<SizeCase>
{};

TEST_P(FormatFileSizeTest, UnitsAndExactCount)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(CFileInfo::FormatFileSize(GetParam().size, english), QString::fromUtf8(GetParam().text));
}

// The cases expect two decimals below 10 units, one below 100 and none from 100 on, chosen before
// rounding: 10239 bytes are 9.999 KB and show as 10.00KB, while 10240 show as 10.0KB. 1000000 /
// 1024 = 976.56 gives 977KB. Gigabytes keep two decimals even at 5120.
INSTANTIATE_TEST_SUITE_P(
    Sizes, FormatFileSizeTest,
    ::testing::Values(SizeCase{0, "0 bytes"}, SizeCase{500, "500 bytes"}, SizeCase{1023, "1,023 bytes"},
                      SizeCase{1024, "1.00KB (1,024 bytes)"}, SizeCase{1536, "1.50KB (1,536 bytes)"},
                      SizeCase{10239, "10.00KB (10,239 bytes)"}, SizeCase{10240, "10.0KB (10,240 bytes)"},
                      SizeCase{102400, "100KB (102,400 bytes)"}, SizeCase{1000000, "977KB (1,000,000 bytes)"},
                      SizeCase{1048576, "1.00MB (1,048,576 bytes)"}, SizeCase{52428800, "50.0MB (52,428,800 bytes)"},
                      SizeCase{524288000, "500MB (524,288,000 bytes)"},
                      // Sizes past 2 GB stay positive.
                      SizeCase{3000000000LL, "2.79GB (3,000,000,000 bytes)"},
                      SizeCase{5497558138880LL, "5120.00GB (5,497,558,138,880 bytes)"}));

// 1536 / 1024 = 1.5, so both separators appear in one text: the comma for decimals and the point
// for thousands.
TEST(FormatFileSize, UsesTheLocaleSeparators)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(CFileInfo::FormatFileSize(1536, german), QStringLiteral("1,50KB (1.536 bytes)"));
}

class FileInfoTest : public ::testing::Test
{
protected:
    // Returns the path of a new file in the temporary folder. The QFile closes as it leaves scope,
    // so the content is on disk before the caller reads it. EXPECT is used since ASSERT cannot
    // stand in a function that returns a value.
    QString make(const QString &name, const QByteArray &content = "abc")
    {
        QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(FileInfoTest, NamesExtensionAndTypeOfFiles)
{
    struct Case
    {
        const char *name;
        const char *extension;
    };
    // The extension is what follows the last dot: "gz" and not "tar.gz", nothing for a name
    // without a dot, and the whole rest of a name whose only dot is the first character.
    for (const Case &c : {Case{"archive.tar.gz", "gz"}, Case{"README", ""}, Case{"Cover Front.JPG", "JPG"},
                          Case{".hidden", "hidden"}}) {
        CFileInfo fi;
        fi.setFullPathName(make(QString::fromLatin1(c.name)));
        ASSERT_TRUE(fi.FileExists()) << c.name;
        EXPECT_EQ(fi.Filename(), QString::fromLatin1(c.name));
        EXPECT_EQ(fi.FileExtension(), QString::fromLatin1(c.extension));
        // The folder is given with its closing slash, which QTemporaryDir::path() does not have.
        EXPECT_EQ(fi.FilePath(), dir.path() + QLatin1Char('/'));
        EXPECT_EQ(fi.FullPathName(), dir.path() + QLatin1Char('/') + QString::fromLatin1(c.name));
        EXPECT_EQ(fi.ShortName(), QString::fromLatin1(c.name).toUpper());
        EXPECT_EQ(fi.ShortPath(), fi.FilePath());
        EXPECT_FALSE(fi.TypeName().trimmed().isEmpty());
    }
}

TEST_F(FileInfoTest, SizesTimesAndAttributes)
{
    CFileInfo fi;
    fi.setFullPathName(make(QStringLiteral("a.txt"), QByteArray(1536, 'x')));
    EXPECT_EQ(fi.Size(), 1536);
    EXPECT_EQ(fi.FileSize(), 1536);
    EXPECT_EQ(fi.FileSizeHigh(), 0);
    EXPECT_LE(fi.CompressedSize(), fi.Size());
    EXPECT_EQ(fi.Attributes(), CFileInfo::ATTR_NORMAL);
    EXPECT_FALSE(fi.attrReadOnly());
    EXPECT_EQ(fi.ModifyTime().time().msec(), 0);

    fi.setAttrReadOnly(true);
    EXPECT_TRUE(fi.attrReadOnly());
    // Asked of a fresh QFileInfo, so the mode on disk must have changed and not just the value fi
    // holds. WriteOwner comes from the mode bits, so the check also holds for root.
    EXPECT_FALSE(QFileInfo(fi.FullPathName()).permissions() & QFile::WriteOwner);
    fi.setAttrReadOnly(false);
    EXPECT_FALSE(fi.attrReadOnly());
    EXPECT_TRUE(QFileInfo(fi.FullPathName()).permissions() & QFile::WriteOwner);

    // No Linux meaning: nothing changes.
    fi.setAttrArchive(true);
    fi.setAttrSystem(true);
    EXPECT_FALSE(fi.attrArchive());
    EXPECT_FALSE(fi.attrSystem());

    // The 535 ms must be gone when the times are read back, cut off and not rounded up: 15:09:26
    // is expected, not 15:09:27.
    const QDateTime when(QDate(2019, 3, 14), QTime(15, 9, 26, 535));
    fi.setModifyTime(when);
    EXPECT_EQ(fi.ModifyTime(), QDateTime(QDate(2019, 3, 14), QTime(15, 9, 26)));
    fi.setLastAccessTime(when);
    EXPECT_EQ(fi.LastAccessTime(), QDateTime(QDate(2019, 3, 14), QTime(15, 9, 26)));
}

TEST_F(FileInfoTest, HiddenMeansALeadingDot)
{
    CFileInfo fi;
    fi.setFullPathName(make(QStringLiteral(".config")));
    EXPECT_TRUE(fi.attrHidden());
}

TEST_F(FileInfoTest, AMissingFileKeepsTheLastValues)
{
    CFileInfo fi;
    fi.setFullPathName(make(QStringLiteral("kept.txt")));
    ASSERT_TRUE(fi.FileExists());
    fi.setFullPathName(dir.filePath(QStringLiteral("gone.txt")));
    EXPECT_FALSE(fi.FileExists());
    // Only the file is missing; its folder is there, and the two are reported separately.
    EXPECT_TRUE(fi.PathExists());
    EXPECT_EQ(fi.Filename(), QStringLiteral("kept.txt"));
    const QDateTime before = fi.ModifyTime();
    // With the file gone, setting a time must neither create anything nor alter the remembered
    // value.
    fi.setModifyTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    EXPECT_EQ(fi.ModifyTime(), before);
}

TEST_F(FileInfoTest, RelativeNamesAreMadeAbsolute)
{
    make(QStringLiteral("rel.txt"));
    const QString old = QDir::currentPath();
    // The working folder is changed only around setFullPathName, so the name must be resolved at
    // that moment and not when it is asked for. It belongs to the whole process, hence the restore
    // before any check can fail.
    QDir::setCurrent(dir.path());
    CFileInfo fi;
    // No folder "sub" exists, so the path has to be shortened as text; the file system could not
    // follow it.
    fi.setFullPathName(QStringLiteral("./sub/../rel.txt"));
    QDir::setCurrent(old);
    EXPECT_TRUE(fi.FileExists());
    EXPECT_EQ(fi.FullPathName(), dir.filePath(QStringLiteral("rel.txt")));
}

TEST_F(FileInfoTest, AFileWithoutExtensionOrKnownTypeIsAFile)
{
    CFileInfo fi;
    fi.setFullPathName(make(QStringLiteral("blob"), QByteArray("\x01\x02\x03\xff\xfe", 5)));
    // The MIME database knows unknown binary data; the fallback only applies when it gives no name.
    EXPECT_FALSE(fi.TypeName().isEmpty());
}

TEST(FormatFileDate, LongDateThenLongTime)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QDateTime t(QDate(2024, 2, 29), QTime(13, 5, 9));
    EXPECT_EQ(CFileInfo::FormatFileDate(t, english), english.toString(t.date(), QLocale::LongFormat) + QLatin1Char(' ')
                                                         + english.toString(t.time(), QLocale::LongFormat));
    // The expectation above is built with the same locale calls, so this pins one part of the text
    // independently of them.
    EXPECT_TRUE(CFileInfo::FormatFileDate(t, english).contains(QStringLiteral("2024")));
}

} // namespace
