#include "recuitest.h"

#include "core/globals.h"
#include "core/itemkind.h"
#include "items/cmit.h"
#include "platform/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

using namespace vl;

namespace {

class RecEditorTest : public test::RecUiTest
{};

TEST_F(RecEditorTest, ANewRecordingIsAppliedThenOpensItsCardOnTheContents)
{
    RuntimeSettings.ShowRec = 1;
    qint32 shownId = 0;
    const auto result = edit(
        0,
        [&](QDialog &d) {
            EXPECT_EQ(d.windowTitle(), " New recording");
            EXPECT_EQ(d.width(), twipsToPx(7700));
            EXPECT_FALSE(clickTab(d, 5)) << "a recording never saved stays on its first tab";
            EXPECT_FALSE(enabled(d, "cmdApply"));
            EXPECT_TRUE(child<QCheckBox>(d, "Check1")->isVisible());
            EXPECT_TRUE(child<QCheckBox>(d, "Check1")->isChecked());
            type(d, "txt1Arr(6)", "Sub");
            EXPECT_FALSE(enabled(d, "cmdApply")) << "no title yet";
            type(d, "txt1Arr(0)", "  Kind of 'Blue' 100%  ");
            EXPECT_TRUE(enabled(d, "cmdApply"));
            EXPECT_FALSE(clickTab(d, 2)) << "pending changes keep the tab";
            click(d, "cmdApply");
            shownId = rec(d).Id;
            ASSERT_GT(shownId, 0);
            EXPECT_TRUE(rec(d).MustRefresh);
            EXPECT_FALSE(enabled(d, "cmdApply"));
            EXPECT_FALSE(enabled(d, "cmdCancel"));
            EXPECT_FALSE(child<QCheckBox>(d, "Check1")->isVisible()) << "the card opens once";
            EXPECT_FALSE(child<QLabel>(d, "LabAddDate")->text().isEmpty());
            EXPECT_FALSE(child<QLabel>(d, "LabModDate")->text().isEmpty());
            EXPECT_TRUE(clickTab(d, 5));
            EXPECT_EQ(rec(d).helpTopic(), 6005);
        },
        true);
    EXPECT_TRUE(result.mustRefresh);
    EXPECT_EQ(result.id, shownId);
    EXPECT_EQ(recTitle(shownId), "Kind of 'Blue' 100%");
    auto row =
        cn.query("SELECT RecSubTitle, UnitsNbr, AddDate, ModDate, Rating, Spars FROM Rec WHERE RecID = ?", {shownId});
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.text(0), "Sub");
    EXPECT_EQ(row.integer(1), 1);
    EXPECT_FALSE(row.text(2).isEmpty());
    EXPECT_FALSE(row.text(3).isEmpty());
    EXPECT_EQ(row.text(4), "");
    EXPECT_EQ(row.text(5), "");
    ASSERT_EQ(cards.cards.size(), 1u);
    EXPECT_EQ(cards.cards[0]->formTag(), QStringLiteral("%1#Rec").arg(shownId));
    EXPECT_EQ(cards.cards[0]->calls, (QStringList{"InvertiColoriLinguette 3", "SetStatus 3"}));
}

TEST_F(RecEditorTest, TheSwitchGuardIsAskedBeforeTheTabChanges)
{
    const qint32 id = addRecording("Stored");
    edit(id, [&](QDialog &d) {
        auto *ts = child<QTabWidget>(d, "TS");
        QSignalSpy switched(ts, &QTabWidget::currentChanged);
        type(d, "txt1Arr(0)", "Changed");
        EXPECT_TRUE(enabled(d, "cmdApply"));
        EXPECT_FALSE(clickTab(d, 3));
        EXPECT_FALSE(rec(d).selectTab(5));
        EXPECT_EQ(switched.count(), 0) << "a refused switch never shows the other page";
        type(d, "txt1Arr(0)", "");
        EXPECT_FALSE(enabled(d, "cmdApply")) << "an emptied title cannot be applied";
        type(d, "txt1Arr(0)", "Stored");
        EXPECT_FALSE(enabled(d, "cmdApply"));
        EXPECT_FALSE(enabled(d, "cmdCancel"));
        EXPECT_TRUE(clickTab(d, 3));
        EXPECT_TRUE(clickTab(d, 1));
        EXPECT_EQ(rec(d).helpTopic(), 6001);
        EXPECT_EQ(switched.count(), 2);
    });
}

