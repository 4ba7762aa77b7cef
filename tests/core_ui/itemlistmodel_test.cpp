/*
 * Tests ItemListModel without a view, reading it through the roles a list would ask for. One test
 * gives rows and cells their own tags, icons, bold type and colours and checks which of them
 * counts for a cell. The other sorts text columns and then drops the sort before a refill.
 */
#include "core/ui/itemlistmodel.h"

#include <QFont>
#include <QIcon>
#include <gtest/gtest.h>

using namespace vl;

namespace {

// Builds a row with no icon or colour; a test sets those on the result when it needs them.
ItemListRow row(qint32 id, QStringList texts, QString tag = {}, QList<ListCell> cells = {})
{
    ItemListRow r{id, std::move(texts), {}, {}};
    r.tag = std::move(tag);
    r.cells = std::move(cells);
    return r;
}

TEST(ItemListModel, RowAndCellTagsIconsBoldAndColours)
{
    ItemListModel m;
    m.setColumnCount(3);
    ItemListRow plain = row(7, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    plain.icon = QStringLiteral("c");
    plain.color = Qt::red;
    // Cells go with columns by position, so the empty ListCell keeps the place of the first
    // column.
    m.setRows({plain, row(8, {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}, QStringLiteral("8#Pfr"),
                          {ListCell(), ListCell{QStringLiteral("41"), QStringLiteral("p"), true, QColor(0, 0, 255)},
                           ListCell{QStringLiteral("99"), {}, false, {}}})});

    // The row's tag: its id when it has no text tag.
    EXPECT_EQ(m.data(m.index(0, 0), LvTagRole), QVariant(7));
    EXPECT_EQ(m.data(m.index(1, 0), LvTagRole), QVariant(QStringLiteral("8#Pfr")));
    EXPECT_EQ(m.rowOfTag(QStringLiteral("8#Pfr")), 1);
    // Tags are matched as text, so the numeric id 7 is found by "7". The text tag of row 8 takes
    // the place of its id, and "8" alone finds nothing.
    EXPECT_EQ(m.rowOfTag(QStringLiteral("7")), 0);
    EXPECT_EQ(m.rowOfTag(QStringLiteral("8")), -1);

    EXPECT_FALSE(m.data(m.index(0, 1), LvCellTagRole).isValid());
    EXPECT_EQ(m.data(m.index(1, 1), LvCellTagRole), QVariant(QStringLiteral("41")));
    EXPECT_EQ(m.data(m.index(1, 2), LvCellTagRole), QVariant(QStringLiteral("99")));

    EXPECT_EQ(m.data(m.index(0, 0), LvIconKeyRole), QVariant(QStringLiteral("c")));
    EXPECT_FALSE(m.data(m.index(0, 1), LvIconKeyRole).isValid()); // the row's icon is the first cell's only
    EXPECT_EQ(m.data(m.index(1, 1), LvIconKeyRole), QVariant(QStringLiteral("p")));
    EXPECT_FALSE(m.data(m.index(1, 1), Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_FALSE(m.data(m.index(1, 2), Qt::DecorationRole).isValid());

    EXPECT_TRUE(m.data(m.index(1, 1), Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(m.data(m.index(1, 2), Qt::FontRole).isValid());

    // A row's colour reaches its other cells too, unlike its icon, and a cell's own colour is used
    // where one is set.
    EXPECT_EQ(m.data(m.index(0, 2), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(m.data(m.index(1, 1), Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));
    EXPECT_FALSE(m.data(m.index(1, 2), Qt::ForegroundRole).isValid());
}

TEST(ItemListModel, CardListsSortNumbersAndWordsAsText)
{
    ItemListModel m;
    m.setColumnCount(2);
    m.setRows({row(1, {QStringLiteral("9"), QStringLiteral("Poor")}),
               row(2, {QStringLiteral("10"), QStringLiteral("Excellent")}),
               row(3, {QStringLiteral("2"), QStringLiteral("Good")})});
    const auto column = [&](int c) {
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.data(m.index(r, c), Qt::DisplayRole).toString();
        return out;
    };
    m.sort(0, Qt::AscendingOrder);
    // Text is compared character by character, so "10" comes before "2".
    EXPECT_EQ(column(0), (QStringList{QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("9")}));
    m.sort(1, Qt::DescendingOrder);
    EXPECT_EQ(column(1), (QStringList{QStringLiteral("Poor"), QStringLiteral("Good"), QStringLiteral("Excellent")}));
    // The cells travel with their rows.
    EXPECT_EQ(column(0), (QStringList{QStringLiteral("9"), QStringLiteral("2"), QStringLiteral("10")}));

    // A panel's reload shows the query's order again.
    m.clearSort();
    // -1 means that no column is sorted, so the refill keeps b before a.
    EXPECT_EQ(m.sortColumn(), -1);
    m.setRows({row(1, {QStringLiteral("b"), {}}), row(2, {QStringLiteral("a"), {}})});
    EXPECT_EQ(column(0), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
}

} // namespace
