/*
 * Checks how a list cell's text is read as a number and how a column is sorted by it. The
 * parameterised test feeds single cells to ListCellNumber under a given locale. The order test
 * sends the same cells through modelOrder and treeOrder, which each build a fresh one-column list,
 * sort it and read it back top down, so the two results can be compared directly. The default
 * locale is shared by the whole process, so a test that changes it must put it back.
 */
#include "core/ui/itemlistmodel.h"
#include "core/ui/listrows.h"
#include "core/ui/listviewhelpers.h"

#include <QLocale>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace vl;

namespace {

struct NumberCase
{
    const char *locale;
    const char *cell;
    std::optional<double> number;
};

class ListCellNumberTest : public ::testing::TestWithParam<NumberCase>
{};

TEST_P(ListCellNumberTest, ReadsTheLeadingNumber)
{
    const NumberCase c = GetParam();
    QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
    const std::optional<double> n = ListCellNumber(QString::fromUtf8(c.cell));
    // Put back before the first check, because a failing ASSERT_EQ leaves the function at once and
    // would pass the locale on to later tests.
    QLocale::setDefault(QLocale::c());
    // Having no number differs from having 0: an empty cell must give 0, "n/a" must give nothing.
    ASSERT_EQ(n.has_value(), c.number.has_value()) << c.cell;
    if (n) {
        EXPECT_DOUBLE_EQ(*n, *c.number) << c.cell;
    }
}

// Both decimal signs count in either locale: "1,5" is 1.5 under en_US, and "1.5" is 1.5 under
// de_DE. Text after the number is ignored, text before it means no number.
INSTANTIATE_TEST_SUITE_P(
    Cells, ListCellNumberTest,
    ::testing::Values(NumberCase{"en_US", "12", 12}, NumberCase{"en_US", "12 min", 12}, NumberCase{"en_US", "  7 ", 7},
                      NumberCase{"en_US", "", 0}, NumberCase{"en_US", "   ", 0}, NumberCase{"en_US", "1,5", 1.5},
                      NumberCase{"en_US", "1.5", 1.5}, NumberCase{"en_US", "-2", -2}, NumberCase{"en_US", "3a", 3},
                      NumberCase{"en_US", "n/a", std::nullopt}, NumberCase{"en_US", "-", std::nullopt},
                      NumberCase{"en_US", "min 12", std::nullopt}, NumberCase{"de_DE", "2,25", 2.25},
                      NumberCase{"de_DE", "1.5", 1.5}, NumberCase{"de_DE", "12 Min.", 12},
                      // Only the first 31 characters are read.
                      NumberCase{"en_US", "0000000000000000000000000000001234", 1}));

QStringList modelOrder(const QStringList &cells, bool numeric, Qt::SortOrder order)
{
    ItemListModel m;
    m.setColumnCount(1);
    m.setColumnNumeric(0, numeric);
    QList<ItemListRow> rows;
    for (const QString &c : cells)
        rows << ItemListRow{qint32(rows.size() + 1), {c}, {}, {}};
    m.setRows(rows);
    m.sort(0, order);
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.row(r).texts.value(0);
    return out;
}

QStringList treeOrder(const QStringList &cells, bool numeric, Qt::SortOrder order)
{
    QTreeWidget lv;
    lv.setColumnCount(1);
    for (const QString &c : cells)
        new QTreeWidgetItem(&lv, {c});
    if (numeric) {
        // SortListView counts columns from 1, SortLvColumn from 0, so both calls sort the only
        // column.
        SortListView(lv, 1, order == Qt::AscendingOrder);
    } else {
        // The first click sorts descending, the second ascending.
        SortLvColumn(lv, 0);
        if (order == Qt::AscendingOrder)
            SortLvColumn(lv, 0);
    }
    QStringList out;
    for (int i = 0; i < lv.topLevelItemCount(); ++i)
        out << lv.topLevelItem(i)->text(0);
    return out;
}

// The item lists and the report lists must sort a column alike.
TEST(ListOrder, ItemListsAndReportListsSortAlike)
{
    const QStringList numbers = {QStringLiteral("12 min"), QStringLiteral("9 min"), QStringLiteral("n/a"), QString(),
                                 QStringLiteral("1,5"),    QStringLiteral("100")};
    const QStringList names = {QStringLiteral("bach"),  QStringLiteral("Dvořák"), QStringLiteral("Albéniz"),
                               QStringLiteral("Élise"), QStringLiteral("Eliza"),  QStringLiteral("BACH")};
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        EXPECT_EQ(modelOrder(numbers, true, order), treeOrder(numbers, true, order)) << order;
        EXPECT_EQ(modelOrder(names, false, order), treeOrder(names, false, order)) << order;
    }
    // The loop above would also pass if both lists were wrong in the same way, so the order itself
    // is pinned here. The empty cell counts as 0 and comes before 1,5.
    EXPECT_EQ(modelOrder(numbers, true, Qt::AscendingOrder),
              (QStringList{QString(), QStringLiteral("1,5"), QStringLiteral("9 min"), QStringLiteral("12 min"),
                           QStringLiteral("100"), QStringLiteral("n/a")}));
    // A cell without a number stays at the end in both directions.
    EXPECT_EQ(modelOrder(numbers, true, Qt::DescendingOrder).last(), QStringLiteral("n/a"));
    // Accents weigh less than letters: "Élise" precedes "Eliza" because s comes before z.
    EXPECT_EQ(modelOrder(names, false, Qt::AscendingOrder),
              (QStringList{QStringLiteral("Albéniz"), QStringLiteral("bach"), QStringLiteral("BACH"),
                           QStringLiteral("Dvořák"), QStringLiteral("Élise"), QStringLiteral("Eliza")}));
}

} // namespace
