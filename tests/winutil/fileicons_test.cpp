/*
 * Tests how file icons get into a tree list and its keyed image list. Adding a file finds its
 * type, fetches the theme icon once per type, appends it behind the fixed images and notes the key
 * in the item. Clearing takes the images back down to the fixed ones. The results depend on the
 * icon theme and on a cache of file types, both shared by the whole process, so the fixture
 * installs its own theme and restores the old one afterwards.
 */
#include "winutil/fileicons.h"
#include "core/ui/fileiconlist.h"

#include "support/qtprinters.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace vl;

namespace {

// A small icon theme of our own with icons for plain text and for audio in general.
class FileIconsTest : public ::testing::Test
{
protected:
    // The theme files are written before the theme is switched on, so that Qt finds them when it
    // loads it. The old settings are saved first for TearDown.
    void SetUp() override
    {
        const QString theme = dir.filePath(QStringLiteral("icons/vltest"));
        QDir().mkpath(theme + QStringLiteral("/16x16/mimetypes"));
        QFile index(theme + QStringLiteral("/index.theme"));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=vltest\nDirectories=16x16/mimetypes\n\n"
                    "[16x16/mimetypes]\nSize=16\nType=Fixed\n");
        // Closing flushes the index to disk before Qt reads it.
        index.close();
        for (const char *name : {"text-plain", "audio-x-generic"}) {
            QImage img(16, 16, QImage::Format_ARGB32);
            img.fill(Qt::darkCyan);
            ASSERT_TRUE(
                img.save(theme + QStringLiteral("/16x16/mimetypes/") + QLatin1String(name) + QStringLiteral(".png")));
        }
        oldPaths = QIcon::themeSearchPaths();
        oldTheme = QIcon::themeName();
        QIcon::setThemeSearchPaths({dir.filePath(QStringLiteral("icons"))});
        QIcon::setThemeName(QStringLiteral("vltest"));
        // Types looked up under the earlier theme must not answer for this one.
        resetFileTypeCache();

        // These stand for the fixed images, in the order the clearing test expects. Their number
        // has to equal FixedMediaImages, since tests look for the first file image at that index.
        for (const char *key : {"Dummy", "Fixed", "Unrecognized", "Cd-Rom", "Ram-disk", "Network", "Removable"})
            images.add(QLatin1String(key), QIcon());
    }
    // The cache is emptied after the theme is back, so nothing found under the test theme remains.
    void TearDown() override
    {
        QIcon::setThemeSearchPaths(oldPaths);
        QIcon::setThemeName(oldTheme);
        resetFileTypeCache();
    }
    // Writes a file into the temporary folder and returns its full path. It uses EXPECT because
    // ASSERT cannot be used in a function that returns a value. The file is closed, and so
    // flushed, when f goes out of scope.
    QString file(const QString &name, const QByteArray &content)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return f.fileName();
    }
    QStringList keys() const
    {
        QStringList out;
        for (int i = 0; i < images.count(); ++i)
            out << images.keyAt(i);
        return out;
    }

    QTemporaryDir dir;
    QStringList oldPaths;
    QString oldTheme;
    KeyedImageList images;
    QTreeWidget lv;
};

TEST_F(FileIconsTest, FilesOfOneTypeShareOneImage)
{
    file(QStringLiteral("a.txt"), "one");
    file(QStringLiteral("b.txt"), "two");
    AddFileItemWithIcon(dir.path(), QStringLiteral("a.txt"), QStringLiteral("a"), QStringLiteral("M"), &lv, images);
    // The folder is passed once without and once with a closing slash; both forms must lead to the
    // file.
    AddFileItemWithIcon(dir.path() + QLatin1Char('/'), QStringLiteral("b.txt"), QStringLiteral("b"),
                        QStringLiteral("M"), &lv, images);
    ASSERT_EQ(images.count(), FixedMediaImages + 1);
    const QString key = images.keyAt(FixedMediaImages);
    EXPECT_TRUE(key.endsWith(QLatin1Char('K')));
    ASSERT_EQ(lv.topLevelItemCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(lv.topLevelItem(i)->data(0, LvIconKeyRole).toString(), key);
        EXPECT_FALSE(lv.topLevelItem(i)->icon(0).isNull());
    }
    // The tag is the prefix followed by the file name, "M" and "a.txt", while the visible text is
    // the separate title.
    EXPECT_EQ(lv.topLevelItem(0)->data(0, LvTagRole).toString(), QStringLiteral("Ma.txt"));
    EXPECT_EQ(lv.topLevelItem(0)->text(0), QStringLiteral("a"));
}

