/*
 * Checks how files offered on the clipboard become a flat list of local paths, with copied folders
 * replaced by the files below them. Most tests fill the application's clipboard and compare the
 * list from GetClipboardFiles, order included; the later ones call ListFilesRecursive directly to
 * test links and patterns. The clipboard is shared by the whole process, so each test clears it at
 * the end.
 */
#include "winutil/clipboardfiles.h"

#include "support/qtprinters.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace vl;

namespace {

class ClipboardFilesTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override { QGuiApplication::clipboard()->clear(); }

    // Makes an empty file and the folders above it, which QFile::open would not create.
    QString file(const QString &rel)
    {
        QString path = dir.filePath(rel);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }
    QString folder(const QString &rel)
    {
        QString path = dir.filePath(rel);
        QDir().mkpath(path);
        return path;
    }
    void copyUrls(const QStringList &paths)
    {
        auto *data = new QMimeData;
        QList<QUrl> urls;
        for (const QString &p : paths)
            urls << QUrl::fromLocalFile(p);
        data->setUrls(urls);
        // The clipboard takes ownership of the data, so it is not deleted here.
        QGuiApplication::clipboard()->setMimeData(data);
    }
    QTemporaryDir dir;
};

TEST_F(ClipboardFilesTest, CopiedFolderGivesItsFilesThenThoseOfItsSubFolders)
{
    const QString top = folder(QStringLiteral("copied"));
    const QString a = file(QStringLiteral("copied/a.txt"));
    const QString noExt = file(QStringLiteral("copied/LICENCE"));
    const QString b = file(QStringLiteral("copied/sub/b.txt"));
    const QString c = file(QStringLiteral("copied/sub/deeper/c.flac"));
    const QString single = file(QStringLiteral("single.wav"));
    copyUrls({single, top});
    ASSERT_TRUE(ClipboardHasFiles());
    QStringList files;
    ASSERT_TRUE(GetClipboardFiles(files));
    // The copied items keep their clipboard order, so single.wav comes first. Within a folder the
    // files precede those of its subfolders, and capitals sort before small letters: LICENCE
    // before a.txt. A name without a dot is listed too.
    EXPECT_EQ(files, (QStringList{single, noExt, a, b, c}));
}

TEST_F(ClipboardFilesTest, HiddenFilesInsideFoldersAreLeftOutButACopiedHiddenFileIsKept)
{
    const QString top = folder(QStringLiteral("f"));
    file(QStringLiteral("f/.hidden.txt"));
    // A visible file in a hidden folder is left out as well. The rule concerns what is found while
    // walking a folder, not an item that was copied by name.
    file(QStringLiteral("f/.hiddendir/x.txt"));
    const QString visible = file(QStringLiteral("f/v.txt"));
    const QString hiddenCopied = file(QStringLiteral(".dotfile"));
    copyUrls({top, hiddenCopied});
    QStringList files;
    ASSERT_TRUE(GetClipboardFiles(files));
    EXPECT_EQ(files, (QStringList{visible, hiddenCopied}));
}

TEST_F(ClipboardFilesTest, AnEmptyFolderAddsNothing)
{
    copyUrls({folder(QStringLiteral("empty"))});
    // An empty result is still a success and replaces the old content; when the call returns
    // false, as for plain text, the list is left alone.
    QStringList files{QStringLiteral("stale")};
    EXPECT_TRUE(GetClipboardFiles(files));
    EXPECT_TRUE(files.isEmpty());
}

TEST_F(ClipboardFilesTest, TextIsNoFileList)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("/etc/passwd"));
    EXPECT_FALSE(ClipboardHasFiles());
    QStringList files{QStringLiteral("kept")};
    EXPECT_FALSE(GetClipboardFiles(files));
    EXPECT_EQ(files, QStringList{QStringLiteral("kept")});
}

TEST_F(ClipboardFilesTest, FileManagerCopiedFilesFormat)
{
    const QString a = file(QStringLiteral("g/a b.ogg"));
    auto *data = new QMimeData;
    // The first line names the operation and must not be taken for a file. The addresses after it
    // are encoded, so the space arrives as %20 and has to be decoded.
    data->setData(QStringLiteral("x-special/gnome-copied-files"), "copy\n" + QUrl::fromLocalFile(a).toEncoded() + "\n");
    QGuiApplication::clipboard()->setMimeData(data);
    QStringList files;
    ASSERT_TRUE(GetClipboardFiles(files));
    EXPECT_EQ(files, QStringList{a});
}

TEST_F(ClipboardFilesTest, RemoteUrlsAreNoFiles)
{
    auto *data = new QMimeData;
    data->setUrls({QUrl(QStringLiteral("https://example.org/a.mp3"))});
    QGuiApplication::clipboard()->setMimeData(data);
    EXPECT_FALSE(ClipboardHasFiles());
}

TEST_F(ClipboardFilesTest, SymbolicLinksToFoldersAreNotFollowed)
{
    const QString top = folder(QStringLiteral("loop"));
    const QString a = file(QStringLiteral("loop/a.txt"));
    // The link points to the folder that contains it, so following it would lead down the same
    // folder again and again.
    ASSERT_TRUE(QFile::link(top, dir.filePath(QStringLiteral("loop/self"))));
    EXPECT_EQ(ListFilesRecursive(top, QStringLiteral("*.*"), true), QStringList{a});
}

TEST_F(ClipboardFilesTest, PatternsAreMatchedInTurn)
{
    const QString top = folder(QStringLiteral("p"));
    const QString wav = file(QStringLiteral("p/x.wav"));
    const QString mp3 = file(QStringLiteral("p/y.mp3"));
    file(QStringLiteral("p/z.txt"));
    // The order of the patterns decides before the names do: y.mp3 comes ahead of x.wav.
    EXPECT_EQ(ListFilesRecursive(top, QStringLiteral("*.mp3;*.wav"), false), (QStringList{mp3, wav}));
    // x.wav fits both patterns and is listed once for each; duplicates are not removed. The
    // closing slash on the folder must not alter the paths returned.
    EXPECT_EQ(ListFilesRecursive(top + QLatin1Char('/'), QStringLiteral("*.wav;*.*"), false).count(wav), 2);
}

TEST(TrimAtNul, CutsAtTheFirstNul)
{
    EXPECT_EQ(TrimAtNul(QStringLiteral("abc")), QStringLiteral("abc"));
    EXPECT_EQ(TrimAtNul(QStringLiteral("ab") + QChar(u'\0') + QStringLiteral("c")), QStringLiteral("ab"));
    // A NUL in first place leaves an empty text.
    EXPECT_EQ(TrimAtNul(QString(QChar(u'\0'))), QString());
}

} // namespace