struct CloseCase
{
    const char *name;
    bool escape;     // Esc, else the Close button
    bool failSave;   // a trigger refuses the update
    bool emptyTitle; // the title emptied: Apply off, yet the tab differs
    std::vector<MsgResult> answers;
    bool staysOpen;
    const char *storedTitle;
};

class RecCloseCheck : public RecEditorTest, public ::testing::WithParamInterface<CloseCase>
{};

TEST_P(RecCloseCheck, AsksAndActsOnTheAnswer)
{
    const CloseCase &c = GetParam();
    const qint32 id = addRecording("Old");
    if (c.failSave)
        cn.execScript("CREATE TRIGGER refuse BEFORE UPDATE ON Rec BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    for (MsgResult r : c.answers)
        ui->answerMessage(r);
    const auto result = edit(id, [&](QDialog &d) {
        type(d, "txt1Arr(0)", c.emptyTitle ? "" : "New");
        if (c.escape)
            QTest::keyClick(&d, Qt::Key_Escape);
        else
            click(d, "cmdClose");
        EXPECT_EQ(d.isVisible(), c.staysOpen);
        if (d.isVisible()) {
            EXPECT_EQ(box(d, "txt1Arr(0)")->text(), c.emptyTitle ? "" : "New") << "what was typed stays";
            EXPECT_EQ(d.width(), twipsToPx(7700));
            type(d, "txt1Arr(0)", "Old");
            click(d, "cmdClose");
            EXPECT_FALSE(d.isVisible());
        }
    });
    EXPECT_EQ(recTitle(id), c.storedTitle);
    EXPECT_EQ(result.mustRefresh, QString::fromLatin1(c.storedTitle) == "New");
    ASSERT_FALSE(ui->messages().isEmpty());
    EXPECT_EQ(ui->messages().first(), "Do you want to save the changes?");
    EXPECT_EQ(ui->shown().first().title, "Unload form");
    if (c.failSave) {
        EXPECT_TRUE(ui->messages().value(1).startsWith("The changes could not be saved."));
    }
    if (c.emptyTitle && c.answers.front() == MsgResult::Yes) {
        EXPECT_EQ(ui->messages().value(1), "At least you must insert the recording title.");
    }
}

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
    const char *box;
    const char *bad;
    const char *reason;
};

class RecHeldSpecs : public RecEditorTest, public ::testing::WithParamInterface<HeldCase>
{};

