/*
 * Checks the queries that list a kind's categories, the items of one sub-category and the items in
 * none. The fixture's helpers write rows straight into the catalogue tables through cn and hand
 * back their ids, which the tests pass to BrowseQueries on the same connection. Kinds are given as
 * numbers, with 1 for the Cps tables the helpers fill. Leftover rows, whose category, sub-category
 * or item does not exist, are put in on purpose to fix how they are read.
 */
#include "classification/browsequeries.h"
#include "support/freshcatalogue.h"

#include <gtest/gtest.h>

using namespace vl;

namespace {

class BrowseQueriesTest : public test::FreshCatalogueTest
{
protected:
    qint32 composer(const QString &last, const QString &first, const QString &years)
    {
        cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname, CpsFname, CpsY) VALUES (?, ?, ?)"), {last, first, years});
        // SQLite keeps the last row id per connection, so this has to be read through cn before
        // another insert.
        return cn.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    }
    qint32 category(const QString &name)
    {
        cn.exec(QStringLiteral("INSERT INTO CpsClass (CpsClassName) VALUES (?)"), {name});
        return cn.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    }
    qint32 subCategory(qint32 cat, const QString &name, qint32 id = 0)
    {
        // With id 0 the table picks the id itself; another value is stored as given, which lets a
        // test use one such as 70000.
        if (id)
            cn.exec(QStringLiteral("INSERT INTO CpsSubCat (CpsSubCatID, CpsSubCatName, CpsClassID) VALUES (?, ?, ?)"),
                    {id, name, cat});
        else
            cn.exec(QStringLiteral("INSERT INTO CpsSubCat (CpsSubCatName, CpsClassID) VALUES (?, ?)"), {name, cat});
        return cn.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    }
    // Takes the item as a QVariant so that a null can be stored; neither id is checked against its
    // table.
    void join(qint32 sub, const QVariant &item)
    {
        cn.exec(QStringLiteral("INSERT INTO CpsSubCatJoin (CpsSubCatID, CpsID) VALUES (?, ?)"), {sub, item});
    }
};

TEST_F(BrowseQueriesTest, TreeHoldsCategoriesAndTheirSubCategoriesInNameOrder)
{
    const qint32 romantic = category(QStringLiteral("romantic"));
    const qint32 baroque = category(QStringLiteral("Baroque"));
    category(QStringLiteral("Empty"));
    subCategory(baroque, QStringLiteral("Italian"));
    subCategory(baroque, QStringLiteral("german"));
    subCategory(romantic, QStringLiteral("Opera"));
    subCategory(999, QStringLiteral("Orphan")); // its category is gone

    const QList<CategoryNode> tree = BrowseQueries::classTree(cn, 1);
    ASSERT_EQ(tree.size(), 3);
    EXPECT_EQ(tree[0].name, QStringLiteral("Baroque"));
    EXPECT_EQ(tree[1].name, QStringLiteral("Empty"));
    EXPECT_EQ(tree[2].name, QStringLiteral("romantic"));
    ASSERT_EQ(tree[0].subCategories.size(), 2);
    EXPECT_EQ(tree[0].subCategories[0].name, QStringLiteral("german"));
    EXPECT_EQ(tree[0].subCategories[1].name, QStringLiteral("Italian"));
    EXPECT_TRUE(tree[1].subCategories.isEmpty());
    EXPECT_EQ(tree[2].subCategories.size(), 1);
    EXPECT_TRUE(BrowseQueries::classTree(cn, 2).isEmpty());
}

