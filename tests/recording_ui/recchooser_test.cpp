/*
 * Drives the chooser panel of the recording dialog: opening it for a field, searching its rows,
 * making a new entry, taking a pick and closing it. A test stores a recording, runs its clicks
 * inside edit while the dialog is open, and where something is saved reads it back after edit
 * returns. A pick passes through three stages in a fixed order: a row is selected, OK puts it in
 * the field, Apply saves it.
 */
#include "recuitest.h"

#include "core/configfile.h"
#include "core/globals.h"
#include "platform/values/twips.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

class RecChooserTest : public test::RecUiTest
{};

TEST_F(RecChooserTest, PicksALabelAndStaysOpenForTheNextPick)
{
    insert(u"Labels"_s, {u"LabelName"_s}, {u"Archiv"_s});
    const qint32 decca = insert(u"Labels"_s, {u"LabelName"_s}, {u"Decca"_s});
    insert(u"Labels"_s, {u"LabelName"_s}, {u"Deutsche Grammophon"_s});
    const qint32 id = addRecording(u"Chosen"_s);
    edit(id, [&](QDialog &d) {
        EXPECT_FALSE(rec(d).isChooserOpen());
        click(d, u"cmd1Add(3)"_s);
        EXPECT_TRUE(rec(d).isChooserOpen());
        EXPECT_EQ(d.width(), twipsToPx(12000));
        EXPECT_EQ(child<QLabel>(d, u"LabelBar"_s)->text(), u"  Labels list"_s);
        auto *lv = child<QTreeWidget>(d, u"LVMulti"_s);
        EXPECT_EQ(rows(*lv), (QStringList{u"Archiv"_s, u"Decca"_s, u"Deutsche Grammophon"_s}));
        EXPECT_EQ(lv->headerItem()->text(0), u"Labels: 3"_s);
        EXPECT_TRUE(enabled(d, u"cmdHiddenOk"_s)) << "the first row is selected";
        snapshot(d, u"frmRec-chooser.png"_s);
        // The search drops outer blanks and ignores case, so this finds Decca, and not Deutsche
        // Grammophon, which only shares the first two letters.
        type(d, u"txtSearch"_s, u"  DEC "_s);
        ASSERT_EQ(lv->selectedItems().size(), 1);
        EXPECT_EQ(lv->selectedItems().first()->text(0), u"Decca"_s);
        // No row matches, so the selection goes, but OK keeps the state it had.
        type(d, u"txtSearch"_s, u"xyz"_s);
        EXPECT_TRUE(lv->selectedItems().isEmpty());
        EXPECT_TRUE(enabled(d, u"cmdHiddenOk"_s)) << "the search changed OK";
        type(d, u"txtSearch"_s, u"dec"_s);
        click(d, u"cmdHiddenOk"_s);
        EXPECT_EQ(box(d, u"txt1Arr(3)"_s)->text(), u"Decca"_s);
        EXPECT_TRUE(rec(d).isChooserOpen()) << "OK leaves the panel open";
        EXPECT_TRUE(enabled(d, u"cmdApply"_s));
        // The panel is still open here; Apply must work without closing it first.
        click(d, u"cmdApply"_s);
        QTest::mouseClick(child<QWidget>(d, u"imgClose"_s), Qt::LeftButton);
        EXPECT_FALSE(rec(d).isChooserOpen());
    });
    EXPECT_EQ(cn.scalar(u"SELECT LabelID FROM Rec WHERE RecID = ?"_s, {id}).toInt(), decca);
}

