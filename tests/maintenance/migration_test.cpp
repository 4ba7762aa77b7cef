/*
 * Tests moving everything that refers to one catalogue item over to another item of the same kind.
 * Each test fills the tables by script, calls Migration::migrate with the kind, the source id and
 * the target id, and compares the tables as short texts. Rows that would become duplicates of a
 * row the target already has are dropped, and numbered lists are continued behind the target's
 * entries. The last argument is the folder of the label logos, left empty where no logo is
 * involved. A migration that fails has to leave the tables as they were.
 */
#include "maintenance/migration.h"

#include "core/datafolderowner.h"
#include "core/itemkind.h"
#include "maintfixture.h"
#include "support/freshcatalogue.h"
#include "support/testnames.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace vl::test {
namespace {

class MigrationTest : public FreshCatalogueTest
{
protected:
    // Turns a query result into one line for comparison: cells are joined by commas, rows by
    // spaces, and a NULL is written as "-". The rows (5, 2) and (6, 2) read "5,2 6,2", and an
    // empty result gives an empty text. A query that can return several differing rows needs an
    // ORDER BY, or the text depends on the order the database chooses.
    QString rows(const QString &sql)
    {
        QStringList out;
        Recordset rs = cn.query(sql);
        while (rs.next()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i)
                cells << (rs.isNull(i) ? QStringLiteral("-") : rs.text(i));
            out << cells.join(QLatin1Char(','));
        }
        return out.join(QLatin1Char(' '));
    }
};

