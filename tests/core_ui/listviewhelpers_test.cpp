/*
 * Exercises the list view helpers on a real QTreeWidget: queries and changes of the selection,
 * export to text, sorting by text and by number, column widths and the search for an existing
 * node. The tests fill the fixture's three-column list through add, call a helper, then read the
 * rows back in shown order through column. Messages the helpers show are collected by the scripted
 * ui, where the tests look them up. Two tests also change the process-wide default locale and set
 * it back at their end.
 */
#include "core/ui/listviewhelpers.h"

#include "platform/files/textfile.h"
#include "support/programfoldertest.h"
#include "support/scriptedinteractive.h"

#include <QLabel>
#include <QLocale>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vl::test {
namespace {

// Gives each test an empty list with the columns Name, Born and Rating. The ui is made after the
// base class has set up and dropped before it tears down.
class ListViews : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ui = std::make_unique<ScriptedInteractive>();
        lv.setColumnCount(3);
        lv.setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Born"), QStringLiteral("Rating")});
        // The tests select several items at once, which the default single selection is not meant
        // for.
        lv.setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    void TearDown() override
    {
        ui.reset();
        ProgramFolderTest::TearDown();
    }
    // Appends a row, which the list then owns. The tag is kept as text in column 0, whichever
    // column a test looks at.
    QTreeWidgetItem *add(const QString &tag, const QString &name, const QString &born = {}, const QString &rating = {})
    {
        auto *it = new QTreeWidgetItem(&lv, {name, born, rating});
        it->setData(0, LvTagRole, tag);
        return it;
    }
    QStringList column(int c) const
    {
        QStringList out;
        for (int i = 0; i < lv.topLevelItemCount(); ++i)
            out << lv.topLevelItem(i)->text(c);
        return out;
    }
    QTreeWidget lv;
    std::unique_ptr<ScriptedInteractive> ui;
};

TEST_F(ListViews, SelectionQueries)
{
    add(u"1"_s, u"Bach"_s)->setSelected(true);
    add(u"2"_s, u"Brahms"_s);
    add(u"3"_s, u"Berg"_s, u"1885"_s)->setSelected(true);
    EXPECT_EQ(LvSelectedCount(lv), 2);
    EXPECT_EQ(LvSelectedTags(lv), (QList<qint32>{1, 3}));
    // A selected item with an empty cell still gives an entry, so the result lines up with the
    // selected tags: Bach has no year and yields an empty string.
    EXPECT_EQ(LvSelectedSubItems(lv, 1), (QStringList{QString(), QStringLiteral("1885")}));
    EXPECT_TRUE(LvHasSelection(lv));
    // Items whose check state was never set count as unchecked.
    EXPECT_FALSE(LvCheckedCount(lv));
    lv.topLevelItem(1)->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(LvCheckedCount(lv));
    lv.clearSelection();
    EXPECT_FALSE(LvHasSelection(lv));
    EXPECT_TRUE(LvSelectedTags(lv).isEmpty());
    add(u"12#Cps"_s, u"Tagged"_s)->setSelected(true);
    // A tag must be a number as a whole here; "12#Cps" throws rather than being skipped or cut to
    // 12.
    EXPECT_THROW(LvSelectedTags(lv), std::invalid_argument);
}

TEST_F(ListViews, SelectedCountShowsFromTwoOn)
{
    QLabel panel(QStringLiteral("old"));
    for (int i = 0; i < 3; ++i)
        add(QString::number(i), QStringLiteral("x"));
    lv.topLevelItem(0)->setSelected(true);
    ShowSelectedCount(lv, panel);
    // With a single item selected the panel is emptied, so the "old" text must be gone too.
    EXPECT_EQ(panel.text(), QString());
    lv.topLevelItem(1)->setSelected(true);
    lv.topLevelItem(2)->setSelected(true);
    ShowSelectedCount(lv, panel);
    EXPECT_EQ(panel.text(), QStringLiteral("Selected items: 3"));
}

TEST_F(ListViews, SelectByIdReadsTheNumberAtTheStartOfTheTag)
{
    add(u"7"_s, u"a"_s)->setSelected(true);
    add(u"12#Cps"_s, u"b"_s);
    add(u"12"_s, u"c"_s);
    // The first row whose tag starts with 12 wins. "12#Cps" stands above "12", so b is taken, and
    // the earlier selection of a is dropped.
    LvSelectById(12, lv);
    ASSERT_EQ(lv.selectedItems().size(), 1);
    EXPECT_EQ(lv.selectedItems().first()->text(0), QStringLiteral("b"));
    EXPECT_EQ(lv.currentItem()->text(0), QStringLiteral("b"));
    // An id that no row has still clears the selection.
    LvSelectById(99, lv);
    EXPECT_TRUE(lv.selectedItems().isEmpty());

    LvSelectByTag(lv, 12);
    ASSERT_EQ(lv.selectedItems().size(), 1);
    EXPECT_EQ(lv.selectedItems().first()->text(0), QStringLiteral("c")); // "12#Cps" is no number
}