// The search finds the first row that starts with the typed text, letter case ignored, accented letters too.
TEST_F(RecChooserTest, SearchMatchesTheStartOfARowWhateverTheCase)
{
    for (const char *name : {"Archiv", "ébène", "Ångström", "Decca", "Éditions", "Zürich"})
        insert(u"Labels"_s, {u"LabelName"_s}, {QString::fromUtf8(name)});
    const qint32 id = addRecording(u"Searched"_s);
    edit(id, [&](QDialog &d) {
        click(d, u"cmd1Add(3)"_s);
        auto *lv = child<QTreeWidget>(d, u"LVMulti"_s);
        // A short text takes the first match in the list, so "é" gives ébène and not Éditions.
        // Accents count, so "zu" does not find Zürich, and a text longer than the row, such as
        // "decca records", finds nothing.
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
            child<QLineEdit>(d, u"txtSearch"_s)->setText(QString::fromUtf8(c.typed));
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
    const qint32 id = addRecording(u"Support"_s);
    // One name for two clicks on New: the first gets Reel tape, the second finds no name left and
    // counts as cancelled.
    cards.names << u"Reel tape"_s;
    edit(id, [&](QDialog &d) {
        click(d, u"cmd1Add(1)"_s);
        auto *lv = child<QTreeWidget>(d, u"LVMulti"_s);
        const int before = lv->topLevelItemCount();
        click(d, u"cmdHiddenNew"_s);
        EXPECT_EQ(lv->topLevelItemCount(), before + 1);
        ASSERT_EQ(lv->selectedItems().size(), 1);
        EXPECT_EQ(lv->selectedItems().first()->text(0), u"Reel tape"_s);
        EXPECT_EQ(box(d, u"txt1Arr(1)"_s)->text(), u""_s);
        click(d, u"cmdHiddenNew"_s); // cancelled: nothing added, nothing changes
        EXPECT_EQ(lv->topLevelItemCount(), before + 1);
        click(d, u"cmdHiddenOk"_s);
        EXPECT_EQ(box(d, u"txt1Arr(1)"_s)->text(), u"Reel tape"_s);
        click(d, u"cmd1Rem(2)"_s);
        click(d, u"cmdApply"_s);
    });
    // The join goes through Rec.SupportID, so it checks both that the new support was stored and
    // that the recording points to it.
    EXPECT_EQ(
        cn.scalar(u"SELECT SupportType FROM Supports s JOIN Rec r ON r.SupportID = s.SupportID WHERE RecID = ?"_s, {id})
            .toString(),
        u"Reel tape"_s);
}

TEST_F(RecChooserTest, NewOfTheWorksPanelWaitsForAComposer)
{
    const qint32 id = addRecording(u"Works"_s);
    insert(u"CpsOnRec"_s, {u"RecID"_s, u"CpsID"_s}, {id, addComposer(u"Vivaldi"_s, u"Antonio"_s)});
    insert(u"PfrOnRec"_s, {u"RecID"_s, u"PfrID"_s, u"Pos"_s}, {id, addPerformer(u"Carmignola"_s), 1});
    edit(id, [&](QDialog &d) {
        ASSERT_TRUE(clickTab(d, 3));
        click(d, u"cmd3AddWks"_s);
        ASSERT_TRUE(rec(d).isChooserOpen());
        EXPECT_FALSE(enabled(d, u"cmdHiddenNew"_s)) << "no composer to make a work for";
        auto *cps = child<QComboBox>(d, u"cboCps"_s);
        cps->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, the signal Qt keeps for a choice by the user.
        emit cps->activated(0);
        EXPECT_TRUE(enabled(d, u"cmdHiddenNew"_s));
    });
}

TEST_F(RecChooserTest, ClosesOnATabSwitchAndSavesTheClosedWidth)
{
    const qint32 id = addRecording(u"Width"_s);
    edit(id, [&](QDialog &d) {
        click(d, u"cmd1Add(2)"_s);
        EXPECT_TRUE(rec(d).isChooserOpen());
        EXPECT_TRUE(clickTab(d, 5));
        EXPECT_FALSE(rec(d).isChooserOpen());
        EXPECT_TRUE(clickTab(d, 1));
        // Opened again so that the dialog closes with the panel out. The width stored must still
        // be the narrow one, not the 12000 twips of the open form.
        click(d, u"cmd1Add(2)"_s);
        click(d, u"cmdClose"_s);
    });
    // Four values joined by semicolons; the third is the width in twips. The tolerance of 15 twips
    // is one pixel at 96 dpi.
    const QStringList stored = ReadIni(u"Forms"_s, u"Rec"_s, ConfigFile).split(u';');
    ASSERT_EQ(stored.size(), 4);
    EXPECT_NEAR(stored[2].toInt(), 7700, 15) << "the closed width, to the pixel";
}

} // namespace