TEST_F(MigrationTest, ComposerMovesEverythingAndDoublesNoJoinRow)
{
    // Both composers have the same name, so only the ids tell them apart. For each join table the
    // script holds one link that source and target share and one that the source has alone, and it
    // adds rows of category 'Pfr' with the same number 1, which must not move.
    runScript(
        cn,
        QStringLiteral(
            "INSERT INTO Cps (CpsID, CpsLname) VALUES (1, 'Same');INSERT INTO Cps (CpsID, CpsLname) VALUES (2, 'Same');"
            "INSERT INTO Images (ImageID, ImageTitle, RelatedID, RelatedCat, OrderNbr) VALUES (10, 't1', 2, 'Cps', 1);"
            "INSERT INTO Images (ImageID, ImageTitle, RelatedID, RelatedCat, OrderNbr) VALUES (11, 't2', 2, 'Cps', 2);"
            "INSERT INTO Images (ImageID, ImageTitle, RelatedID, RelatedCat, OrderNbr) VALUES (12, 't3', 2, 'Cps', 3);"
            "INSERT INTO Images (ImageID, ImageTitle, RelatedID, RelatedCat, OrderNbr) VALUES (20, 's2', 1, 'Cps', 2);"
            "INSERT INTO Images (ImageID, ImageTitle, RelatedID, RelatedCat, OrderNbr) VALUES (21, 's1', 1, 'Cps', 1);"
            "INSERT INTO Images (ImageID, ImageTitle, RelatedID, RelatedCat, OrderNbr) VALUES (22, 'pfr', 1, 'Pfr', 1);"
            "INSERT INTO Cards (CardID, CardTitle, RelatedID, RelatedCat, OrderNbr) VALUES (30, 'd', 1, 'Cps', 1);"
            "INSERT INTO Media (MediaID, RelatedID, RelatedCat) VALUES (40, 1, 'Cps');"
            "INSERT INTO Web (WebID, RelatedID, RelatedCat) VALUES (50, 1, 'Cps');"
            "INSERT INTO Relations (UserDefID, ItemID, ItemType) VALUES (7, 1, 'Cps');"
            "INSERT INTO Relations (UserDefID, ItemID, ItemType) VALUES (7, 2, 'Cps');"
            "INSERT INTO Relations (UserDefID, ItemID, ItemType) VALUES (8, 1, 'Cps');"
            "INSERT INTO Relations (UserDefID, ItemID, ItemType) VALUES (8, 1, 'Pfr');"
            "INSERT INTO CpsSubCatJoin (CpsSubCatID, CpsID) VALUES (3, 1);"
            "INSERT INTO CpsSubCatJoin (CpsSubCatID, CpsID) VALUES (3, 2);"
            "INSERT INTO CpsSubCatJoin (CpsSubCatID, CpsID) VALUES (4, 1);"
            "INSERT INTO CpsOnRec (RecID, CpsID) VALUES (5, 1);INSERT INTO CpsOnRec (RecID, CpsID) VALUES (5, 2);"
            "INSERT INTO CpsOnRec (RecID, CpsID) VALUES (6, 1);"
            "INSERT INTO CpsGenres (CpsGenreID, CpsID, CpsGenreName) VALUES (1, 1, 'g');"
            "INSERT INTO MainWorks (MainWorkID, CpsID, MainWorkName) VALUES (1, 1, 'm');"
            "INSERT INTO Compositions (CompID, CompTitle, CpsID) VALUES (1, 'w', 1);"
            "INSERT INTO CompOnRec (CompOnRecID, CompID, RecID, CpsID) VALUES (1, 1, 5, 1);"
            "INSERT INTO Catalogs (CpsID, CpsName, FileName, DateAdded) VALUES (1, 'c', 'f', '2020-01-01 00:00:00')"));
    const Migration::MigrationResult r = Migration::migrate(cn, ItemKind::Composer, 1, 2, {});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The target's images keep the numbers 1 to 3 and the source's follow in their own order:
    // image 21 had number 1 and gets 4, image 20 had number 2 and gets 5.
    EXPECT_EQ(rows(QStringLiteral("SELECT ImageID, OrderNbr FROM Images WHERE RelatedID = 2 AND RelatedCat = 'Cps' "
                                  "ORDER BY OrderNbr")),
              QStringLiteral("10,1 11,2 12,3 21,4 20,5"));
    // Image 22 has the related id 1 as well, but belongs to a performer.
    EXPECT_EQ(rows(QStringLiteral("SELECT ImageID FROM Images WHERE RelatedID = 1")), QStringLiteral("22"));
    // The target had no cards, so the numbering starts at 1.
    EXPECT_EQ(rows(QStringLiteral("SELECT OrderNbr FROM Cards WHERE RelatedID = 2")), QStringLiteral("1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT RelatedID FROM Media UNION ALL SELECT RelatedID FROM Web")),
              QStringLiteral("2 2"));
    // Definition 7 was linked to both composers and keeps one row, definition 8 moves to the
    // target, and the performer's link stays.
    EXPECT_EQ(rows(QStringLiteral("SELECT UserDefID, ItemID, ItemType FROM Relations ORDER BY UserDefID, ItemType")),
              QStringLiteral("7,2,Cps 8,2,Cps 8,1,Pfr"));
    EXPECT_EQ(rows(QStringLiteral("SELECT CpsSubCatID, CpsID FROM CpsSubCatJoin ORDER BY CpsSubCatID")),
              QStringLiteral("3,2 4,2"));
    EXPECT_EQ(rows(QStringLiteral("SELECT RecID, CpsID FROM CpsOnRec ORDER BY RecID")), QStringLiteral("5,2 6,2"));
    // A single distinct value of 2 shows both that the rows still exist and that none is left with
    // the source.
    for (const QString &t : {QStringLiteral("CpsGenres"), QStringLiteral("MainWorks"), QStringLiteral("Compositions"),
                             QStringLiteral("CompOnRec"), QStringLiteral("Catalogs")})
        EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT CpsID FROM %1").arg(t)), QStringLiteral("2")) << t.toStdString();
    EXPECT_EQ(count(cn, QStringLiteral("SELECT COUNT(*) FROM Cps")), 2); // the source stays
}

TEST_F(MigrationTest, PerformerKeepsOneRowPerRecordingAndRole)
{
    // Recording 5 has both performers and recording 6 just the source. In CompOnRecPfr the source
    // and the target share a row whose last column is NULL. In SQL a NULL does not equal a NULL,
    // so a plain comparison would miss this duplicate.
    runScript(
        cn,
        QStringLiteral(
            "INSERT INTO Pfr (PfrID, PfrLname) VALUES (1, 'a');INSERT INTO Pfr (PfrID, PfrLname) VALUES (2, 'b');"
            "INSERT INTO PfrOnRec (RecID, PfrID, Pos) VALUES (5, 1, 1);INSERT INTO PfrOnRec (RecID, PfrID, Pos) VALUES "
            "(5, 2, 2);"
            "INSERT INTO PfrOnRec (RecID, PfrID, Pos) VALUES (6, 1, 1);"
            "INSERT INTO CompOnRecPfr VALUES (1, 1, NULL);INSERT INTO CompOnRecPfr VALUES (1, 2, NULL);"
            "INSERT INTO CompOnRecPfr VALUES (1, 1, 9);INSERT INTO PfrSubCatJoin (PfrSubCatID, PfrID) VALUES (1, 1)"));
    ASSERT_TRUE(Migration::migrate(cn, ItemKind::Performer, 1, 2, {}).ok);
    // On recording 5 the target's own row survives with its position 2; on recording 6 the
    // source's row moves and keeps position 1.
    EXPECT_EQ(rows(QStringLiteral("SELECT RecID, PfrID, Pos FROM PfrOnRec ORDER BY RecID")),
              QStringLiteral("5,2,2 6,2,1"));
    // SQLite sorts NULL first, which fixes the order of the two rows.
    EXPECT_EQ(rows(QStringLiteral("SELECT CompOnRecID, PfrID, PersonageID FROM CompOnRecPfr ORDER BY PersonageID")),
              QStringLiteral("1,2,- 1,2,9"));
    EXPECT_EQ(rows(QStringLiteral("SELECT PfrID FROM PfrSubCatJoin")), QStringLiteral("2"));
}

