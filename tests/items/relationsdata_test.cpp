/*
 * Checks how links between custom items and cards are read and saved from either side. From the
 * custom item, a save touches one kind and only the cards listed; from the card, the chosen items
 * replace what was stored for that card and kind. A row is written as item, kind and card, so
 * 1-Cps11 links custom item 1 to composer card 11.
 */
#include "support/itemtestdata.h"

#include "items/relationsdata.h"

using namespace Qt::StringLiterals;

using namespace vl;

using RelationsDataTest = test::ItemTest;

TEST_F(RelationsDataTest, FromTheCustomItemOnlyTheListedCardsOfOneKindChange)
{
    relate(1, 10, u"Cps"_s);
    relate(1, 11, u"Cps"_s);
    relate(1, 99, u"Cps"_s); // a card not in the list
    relate(1, 10, u"Rec"_s);
    relate(2, 12, u"Cps"_s);
    RelationsData r(cn);
    EXPECT_EQ(r.StoredRelations(1, u"Cps"_s), (QSet<qint32>{10, 11, 99}));

    // The first group holds the cards in the list, the second those chosen. Card 10 is listed but
    // not chosen and goes, 11 stays, 12 and 13 are added, and 99 is kept because the list does not
    // hold it.
    r.SaveKindRelations(1, u"Cps"_s, {10, 11, 12, 13}, {11, 12, 13});
    EXPECT_EQ(relationRows(),
              (QStringList{u"1-Cps11"_s, u"1-Cps12"_s, u"1-Cps13"_s, u"1-Cps99"_s, u"1-Rec10"_s, u"2-Cps12"_s}));
    r.SaveKindRelations(1, u"Cps"_s, {10, 11, 12, 13}, {11, 12, 13});
    EXPECT_EQ(relationRows().size(), 6) << "a kept relation gets no second row";
}

TEST_F(RelationsDataTest, FromTheCardTheChosenCustomItemsAreTheWholeTruth)
{
    relate(1, 5, u"Pfr"_s);
    relate(2, 5, u"Pfr"_s);
    relate(2, 5, u"Cps"_s);
    relate(3, 6, u"Pfr"_s);
    RelationsData r(cn);
    EXPECT_EQ(r.LoadChosenCustomItems(u"Pfr"_s, 5), (QList<qint32>{1, 2}));

    // Item 1 goes, 2 stays and 4 is added once although it is given twice; the Cps link of card 5
    // is not touched.
    r.SaveCardRelations(u"Pfr"_s, 5, {2, 4, 4});
    EXPECT_EQ(relationRows(), (QStringList{u"2-Cps5"_s, u"2-Pfr5"_s, u"3-Pfr6"_s, u"4-Pfr5"_s}));
    r.SaveCardRelations(u"Pfr"_s, 5, {});
    EXPECT_EQ(relationRows(), (QStringList{u"2-Cps5"_s, u"3-Pfr6"_s}));
}

TEST_F(RelationsDataTest, CategoriesSubCategoriesAndTheirItems)
{
    const qint32 places = insert(u"UserDefClass"_s, {u"UserDefClassName"_s}, {u"Places"_s});
    insert(u"UserDefClass"_s, {u"UserDefClassName"_s}, {u"Events"_s});
    const qint32 halls =
        insert(u"UserDefSubCat"_s, {u"UserDefSubCatName"_s, u"UserDefClassID"_s}, {u"Halls"_s, places});
    insert(u"UserDefSubCat"_s, {u"UserDefSubCatName"_s, u"UserDefClassID"_s}, {u"Churches"_s, places});
    const qint32 musikverein = addCustom(u"Musikverein"_s);
    addCustom(u"Salzburg festival"_s);
    const qint32 wigmore = addCustom(u"Wigmore Hall"_s);
    insert(u"UserDefSubCatJoin"_s, {u"UserDefSubCatID"_s, u"UserDefID"_s}, {halls, wigmore});
    insert(u"UserDefSubCatJoin"_s, {u"UserDefSubCatID"_s, u"UserDefID"_s}, {halls, musikverein});

    RelationsData r(cn);
    const QList<IdName> cats = r.LoadCategories();
    ASSERT_EQ(cats.size(), 2);
    EXPECT_EQ(cats[0].name, u"Places"_s);
    EXPECT_EQ(r.LoadSubCategories(places).size(), 2);
    const QList<IdName> items = r.ListSubCategoryItems(halls);
    ASSERT_EQ(items.size(), 2);
    // Wigmore was joined to the subcategory first and is listed first, though Musikverein has the
    // earlier row and the earlier name.
    EXPECT_EQ(items[0].id, wigmore);
    EXPECT_EQ(items[1].name, u"Musikverein"_s);
}
