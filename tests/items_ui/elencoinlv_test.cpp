#include "editortest.h"

#include "core/startupdata.h"
#include "core/ui/listviewhelpers.h"
#include "items/cmit.h"
#include "core/itemkind.h"
#include "items/ui/elencoinlv.h"

#include <QComboBox>
#include <QTreeWidget>

using namespace vl;

using ElencoInLvTest = test::EditorTest;

TEST_F(ElencoInLvTest, FillsTextsIconsTagsAndCountAndShowsTheList)
{
    const qint32 bach = addComposer("Bach", "Johann Sebastian");
    addComposer("Anonymous");
    QTreeWidget lv;
    lv.setColumnCount(2);
    lv.hide();
    CMIT cmit(cn, folders());
    ElencoInLv(cmit, ItemKind::Composer, lv);
    EXPECT_FALSE(lv.isHidden());
    EXPECT_EQ(lv.headerItem()->text(0), "Composers: 2");
    ASSERT_EQ(lv.topLevelItemCount(), 2);
    EXPECT_EQ(lv.topLevelItem(1)->text(0), "Bach, Johann Sebastian");
    EXPECT_EQ(lv.topLevelItem(1)->data(0, LvTagRole).toInt(), bach);
    EXPECT_FALSE(lv.topLevelItem(1)->icon(0).isNull());
    EXPECT_EQ(ElencoInLvText(*lv.topLevelItem(1)).value_or(""), "Bach, Johann Sebastian");

    ElencoInLv(cmit, ItemKind::Custom, lv);
    EXPECT_EQ(lv.topLevelItemCount(), 0);
    EXPECT_EQ(lv.headerItem()->text(0), "");
}

TEST_F(ElencoInLvTest, ARefillKeepsTheSortChosenForTheList)
{
    addComposer("Bach");
    addComposer("Anonymous");
    QTreeWidget lv;
    CMIT cmit(cn, folders());
    const auto texts = [&lv] {
        QStringList out;
        for (int r = 0; r < lv.topLevelItemCount(); ++r)
            out << lv.topLevelItem(r)->text(0);
        return out;
    };
    ElencoInLv(cmit, ItemKind::Composer, lv);
    SortLvColumn(lv, 0); // descending
    addComposer("Corelli");
    ElencoInLv(cmit, ItemKind::Composer, lv);
    EXPECT_EQ(texts(), (QStringList{"Corelli", "Bach", "Anonymous"}));
}

TEST_F(ElencoInLvTest, SupportsShowDefaultsInRedAndCombosCarryIds)
{
    LoadDefaultSupportIcons(cn);
    const qint32 reel = insert("Supports", {"SupportType"}, {"Reel"});
    CMIT cmit(cn, folders());
    QTreeWidget lv;
    ElencoInLv(cmit, ItemKind::Support, lv);
    const int n = lv.topLevelItemCount();
    ASSERT_GT(n, 1);
    EXPECT_EQ(lv.topLevelItem(0)->foreground(0).color(), QColor(255, 0, 0));
    EXPECT_EQ(lv.topLevelItem(n - 1)->foreground(0).color(), QColor(0, 0, 0));

    QComboBox combo;
    ElencoInImageCombo(cmit, ItemKind::Support, combo);
    EXPECT_EQ(combo.count(), n);
    EXPECT_EQ(combo.itemData(n - 1).toInt(), reel);
    EXPECT_FALSE(combo.itemIcon(0).isNull());
    ElencoInImageCombo(cmit, ItemKind::Genre, combo);
    EXPECT_EQ(combo.count(), 0);
    insert("Genres", {"GenreName"}, {"Opera"});
    ElencoInCombo(cmit, ItemKind::Genre, combo);
    EXPECT_EQ(combo.itemText(0), "Opera");
    ElencoInCombo(cmit, ItemKind::Composer, combo);
    EXPECT_EQ(combo.count(), 0);
}

// Rows keep their own picture when the pictures alternate, and a text or tag set on a filled row replaces the
// one read.
TEST_F(ElencoInLvTest, RowsKeepTheirOwnIconAndTakeLaterChanges)
{
    addRecording("A", 0, 1); // CD
    addRecording("B", 0, 6); // Vinyl
    addRecording("C", 0, 1);
    CMIT cmit(cn, folders());
    QTreeWidget lv;
    ElencoInLv(cmit, ItemKind::Recording, lv);
    ASSERT_EQ(lv.topLevelItemCount(), 3);
    const auto icon = [&lv](int r) { return lv.topLevelItem(r)->icon(0).cacheKey(); };
    EXPECT_EQ(icon(0), icon(2));
    EXPECT_NE(icon(0), icon(1));
    EXPECT_FALSE(lv.topLevelItem(1)->icon(0).isNull());

    QTreeWidgetItem *row = lv.topLevelItem(1);
    row->setText(0, QStringLiteral("Renamed"));
    row->setData(0, LvTagRole, 99);
    EXPECT_EQ(lv.topLevelItem(1)->text(0), "Renamed");
    EXPECT_FALSE(ElencoInLvText(*row).has_value()) << "the set text, not the filled one, is the row's";
    EXPECT_EQ(lv.topLevelItem(1)->data(0, LvTagRole).toInt(), 99);
    EXPECT_EQ(lv.findItems(QStringLiteral("Renamed"), Qt::MatchExactly).size(), 1);
}
