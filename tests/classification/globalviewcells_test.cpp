#include "classification/globalviewcells.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

// Two categories in name order, their sub-categories in name order: the tree as the window reads it.
const QList<CategoryNode> tree{
    {10, QStringLiteral("Form"), {{101, QStringLiteral("Fugue")}, {102, QStringLiteral("Opera")}}},
    {20, QStringLiteral("Period"), {{201, QStringLiteral("Baroque")}, {202, QStringLiteral("romantic")}}},
    {30, QStringLiteral("Empty"), {}},
};

TEST(GlobalViewCells, EachCellListsTheItemsSubCategoriesOfItsCategoryInNameOrder)
{
    const GlobalViewCells cells(tree, {{1, 202}, {1, 102}, {1, 201}, {1, 101}, {2, 102}, {3, 999}});
    EXPECT_EQ(cells.categoryCount(), 3);
    // Each name is followed by one blank, in the sub-categories' order whatever the order of the rows.
    EXPECT_EQ(cells.row(1),
              (QStringList{QStringLiteral("Fugue Opera "), QStringLiteral("Baroque romantic "), QString()}));
    EXPECT_EQ(cells.row(2), (QStringList{QStringLiteral("Opera "), QString(), QString()}));
    // A membership of a sub-category that is gone shows nowhere; an item without any has empty cells.
    EXPECT_EQ(cells.row(3), (QStringList{QString(), QString(), QString()}));
    EXPECT_EQ(cells.row(4), (QStringList{QString(), QString(), QString()}));
}

TEST(GlobalViewCells, AKindWithoutCategoriesHasNoCells)
{
    const GlobalViewCells cells({}, {{1, 5}});
    EXPECT_EQ(cells.categoryCount(), 0);
    EXPECT_TRUE(cells.row(1).isEmpty());
}

} // namespace
} // namespace vl