TEST_P(RecHeldSpecs, TypedNotesAreNeitherLeftNorClosedAway)
{
    const HeldCase &c = GetParam();
    const qint32 id = addRecording("Stored");
    cn.exec("UPDATE Rec SET UnitsNbr = 2 WHERE RecID = ?", {id});
    ui->answerMessage(MsgResult::Yes);
    ui->answerMessage(MsgResult::Ok);
    edit(id, [&](QDialog &d) {
        const QString good = box(d, c.box)->text();
        type(d, "txt1Arr(5)", "Typed notes");
        type(d, c.box, QString::fromLatin1(c.bad));
        EXPECT_FALSE(enabled(d, "cmdApply"));
        EXPECT_TRUE(enabled(d, "cmdCancel"));
        EXPECT_FALSE(clickTab(d, 5)) << "the tab cannot be left with the notes pending";
        EXPECT_FALSE(clickTab(d, 2));
        click(d, "cmdClose");
        ASSERT_TRUE(d.isVisible()) << "Yes cannot save, so the window stays open";
        EXPECT_EQ(box(d, "txt1Arr(5)")->text(), "Typed notes");
        type(d, c.box, good);
        click(d, "cmdApply");
        EXPECT_TRUE(clickTab(d, 5));
        click(d, "cmdClose");
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(ui->messages(), (QStringList{"Do you want to save the changes?", QString::fromLatin1(c.reason)}));
    EXPECT_EQ(cn.scalar("SELECT Notes FROM Rec WHERE RecID = ?", {id}).toString(), "Typed notes");
    EXPECT_EQ(cn.scalar("SELECT UnitsNbr FROM Rec WHERE RecID = ?", {id}).toInt(), 2);
}

TEST_F(RecEditorTest, CancelOfHeldSpecificationsShowsTheStoredValuesAndFreesTheTabs)
{
    const qint32 id = addRecording("Stored");
    edit(id, [&](QDialog &d) {
        type(d, "txt1Arr(5)", "Typed notes");
        type(d, "txt1Arr(0)", "");
        click(d, "cmdCancel");
        EXPECT_EQ(box(d, "txt1Arr(0)")->text(), "Stored");
        EXPECT_EQ(box(d, "txt1Arr(5)")->text(), "");
        EXPECT_FALSE(enabled(d, "cmdCancel"));
        EXPECT_TRUE(clickTab(d, 3));
        click(d, "cmdClose");
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_TRUE(ui->messages().isEmpty());
    EXPECT_EQ(recTitle(id), "Stored");
}

INSTANTIATE_TEST_SUITE_P(Held, RecHeldSpecs,
                         ::testing::Values(HeldCase{"EmptiedTitle", "txt1Arr(0)", "",
                                                    "At least you must insert the recording title."},
                                           HeldCase{"BadUnits", "txt1Arr(9)", "0",
                                                    "The number of units must be a whole number from 1 to 999."}),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST_F(RecEditorTest, AFailedApplyLeavesTheCatalogueAndTheTypedValues)
{
    const qint32 id = addRecording("Old");
    cn.exec("UPDATE Rec SET ModDate = '2001-01-01 00:00:00' WHERE RecID = ?", {id});
    cards.add(QStringLiteral("%1#Rec").arg(id));
    cn.execScript("CREATE TRIGGER refuse BEFORE UPDATE OF ModDate ON Rec BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    ui->answerMessage(MsgResult::Ok);
    edit(id, [&](QDialog &d) {
        type(d, "txt1Arr(0)", "New");
        type(d, "txt1Arr(4)", "PN-1");
        click(d, "cmdApply");
        EXPECT_EQ(box(d, "txt1Arr(0)")->text(), "New");
        EXPECT_EQ(box(d, "txt1Arr(4)")->text(), "PN-1");
        EXPECT_TRUE(enabled(d, "cmdApply"));
        EXPECT_FALSE(rec(d).MustRefresh);
        EXPECT_TRUE(cards.cards[0]->calls.isEmpty()) << "no refresh without a commit";
        cn.execScript("DROP TRIGGER refuse;");
        click(d, "cmdApply");
        EXPECT_TRUE(rec(d).MustRefresh);
    });
    EXPECT_EQ(recTitle(id), "New");
    EXPECT_TRUE(ui->messages().value(0).contains("refused"));
    EXPECT_EQ(cards.cards[0]->calls, (QStringList{"LoadRecData", "LoadRecSpecs", "front"}));
}

TEST_F(RecEditorTest, UnitsMustBeAWholeNumberFrom1)
{
    const qint32 id = addRecording("Units");
    edit(id, [&](QDialog &d) {
        QLineEdit *units = box(d, "txt1Arr(9)");
        for (const char *bad : {"0", "-1", "abc", "", "1.5"}) {
            type(d, "txt1Arr(9)", QString::fromLatin1(bad));
            EXPECT_FALSE(enabled(d, "cmdApply")) << bad;
            EXPECT_TRUE(units->styleSheet().contains("255, 255, 0")) << bad;
        }
        type(d, "txt1Arr(9)", "1234");
        EXPECT_EQ(units->text(), "123") << "the box holds three digits";
        type(d, "txt1Arr(9)", "2");
        EXPECT_TRUE(units->styleSheet().isEmpty());
        EXPECT_TRUE(enabled(d, "cmdApply"));
        QTest::mouseClick(child<QToolButton>(d, "UpDownUp"), Qt::LeftButton);
        EXPECT_EQ(units->text(), "3");
        click(d, "cmdApply");
        EXPECT_TRUE(clickTab(d, 5));
        EXPECT_EQ(child<QComboBox>(d, "cboDisc")->count(), 3);
    });
    EXPECT_EQ(cn.scalar("SELECT UnitsNbr FROM Rec WHERE RecID = ?", {id}).toInt(), 3);
}

TEST_F(RecEditorTest, StoredValuesMissingFromTheListsSurviveASaveOfOtherFields)
{
    const qint32 id = addRecording("Lists");
    cn.exec("UPDATE Rec SET Rating = 'Superb', Spars = NULL WHERE RecID = ?", {id});
    edit(id, [&](QDialog &d) {
        EXPECT_EQ(child<QComboBox>(d, "cboRating")->currentText(), "N/A");
        EXPECT_EQ(child<QComboBox>(d, "cboSpars")->currentText(), "N/A");
        type(d, "txt1Arr(0)", "Lists 2");
        click(d, "cmdApply");
        EXPECT_EQ(child<QComboBox>(d, "cboRating")->currentText(), "N/A");
        child<QComboBox>(d, "cboSpars")->setCurrentIndex(5);
        emit child<QComboBox>(d, "cboSpars")->activated(5);
        click(d, "cmdApply");
    });
    EXPECT_EQ(cn.scalar("SELECT Rating FROM Rec WHERE RecID = ?", {id}).toString(), "Superb");
    EXPECT_EQ(cn.scalar("SELECT Spars FROM Rec WHERE RecID = ?", {id}).toString(), "DDD");
}

TEST_F(RecEditorTest, CancelOfANewRecordingForgetsThePickedLabel)
{
    const qint32 label = insert("Labels", {"LabelName"}, {"Decca"});
    edit(0, [&](QDialog &d) {
        click(d, "cmd1Add(3)");
        click(d, "cmdHiddenOk");
        EXPECT_EQ(box(d, "txt1Arr(3)")->text(), "Decca");
        type(d, "txt1Arr(0)", "Title");
        click(d, "cmdCancel");
        EXPECT_EQ(box(d, "txt1Arr(3)")->text(), "");
        EXPECT_EQ(box(d, "txt1Arr(9)")->text(), "1");
        EXPECT_FALSE(rec(d).isChooserOpen());
        type(d, "txt1Arr(0)", "Title");
        click(d, "cmdApply");
    });
    EXPECT_EQ(cn.scalar("SELECT LabelID FROM Rec").toInt(), 0);
    (void)label;
}

TEST_F(RecEditorTest, OpensOnTheStoredArtistsAndWorks)
{
    const qint32 id = addRecording("Contents");
    const qint32 bach = addComposer("Bach", "Johann Sebastian");
    const qint32 anon = addComposer("Anonymous");
    for (qint32 c : {bach, anon})
        insert("CpsOnRec", {"RecID", "CpsID"}, {id, c});
    const qint32 p1 = addPerformer("Zimmermann");
    const qint32 p2 = addPerformer("Argerich");
    insert("PfrOnRec", {"RecID", "PfrID", "Pos"}, {id, p1, 1});
    insert("PfrOnRec", {"RecID", "PfrID", "Pos"}, {id, p2, 2});
    const qint32 aria = addWork(bach, "Aria");
    const qint32 song = addWork(anon, "Song");
    addWorkOnRec(aria, id, bach);
    addWorkOnRec(song, id, anon);
    addWorkOnRec(addWork(bach, "Gigue"), id, bach);
    cn.exec("UPDATE CompOnRec SET Pos = CompOnRecID");
    edit(id, [&](QDialog &d) {
        EXPECT_EQ(rows(*child<QTreeWidget>(d, "LvArtist(0)")), (QStringList{"Anonymous", "Bach, Johann Sebastian"}));
        EXPECT_EQ(rows(*child<QTreeWidget>(d, "LvArtist(1)")), (QStringList{"Zimmermann", "Argerich"}));
        auto *tv = child<QTreeWidget>(d, "TV");
        EXPECT_EQ(rows(*tv), (QStringList{"Bach, Johann Sebastian", "Anonymous", "Bach, Johann Sebastian"}));
        EXPECT_EQ(tv->topLevelItem(0)->child(0)->text(0), "Aria");
        EXPECT_TRUE(clickTab(d, 2));
        EXPECT_TRUE(enabled(d, "cmd2AddCps"));
    });
}

} // namespace