TEST_F(MigrationTest, RecordingLeavesItsDiscIdsAndCustomItemItsRelations)
{
    runScript(cn,
              QStringLiteral(
                  "INSERT INTO Rec (RecID, RecTitle) VALUES (1, 'a');INSERT INTO Rec (RecID, RecTitle) VALUES (2, 'b');"
                  "INSERT INTO DiscIds (RecID, DiscNbr, DiscId) VALUES (1, 1, 'abcd');"
                  "INSERT INTO Tracks (RecID, Disc, TrackNbr, TrackName, TrackLen) VALUES (1, 1, 1, 't', '1');"
                  "INSERT INTO CompOnRec (CompOnRecID, CompID, RecID, CpsID) VALUES (1, 1, 1, 1);"
                  "INSERT INTO CpsOnRec (RecID, CpsID) VALUES (1, 3);INSERT INTO CpsOnRec (RecID, CpsID) VALUES (2, 3);"
                  "INSERT INTO UserDef (UserDefID, UserDefTitle) VALUES (1, 'u');INSERT INTO UserDef (UserDefID, "
                  "UserDefTitle) VALUES (2, 'v');"
                  "INSERT INTO Relations (UserDefID, ItemID, ItemType) VALUES (1, 1, 'Rec');"
                  "INSERT INTO Web (WebID, RelatedID, RelatedCat) VALUES (1, 1, 'UserDef')"));
    // The second migration below runs on the same database, so it meets the Relations row as this
    // one leaves it.
    ASSERT_TRUE(Migration::migrate(cn, ItemKind::Recording, 1, 2, {}).ok);
    // The disc ids stay with the source, while the tracks and works of the recording move.
    EXPECT_EQ(rows(QStringLiteral("SELECT RecID FROM DiscIds")), QStringLiteral("1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT RecID FROM Tracks UNION ALL SELECT RecID FROM CompOnRec")),
              QStringLiteral("2 2"));
    // Composer 3 was on both recordings, so one row remains.
    EXPECT_EQ(rows(QStringLiteral("SELECT RecID, CpsID FROM CpsOnRec")), QStringLiteral("2,3"));
    EXPECT_EQ(rows(QStringLiteral("SELECT ItemID FROM Relations")), QStringLiteral("2"));
    ASSERT_TRUE(Migration::migrate(cn, ItemKind::Custom, 1, 2, {}).ok);
    // The links made with the custom item stay with it; just what is attached to it, such as the
    // web row, goes to the target.
    EXPECT_EQ(rows(QStringLiteral("SELECT UserDefID FROM Relations")), QStringLiteral("1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT RelatedID FROM Web")), QStringLiteral("2"));
}

struct SharedListCase
{
    qint16 kind;
    // Script after which the items 1 and 2 both exist.
    const char *insertItems;
    const char *user;  // the row that uses the source
    const char *check; // where the source's id must now read 2
};

