/*
 * Drives the recording editor dialog through its widgets and compares what the window shows with
 * what reaches the Rec table. The usual path is to prepare rows, pass a lambda to edit() that acts
 * on the open QDialog, and read the database and the recorded messages once edit() has returned.
 * Id 0 opens the editor on a new recording, any other id on a stored one. Replies to message
 * boxes, triggers and open cards have to be set up before the click that needs them, because that
 * click happens inside the lambda. Two parameterised suites run one scenario over a table of
 * cases.
 */
#include "recuitest.h"

#include "core/globals.h"
#include "core/itemkind.h"
#include "items/cmit.h"
#include "platform/values/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

// Adds nothing to the base fixture, but gives these tests their suite name and is the common base
// of the parameterised fixtures below.
class RecEditorTest : public test::RecUiTest
{};

TEST_F(RecEditorTest, ANewRecordingIsAppliedThenOpensItsCardOnTheContents)
{
    // Set before the dialog opens, since Check1 is expected to be ticked as soon as the window
    // appears.
    RuntimeSettings.ShowRec = 1;
    // Filled inside the lambda, because the id exists only after Apply has inserted the row, and
    // compared with the result and the table afterwards.
    qint32 shownId = 0;
    const auto result = edit(
        0,
        [&](QDialog &d) {
            EXPECT_EQ(d.windowTitle(), u" New recording"_s);
            EXPECT_EQ(d.width(), twipsToPx(7700));
            EXPECT_FALSE(clickTab(d, 5)) << "a recording never saved stays on its first tab";
            EXPECT_FALSE(enabled(d, u"cmdApply"_s));
            EXPECT_TRUE(child<QCheckBox>(d, u"Check1"_s)->isVisible());
            EXPECT_TRUE(child<QCheckBox>(d, u"Check1"_s)->isChecked());
            // A subtitle alone must not enable Apply; the title is what decides.
            type(d, u"txt1Arr(6)"_s, u"Sub"_s);
            EXPECT_FALSE(enabled(d, u"cmdApply"_s)) << "no title yet";
            // The outer spaces must be gone from the stored title, while the quotes and the
            // percent sign must arrive unchanged.
            type(d, u"txt1Arr(0)"_s, u"  Kind of 'Blue' 100%  "_s);
            EXPECT_TRUE(enabled(d, u"cmdApply"_s));
            EXPECT_FALSE(clickTab(d, 2)) << "pending changes keep the tab";
            click(d, u"cmdApply"_s);
            shownId = rec(d).Id;
            // A failing ASSERT returns from the lambda, not from the test, so the checks after
            // edit() still run.
            ASSERT_GT(shownId, 0);
            EXPECT_TRUE(rec(d).MustRefresh);
            EXPECT_FALSE(enabled(d, u"cmdApply"_s));
            EXPECT_FALSE(enabled(d, u"cmdCancel"_s));
            EXPECT_FALSE(child<QCheckBox>(d, u"Check1"_s)->isVisible()) << "the card opens once";
            EXPECT_FALSE(child<QLabel>(d, u"LabAddDate"_s)->text().isEmpty());
            EXPECT_FALSE(child<QLabel>(d, u"LabModDate"_s)->text().isEmpty());
            // The same click was refused at the start; what changed is that the recording now has
            // an id and nothing is pending.
            EXPECT_TRUE(clickTab(d, 5));
            // The help topic follows the tab: 6005 on tab 5 here, 6001 on tab 1 in the next test.
            EXPECT_EQ(rec(d).helpTopic(), 6005);
        },
        true);
    EXPECT_TRUE(result.mustRefresh);
    EXPECT_EQ(result.id, shownId);
    EXPECT_EQ(recTitle(shownId), u"Kind of 'Blue' 100%"_s);
    auto row = cn.query(u"SELECT RecSubTitle, UnitsNbr, AddDate, ModDate, Rating, Spars FROM Rec WHERE RecID = ?"_s,
                        {shownId});
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.text(0), u"Sub"_s);
    // The units box was not touched, so this is the default of a new recording.
    EXPECT_EQ(row.integer(1), 1);
    EXPECT_FALSE(row.text(2).isEmpty());
    EXPECT_FALSE(row.text(3).isEmpty());
    EXPECT_EQ(row.text(4), u""_s);
    EXPECT_EQ(row.text(5), u""_s);
    // Exactly one card is expected, tagged with the new id, so id 7 would give "7#Rec". The list
    // comparison also fixes the order of the two calls.
    ASSERT_EQ(cards.cards.size(), 1u);
    EXPECT_EQ(cards.cards[0]->formTag(), QStringLiteral("%1#Rec").arg(shownId));
    EXPECT_EQ(cards.cards[0]->calls, (QStringList{u"InvertiColoriLinguette 3"_s, u"SetStatus 3"_s}));
}