TEST_F(ListViews, ExportWritesOneLinePerItem)
{
    add(u"1"_s, u"Bach"_s, u"1685"_s, u"5"_s);
    add(u"2"_s, u"Berg"_s, u""_s, u"4"_s);
    const QString path = programFile(QStringLiteral("list.txt"));
    ASSERT_TRUE(ExportLvToText(lv, path, QStringLiteral(";")));
    // The empty year keeps its separators, lines end in CR LF, and the header labels are not
    // written.
    EXPECT_EQ(TextFile::read(path).value_or(QString()), QStringLiteral("Bach;1685;5\r\nBerg;;4\r\n"));
    // The folder no/dir does not exist, so the file cannot be made; the helper returns false and
    // shows the error itself.
    EXPECT_FALSE(ExportLvToText(lv, programFile(QStringLiteral("no/dir/list.txt")), QStringLiteral(";")));
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages().first().startsWith(QStringLiteral("Error: ")));
    EXPECT_EQ(ui->shown().first().icon, MsgIcon::Critical);
}

// One direction is shared by the whole list, not kept per column: three clicks on three different
// columns give descending, ascending, descending.
TEST_F(ListViews, TextSortTurnsOnEveryClick)
{
    add(u"1"_s, u"brahms"_s, u"1833"_s);
    add(u"2"_s, u"Bach"_s, u"1685"_s);
    add(u"3"_s, u"Berg"_s, u"1885"_s);
    SortLvColumn(lv, 0); // first click: descending
    EXPECT_EQ(column(0), (QStringList{u"brahms"_s, u"Berg"_s, u"Bach"_s}));
    EXPECT_EQ(lv.headerItem()->data(0, LvIconKeyRole).toString(), QStringLiteral("ChDown"));
    EXPECT_FALSE(lv.headerItem()->icon(0).isNull());
    SortLvColumn(lv, 1); // another column: the order still turns
    EXPECT_EQ(column(1), (QStringList{u"1685"_s, u"1833"_s, u"1885"_s}));
    EXPECT_EQ(lv.headerItem()->data(1, LvIconKeyRole).toString(), QStringLiteral("ChUp"));
    // The arrow moves along with the sorted column, so the header sorted before must lose its
    // icon.
    EXPECT_TRUE(lv.headerItem()->icon(0).isNull());
    SortLvColumn(lv, 2);
    EXPECT_EQ(lv.headerItem()->data(2, LvIconKeyRole).toString(), QStringLiteral("ChDown"));
}