TEST_F(BrowseQueriesTest, SubCategoryListsItsItemsAndUnclassifiedTheRest)
{
    const qint32 cat = category(QStringLiteral("Periods"));
    // An id far above 32767 lists its items like any other.
    const qint32 big = subCategory(cat, QStringLiteral("Baroque"), 70000);
    const qint32 other = subCategory(cat, QStringLiteral("Sacred"));
    const qint32 vivaldi = composer(QStringLiteral("Vivaldi"), QStringLiteral("Antonio"), QStringLiteral("1678-1741"));
    const qint32 bach = composer(QStringLiteral("Bach"), QStringLiteral("Johann Sebastian"), QString());
    const qint32 ravel = composer(QStringLiteral("Ravel"), QStringLiteral("Maurice"), QStringLiteral("1875-1937"));
    const qint32 satie = composer(QStringLiteral("Satie"), QString(), QString());
    const qint32 orphan = composer(QStringLiteral("Orphan"), QStringLiteral("O"), QString());
    join(big, vivaldi);
    join(big, bach);
    join(other, bach);
    join(4242, orphan);      // a sub-category that no longer exists
    join(other, QVariant()); // a join row without an item

    const QList<BrowseRow> baroque = BrowseQueries::subCategoryItems(cn, 1, big);
    ASSERT_EQ(baroque.size(), 2);
    EXPECT_EQ(baroque[0].id, bach);
    // Last and first name are parted by two blanks and the years follow after three, so missing
    // years leave three blanks at the end.
    EXPECT_EQ(baroque[0].text, QStringLiteral("Bach  Johann Sebastian   "));
    EXPECT_EQ(baroque[1].text, QStringLiteral("Vivaldi  Antonio   1678-1741"));
    // Bach is in both sub-categories and is listed in each; the null join row adds nothing.
    EXPECT_EQ(BrowseQueries::subCategoryItems(cn, 1, other).size(), 1);
    EXPECT_TRUE(BrowseQueries::subCategoryItems(cn, 1, 12345).isEmpty());

    const QList<BrowseRow> unclassified = BrowseQueries::unclassifiedItems(cn, 1);
    // Orphan is missing because it has a join row, although 4242 does not exist. The null join row
    // matters too: in SQL a NOT IN over a list holding a null is not true for any value, so a
    // query written that way would lose Ravel and Satie.
    ASSERT_EQ(unclassified.size(), 2);
    EXPECT_EQ(unclassified[0].id, ravel);
    EXPECT_EQ(unclassified[0].text, QStringLiteral("Ravel Maurice"));
    EXPECT_EQ(unclassified[1].id, satie);
    EXPECT_EQ(unclassified[1].text, QStringLiteral("Satie "));
}

TEST_F(BrowseQueriesTest, EveryKindListsFromItsOwnTables)
{
    cn.exec(QStringLiteral("INSERT INTO Rec (RecTitle) VALUES ('Four Seasons')"));
    cn.exec(QStringLiteral("INSERT INTO UserDef (UserDefTitle) VALUES ('Concert hall')"));
    cn.exec(QStringLiteral("INSERT INTO Pfr (PfrLname, PfrFname) VALUES ('Argerich', 'Martha')"));
    cn.exec(QStringLiteral("INSERT INTO RecClass (RecClassName) VALUES ('Media')"));
    // The ids written as 1 here and in the join row rely on these being the first rows of their
    // tables.
    cn.exec(QStringLiteral("INSERT INTO RecSubCat (RecSubCatName, RecClassID) VALUES ('Live', 1)"));
    cn.exec(QStringLiteral("INSERT INTO RecSubCatJoin (RecSubCatID, RecID) VALUES (1, 1)"));
    EXPECT_EQ(BrowseQueries::subCategoryItems(cn, 3, 1).value(0).text, QStringLiteral("Four Seasons"));
    EXPECT_TRUE(BrowseQueries::unclassifiedItems(cn, 3).isEmpty());
    EXPECT_EQ(BrowseQueries::unclassifiedItems(cn, 4).value(0).text, QStringLiteral("Concert hall"));
    EXPECT_EQ(BrowseQueries::unclassifiedItems(cn, 2).value(0).text, QStringLiteral("Argerich Martha"));
    // A number beyond the four kinds gives an empty list, not an error.
    EXPECT_TRUE(BrowseQueries::unclassifiedItems(cn, 5).isEmpty());
}

} // namespace
