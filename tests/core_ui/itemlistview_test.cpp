/*
 * Tests ItemListView together with its model: header clicks, sort order over refills, text
 * alignment and keyboard use. The helpers rows and texts turn string lists into rows and back, so
 * a test states the order it expects as a plain list. Alignment is judged from a grabbed picture
 * of the view. Two tests work on the model alone, because numeric sorting needs no widget.
 */
#include "core/ui/itemlistview.h"

#include "core/iconregistry.h"
#include "core/ui/itemlistmodel.h"

#include <QImage>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace vl;

namespace {

// Rows are read in their current order, and value gives an empty string for a column the row
// lacks.
QStringList texts(const ItemListModel &m, int column = 0)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.row(r).texts.value(column);
    return out;
}

QList<ItemListRow> rows(const QList<QStringList> &cells)
{
    QList<ItemListRow> out;
    // Ids count from 1 in the order given, so a test can name a row by its position.
    qint32 id = 1;
    for (const QStringList &c : cells)
        out << ItemListRow{id++, c, {}, {}};
    return out;
}

TEST(ItemListView, HeaderClicksTurnTheOrderFirstDescendingAndTheOrderSurvivesRefills)
{
    ItemListView lv;
    lv.listModel()->setColumnCount(2);
    lv.listModel()->setRows(rows({{QStringLiteral("bach"), QStringLiteral("b")},
                                  {QStringLiteral("Dvořák"), QStringLiteral("a")},
                                  {QStringLiteral("Albéniz"), QStringLiteral("c")}}));
    EXPECT_EQ(texts(*lv.listModel()),
              (QStringList{QStringLiteral("bach"), QStringLiteral("Dvořák"), QStringLiteral("Albéniz")}));
    // Descending and without regard to case: by plain character codes the capital D comes before
    // b, and bach would be first here.
    lv.sortLvColumn(0);
    EXPECT_EQ(texts(*lv.listModel()),
              (QStringList{QStringLiteral("Dvořák"), QStringLiteral("bach"), QStringLiteral("Albéniz")}));
    EXPECT_EQ(lv.listModel()->headerData(0, Qt::Horizontal, Qt::DecorationRole).isValid(), true);
    // A click on another column turns the order again: ascending by the second column.
    lv.sortLvColumn(1);
    EXPECT_EQ(texts(*lv.listModel(), 1), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_FALSE(lv.listModel()->headerData(0, Qt::Horizontal, Qt::DecorationRole).isValid());
    // The refill keeps the ascending sort on the second column, so m comes before z although it
    // was given last.
    lv.listModel()->setRows(
        rows({{QStringLiteral("x"), QStringLiteral("z")}, {QStringLiteral("y"), QStringLiteral("m")}}));
    EXPECT_EQ(texts(*lv.listModel(), 1), (QStringList{QStringLiteral("m"), QStringLiteral("z")}));
}

// Where the text of a row ends, in pixels from the view's left edge: the last column that differs from the
// row's background at its right end.
int textEnd(const QImage &image, const QRect &row)
{
    // The background is sampled near the right end at mid-height, so the text must stop short of
    // that point. The scan runs from right to left and returns at the first differing column; a
    // blank row gives -1.
    const QRgb background = image.pixel(row.right() - 1, row.center().y());
    for (int x = row.right() - 1; x >= row.left(); --x)
        for (int y = row.top(); y <= row.bottom(); ++y)
            if (image.pixel(x, y) != background)
                return x;
    return -1;
}

TEST(ItemListView, RowsWithAndWithoutAPictureStartTheirTextsAtOnePlace)
{
    ASSERT_FALSE(IconRegistry::icon(ImageList::IL16, QStringLiteral("c")).isNull());
    ItemListView lv;
    lv.setFocusPolicy(Qt::NoFocus); // no focus frame on a current row
    lv.resize(300, 200);
    // The texts are equal, so equal ends mean equal starts. The second row has no picture key and
    // the third an unknown one, and both must leave the same space as the real icon.
    lv.listModel()->setRows({ItemListRow{1, {QStringLiteral("Same text")}, QStringLiteral("c"), {}},
                             ItemListRow{2, {QStringLiteral("Same text")}, {}, {}},
                             ItemListRow{3, {QStringLiteral("Same text")}, QStringLiteral("no such picture"), {}}});
    lv.setColumnWidth(0, 280);
    lv.show();
    const QImage image = lv.viewport()->grab().toImage();
    const int withPicture = textEnd(image, lv.visualRect(lv.listModel()->index(0, 0)));
    ASSERT_GT(withPicture, 0);
    for (int r : {1, 2})
        EXPECT_EQ(textEnd(image, lv.visualRect(lv.listModel()->index(r, 0))), withPicture) << "row " << r;
}

TEST(ItemListView, NumericColumnsSortByNumberAndTextsThatAreNoNumberLast)
{
    ItemListModel m;
    m.setColumnCount(2);
    m.setColumnNumeric(1, true);
    m.setRows(rows({{QStringLiteral("a"), QStringLiteral("10")},
                    {QStringLiteral("b"), QStringLiteral("9")},
                    {QStringLiteral("c"), QString()},
                    {QStringLiteral("d"), QStringLiteral("n/a")},
                    {QStringLiteral("e"), QStringLiteral("1,5")},
                    {QStringLiteral("f"), QStringLiteral("0.5")}}));
    m.sort(1, Qt::AscendingOrder);
    // Empty text comes first, before 0.5. The comma in "1,5" counts as a decimal point, which
    // places it between 0.5 and 9, and "n/a" goes last.
    EXPECT_EQ(texts(m), (QStringList{QStringLiteral("c"), QStringLiteral("f"), QStringLiteral("e"), QStringLiteral("b"),
                                     QStringLiteral("a"), QStringLiteral("d")}));
}

TEST(ItemListView, ColumnsSetUpAnewSortAsTextUntilMarkedAgain)
{
    // One panel marks a column of a shared list as numbers; the next panel sets the list up for its own rows.
    ItemListModel m;
    m.setColumnCount(2);
    m.setColumnNumeric(1, true);
    // The count does not change, yet the call clears the numeric mark, so "10" sorts before "9" as
    // text.
    m.setColumnCount(2);
    m.setRows(rows({{QStringLiteral("a"), QStringLiteral("10")}, {QStringLiteral("b"), QStringLiteral("9")}}));
    m.sort(1, Qt::AscendingOrder);
    EXPECT_EQ(texts(m), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    m.setColumnNumeric(1, true);
    m.sort(1, Qt::AscendingOrder);
    EXPECT_EQ(texts(m), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
}

TEST(ItemListView, PrefixFindIgnoresCaseAndEnterOpensTheCurrentItem)
{
    ItemListView lv;
    lv.listModel()->setRows(rows({{QStringLiteral("Bach")}, {QStringLiteral("Mozart")}, {QStringLiteral("Mozzi")}}));
    // The first match in row order wins: "moz" fits both Mozart and Mozzi and gives row 1. An
    // empty prefix matches nothing.
    EXPECT_EQ(lv.listModel()->findPrefix(QStringLiteral("moz")), 1);
    EXPECT_EQ(lv.listModel()->findPrefix(QStringLiteral("MOZZ")), 2);
    EXPECT_EQ(lv.listModel()->findPrefix(QStringLiteral("Ravel")), -1);
    EXPECT_EQ(lv.listModel()->findPrefix(QString()), -1);

    QSignalSpy open(&lv, &ItemListView::openRequested);
    lv.selectById(3);
    EXPECT_EQ(lv.currentId(), 3);
    EXPECT_EQ(lv.selectedIds(), QList<qint32>{3});
    QTest::keyClick(&lv, Qt::Key_Return);
    ASSERT_EQ(open.count(), 1);
    EXPECT_EQ(open.first().first().toInt(), 3);
    // An unknown id clears the selection instead of leaving the item with id 3 selected.
    lv.selectById(99);
    EXPECT_FALSE(lv.hasSelection());

    lv.listModel()->clear();
    // With no item left, Return sends no signal and the count stays at 1.
    QTest::keyClick(&lv, Qt::Key_Return);
    EXPECT_EQ(open.count(), 1);
}

} // namespace
