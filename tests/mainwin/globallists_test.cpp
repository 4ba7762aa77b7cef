/*
 * Checks the catalogue side of the shared lists (genres, labels, supports): reading a list's
 * entries, finding the works or recordings that carry an entry, and moving rows from one entry to
 * another. Each test gets a list description from globalListInfo by a key such as Genre and passes
 * it with the connection to the static GlobalLists calls. SetUp inserts the few rows on which the
 * expected counts rest, and entry id 0 stands for "no entry" in both directions.
 */
#include "mainwin/globallists.h"
#include "support/freshcatalogue.h"

#include <gtest/gtest.h>

using namespace vl;

namespace {

class GlobalListsTest : public test::FreshCatalogueTest
{
protected:
    void SetUp() override
    {
        FreshCatalogueTest::SetUp();
        cn.exec(
            QStringLiteral("INSERT INTO Cps (CpsID, CpsLname, CpsFname, CatAcr) VALUES (1, 'Mozart', 'W. A.', 'K')"));
        cn.exec(QStringLiteral("INSERT INTO Genres (GenreID, GenreName) VALUES (1, 'Opera'), (2, 'Chamber')"));
        // Genre 0 has two works, but Lost work points to composer 99, who has no row, so a query
        // for unassigned works may return one row.
        work(10, QStringLiteral("Don Giovanni"), QStringLiteral("527"), 1, 1);
        work(11, QStringLiteral("Serenade"), QString(), 0, 1);
        work(12, QStringLiteral("Lost work"), QString(), 0, 99); // its composer row is gone
        cn.exec(QStringLiteral("INSERT INTO Labels (LabelID, LabelName) VALUES (1, 'Archiv')"));
        cn.exec(
            QStringLiteral("INSERT INTO Rec (RecID, RecTitle, LabelID) VALUES (1, 'A', 1), (2, 'B', 0), (3, 'C', 0)"));
    }
    void work(qint32 id, const QString &title, const QString &nbr, qint32 genre, qint32 cps)
    {
        cn.exec(QStringLiteral("INSERT INTO Compositions (CompID, CompTitle, CompNbr, GenreID, CpsID) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {id, title, nbr, genre, cps});
    }
};

TEST_F(GlobalListsTest, EntriesInNameOrderSupportsInTableOrder)
{
    const QList<GlobalEntry> genres = GlobalLists::entries(cn, *globalListInfo(QStringLiteral("Genre")));
    ASSERT_EQ(genres.size(), 2);
    EXPECT_EQ(genres[0].name, QStringLiteral("Chamber"));
    const QList<GlobalEntry> supports = GlobalLists::entries(cn, *globalListInfo(QStringLiteral("Support")));
    // No support is inserted here, so these rows come with the fresh catalogue. A name order that
    // ignores case would put Cassette before CD.
    ASSERT_GE(supports.size(), 8);
    EXPECT_EQ(supports[0].name, QStringLiteral("CD"));
    EXPECT_EQ(supports[0].iconName, QStringLiteral("CD"));
    EXPECT_EQ(supports[1].name, QStringLiteral("Cassette"));
    // An unknown key gives a null pointer, so the dereferences in these tests depend on known
    // keys.
    EXPECT_EQ(globalListInfo(QStringLiteral("Nothing")), nullptr);
}

TEST_F(GlobalListsTest, AssignedWorksAndRecordingsOfAnEntryAndOfNone)
{
    const GlobalListInfo &genre = *globalListInfo(QStringLiteral("Genre"));
    const QList<AssignedRow> opera = GlobalLists::assigned(cn, genre, 1);
    ASSERT_EQ(opera.size(), 1);
    // The K is the composer's CatAcr, set three spaces after the title and one before the number.
    EXPECT_EQ(opera[0].text, QStringLiteral("Don Giovanni   K 527"));
    EXPECT_EQ(opera[0].composer, QStringLiteral("Mozart W. A."));
    // No genre: only works whose composer exists; an empty number leaves the title and prefix, trimmed.
    const QList<AssignedRow> none = GlobalLists::assigned(cn, genre, 0);
    ASSERT_EQ(none.size(), 1);
    EXPECT_EQ(none[0].text, QStringLiteral("Serenade   K"));
    const QList<AssignedRow> unlabelled = GlobalLists::assigned(cn, *globalListInfo(QStringLiteral("Label")), 0);
    EXPECT_EQ(unlabelled.size(), 2);
}

TEST_F(GlobalListsTest, AssignAndUnassignChangeOnlyTheGivenRows)
{
    const GlobalListInfo &label = *globalListInfo(QStringLiteral("Label"));
    EXPECT_EQ(GlobalLists::assign(cn, label, {2, 3}, 1), 2);
    // Recordings 2 and 3 join recording 1, which had label 1 from the start.
    EXPECT_EQ(GlobalLists::assigned(cn, label, 1).size(), 3);
    EXPECT_EQ(GlobalLists::assign(cn, label, {1}, 0), 1);
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT LabelID FROM Rec WHERE RecID = 1")).toInt(), 0);
    // An empty id list must touch no row and report 0 changes.
    EXPECT_EQ(GlobalLists::assign(cn, label, {}, 1), 0);
    const GlobalListInfo &genre = *globalListInfo(QStringLiteral("Genre"));
    GlobalLists::assign(cn, genre, {10}, 0);
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT GenreID FROM Compositions WHERE CompID = 10")).toInt(), 0);
}

} // namespace
