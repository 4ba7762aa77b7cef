#include "support/itemtestdata.h"

#include "items/relationsdata.h"

using namespace vl;

using RelationsDataTest = test::ItemTest;

TEST_F(RelationsDataTest, FromTheCustomItemOnlyTheListedCardsOfOneKindChange)
{
    relate(1, 10, "Cps");
    relate(1, 11, "Cps");
    relate(1, 99, "Cps"); // a card not in the list
    relate(1, 10, "Rec");
    relate(2, 12, "Cps");
    RelationsData r(cn);
    EXPECT_EQ(r.StoredRelations(1, "Cps"), (QSet<qint32>{10, 11, 99}));

    r.SaveKindRelations(1, "Cps", {10, 11, 12, 13}, {11, 12, 13});
    EXPECT_EQ(relationRows(), (QStringList{"1-Cps11", "1-Cps12", "1-Cps13", "1-Cps99", "1-Rec10", "2-Cps12"}));
    r.SaveKindRelations(1, "Cps", {10, 11, 12, 13}, {11, 12, 13});
    EXPECT_EQ(relationRows().size(), 6) << "a kept relation gets no second row";
}

TEST_F(RelationsDataTest, FromTheCardTheChosenCustomItemsAreTheWholeTruth)
{
    relate(1, 5, "Pfr");
    relate(2, 5, "Pfr");
    relate(2, 5, "Cps");
    relate(3, 6, "Pfr");
    RelationsData r(cn);
    EXPECT_EQ(r.LoadChosenCustomItems("Pfr", 5), (QList<qint32>{1, 2}));

    r.SaveCardRelations("Pfr", 5, {2, 4, 4});
    EXPECT_EQ(relationRows(), (QStringList{"2-Cps5", "2-Pfr5", "3-Pfr6", "4-Pfr5"}));
    r.SaveCardRelations("Pfr", 5, {});
    EXPECT_EQ(relationRows(), (QStringList{"2-Cps5", "3-Pfr6"}));
}

TEST_F(RelationsDataTest, CategoriesSubCategoriesAndTheirItems)
{
    const qint32 places = insert("UserDefClass", {"UserDefClassName"}, {"Places"});
    insert("UserDefClass", {"UserDefClassName"}, {"Events"});
    const qint32 halls = insert("UserDefSubCat", {"UserDefSubCatName", "UserDefClassID"}, {"Halls", places});
    insert("UserDefSubCat", {"UserDefSubCatName", "UserDefClassID"}, {"Churches", places});
    const qint32 musikverein = addCustom("Musikverein");
    addCustom("Salzburg festival");
    const qint32 wigmore = addCustom("Wigmore Hall");
    insert("UserDefSubCatJoin", {"UserDefSubCatID", "UserDefID"}, {halls, wigmore});
    insert("UserDefSubCatJoin", {"UserDefSubCatID", "UserDefID"}, {halls, musikverein});

    RelationsData r(cn);
    const QList<IdName> cats = r.LoadCategories();
    ASSERT_EQ(cats.size(), 2);
    EXPECT_EQ(cats[0].name, "Places");
    EXPECT_EQ(r.LoadSubCategories(places).size(), 2);
    const QList<IdName> items = r.ListSubCategoryItems(halls);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].id, wigmore);
    EXPECT_EQ(items[1].name, "Musikverein");
}
