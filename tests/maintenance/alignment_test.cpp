/*
 * Checks how catalogue rows are matched with the attachment files in a folder, and how those
 * without a partner are found, copied or removed. loadRecords and loadFiles list the two sides,
 * and orphanRecords and orphanFiles compare them: a file belongs to a record when its whole name
 * is the record's ID. Rows are removed all together or not at all. Files are removed by plain name
 * from a folder, and folderRefusal tells whether that folder is the right one for the kind.
 */
#include "maintenance/alignment.h"

#include "maintenance/datafiles.h"
#include "maintfixture.h"
#include "support/freshcatalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace vl::test {
namespace {

// Keeps the order of the records, so an expectation on the result also fixes the order in which
// orphans are listed.
QStringList ids(const QList<Align::Record> &records)
{
    QStringList out;
    for (const Align::Record &r : records)
        out << QString::number(r.id);
    return out;
}

class AlignTest : public FreshCatalogueTest
{
protected:
    QString folder(const QString &name)
    {
        QString d = programFile(name);
        QDir().mkpath(d);
        return d;
    }
};

TEST_F(AlignTest, NamesAndIdsAreComparedWhole)
{
    // Record 1 has its file, 12 has only "12.bmp" and 3 has only a sub-folder of that name. With 1
    // and 12 side by side, a comparison by prefix would wrongly let file "1" stand for record 12.
    runScript(cn, QStringLiteral("INSERT INTO Images (ImageID, ImageTitle) VALUES (1, 'Front & back');"
                                 "INSERT INTO Images (ImageID, ImageTitle) VALUES (12, 'Score');"
                                 "INSERT INTO Images (ImageID, ImageTitle) VALUES (3, 'Portrait')"));
    const QString dir = folder(QStringLiteral("Velloran_Images"));
    touchFile(dir + QStringLiteral("/1"));
    touchFile(dir + QStringLiteral("/12.bmp"));
    touchFile(dir + QStringLiteral("/abc"));
    touchFile(dir + QStringLiteral("/.hidden"));
    QDir().mkpath(dir + QStringLiteral("/3"));
    const QList<Align::Record> records = Align::loadRecords(cn, Align::AttachmentKind::Images);
    const QStringList files = Align::loadFiles(dir);
    EXPECT_EQ(files.size(), 3); // no hidden file, no sub-folder
    // 3 comes before 12 although it was inserted last, so the list follows neither the order of
    // insertion nor the IDs compared as text, which would put "12" first.
    EXPECT_EQ(ids(Align::orphanRecords(cn, Align::AttachmentKind::Images, records, files)),
              (QStringList{QStringLiteral("3"), QStringLiteral("12")}));
    QStringList orphans = Align::orphanFiles(files, records);
    // Sorted here so that the test does not depend on the order in which the folder was listed.
    orphans.sort();
    EXPECT_EQ(orphans, (QStringList{QStringLiteral("12.bmp"), QStringLiteral("abc")}));
    EXPECT_EQ(Align::orphanRecords(cn, Align::AttachmentKind::Images, records, files).first().title,
              QStringLiteral("Portrait"));
}

TEST_F(AlignTest, EmptySidesListEverythingOfTheOther)
{
    runScript(cn, QStringLiteral("INSERT INTO Cards (CardID, CardTitle) VALUES (4, 'A');"
                                 "INSERT INTO Cards (CardID, CardTitle) VALUES (5, 'B')"));
    const QList<Align::Record> records = Align::loadRecords(cn, Align::AttachmentKind::Documents);
    EXPECT_EQ(Align::orphanRecords(cn, Align::AttachmentKind::Documents, records, {}).size(), 2);
    EXPECT_EQ(Align::orphanFiles({QStringLiteral("4"), QStringLiteral("9")}, {}).size(), 2);
    // A folder that does not exist gives an empty list, not an error. Passed on to orphanRecords,
    // such a list would make orphans of both records, as above.
    EXPECT_TRUE(Align::loadFiles(programFile(QStringLiteral("missing"))).isEmpty());
}

TEST_F(AlignTest, LabelsThatRecordingsUseAreNeverOrphans)
{
    runScript(cn, QStringLiteral("INSERT INTO Labels (LabelID, LabelName) VALUES (1, 'Used');"
                                 "INSERT INTO Labels (LabelID, LabelName) VALUES (2, 'Unused');"
                                 "INSERT INTO Rec (RecTitle, LabelID) VALUES ('r', 1)"));
    const QList<Align::Record> records = Align::loadRecords(cn, Align::AttachmentKind::Labels);
    // Neither label has a file, as the file list is empty, yet only 2 is returned: the row in Rec
    // points to label 1 and keeps it out.
    EXPECT_EQ(ids(Align::orphanRecords(cn, Align::AttachmentKind::Labels, records, {})),
              QStringList{QStringLiteral("2")});
}

TEST_F(AlignTest, RemovingADescriptionClearsItsWork)
{
    // Descr holds the CardID of a work's description, so card and work have to change together.
    // Work 1 points to card 7 and work 2 to card 8; removing card 7 must set the first to 0 and
    // leave the second at 8.
    runScript(
        cn, QStringLiteral("INSERT INTO Compositions (CompID, CompTitle, CpsID, Descr) VALUES (1, 'w', 1, 7);"
                           "INSERT INTO Compositions (CompID, CompTitle, CpsID, Descr) VALUES (2, 'v', 1, 8);"
                           "INSERT INTO Cards (CardID, CardTitle, RelatedID, RelatedCat) VALUES (7, 'd', 1, 'Comp');"
                           "INSERT INTO Cards (CardID, CardTitle, RelatedID, RelatedCat) VALUES (8, 'e', 2, 'Comp')"));
    Align::removeRecords(cn, Align::AttachmentKind::Documents, {7});
    EXPECT_EQ(count(cn, QStringLiteral("SELECT COUNT(*) FROM Cards")), 1);
    // count returns the value of the query, here Descr itself and not a number of rows. A NULL
    // would read as 0 as well.
    EXPECT_EQ(count(cn, QStringLiteral("SELECT Descr FROM Compositions WHERE CompID = 1")), 0);
    EXPECT_EQ(count(cn, QStringLiteral("SELECT Descr FROM Compositions WHERE CompID = 2")), 8);
}

TEST_F(AlignTest, ARefusedDeleteRemovesNoRow)
{
    runScript(cn, QStringLiteral("INSERT INTO Images (ImageID, ImageTitle) VALUES (1, 'a');"
                                 "INSERT INTO Images (ImageID, ImageTitle) VALUES (2, 'b')"));
    // Sent with exec because runScript would cut the statement at the semicolon inside the
    // trigger's body.
    cn.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON Images WHEN OLD.ImageID = 2 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // The trigger refuses image 2 only, so image 1 could be deleted by itself. Both rows remaining
    // shows that one refusal cancels the whole removal.
    EXPECT_ANY_THROW(Align::removeRecords(cn, Align::AttachmentKind::Images, {1, 2}));
    EXPECT_EQ(count(cn, QStringLiteral("SELECT COUNT(*) FROM Images")), 2);
}

TEST_F(AlignTest, FilesAreRemovedOnlyInsideTheirNamedFolder)
{
    const QString dir = folder(QStringLiteral("Velloran_Labels"));
    const QString outside = folder(QStringLiteral("elsewhere"));
    touchFile(outside + QStringLiteral("/precious"));
    // "9" lies in the folder but links to a file outside it. A removal that followed the link
    // would delete the outside file.
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/precious"), dir + QStringLiteral("/9")));
    touchFile(dir + QStringLiteral("/8"));
    // An empty text means that the folder is accepted. A folder named for another kind is refused,
    // and so is a path below the right folder, whose own last part has the wrong name.
    EXPECT_TRUE(Align::folderRefusal(Align::AttachmentKind::Labels, dir).isEmpty());
    EXPECT_FALSE(Align::folderRefusal(Align::AttachmentKind::Labels, outside).isEmpty());
    EXPECT_FALSE(Align::folderRefusal(Align::AttachmentKind::Images, dir).isEmpty());
    EXPECT_FALSE(
        Align::folderRefusal(Align::AttachmentKind::Labels, programFile(QStringLiteral("Velloran_Labels/none")))
            .isEmpty());
    // The link goes, what it points to stays.
    EXPECT_TRUE(RemoveDataFile(dir, QStringLiteral("9")));
    // Asks for the link itself, because exists() follows a link and would answer for its target.
    EXPECT_FALSE(QFileInfo(dir + QStringLiteral("/9")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/precious")));
    // Names that would leave the folder are refused.
    for (const QString &bad : {QStringLiteral("../elsewhere/precious"), QStringLiteral(".."), QString()})
        EXPECT_FALSE(RemoveDataFile(dir, bad)) << bad.toStdString();
    // The first of the refused names leads from the folder to this very file, so this shows that
    // nothing was deleted before the refusal.
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/precious")));
    EXPECT_TRUE(RemoveDataFile(dir, QStringLiteral("8")));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/8")));
}

TEST_F(AlignTest, CopiesTakeTheKindsExtensionAndReplaceOldCopies)
{
    const QString dir = folder(QStringLiteral("Velloran_Docs"));
    const QString dest = folder(QStringLiteral("saved"));
    touchFile(dir + QStringLiteral("/4"), "{\\rtf1 new}");
    // An old copy already stands under the name that "4" gets with the kind's extension, "4.txt".
    // QFile::copy by itself does not overwrite a file, so replacing it takes a step of its own.
    touchFile(dest + QStringLiteral("/4.txt"), "old");
    QString error;
    ASSERT_TRUE(Align::copyFile(dir, QStringLiteral("4"), dest,
                                Align::info(Align::AttachmentKind::Documents).copyExtension, &error))
        << error.toStdString();
    QFile f(dest + QStringLiteral("/4.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("{\\rtf1 new}"));
    // A source that does not exist makes the copy return false, with the reason left in error for
    // the caller to show.
    EXPECT_FALSE(Align::copyFile(dir, QStringLiteral("missing"), dest, QStringLiteral(".txt"), &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
} // namespace vl::test
