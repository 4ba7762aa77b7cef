/*
 * Checks the list of media files kept in the Media table against real files in a temporary folder.
 * Rows get there by plain SQL, when they have to disagree with the disc, or through importFiles;
 * MediaInLv then lists them and says which files are present. Listing is not purely reading, since
 * it can correct the spelling of a stored file name. The last tests use triggers that refuse a
 * single row, to show that imports, removals, folder rewrites and web link removals are undone as
 * a whole.
 */
#include "attachments/mediapathrewrite.h"
#include "attachments/mediastore.h"
#include "attachments/webstore.h"

#include "platform/database/recordset.h"
#include "attachments/mediatestdata.h"
#include "support/freshcatalogue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vl::test {
namespace {

class MediaStoreTest : public FreshCatalogueTest
{
protected:
    // The base set-up has to be called by hand, as this override replaces it. A failed ASSERT here
    // keeps the test body from running without a folder.
    void SetUp() override
    {
        FreshCatalogueTest::SetUp();
        ASSERT_TRUE(files.isValid());
    }
    QString makeFile(const QString &relative, int bytes = 10) { return writeMediaFile(files.path(), relative, bytes); }
    // Writes the row past the store, so it can name a file that is missing or spelled differently.
    qint32 addRow(const QString &title, const QString &folder, const QString &file,
                  const QString &kind = QStringLiteral("Rec"), qint32 owner = 1)
    {
        cn.exec(QStringLiteral("INSERT INTO Media (RelatedID, RelatedCat, MediaTitle, MediaFile, MediaFolder) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {owner, kind, title, file, folder});
        return qint32(cn.lastInsertId());
    }
    // Reads the column directly, to tell a correction saved in the table from one made only in the
    // returned row.
    QString storedFile(qint32 id)
    {
        return cn.scalar(QStringLiteral("SELECT MediaFile FROM Media WHERE MediaID = ?"), {id}).toString();
    }
    // Deletes the folder and its files when the fixture is destroyed.
    QTemporaryDir files;
};

TEST_F(MediaStoreTest, PresenceAndLetterCaseComeFromTheFolderListing)
{
    makeFile(QStringLiteral("a/Present.flac"));
    makeFile(QStringLiteral("a/Spelled.FLAC"));
    // This and the next file can exist side by side only where the file system tells upper from
    // lower case.
    makeFile(QStringLiteral("a/twin.wav"));
    makeFile(QStringLiteral("a/TWIN.wav"));
    makeFile(QStringLiteral("a/.hidden"));
    const QString a = files.path() + QStringLiteral("/a");
    const qint32 present = addRow(QStringLiteral("1"), a, QStringLiteral("Present.flac"));
    const qint32 respelled = addRow(QStringLiteral("2"), a, QStringLiteral("spelled.flac"));
    const qint32 ambiguous = addRow(QStringLiteral("3"), a, QStringLiteral("Twin.wav"));
    const qint32 gone = addRow(QStringLiteral("4"), a, QStringLiteral("gone.flac"));
    // A file of this name does exist in the other folder, but only the row's own folder counts.
    const qint32 windows = addRow(QStringLiteral("5"), QStringLiteral("D:\\Music"), QStringLiteral("Present.flac"));
    const qint32 hidden = addRow(QStringLiteral("6"), a, QStringLiteral(".hidden"));
    const qint32 noFolder =
        addRow(QStringLiteral("7"), files.path() + QStringLiteral("/unplugged"), QStringLiteral("x"));

    // This call also saves the corrected spelling, so storedFile() must be asked after it.
    const QList<MediaRow> rows = MediaStore(cn).MediaInLv(QStringLiteral("Rec"), 1);
    // Rows whose file is missing are listed as well, only marked as not present.
    ASSERT_EQ(rows.size(), 7);
    // Looks rows up by id, so the checks do not depend on the order of the list.
    QHash<qint32, MediaRow> byId;
    for (const MediaRow &r : rows)
        byId.insert(r.id, r);
    EXPECT_TRUE(byId[present].present);
    EXPECT_TRUE(byId[respelled].present);
    EXPECT_EQ(byId[respelled].file, QStringLiteral("Spelled.FLAC"));
    EXPECT_EQ(storedFile(respelled), QStringLiteral("Spelled.FLAC"));
    // Two entries differ from the stored name only in case: neither is taken.
    EXPECT_FALSE(byId[ambiguous].present);
    EXPECT_EQ(storedFile(ambiguous), QStringLiteral("Twin.wav"));
    EXPECT_FALSE(byId[gone].present);
    EXPECT_FALSE(byId[windows].present);
    // Needs a folder listing that includes hidden entries, which a default QDir listing leaves
    // out.
    EXPECT_TRUE(byId[hidden].present);
    EXPECT_FALSE(byId[noFolder].present);
    // Ordered by title.
    EXPECT_EQ(rows.first().title, QStringLiteral("1"));
}

TEST_F(MediaStoreTest, ListsOneCardOrTheRowsWhoseFileNameHoldsTheTextLiterally)
{
    addRow(QStringLiteral("a"), QStringLiteral("/x"), QStringLiteral("100% Bach.flac"), QStringLiteral("Rec"), 1);
    addRow(QStringLiteral("b"), QStringLiteral("/x"), QStringLiteral("1000 Bach.flac"), QStringLiteral("Rec"), 2);
    addRow(QStringLiteral("c"), QStringLiteral("/x"), QStringLiteral("it's_BACH.flac"), QStringLiteral("Cps"), 1);
    MediaStore store(cn);
    EXPECT_EQ(store.MediaInLv(QStringLiteral("Rec"), 1).size(), 1);
    // An empty category lifts the restriction to one owner, and the id 0 is then ignored.
    EXPECT_EQ(store.MediaInLv(QString(), 0).size(), 3);
    // The blanks are trimmed and "0%" is taken literally, which only "100% Bach.flac" holds. As a
    // LIKE wildcard the percent sign would also let "1000 Bach.flac" through.
    EXPECT_EQ(store.MediaInLv(QString(), 0, {QStringLiteral(" 0% ")}).size(), 1);
    // Finds "it's_BACH.flac": the apostrophe does no harm and letter case is ignored.
    EXPECT_EQ(store.MediaInLv(QString(), 0, {QStringLiteral("'s_bach")}).size(), 1);
    EXPECT_EQ(store.MediaInLv(QString(), 0, {QStringLiteral("bach")}).size(), 3);
}

TEST_F(MediaStoreTest, ImportRecordsEachFileAndRefusesPathsTooLongToStore)
{
    const QString first = makeFile(QStringLiteral("in/Prelude no. 1.flac"), 1234);
    makeFile(QStringLiteral("in/README"), 5);
    makeFile(QStringLiteral("in/.cover"), 3);
    const QString longName = QString(251, QLatin1Char('n'));
    const QString in = files.path() + QStringLiteral("/in");
    int lastProgress = 0;
    // Six entries: four are added, the overlong name is refused, and the empty name is skipped
    // without being reported.
    const MediaImportResult r = MediaStore(cn).importFiles(QStringLiteral("Cps"), 5,
                                                           {splitMediaPath(first),
                                                            {in, QStringLiteral("README")},
                                                            {in, QStringLiteral(".cover")},
                                                            {in, longName},
                                                            {in, QStringLiteral("Prelude no. 1.flac")},
                                                            {in, QString()}},
                                                           [&](int done, int) { lastProgress = done; });
    EXPECT_EQ(r.added, 4);
    ASSERT_EQ(r.refused.size(), 1);
    EXPECT_TRUE(r.refused.first().endsWith(longName));
    // Progress counts refused and skipped entries too, so it ends at 6 and not at the 4 added.
    EXPECT_EQ(lastProgress, 6);

    Recordset rs =
        cn.query(QStringLiteral("SELECT MediaTitle, MediaFile, MediaFolder, MediaSize, RelatedID, RelatedCat, "
                                "VolumeName, VolumeType FROM Media ORDER BY MediaID"));
    // Ordered by id, the rows follow the order of the import list.
    ASSERT_TRUE(rs.next());
    // Only the part after the last dot is dropped; cutting at the first one would leave "Prelude
    // no".
    EXPECT_EQ(rs.text(0), QStringLiteral("Prelude no. 1"));
    EXPECT_EQ(rs.text(1), QStringLiteral("Prelude no. 1.flac"));
    EXPECT_EQ(rs.text(2), in);
    EXPECT_EQ(rs.integer(3), 1234);
    EXPECT_EQ(rs.integer(4), 5);
    EXPECT_EQ(rs.text(5), QStringLiteral("Cps"));
    // The volume depends on the machine running the test, so it is only checked for being filled
    // in.
    EXPECT_FALSE(rs.text(6).isEmpty());
    EXPECT_FALSE(rs.text(7).isEmpty());
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.text(0), QStringLiteral("README"));
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.text(0), QString()); // ".cover" has no title before its dot
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.text(1), QStringLiteral("Prelude no. 1.flac")); // the same file twice: two rows
}