TEST_F(ListViews, SortKeepsTheSelection)
{
    add(u"1"_s, u"c"_s)->setSelected(true);
    add(u"2"_s, u"a"_s);
    add(u"3"_s, u"b"_s);
    // NoUpdate makes the item current without touching the selection, so the two can be checked
    // apart.
    lv.setCurrentItem(lv.topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    SortLvColumn(lv, 0);
    SortLvColumn(lv, 0);
    EXPECT_EQ(column(0), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    ASSERT_EQ(lv.selectedItems().size(), 1);
    EXPECT_EQ(lv.selectedItems().first()->text(0), QStringLiteral("c"));
    // Selection and current item follow the item, not the row: c starts in row 0 and ends in row
    // 2.
    EXPECT_EQ(lv.currentItem()->text(0), QStringLiteral("c"));
}

TEST_F(ListViews, NumericSortReadsCommaAndPointAlike)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    add(u"1"_s, u"a"_s, {}, u"10"_s);
    add(u"2"_s, u"b"_s, {}, u"1,5"_s);
    add(u"3"_s, u"c"_s, {}, u""_s);
    add(u"4"_s, u"d"_s, {}, u"0.5"_s);
    add(u"5"_s, u"e"_s, {}, u"n/a"_s);
    add(u"6"_s, u"f"_s, {}, u"1.5"_s);
    add(u"7"_s, u"g"_s, {}, u"-2"_s);
    SortListView(lv, 3, true);
    // Read as numbers the column is -2, 0 for the empty cell, 0.5, 1.5, 1.5, 10, with "n/a" after
    // them.
    EXPECT_EQ(column(0), (QStringList{u"g"_s, u"c"_s, u"d"_s, u"b"_s, u"f"_s, u"a"_s, u"e"_s}));
    SortListView(lv, 3, false);
    // Not a plain reversal: b and f, both 1.5, keep their order among themselves, and "n/a" stays
    // last.
    EXPECT_EQ(column(0), (QStringList{u"a"_s, u"b"_s, u"f"_s, u"d"_s, u"c"_s, u"g"_s, u"e"_s}));
    QLocale::setDefault(QLocale::system());
}

TEST_F(ListViews, NumericSortInACommaLocale)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    add(u"1"_s, u"a"_s, {}, u"2,25"_s);
    add(u"2"_s, u"b"_s, {}, u"2,5"_s);
    add(u"3"_s, u"c"_s, {}, u"10"_s);
    SortListView(lv, 3, true);
    // Compared as text "10" would come first, and cut at the comma 2,25 and 2,5 would tie.
    EXPECT_EQ(column(0), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    QLocale::setDefault(QLocale::system());
}

TEST_F(ListViews, TenThousandRows)
{
    QList<QTreeWidgetItem *> items;
    for (int i = 0; i < 10000; ++i) {
        // 7919 shares no factor with 10000, so the second column holds each number from 0 to 9999
        // once, in scattered order: 0, 7919, 5838 and so on.
        auto *it = new QTreeWidgetItem({QStringLiteral("Item %1").arg(9999 - i), QString::number((i * 7919) % 10000)});
        it->setData(0, LvTagRole, QStringLiteral("%1#Rec").arg(i + 1));
        items << it;
    }
    lv.addTopLevelItems(items);
    LvSelectById(5000, lv);
    ASSERT_EQ(lv.selectedItems().size(), 1);
    // Tag 5000 belongs to i = 4999, whose name is 9999 - 4999 = 5000.
    EXPECT_EQ(lv.selectedItems().first()->text(0), QStringLiteral("Item 5000"));
    SortListView(lv, 2, true);
    EXPECT_EQ(lv.topLevelItem(0)->text(1), QStringLiteral("0"));
    EXPECT_EQ(lv.topLevelItem(9999)->text(1), QStringLiteral("9999"));
    EXPECT_EQ(lv.selectedItems().first()->text(0), QStringLiteral("Item 5000"));
    SortLvColumn(lv, 0);
    EXPECT_EQ(lv.topLevelItem(0)->text(0), QStringLiteral("Item 9999"));
    LvAutoSizeColumns(lv);
    EXPECT_GT(lv.columnWidth(0), 0);
    ASSERT_TRUE(ExportLvToText(lv, programFile(QStringLiteral("big.txt")), QStringLiteral("\t")));
    EXPECT_EQ(TextFile::read(programFile(QStringLiteral("big.txt")))->count(QStringLiteral("\r\n")), 10000);
}

// Column 0 has the longer header and column 1 the longer cell, so fitting only one of the two
// would fail.
TEST_F(ListViews, AutoSizeFitsContentsAndHeader)
{
    lv.setHeaderLabels({QStringLiteral("A very long header text"), QStringLiteral("B")});
    add(u"1"_s, u"x"_s, QStringLiteral("a much longer cell text than the header"));
    lv.show();
    LvAutoSizeColumns(lv);
    const QFontMetrics fm(lv.font());
    EXPECT_GE(lv.columnWidth(0), fm.horizontalAdvance(QStringLiteral("A very long header text")));
    EXPECT_GE(lv.columnWidth(1), fm.horizontalAdvance(QStringLiteral("a much longer cell text than the header")));
}

TEST_F(ListViews, NodeExistsComparesExactly)
{
    QTreeWidget tv;
    auto *root = new QTreeWidgetItem(&tv, {QStringLiteral("Genres")});
    new QTreeWidgetItem(root, {QStringLiteral("Opera")});
    // Case counts, and a miss shows no message.
    EXPECT_FALSE(NodeExists(tv, QStringLiteral("opera")));
    EXPECT_TRUE(ui->messages().isEmpty());
    // The node lies one level down, so the search goes below the top level. On a hit the helper
    // tells the user itself.
    EXPECT_TRUE(NodeExists(tv, QStringLiteral("Opera")));
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_EQ(ui->messages().first(), QStringLiteral("Opera already exists!"));
    EXPECT_EQ(ui->shown().first().icon, MsgIcon::Exclamation);
}

} // namespace
} // namespace vl::test