// Each kind here is referred to by a single column in another table. For Support nothing is
// inserted: the script keeps the items 1 and 2 that the fresh catalogue already has and deletes
// those above.
const SharedListCase SharedCases[] = {
    {ItemKind::Genre, "INSERT INTO Genres (GenreID) VALUES (1);INSERT INTO Genres (GenreID) VALUES (2)",
     "INSERT INTO Compositions (CompTitle, GenreID) VALUES ('w', 1)", "SELECT GenreID FROM Compositions"},
    {ItemKind::Label, "INSERT INTO Labels (LabelID) VALUES (1);INSERT INTO Labels (LabelID) VALUES (2)",
     "INSERT INTO Rec (RecTitle, LabelID) VALUES ('r', 1)", "SELECT LabelID FROM Rec"},
    {ItemKind::Source, "INSERT INTO Sources (SourceID) VALUES (1);INSERT INTO Sources (SourceID) VALUES (2)",
     "INSERT INTO Rec (RecTitle, SourceID) VALUES ('r', 1)", "SELECT SourceID FROM Rec"},
    {ItemKind::Support, "DELETE FROM Supports WHERE SupportID > 2",
     "INSERT INTO Rec (RecTitle, SupportID) VALUES ('r', 1)", "SELECT SupportID FROM Rec"},
};

class SharedListMigration : public MigrationTest, public ::testing::WithParamInterface<SharedListCase>
{};

// Runs once for each entry of SharedCases. The items have to exist before the migration, as a
// missing target makes it fail.
TEST_P(SharedListMigration, RepointsTheRowsThatUseTheSource)
{
    runScript(cn, QString::fromLatin1(GetParam().insertItems));
    runScript(cn, QString::fromLatin1(GetParam().user));
    ASSERT_TRUE(Migration::migrate(cn, GetParam().kind, 1, 2, {}).ok);
    // The query selects the id itself, so the 2 expected here is the target's id and not a number
    // of rows.
    EXPECT_EQ(count(cn, QString::fromLatin1(GetParam().check)), 2);
}

// Names each case after its table. Googletest needs these names to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, SharedListMigration, ::testing::ValuesIn(SharedCases), [](const auto &testInfo) {
    return testName(ItemKind::info(testInfo.param.kind)->table.toStdString());
});

TEST_F(MigrationTest, LabelLogoFollowsOnlyWhenTheTargetHasNone)
{
    runScript(cn, QStringLiteral("INSERT INTO Labels (LabelID) VALUES (1);INSERT INTO Labels (LabelID) VALUES (2);"
                                 "INSERT INTO Labels (LabelID) VALUES (3)"));
    // A logo is a file in this folder named after the id of its label.
    const QString dir = programFile(QStringLiteral("Velloran_Labels"));
    QDir().mkpath(dir);
    DataFolderOwner::claim(cn, dir, nullptr); // as the start claims the catalogue's folders
    touchFile(dir + QStringLiteral("/1"), "one");
    // Label 2 has no logo, so file 1 is renamed to 2.
    ASSERT_TRUE(Migration::migrate(cn, ItemKind::Label, 1, 2, dir).ok);
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/1")));
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/2")));
    // Now the target has a logo of its own. Both files have to stay, and reading file 3 shows that
    // it was not overwritten with the content "one" of the source.
    touchFile(dir + QStringLiteral("/3"), "three");
    ASSERT_TRUE(Migration::migrate(cn, ItemKind::Label, 2, 3, dir).ok);
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/2")));
    QFile f(dir + QStringLiteral("/3"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("three"));
}

TEST_F(MigrationTest, AFailureOrAMissingItemChangesNothing)
{
    runScript(cn,
              QStringLiteral("INSERT INTO Cps (CpsID) VALUES (1);INSERT INTO Cps (CpsID) VALUES (2);"
                             "INSERT INTO Images (ImageID, RelatedID, RelatedCat, OrderNbr) VALUES (1, 1, 'Cps', 1);"
                             "INSERT INTO Compositions (CompTitle, CpsID) VALUES ('w', 1)"));
    // Makes the update of Compositions fail inside the migration. The image row can be moved
    // without trouble, so if that has already happened it has to be rolled back.
    cn.exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE ON Compositions BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QStringList tables = {QStringLiteral("Images"), QStringLiteral("Compositions")};
    const QString before = dumpTables(cn, tables);
    Migration::MigrationResult r = Migration::migrate(cn, ItemKind::Composer, 1, 2, {});
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(dumpTables(cn, tables), before);
    // No composer 99 exists. The call after it names the same item as source and target, which is
    // refused too.
    r = Migration::migrate(cn, ItemKind::Composer, 1, 99, {});
    EXPECT_FALSE(r.ok);
    r = Migration::migrate(cn, ItemKind::Composer, 1, 1, {});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(dumpTables(cn, tables), before);
    // A transaction left open would hold up later work on this connection.
    EXPECT_FALSE(cn.inTransaction());
}

} // namespace
} // namespace vl::test