TEST_F(RecEditorTest, TheSwitchGuardIsAskedBeforeTheTabChanges)
{
    const qint32 id = addRecording(u"Stored"_s);
    edit(id, [&](QDialog &d) {
        auto *ts = child<QTabWidget>(d, u"TS"_s);
        // The spy is attached before the first click, so it counts each page change the test
        // causes.
        QSignalSpy switched(ts, &QTabWidget::currentChanged);
        type(d, u"txt1Arr(0)"_s, u"Changed"_s);
        EXPECT_TRUE(enabled(d, u"cmdApply"_s));
        EXPECT_FALSE(clickTab(d, 3));
        // A switch requested from code has to meet the same refusal as a click on the tab.
        EXPECT_FALSE(rec(d).selectTab(5));
        EXPECT_EQ(switched.count(), 0) << "a refused switch never shows the other page";
        type(d, u"txt1Arr(0)"_s, u""_s);
        EXPECT_FALSE(enabled(d, u"cmdApply"_s)) << "an emptied title cannot be applied";
        // Typing the stored title back clears the pending state, so what counts is the difference
        // from the stored value, not that the box was edited.
        type(d, u"txt1Arr(0)"_s, u"Stored"_s);
        EXPECT_FALSE(enabled(d, u"cmdApply"_s));
        EXPECT_FALSE(enabled(d, u"cmdCancel"_s));
        EXPECT_TRUE(clickTab(d, 3));
        EXPECT_TRUE(clickTab(d, 1));
        EXPECT_EQ(rec(d).helpTopic(), 6001);
        // The two accepted switches, to tab 3 and back to tab 1; the two refused ones add nothing.
        EXPECT_EQ(switched.count(), 2);
    });
}

struct CloseCase
{
    // Becomes the suffix of the test name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char *name;
    bool escape;     // Esc, else the Close button
    bool failSave;   // a trigger refuses the update
    bool emptyTitle; // the title emptied: Apply off, yet the tab differs
    // Replies in the order the boxes appear: first the question about saving, then Ok for the
    // explanation when Yes could not save. The emptied-title cases read front(), so there the list
    // must not be empty.
    std::vector<MsgResult> answers;
    bool staysOpen;
    const char *storedTitle;
};

// The second base supplies GetParam(), while the first keeps the dialog helpers and the database.
class RecCloseCheck : public RecEditorTest, public ::testing::WithParamInterface<CloseCase>
{};

TEST_P(RecCloseCheck, AsksAndActsOnTheAnswer)
{
    const CloseCase &c = GetParam();
    const qint32 id = addRecording(u"Old"_s);
    // Created after the recording is inserted, and it acts on updates only. RAISE(ABORT) makes the
    // statement fail with the text 'refused'.
    if (c.failSave)
        cn.execScript(u"CREATE TRIGGER refuse BEFORE UPDATE ON Rec BEGIN SELECT RAISE(ABORT, 'refused'); END;"_s);
    // Queued before edit(), because the question appears while the lambda is still inside its
    // click or key press.
    for (MsgResult r : c.answers)
        ui->answerMessage(r);
    const auto result = edit(id, [&](QDialog &d) {
        type(d, u"txt1Arr(0)"_s, c.emptyTitle ? u""_s : u"New"_s);
        if (c.escape)
            QTest::keyClick(&d, Qt::Key_Escape);
        else
            click(d, u"cmdClose"_s);
        EXPECT_EQ(d.isVisible(), c.staysOpen);
        if (d.isVisible()) {
            EXPECT_EQ(box(d, u"txt1Arr(0)"_s)->text(), c.emptyTitle ? u""_s : u"New"_s) << "what was typed stays";
            EXPECT_EQ(d.width(), twipsToPx(7700));
            // With the stored title back there is nothing to save, so Close goes through without
            // another question, for which no reply is queued, and without touching the trigger.
            type(d, u"txt1Arr(0)"_s, u"Old"_s);
            click(d, u"cmdClose"_s);
            EXPECT_FALSE(d.isVisible());
        }
    });
    EXPECT_EQ(recTitle(id), QString::fromLatin1(c.storedTitle));
    // A refresh is due only if the new title was stored: case Yes ends with "New" and expects
    // true, FailingYes ends with "Old" and expects false.
    EXPECT_EQ(result.mustRefresh, QString::fromLatin1(c.storedTitle) == u"New"_s);
    // Stops the test here if nothing was asked, since first() must not be called on an empty list.
    // The later value(1) gives an empty string for a missing entry, so those checks fail without
    // crashing.
    ASSERT_FALSE(ui->messages().isEmpty());
    EXPECT_EQ(ui->messages().first(), u"Do you want to save the changes?"_s);
    EXPECT_EQ(ui->shown().first().title, u"Unload form"_s);
    if (c.failSave) {
        EXPECT_TRUE(ui->messages().value(1).startsWith(u"The changes could not be saved."_s));
    }
    // Only Yes leads to the explanation; No discards the emptied title without a second box.
    if (c.emptyTitle && c.answers.front() == MsgResult::Yes) {
        EXPECT_EQ(ui->messages().value(1), u"At least you must insert the recording title."_s);
    }
}

