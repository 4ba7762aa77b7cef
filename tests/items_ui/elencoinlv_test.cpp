/*
 * Fills tree lists and combo boxes from the test database through a CMIT, then checks the texts,
 * icons, ids and order that arrive. Rows are inserted before the fill that should show them.
 * Several tests fill the same widget twice, because a refill has to replace the old content while
 * keeping what the user chose, such as the sort.
 */
#include "editortest.h"

#include "core/startupdata.h"
#include "core/ui/listviewhelpers.h"
#include "items/cmit.h"
#include "core/itemkind.h"
#include "items/ui/elencoinlv.h"

#include <QComboBox>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

using namespace vl;

using ElencoInLvTest = test::EditorTest;

TEST_F(ElencoInLvTest, FillsTextsIconsTagsAndCountAndShowsTheList)
{
    const qint32 bach = addComposer(u"Bach"_s, u"Johann Sebastian"_s);
    addComposer(u"Anonymous"_s);
    QTreeWidget lv;
    lv.setColumnCount(2);
    lv.hide();
    CMIT cmit(cn, folders());
    ElencoInLv(cmit, ItemKind::Composer, lv);
    EXPECT_FALSE(lv.isHidden());
    EXPECT_EQ(lv.headerItem()->text(0), u"Composers: 2"_s);
    ASSERT_EQ(lv.topLevelItemCount(), 2);
    // Bach was added first but stands second: the rows come sorted by name, and Anonymous goes
    // before him.
    EXPECT_EQ(lv.topLevelItem(1)->text(0), u"Bach, Johann Sebastian"_s);
    EXPECT_EQ(lv.topLevelItem(1)->data(0, LvTagRole).toInt(), bach);
    EXPECT_FALSE(lv.topLevelItem(1)->icon(0).isNull());
    EXPECT_EQ(ElencoInLvText(*lv.topLevelItem(1)).value_or(""), "Bach, Johann Sebastian");

    // No custom item exists, so this refill of the same list has to take away the two composers
    // and their heading.
    ElencoInLv(cmit, ItemKind::Custom, lv);
    EXPECT_EQ(lv.topLevelItemCount(), 0);
    EXPECT_EQ(lv.headerItem()->text(0), u""_s);
}

TEST_F(ElencoInLvTest, ARefillKeepsTheSortChosenForTheList)
{
    addComposer(u"Bach"_s);
    addComposer(u"Anonymous"_s);
    QTreeWidget lv;
    CMIT cmit(cn, folders());
    const auto texts = [&lv] {
        QStringList out;
        for (int r = 0; r < lv.topLevelItemCount(); ++r)
            out << lv.topLevelItem(r)->text(0);
        return out;
    };
    ElencoInLv(cmit, ItemKind::Composer, lv);
    // The fill leaves the column ascending, so one call turns it round. Corelli, added afterwards,
    // must then come out on top instead of last.
    SortLvColumn(lv, 0); // descending
    addComposer(u"Corelli"_s);
    ElencoInLv(cmit, ItemKind::Composer, lv);
    EXPECT_EQ(texts(), (QStringList{u"Corelli"_s, u"Bach"_s, u"Anonymous"_s}));
}

TEST_F(ElencoInLvTest, SupportsShowDefaultsInRedAndCombosCarryIds)
{
    LoadDefaultSupportIcons(cn);
    const qint32 reel = insert(u"Supports"_s, {u"SupportType"_s}, {u"Reel"_s});
    CMIT cmit(cn, folders());
    QTreeWidget lv;
    ElencoInLv(cmit, ItemKind::Support, lv);
    const int n = lv.topLevelItemCount();
    // With a single row, the first (a default, red) and the last (Reel, black) would be the same
    // item.
    ASSERT_GT(n, 1);
    EXPECT_EQ(lv.topLevelItem(0)->foreground(0).color(), QColor(255, 0, 0));
    EXPECT_EQ(lv.topLevelItem(n - 1)->foreground(0).color(), QColor(0, 0, 0));

    QComboBox combo;
    ElencoInImageCombo(cmit, ItemKind::Support, combo);
    EXPECT_EQ(combo.count(), n);
    EXPECT_EQ(combo.itemData(n - 1).toInt(), reel);
    EXPECT_FALSE(combo.itemIcon(0).isNull());
    // No genre is stored yet, so the supports from the fill before must be gone.
    ElencoInImageCombo(cmit, ItemKind::Genre, combo);
    EXPECT_EQ(combo.count(), 0);
    insert(u"Genres"_s, {u"GenreName"_s}, {u"Opera"_s});
    ElencoInCombo(cmit, ItemKind::Genre, combo);
    EXPECT_EQ(combo.itemText(0), u"Opera"_s);
    ElencoInCombo(cmit, ItemKind::Composer, combo);
    EXPECT_EQ(combo.count(), 0);
}

// Rows keep their own picture when the pictures alternate, and a text or tag set on a filled row replaces the
// one read.
TEST_F(ElencoInLvTest, RowsKeepTheirOwnIconAndTakeLaterChanges)
{
    addRecording(u"A"_s, 0, 1); // CD
    addRecording(u"B"_s, 0, 6); // Vinyl
    addRecording(u"C"_s, 0, 1);
    CMIT cmit(cn, folders());
    QTreeWidget lv;
    ElencoInLv(cmit, ItemKind::Recording, lv);
    ASSERT_EQ(lv.topLevelItemCount(), 3);
    // Copies of one icon share a cache key, so equal keys mean the same picture: A and C, both of
    // support 1, match, and B, of support 6, differs.
    const auto icon = [&lv](int r) { return lv.topLevelItem(r)->icon(0).cacheKey(); };
    EXPECT_EQ(icon(0), icon(2));
    EXPECT_NE(icon(0), icon(1));
    EXPECT_FALSE(lv.topLevelItem(1)->icon(0).isNull());

    QTreeWidgetItem *row = lv.topLevelItem(1);
    row->setText(0, QStringLiteral("Renamed"));
    row->setData(0, LvTagRole, 99);
    EXPECT_EQ(lv.topLevelItem(1)->text(0), u"Renamed"_s);
    EXPECT_FALSE(ElencoInLvText(*row).has_value()) << "the set text, not the filled one, is the row's";
    EXPECT_EQ(lv.topLevelItem(1)->data(0, LvTagRole).toInt(), 99);
    EXPECT_EQ(lv.findItems(QStringLiteral("Renamed"), Qt::MatchExactly).size(), 1);
}