TEST_F(FileIconsTest, ClearingKeepsTheSevenFixedImagesInOrder)
{
    file(QStringLiteral("a.txt"), "one");
    // The length is given because the header contains NUL bytes. The theme has no icon for this
    // exact type, so the general audio icon has to serve.
    file(QStringLiteral("s.wav"), QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16));
    AddFileItemWithIcon(dir.path(), QStringLiteral("a.txt"), QStringLiteral("a"), QString(), &lv, images);
    AddFileItemWithIcon(dir.path(), QStringLiteral("s.wav"), QStringLiteral("s"), QString(), &lv, images);
    EXPECT_EQ(images.count(), FixedMediaImages + 2);
    ClearFileIcons(&lv, images);
    EXPECT_EQ(keys(), (QStringList{QStringLiteral("Dummy"), QStringLiteral("Fixed"), QStringLiteral("Unrecognized"),
                                   QStringLiteral("Cd-Rom"), QStringLiteral("Ram-disk"), QStringLiteral("Network"),
                                   QStringLiteral("Removable")}));
    // The items remain in the list; only their icons are taken away, since the images behind them
    // are gone.
    EXPECT_TRUE(lv.topLevelItem(0)->icon(0).isNull());
}

TEST_F(FileIconsTest, ATypeWithoutIconShowsThePlaceholder)
{
    // No icon of the theme fits a PDF.
    file(QStringLiteral("doc.pdf"), "%PDF-1.4\n");
    // The item belongs to lv from here on, which deletes it.
    auto *item = new QTreeWidgetItem(&lv);
    QString typeName = QStringLiteral("unchanged");
    // False means no icon of its own was found: the item points to the fixed "Dummy" image, the
    // type name is untouched and the image list does not grow.
    EXPECT_FALSE(SetItemFileIcon(item, dir.filePath(QStringLiteral("doc.pdf")), typeName, images));
    EXPECT_EQ(item->data(0, LvIconKeyRole).toString(), QStringLiteral("Dummy"));
    EXPECT_EQ(typeName, QStringLiteral("unchanged"));
    EXPECT_EQ(images.count(), FixedMediaImages);
}

TEST_F(FileIconsTest, AMissingFileGetsNoIcon)
{
    auto *item = new QTreeWidgetItem(&lv);
    QString typeName;
    EXPECT_FALSE(SetItemFileIcon(item, dir.filePath(QStringLiteral("gone.txt")), typeName, images));
    EXPECT_TRUE(item->icon(0).isNull());
}

// Two text files share one type name. The file has to exist: "missing.txt" gives an empty name
// although its ending would be enough to guess the type.
TEST_F(FileIconsTest, TypeNames)
{
    const QString txt = file(QStringLiteral("notes.txt"), "hello");
    EXPECT_FALSE(GetFileTypeName(txt).isEmpty());
    EXPECT_EQ(GetFileTypeName(txt), GetFileTypeName(file(QStringLiteral("other.txt"), "x")));
    EXPECT_EQ(GetFileTypeName(QString()), QString());
    EXPECT_EQ(GetFileTypeName(dir.filePath(QStringLiteral("missing.txt"))), QString());
}

TEST_F(FileIconsTest, IconKeyMissing)
{
    EXPECT_TRUE(IconKeyMissing(images, 3));
    // Even an empty icon counts as present, because only the key is looked up. The key is the
    // number followed by "K".
    images.add(fileIconKey(3), QIcon());
    EXPECT_FALSE(IconKeyMissing(images, 3));
    EXPECT_EQ(fileIconKey(3), QStringLiteral("3K"));
}

} // namespace