// The three flags are matched by position: escape, failSave, emptyTitle. FailingYes, with false,
// true, false, therefore uses the Close button, has the trigger refuse the update, and needs Ok as
// its second reply.
INSTANTIATE_TEST_SUITE_P(
    Answers, RecCloseCheck,
    ::testing::Values(CloseCase{"Yes", false, false, false, {MsgResult::Yes}, false, "New"},
                      CloseCase{"No", false, false, false, {MsgResult::No}, false, "Old"},
                      CloseCase{"Cancel", false, false, false, {MsgResult::Cancel}, true, "Old"},
                      CloseCase{"FailingYes", false, true, false, {MsgResult::Yes, MsgResult::Ok}, true, "Old"},
                      CloseCase{"EscYes", true, false, false, {MsgResult::Yes}, false, "New"},
                      CloseCase{"EmptiedTitleYes", false, false, true, {MsgResult::Yes, MsgResult::Ok}, true, "Old"},
                      CloseCase{"EmptiedTitleNo", true, false, true, {MsgResult::No}, false, "Old"}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

// A typed value Apply cannot store (an emptied title, a bad unit count) must not let other typed fields of
// the tab be left behind: the tab holds, and closing asks and says why Yes cannot save.
struct HeldCase
{
    const char *name;
    // Object name of the field that is made invalid; bad is the text typed into it, and reason is
    // the exact message expected after Yes.
    const char *box;
    const char *bad;
    const char *reason;
};

class RecHeldSpecs : public RecEditorTest, public ::testing::WithParamInterface<HeldCase>
{};

TEST_P(RecHeldSpecs, TypedNotesAreNeitherLeftNorClosedAway)
{
    const HeldCase &c = GetParam();
    const qint32 id = addRecording(u"Stored"_s);
    // Two units differ from the 1 a new recording starts with, so the last check can tell a kept
    // value from a default.
    cn.exec(u"UPDATE Rec SET UnitsNbr = 2 WHERE RecID = ?"_s, {id});
    // Yes answers the question about saving, and Ok closes the box that says why it cannot be
    // done.
    ui->answerMessage(MsgResult::Yes);
    ui->answerMessage(MsgResult::Ok);
    edit(id, [&](QDialog &d) {
        // Read before the field is overwritten, so that the same valid text can be put back later:
        // "Stored" or "2", depending on the case.
        const QString good = box(d, QString::fromLatin1(c.box))->text();
        type(d, u"txt1Arr(5)"_s, u"Typed notes"_s);
        type(d, QString::fromLatin1(c.box), QString::fromLatin1(c.bad));
        EXPECT_FALSE(enabled(d, u"cmdApply"_s));
        // Cancel stays available while Apply is off, which leaves the user a way out of an invalid
        // value.
        EXPECT_TRUE(enabled(d, u"cmdCancel"_s));
        EXPECT_FALSE(clickTab(d, 5)) << "the tab cannot be left with the notes pending";
        EXPECT_FALSE(clickTab(d, 2));
        click(d, u"cmdClose"_s);
        ASSERT_TRUE(d.isVisible()) << "Yes cannot save, so the window stays open";
        EXPECT_EQ(box(d, u"txt1Arr(5)"_s)->text(), u"Typed notes"_s);
        // Once the one invalid field is repaired, Apply stores the notes typed earlier and the
        // tabs are free again.
        type(d, QString::fromLatin1(c.box), good);
        click(d, u"cmdApply"_s);
        EXPECT_TRUE(clickTab(d, 5));
        click(d, u"cmdClose"_s);
        EXPECT_FALSE(d.isVisible());
    });
    // Compares the whole list, so the second Close, made with nothing pending, must not have asked
    // anything.
    EXPECT_EQ(ui->messages(), (QStringList{u"Do you want to save the changes?"_s, QString::fromLatin1(c.reason)}));
    EXPECT_EQ(cn.scalar(u"SELECT Notes FROM Rec WHERE RecID = ?"_s, {id}).toString(), u"Typed notes"_s);
    EXPECT_EQ(cn.scalar(u"SELECT UnitsNbr FROM Rec WHERE RecID = ?"_s, {id}).toInt(), 2);
}

TEST_F(RecEditorTest, CancelOfHeldSpecificationsShowsTheStoredValuesAndFreesTheTabs)
{
    const qint32 id = addRecording(u"Stored"_s);
    edit(id, [&](QDialog &d) {
        type(d, u"txt1Arr(5)"_s, u"Typed notes"_s);
        type(d, u"txt1Arr(0)"_s, u""_s);
        // Cancel has to restore both the invalid field and the valid one, and it does so without a
        // question.
        click(d, u"cmdCancel"_s);
        EXPECT_EQ(box(d, u"txt1Arr(0)"_s)->text(), u"Stored"_s);
        EXPECT_EQ(box(d, u"txt1Arr(5)"_s)->text(), u""_s);
        EXPECT_FALSE(enabled(d, u"cmdCancel"_s));
        EXPECT_TRUE(clickTab(d, 3));
        click(d, u"cmdClose"_s);
        EXPECT_FALSE(d.isVisible());
    });
    // No reply was queued: after Cancel nothing is pending, so neither the tab switch nor Close
    // may raise a box.
    EXPECT_TRUE(ui->messages().isEmpty());
    EXPECT_EQ(recTitle(id), u"Stored"_s);
}

// Each case breaks the form differently: a required text left empty, and the number 0, just below
// the accepted range of 1 to 999.
INSTANTIATE_TEST_SUITE_P(Held, RecHeldSpecs,
                         ::testing::Values(HeldCase{"EmptiedTitle", "txt1Arr(0)", "",
                                                    "At least you must insert the recording title."},
                                           HeldCase{"BadUnits", "txt1Arr(9)", "0",
                                                    "The number of units must be a whole number from 1 to 999."}),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST_F(RecEditorTest, AFailedApplyLeavesTheCatalogueAndTheTypedValues)
{
    const qint32 id = addRecording(u"Old"_s);
    // Has to run before the trigger is created, because this statement sets ModDate itself and
    // would be refused.
    cn.exec(u"UPDATE Rec SET ModDate = '2001-01-01 00:00:00' WHERE RecID = ?"_s, {id});
    // Registers an open card for this recording, so that refresh calls made by the editor are
    // recorded on it.
    cards.add(QStringLiteral("%1#Rec").arg(id));
    // Fires only for an UPDATE that sets ModDate, so it is the modification date, not the title,
    // that makes the first Apply fail.
    cn.execScript(
        u"CREATE TRIGGER refuse BEFORE UPDATE OF ModDate ON Rec BEGIN SELECT RAISE(ABORT, 'refused'); END;"_s);
    ui->answerMessage(MsgResult::Ok);
    edit(id, [&](QDialog &d) {
        type(d, u"txt1Arr(0)"_s, u"New"_s);
        type(d, u"txt1Arr(4)"_s, u"PN-1"_s);
        click(d, u"cmdApply"_s);
        EXPECT_EQ(box(d, u"txt1Arr(0)"_s)->text(), u"New"_s);
        EXPECT_EQ(box(d, u"txt1Arr(4)"_s)->text(), u"PN-1"_s);
        // Apply must stay enabled so that the user can try again with the values still in the
        // boxes.
        EXPECT_TRUE(enabled(d, u"cmdApply"_s));
        EXPECT_FALSE(rec(d).MustRefresh);
        EXPECT_TRUE(cards.cards[0]->calls.isEmpty()) << "no refresh without a commit";
        // Removing the trigger lets the second Apply succeed with the same typed values, without
        // retyping.
        cn.execScript(u"DROP TRIGGER refuse;"_s);
        click(d, u"cmdApply"_s);
        EXPECT_TRUE(rec(d).MustRefresh);
    });
    EXPECT_EQ(recTitle(id), u"New"_s);
    EXPECT_TRUE(ui->messages().value(0).contains(u"refused"_s));
    // The list was empty after the failed Apply, so these calls, in this order, follow from the
    // successful save.
    EXPECT_EQ(cards.cards[0]->calls, (QStringList{u"LoadRecData"_s, u"LoadRecSpecs"_s, u"front"_s}));
}

TEST_F(RecEditorTest, UnitsMustBeAWholeNumberFrom1)
{
    const qint32 id = addRecording(u"Units"_s);
    edit(id, [&](QDialog &d) {
        QLineEdit *units = box(d, u"txt1Arr(9)"_s);
        // Covers zero, a negative number, letters, an empty box and a fraction; the streamed text
        // tells which one failed.
        for (const char *bad : {"0", "-1", "abc", "", "1.5"}) {
            type(d, u"txt1Arr(9)"_s, QString::fromLatin1(bad));
            EXPECT_FALSE(enabled(d, u"cmdApply"_s)) << bad;
            // The invalid box is marked with a yellow background, RGB 255, 255, 0; a valid number
            // removes the style again.
            EXPECT_TRUE(units->styleSheet().contains(u"255, 255, 0"_s)) << bad;
        }
        // The fourth digit is dropped, so "1234" becomes "123" and the box cannot go beyond 999.
        type(d, u"txt1Arr(9)"_s, u"1234"_s);
        EXPECT_EQ(units->text(), u"123"_s) << "the box holds three digits";
        type(d, u"txt1Arr(9)"_s, u"2"_s);
        EXPECT_TRUE(units->styleSheet().isEmpty());
        EXPECT_TRUE(enabled(d, u"cmdApply"_s));
        // One click on the arrow takes 2 to 3, and that 3 is what the disc list and the stored
        // value must show below.
        QTest::mouseClick(child<QToolButton>(d, u"UpDownUp"_s), Qt::LeftButton);
        EXPECT_EQ(units->text(), u"3"_s);
        click(d, u"cmdApply"_s);
        EXPECT_TRUE(clickTab(d, 5));
        // The list offers one entry per unit, so it must reflect the count just applied.
        EXPECT_EQ(child<QComboBox>(d, u"cboDisc"_s)->count(), 3);
    });
    EXPECT_EQ(cn.scalar(u"SELECT UnitsNbr FROM Rec WHERE RecID = ?"_s, {id}).toInt(), 3);
}

TEST_F(RecEditorTest, StoredValuesMissingFromTheListsSurviveASaveOfOtherFields)
{
    const qint32 id = addRecording(u"Lists"_s);
    // One value that is not in its list and one NULL; both are shown as N/A.
    cn.exec(u"UPDATE Rec SET Rating = 'Superb', Spars = NULL WHERE RecID = ?"_s, {id});
    edit(id, [&](QDialog &d) {
        EXPECT_EQ(child<QComboBox>(d, u"cboRating"_s)->currentText(), u"N/A"_s);
        EXPECT_EQ(child<QComboBox>(d, u"cboSpars"_s)->currentText(), u"N/A"_s);
        type(d, u"txt1Arr(0)"_s, u"Lists 2"_s);
        // Saves the title only. Writing back the displayed N/A would overwrite 'Superb', which the
        // check after edit() would catch.
        click(d, u"cmdApply"_s);
        EXPECT_EQ(child<QComboBox>(d, u"cboRating"_s)->currentText(), u"N/A"_s);
        // Qt emits activated only when a user picks an entry, not on setCurrentIndex, so the
        // signal is raised by hand to imitate a real choice.
        child<QComboBox>(d, u"cboSpars"_s)->setCurrentIndex(5);
        emit child<QComboBox>(d, u"cboSpars"_s)->activated(5);
        click(d, u"cmdApply"_s);
    });
    EXPECT_EQ(cn.scalar(u"SELECT Rating FROM Rec WHERE RecID = ?"_s, {id}).toString(), u"Superb"_s);
    // The entry at index 5 replaces the NULL because it was picked, while the untouched rating
    // keeps its stored text.
    EXPECT_EQ(cn.scalar(u"SELECT Spars FROM Rec WHERE RecID = ?"_s, {id}).toString(), u"DDD"_s);
}

TEST_F(RecEditorTest, CancelOfANewRecordingForgetsThePickedLabel)
{
    // The row has to exist before the chooser opens, so that there is a label to pick.
    const qint32 label = insert(u"Labels"_s, {u"LabelName"_s}, {u"Decca"_s});
    edit(0, [&](QDialog &d) {
        click(d, u"cmd1Add(3)"_s);
        click(d, u"cmdHiddenOk"_s);
        EXPECT_EQ(box(d, u"txt1Arr(3)"_s)->text(), u"Decca"_s);
        type(d, u"txt1Arr(0)"_s, u"Title"_s);
        // For a recording without a stored row, Cancel goes back to the blank form: no label and
        // one unit.
        click(d, u"cmdCancel"_s);
        EXPECT_EQ(box(d, u"txt1Arr(3)"_s)->text(), u""_s);
        EXPECT_EQ(box(d, u"txt1Arr(9)"_s)->text(), u"1"_s);
        EXPECT_FALSE(rec(d).isChooserOpen());
        type(d, u"txt1Arr(0)"_s, u"Title"_s);
        click(d, u"cmdApply"_s);
    });
    // Shows that the picked id was dropped together with the text in the box. No WHERE is needed,
    // as this test saves a single recording, and toInt() gives 0 for NULL too.
    EXPECT_EQ(cn.scalar(u"SELECT LabelID FROM Rec"_s).toInt(), 0);
    (void)label;
}

TEST_F(RecEditorTest, OpensOnTheStoredArtistsAndWorks)
{
    const qint32 id = addRecording(u"Contents"_s);
    const qint32 bach = addComposer(u"Bach"_s, u"Johann Sebastian"_s);
    const qint32 anon = addComposer(u"Anonymous"_s);
    // Bach is inserted first but Anonymous is expected first in the list, so composers are shown
    // by name and not in insertion order.
    for (qint32 c : {bach, anon})
        insert(u"CpsOnRec"_s, {u"RecID"_s, u"CpsID"_s}, {id, c});
    const qint32 p1 = addPerformer(u"Zimmermann"_s);
    const qint32 p2 = addPerformer(u"Argerich"_s);
    // Performers follow Pos: Zimmermann at 1 comes before Argerich at 2, against the alphabet.
    insert(u"PfrOnRec"_s, {u"RecID"_s, u"PfrID"_s, u"Pos"_s}, {id, p1, 1});
    insert(u"PfrOnRec"_s, {u"RecID"_s, u"PfrID"_s, u"Pos"_s}, {id, p2, 2});
    const qint32 aria = addWork(bach, u"Aria"_s);
    const qint32 song = addWork(anon, u"Song"_s);
    addWorkOnRec(aria, id, bach);
    addWorkOnRec(song, id, anon);
    addWorkOnRec(addWork(bach, u"Gigue"_s), id, bach);
    // Uses the row ids as positions, which puts the works in the order they were added: Aria,
    // Song, Gigue.
    cn.exec(u"UPDATE CompOnRec SET Pos = CompOnRecID"_s);
    edit(id, [&](QDialog &d) {
        EXPECT_EQ(rows(*child<QTreeWidget>(d, u"LvArtist(0)"_s)),
                  (QStringList{u"Anonymous"_s, u"Bach, Johann Sebastian"_s}));
        EXPECT_EQ(rows(*child<QTreeWidget>(d, u"LvArtist(1)"_s)), (QStringList{u"Zimmermann"_s, u"Argerich"_s}));
        auto *tv = child<QTreeWidget>(d, u"TV"_s);
        // Bach appears twice because the tree keeps the order of the works and joins only
        // neighbours of the same composer; Song stands between Aria and Gigue.
        EXPECT_EQ(rows(*tv), (QStringList{u"Bach, Johann Sebastian"_s, u"Anonymous"_s, u"Bach, Johann Sebastian"_s}));
        EXPECT_EQ(tv->topLevelItem(0)->child(0)->text(0), u"Aria"_s);
        EXPECT_TRUE(clickTab(d, 2));
        EXPECT_TRUE(enabled(d, u"cmd2AddCps"_s));
    });
}

} // namespace
