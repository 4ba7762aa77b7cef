/*
 * Checks how the leading folder of stored media paths is replaced by another one. Two tables of
 * cases first fix the plain text rules: what counts as lying below a folder, and which drive or
 * share a path belongs to. The tests on Media rows then check that a preview counts without
 * writing, and that rows left alone turn up in the result's separate counters. Mount tables are
 * handed in as data, so the drive cases do not depend on the machine's own discs. The last test
 * checks target folders against the real file system.
 */
#include "attachments/mediapathrewrite.h"

#include "attachments/mediatestdata.h"
#include "support/freshcatalogue.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vl::test {
namespace {

// One line of the table below; from and to are given as a user might type them and are normalised
// before use.
struct RewriteCase
{
    const char *folder;
    const char *from;
    const char *to;
    const char *expected; // nullptr: the row is not in From and stays
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RewriteCase. Without it a failing case would not be shown in this readable form.
void PrintTo(const RewriteCase &c, std::ostream *os)
{
    *os << c.folder << " | " << c.from << " -> " << c.to;
}

class RewriteFolder : public ::testing::TestWithParam<RewriteCase>
{};

TEST_P(RewriteFolder, ReplacesOnlyTheLeadingFolderAtASeparator)
{
    const RewriteCase &c = GetParam();
    // Only From and To are normalised; the folder goes in exactly as a row would hold it. That is
    // why "/music/" and "/music" must give the same result.
    const auto r = rewriteFolder(QString::fromUtf8(c.folder), normalizeRewriteFolder(QString::fromUtf8(c.from)),
                                 normalizeRewriteFolder(QString::fromUtf8(c.to)));
    // The placeholder turns a missing result into a readable mismatch instead of an access to an
    // empty optional.
    if (c.expected)
        EXPECT_EQ(r.value_or(QStringLiteral("<none>")), QString::fromUtf8(c.expected));
    else
        EXPECT_FALSE(r.has_value()) << r.value_or(QString()).toStdString();
}

// A match must end at a separator or at the end of the path. With From "D:" the folder
// "D:\Music\Bach" leaves "\Music\Bach", which becomes "/Music/Bach" behind "/mnt/usb". The root
// needs care on both sides: moving "/mnt/disk/music" to "/" must not give "//music", and moving
// "/mnt/disk" itself must give "/" and not an empty text.
INSTANTIATE_TEST_SUITE_P(
    Cases, RewriteFolder,
    ::testing::Values(RewriteCase{"/music/Bach", "/music", "/data/audio", "/data/audio/Bach"},
                      RewriteCase{"/music", "/music", "/data/audio", "/data/audio"},
                      // Same beginning, another folder: never touched.
                      RewriteCase{"/music2/X", "/music", "/data/audio", nullptr},
                      RewriteCase{"/music/Bach", "/music/", "/data/audio/", "/data/audio/Bach"},
                      // Linux names are case-sensitive.
                      RewriteCase{"/Music/Bach", "/music", "/data", nullptr},
                      // Windows-made rows compare ignoring case, and their rest takes "/".
                      RewriteCase{"d:\\music\\bach", "D:\\Music", "/data/audio", "/data/audio/bach"},
                      RewriteCase{"D:\\Music2\\X", "D:\\Music", "/data/audio", nullptr},
                      RewriteCase{"D:\\Music\\Bach", "D:", "/mnt/usb", "/mnt/usb/Music/Bach"},
                      RewriteCase{"D:", "D:", "/mnt/usb", "/mnt/usb"},
                      RewriteCase{"C:\\Music", "D:", "/mnt/usb", nullptr},
                      RewriteCase{"\\\\server\\share\\a", "\\\\server\\share", "/srv/a", "/srv/a/a"},
                      // Wildcard characters are plain characters.
                      RewriteCase{"/m%sic/a", "/m%sic", "/x", "/x/a"}, RewriteCase{"/music/a", "/m%sic", "/x", nullptr},
                      RewriteCase{"/m_sic/a", "/m_sic", "/x", "/x/a"}, RewriteCase{"/mysic/a", "/m_sic", "/x", nullptr},
                      // The root as From or To.
                      RewriteCase{"/music/a", "/", "/mnt/disk", "/mnt/disk/music/a"},
                      RewriteCase{"/mnt/disk/music", "/mnt/disk", "/", "/music"},
                      RewriteCase{"/mnt/disk", "/mnt/disk", "/", "/"}, RewriteCase{"", "/music", "/x", nullptr},
                      RewriteCase{"music/a", "/music", "/x", nullptr}));

// An empty root means that the folder names no drive at all.
struct RootCase
{
    const char *folder;
    const char *root;
};

class FolderRoot : public ::testing::TestWithParam<RootCase>
{};

TEST_P(FolderRoot, NamesTheDriveAFolderIsOn)
{
    // The second entry lies inside the first, so "/srv/data/music" matches both and the longer one
    // has to win. "/srv/database" shares only its letters with "/srv/data" and falls back to "/".
    const QList<MountEntry> mounts = {
        {QStringLiteral("/dev/sda1"), QStringLiteral("/"), QStringLiteral("ext4")},
        {QStringLiteral("/dev/sdb1"), QStringLiteral("/srv/data"), QStringLiteral("ext4")}};
    EXPECT_EQ(folderRoot(QString::fromUtf8(GetParam().folder), mounts), QString::fromUtf8(GetParam().root));
}

// Drive letters come back in upper case, and a share's root is server plus share name. The folders
// below /media, /run/media and /mnt get their own root although the mount table does not list
// them, so this works for a disc that is not mounted.
INSTANTIATE_TEST_SUITE_P(Cases, FolderRoot,
                         ::testing::Values(RootCase{"D:\\Music\\Bach", "D:"}, RootCase{"d:", "D:"},
                                           RootCase{"\\\\nas\\music\\Bach", "\\\\nas\\music"},
                                           RootCase{"/media/ann/USB STICK/Bach", "/media/ann/USB STICK"},
                                           RootCase{"/run/media/ann/DISK/x", "/run/media/ann/DISK"},
                                           RootCase{"/mnt/usb/x/y", "/mnt/usb"},
                                           RootCase{"/srv/data/music", "/srv/data"}, RootCase{"/srv/database", "/"},
                                           RootCase{"/home/ann", "/"}, RootCase{"", ""}, RootCase{"music", ""}));

class MediaRewrite : public FreshCatalogueTest
{
protected:
    qint32 addRow(const QString &folder) { return addMediaRow(cn, folder); }
    QString folderOf(qint32 id) { return mediaFolderOf(cn, id); }
};

TEST_F(MediaRewrite, AllRowsChangeOnlyBelowFromAndThePreviewCountsThem)
{
    const qint32 bach = addRow(QStringLiteral("D:\\Music\\Bach"));
    // Equal to From except for letter case: the whole folder is replaced and nothing is left to
    // append.
    const qint32 self = addRow(QStringLiteral("d:\\music"));
    const qint32 other = addRow(QStringLiteral("D:\\Music2\\X"));
    const qint32 linux = addRow(QStringLiteral("/home/ann/Music"));
    // Must run before the real rewrite, which leaves no row below From to count.
    const MediaRewriteResult preview =
        previewPathRewrite(cn, QStringLiteral("D:\\Music"), QStringLiteral("/data/audio"));
    EXPECT_EQ(preview.changed, 2);
    EXPECT_EQ(folderOf(bach), QStringLiteral("D:\\Music\\Bach")); // the preview changes nothing

    const MediaRewriteResult r = RewritePathAll(cn, QStringLiteral("D:\\Music"), QStringLiteral("/data/audio"));
    EXPECT_EQ(r.changed, 2);
    EXPECT_EQ(folderOf(bach), QStringLiteral("/data/audio/Bach"));
    EXPECT_EQ(folderOf(self), QStringLiteral("/data/audio"));
    EXPECT_EQ(folderOf(other), QStringLiteral("D:\\Music2\\X"));
    EXPECT_EQ(folderOf(linux), QStringLiteral("/home/ann/Music"));
}

TEST_F(MediaRewrite, ARowThatWouldGrowOver250CharactersStaysAndIsCounted)
{
    // 243 characters. Exchanging the 2 of "/a" for the 21 of the target gives 243 - 2 + 21 = 262,
    // which is over the limit.
    const qint32 deep = addRow(QStringLiteral("/a/") + QString(240, QLatin1Char('x')));
    const qint32 flat = addRow(QStringLiteral("/a/b"));
    const QString to = QStringLiteral("/") + QString(20, QLatin1Char('y'));
    EXPECT_EQ(previewPathRewrite(cn, QStringLiteral("/a"), to).tooLong, 1);
    const MediaRewriteResult r = RewritePathAll(cn, QStringLiteral("/a"), to);
    // One row that does not fit does not stop the others: the short one is still moved.
    EXPECT_EQ(r.changed, 1);
    EXPECT_EQ(r.tooLong, 1);
    // The long folder is kept whole, neither cut to fit nor half rewritten.
    EXPECT_EQ(folderOf(deep), QStringLiteral("/a/") + QString(240, QLatin1Char('x')));
    EXPECT_EQ(folderOf(flat), to + QStringLiteral("/b"));
}

TEST_F(MediaRewrite, SelectedRowsKeepTheirSubFoldersAndOthersAreCounted)
{
    const qint32 equal = addRow(QStringLiteral("/music"));
    const qint32 below = addRow(QStringLiteral("/music/Bach/Cantatas"));
    const qint32 outside = addRow(QStringLiteral("/films"));
    // Matches From but is not in the list of ids, so it must neither change nor be counted.
    const qint32 unselected = addRow(QStringLiteral("/music/Haydn"));
    const MediaRewriteResult r =
        RewritePathSelected(cn, {equal, below, outside}, QStringLiteral("/music"), QStringLiteral("/data"));
    EXPECT_EQ(r.changed, 2);
    // Counts selected rows that do not lie below From, here only "/films".
    EXPECT_EQ(r.notMatching, 1);
    EXPECT_EQ(folderOf(equal), QStringLiteral("/data"));
    EXPECT_EQ(folderOf(below), QStringLiteral("/data/Bach/Cantatas"));
    EXPECT_EQ(folderOf(outside), QStringLiteral("/films"));
    EXPECT_EQ(folderOf(unselected), QStringLiteral("/music/Haydn"));
}

TEST_F(MediaRewrite, DriveRewriteOfSelectedRowsLeavesSharesAndRowsWithoutADrive)
{
    // Only "/" is mounted, so the stick's root "/media/ann/OLD" has to come from the path itself.
    const QList<MountEntry> mounts = {{QStringLiteral("/dev/sda1"), QStringLiteral("/"), QStringLiteral("ext4")}};
    const qint32 drive = addRow(QStringLiteral("E:\\Audio\\Bach"));
    const qint32 usb = addRow(QStringLiteral("/media/ann/OLD/Audio"));
    const qint32 share = addRow(QStringLiteral("\\\\nas\\music\\Bach"));
    const qint32 empty = addRow(QString());
    const qint32 relative = addRow(QStringLiteral("Audio"));
    // No From is given: each row's own drive is what gets replaced, so "E:" and "/media/ann/OLD"
    // can go to the same target in one call.
    const MediaRewriteResult r =
        RewriteDriveSelected(cn, {drive, usb, share, empty, relative}, QStringLiteral("/mnt/new"), mounts);
    EXPECT_EQ(r.changed, 2);
    // The share, the empty folder and the relative one. folderRoot does name a root for a share,
    // but a share is not treated as a drive here.
    EXPECT_EQ(r.noDrive, 3);
    EXPECT_EQ(folderOf(drive), QStringLiteral("/mnt/new/Audio/Bach"));
    EXPECT_EQ(folderOf(usb), QStringLiteral("/mnt/new/Audio"));
    EXPECT_EQ(folderOf(share), QStringLiteral("\\\\nas\\music\\Bach"));
    EXPECT_EQ(folderOf(empty), QString());
    EXPECT_EQ(folderOf(relative), QStringLiteral("Audio"));
}

TEST_F(MediaRewrite, FromListOffersEachStoredRootOnce)
{
    const QList<MountEntry> mounts = {{QStringLiteral("/dev/sda1"), QStringLiteral("/"), QStringLiteral("ext4")}};
    addRow(QStringLiteral("D:\\Music"));
    addRow(QStringLiteral("d:\\Films"));
    addRow(QStringLiteral("/mnt/usb/a"));
    addRow(QStringLiteral("/mnt/usb/b"));
    addRow(QStringLiteral("relative"));
    const QStringList roots = storedFolderRoots(cn, mounts);
    // Five rows give two roots: "D:" and "d:" fall together, the two folders on the stick share
    // one root, and the relative folder adds none.
    EXPECT_EQ(roots.size(), 2);
    EXPECT_TRUE(roots.contains(QStringLiteral("D:")));
    EXPECT_TRUE(roots.contains(QStringLiteral("/mnt/usb")));
}

TEST(MediaRewriteTarget, OnlyAnExistingAbsoluteFolderIsATarget)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkdir(QStringLiteral("it's here"));
    EXPECT_TRUE(IsValidTargetFolder(dir.path() + QStringLiteral("/it's here")));
    // Blanks around the path and a slash at its end are tolerated.
    EXPECT_TRUE(IsValidTargetFolder(QStringLiteral("  ") + dir.path() + QStringLiteral("/  ")));
    EXPECT_FALSE(IsValidTargetFolder(dir.path() + QStringLiteral("/missing")));
    EXPECT_FALSE(IsValidTargetFolder(QStringLiteral("relative")));
    // Windows paths can be a From, since old rows hold them, but never a target.
    EXPECT_FALSE(IsValidTargetFolder(QStringLiteral("D:\\Music")));
    EXPECT_FALSE(IsValidTargetFolder(QStringLiteral("\\\\server\\share")));
    EXPECT_FALSE(IsValidTargetFolder(QString()));
}

} // namespace
} // namespace vl::test