TEST_F(MediaStoreTest, RenameAndRemoveTouchRowsOnlyNeverFiles)
{
    const QString path = makeFile(QStringLiteral("keep/it's \"quoted\" #1.flac"));
    const MediaFileRef ref = splitMediaPath(path);
    MediaStore store(cn);
    // The same file three times gives three rows, so two can be removed while one still needs the
    // file.
    store.importFiles(QStringLiteral("Rec"), 1, {ref, ref, ref});
    const QList<MediaRow> rows = store.MediaInLv(QStringLiteral("Rec"), 1);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(store.rename(rows[0].id, QStringLiteral("O'Brien's 100%")));
    // Reports failure when no row has the id.
    EXPECT_FALSE(store.rename(99999, QStringLiteral("x")));
    EXPECT_EQ(store.remove({rows[1].id, rows[2].id}), 2);
    const QList<MediaRow> left = store.MediaInLv(QStringLiteral("Rec"), 1);
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].title, QStringLiteral("O'Brien's 100%"));
    EXPECT_TRUE(left[0].present);
    // Two of the three rows are gone, yet the file they named is still on the disc.
    EXPECT_TRUE(QFile::exists(path));
}

TEST(MediaPaths, SplitAndJoinKeepTheStoredForm)
{
    EXPECT_EQ(splitMediaPath(QStringLiteral("/music/a.flac")).folder, QStringLiteral("/music"));
    // The root keeps its slash as folder, where cutting at the last slash would leave nothing.
    EXPECT_EQ(splitMediaPath(QStringLiteral("/a.flac")).folder, QStringLiteral("/"));
    EXPECT_EQ(splitMediaPath(QStringLiteral("/a.flac")).name, QStringLiteral("a.flac"));
    // The root already ends in a slash, so none is added.
    EXPECT_EQ(MediaLocation(QStringLiteral("/"), QStringLiteral("a.flac")), QStringLiteral("/a.flac"));
    EXPECT_EQ(MediaLocation(QStringLiteral("/music"), QStringLiteral("a.flac")), QStringLiteral("/music/a.flac"));
    // A Windows folder is joined with a backslash, in keeping with how such rows are stored.
    EXPECT_EQ(MediaLocation(QStringLiteral("C:"), QStringLiteral("a.flac")), QStringLiteral("C:\\a.flac"));
    EXPECT_EQ(mediaTitleOf(QStringLiteral("a.b.flac")), QStringLiteral("a.b"));
    EXPECT_EQ(mediaTitleOf(QStringLiteral("noext")), QStringLiteral("noext"));
}

} // namespace
} // namespace vl::test

