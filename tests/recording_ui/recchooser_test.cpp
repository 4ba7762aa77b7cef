#include "recuitest.h"

#include "core/configfile.h"
#include "core/globals.h"
#include "platform/twips.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

using namespace vl;

namespace {

class RecChooserTest : public test::RecUiTest
{};

TEST_F(RecChooserTest, PicksALabelAndStaysOpenForTheNextPick)
{
    insert("Labels", {"LabelName"}, {"Archiv"});
    const qint32 decca = insert("Labels", {"LabelName"}, {"Decca"});
    insert("Labels", {"LabelName"}, {"Deutsche Grammophon"});
    const qint32 id = addRecording("Chosen");
    edit(id, [&](QDialog &d) {
        EXPECT_FALSE(rec(d).isChooserOpen());
        click(d, "cmd1Add(3)");
        EXPECT_TRUE(rec(d).isChooserOpen());
        EXPECT_EQ(d.width(), twipsToPx(12000));
        EXPECT_EQ(child<QLabel>(d, "LabelBar")->text(), "  Labels list");
        auto *lv = child<QTreeWidget>(d, "LVMulti");
        EXPECT_EQ(rows(*lv), (QStringList{"Archiv", "Decca", "Deutsche Grammophon"}));
        EXPECT_EQ(lv->headerItem()->text(0), "Labels: 3");
        EXPECT_TRUE(enabled(d, "cmdHiddenOk")) << "the first row is selected";
        snapshot(d, "frmRec-chooser.png");
        type(d, "txtSearch", "  DEC ");
        ASSERT_EQ(lv->selectedItems().size(), 1);
        EXPECT_EQ(lv->selectedItems().first()->text(0), "Decca");
        type(d, "txtSearch", "xyz");
        EXPECT_TRUE(lv->selectedItems().isEmpty());
        EXPECT_FALSE(enabled(d, "cmdHiddenOk"));
        type(d, "txtSearch", "dec");
        click(d, "cmdHiddenOk");
        EXPECT_EQ(box(d, "txt1Arr(3)")->text(), "Decca");
        EXPECT_TRUE(rec(d).isChooserOpen()) << "OK leaves the panel open";
        EXPECT_TRUE(enabled(d, "cmdApply"));
        click(d, "cmdApply");
        QTest::mouseClick(child<QWidget>(d, "imgClose"), Qt::LeftButton);
        EXPECT_FALSE(rec(d).isChooserOpen());
    });
    EXPECT_EQ(cn.scalar("SELECT LabelID FROM Rec WHERE RecID = ?", {id}).toInt(), decca);
}

// The search finds the first row that starts with the typed text, letter case ignored, accented letters too.
TEST_F(RecChooserTest, SearchMatchesTheStartOfARowWhateverTheCase)
{
    for (const char *name : {"Archiv", "ébène", "Ångström", "Decca", "Éditions", "Zürich"})
        insert("Labels", {"LabelName"}, {QString::fromUtf8(name)});
    const qint32 id = addRecording("Searched");
    edit(id, [&](QDialog &d) {
        click(d, "cmd1Add(3)");
        auto *lv = child<QTreeWidget>(d, "LVMulti");
        const struct
        {
            const char *typed;
            const char *found; // nullptr: nothing selected
        } cases[] = {
            {"dec", "Decca"}, {"DECCA", "Decca"},         {"éb", "ébène"},
            {"ÉB", "ébène"},  {"ång", "Ångström"},        {"é", "ébène"},
            {"zü", "Zürich"}, {"decca records", nullptr}, {"zu", nullptr},
        };
        for (const auto &c : cases) {
            // Set rather than typed: the test's key clicks know ASCII only.
            child<QLineEdit>(d, "txtSearch")->setText(QString::fromUtf8(c.typed));
            const QList<QTreeWidgetItem *> sel = lv->selectedItems();
            if (!c.found) {
                EXPECT_TRUE(sel.isEmpty()) << c.typed;
                continue;
            }
            ASSERT_EQ(sel.size(), 1) << c.typed;
            EXPECT_EQ(sel.first()->text(0), QString::fromUtf8(c.found)) << c.typed;
        }
    });
}

TEST_F(RecChooserTest, ANewSupportIsSelectedButTakenOnlyByOk)
{
    const qint32 id = addRecording("Support");
    cards.names << "Reel tape";
    edit(id, [&](QDialog &d) {
        click(d, "cmd1Add(1)");
        auto *lv = child<QTreeWidget>(d, "LVMulti");
        const int before = lv->topLevelItemCount();
        click(d, "cmdHiddenNew");
        EXPECT_EQ(lv->topLevelItemCount(), before + 1);
        ASSERT_EQ(lv->selectedItems().size(), 1);
        EXPECT_EQ(lv->selectedItems().first()->text(0), "Reel tape");
        EXPECT_EQ(box(d, "txt1Arr(1)")->text(), "");
        click(d, "cmdHiddenNew"); // cancelled: nothing added, nothing changes
        EXPECT_EQ(lv->topLevelItemCount(), before + 1);
        click(d, "cmdHiddenOk");
        EXPECT_EQ(box(d, "txt1Arr(1)")->text(), "Reel tape");
        click(d, "cmd1Rem(2)");
        click(d, "cmdApply");
    });
    EXPECT_EQ(
        cn.scalar("SELECT SupportType FROM Supports s JOIN Rec r ON r.SupportID = s.SupportID WHERE RecID = ?", {id})
            .toString(),
        "Reel tape");
}

TEST_F(RecChooserTest, NewOfTheWorksPanelWaitsForAComposer)
{
    const qint32 id = addRecording("Works");
    insert("CpsOnRec", {"RecID", "CpsID"}, {id, addComposer("Vivaldi", "Antonio")});
    insert("PfrOnRec", {"RecID", "PfrID", "Pos"}, {id, addPerformer("Carmignola"), 1});
    edit(id, [&](QDialog &d) {
        ASSERT_TRUE(clickTab(d, 3));
        click(d, "cmd3AddWks");
        ASSERT_TRUE(rec(d).isChooserOpen());
        EXPECT_FALSE(enabled(d, "cmdHiddenNew")) << "no composer to make a work for";
        auto *cps = child<QComboBox>(d, "cboCps");
        cps->setCurrentIndex(0);
        emit cps->activated(0);
        EXPECT_TRUE(enabled(d, "cmdHiddenNew"));
    });
}

TEST_F(RecChooserTest, ClosesOnATabSwitchAndSavesTheClosedWidth)
{
    const qint32 id = addRecording("Width");
    edit(id, [&](QDialog &d) {
        click(d, "cmd1Add(2)");
        EXPECT_TRUE(rec(d).isChooserOpen());
        EXPECT_TRUE(clickTab(d, 5));
        EXPECT_FALSE(rec(d).isChooserOpen());
        EXPECT_TRUE(clickTab(d, 1));
        click(d, "cmd1Add(2)");
        click(d, "cmdClose");
    });
    const QStringList stored = ReadIni("Forms", "Rec", ConfigFile).split(';');
    ASSERT_EQ(stored.size(), 4);
    EXPECT_NEAR(stored[2].toInt(), 7700, 15) << "the closed width, to the pixel";
}

} // namespace