namespace vl::test {
namespace {

// A write that fails half-way (a trigger refuses one row) leaves every row as it was.
class MediaAllOrNothing : public FreshCatalogueTest
{
protected:
    // Counts by SQL and not through MediaInLv, which may itself write to the table.
    int mediaCount() { return cn.scalar(QStringLiteral("SELECT count(*) FROM Media")).toInt(); }
};

TEST_F(MediaAllOrNothing, ImportRemoveAndRewriteLandWholeOrNotAtAll)
{
    // RAISE(ABORT) undoes only the statement that failed. Rows written by earlier statements of
    // the same call go back only if the store wraps them all in one transaction, which is what is
    // tested here.
    cn.execScript(QStringLiteral("CREATE TRIGGER refuse_insert BEFORE INSERT ON Media WHEN NEW.MediaFile = 'bad' BEGIN "
                                 "SELECT RAISE(ABORT, 'refused'); END;"
                                 "CREATE TRIGGER refuse_delete BEFORE DELETE ON Media WHEN OLD.MediaFile = 'locked' "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END;"
                                 "CREATE TRIGGER refuse_update BEFORE UPDATE ON Media WHEN NEW.MediaFolder = "
                                 "'/new/locked' BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    MediaStore store(cn);
    // "good" comes before "bad" in the list, so a count of 0 shows that an accepted row was taken
    // back.
    EXPECT_ANY_THROW(store.importFiles(
        QStringLiteral("Rec"), 1,
        {{QStringLiteral("/a"), QStringLiteral("good")}, {QStringLiteral("/a"), QStringLiteral("bad")}}));
    EXPECT_EQ(mediaCount(), 0);

    // Neither name is "bad", so both rows get in. The one called "locked" serves two triggers: its
    // name blocks removal, and its folder would become "/new/locked" in the rewrite.
    store.importFiles(
        QStringLiteral("Rec"), 1,
        {{QStringLiteral("/old"), QStringLiteral("x")}, {QStringLiteral("/old/locked"), QStringLiteral("locked")}});
    QList<qint32> ids;
    for (const MediaRow &r : store.MediaInLv(QStringLiteral("Rec"), 1))
        ids << r.id;
    EXPECT_ANY_THROW(store.remove(ids));
    EXPECT_EQ(mediaCount(), 2);

    EXPECT_ANY_THROW(RewritePathAll(cn, QStringLiteral("/old"), QStringLiteral("/new")));
    EXPECT_ANY_THROW(RewritePathSelected(cn, ids, QStringLiteral("/old"), QStringLiteral("/new")));
    // Both folders must still begin with "/old" after the two failed rewrites, the one for all
    // rows and the one for selected rows.
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT count(*) FROM Media WHERE MediaFolder LIKE '/old%'")).toInt(), 2);
}

TEST_F(MediaAllOrNothing, RemovingWebLinksLandsWholeOrNotAtAll)
{
    WebStore store(cn);
    const qint32 a = store.InsertLink(1, QStringLiteral("Cps"), QStringLiteral("a"), QStringLiteral("x.org"));
    const qint32 b = store.InsertLink(1, QStringLiteral("Cps"), QStringLiteral("locked"), QStringLiteral("y.org"));
    cn.execScript(QStringLiteral("CREATE TRIGGER refuse_web BEFORE DELETE ON Web WHEN OLD.WebAlias = 'locked' BEGIN "
                                 "SELECT RAISE(ABORT, 'refused'); END;"));
    // Link a alone could be deleted; it must come back because b is refused in the same call.
    EXPECT_ANY_THROW(store.Remove_Web({a, b}));
    // LoadWeb takes category before owner, the reverse of InsertLink.
    EXPECT_EQ(store.LoadWeb(QStringLiteral("Cps"), 1).size(), 2);
}

} // namespace
} // namespace vl::test
