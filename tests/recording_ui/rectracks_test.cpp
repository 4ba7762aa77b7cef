/*
 * Drives the track tab of the recording editor through its widgets and checks both what the tab
 * shows and what ends up in the database. A test seeds a recording with addRecordingWithTracks(),
 * passes edit() a script that runs while the editor is open, and looks at the tables once edit()
 * has returned. Dialogs opened from the editor are handled by scripts given to onModal(), and
 * message boxes by answers given to answerMessage(); both must be in place before edit() starts.
 * RecTracksTest holds the shared helpers, and its two derived fixtures add damaged unit counts and
 * a recording with a composer.
 */
#include "recuitest.h"

#include "cdlookup/clsfreedb.h"
#include "support/fakecdrom.h"

#include <QComboBox>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

class RecTracksTest : public test::RecUiTest
{
protected:
    // "number title length" of every row of the shown disc.
    static QStringList shown(QDialog &d)
    {
        QStringList out;
        auto *lv = child<QTreeWidget>(d, u"LvTracks"_s);
        for (int i = 0; i < lv->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *it = lv->topLevelItem(i);
            // The separators are added even when a cell is empty, so a waiting empty row 3 reads
            // "3" followed by two spaces.
            out << it->text(0) + u' ' + it->text(1) + u' ' + it->text(2);
        }
        return out;
    }
    // Rows are counted from 1, as the tab numbers them, while topLevelItem() counts from 0. The
    // old selection is cleared first; the Select flag then adds each row to the selection instead
    // of replacing it, so {2, 3} leaves both rows selected.
    static void selectRows(QDialog &d, std::initializer_list<int> rows)
    {
        auto *lv = child<QTreeWidget>(d, u"LvTracks"_s);
        lv->clearSelection();
        for (int r : rows) {
            lv->setCurrentItem(lv->topLevelItem(r - 1), 0, QItemSelectionModel::Select);
        }
    }
    // Disc numbers start at 1 and combo indexes at 0, so disc 2 is index 1.
    static void chooseDisc(QDialog &d, int disc) { child<QComboBox>(d, u"cboDisc"_s)->setCurrentIndex(disc - 1); }
    // Reads the table and not the tab, across the discs of the recording, so rows that the tab
    // does not show are included. The form matches what addRecordingWithTracks() takes: track 2 of
    // disc 1 comes out as "1.2 B 02:00".
    QStringList stored(qint32 id)
    {
        QStringList out;
        auto rs = cn.query(
            u"SELECT Disc, TrackNbr, TrackName, TrackLen FROM Tracks WHERE RecID = ? ORDER BY Disc, TrackNbr"_s, {id});
        while (rs.next())
            out << QStringLiteral("%1.%2 %3 %4").arg(rs.text(0), rs.text(1), rs.text(2), rs.text(3));
        return out;
    }
};

TEST_F(RecTracksTest, TracksAreEditedDiscByDisc)
{
    const qint32 id = addRecordingWithTracks(
        u"Discs"_s, 3, {u"1.1 A 01:00"_s, u"1.2 B 02:00"_s, u"1.3 C 03:45"_s, u"1.4 D 04:00"_s, u"1.5 E 05:00"_s});
    // The tag joins the id and the kind, "7#Rec" for id 7, and must be registered before the
    // editor opens so that the calls made on the card are recorded from the first Apply on.
    cards.add(QStringLiteral("%1#Rec").arg(id));
    edit(id, [&](QDialog &d) {
        ASSERT_TRUE(clickTab(d, 5));
        auto *disc = child<QComboBox>(d, u"cboDisc"_s);
        EXPECT_EQ(disc->count(), 3);
        EXPECT_EQ(disc->itemText(2), u"DISC 3"_s);
        EXPECT_EQ(shown(d).size(), 5);
        selectRows(d, {3});
        snapshot(d, u"frmRec-tracks.png"_s);
        EXPECT_EQ(box(d, u"meb"_s)->displayText(), u"03.45"_s) << "a stored ':' shows as '.'";
        // Rows 2 and 3 removed: the rest is renumbered.
        selectRows(d, {2, 3});
        click(d, u"cmd5RemTrack"_s);
        EXPECT_EQ(shown(d), (QStringList{u"1 A 01:00"_s, u"2 D 04:00"_s, u"3 E 05:00"_s}));
        EXPECT_TRUE(enabled(d, u"cmdApply"_s));
        EXPECT_FALSE(disc->isEnabled()) << "no other disc while changes are pending";
        // Row 3 holds E at this point. Moving it up swaps it with D, while the numbers in the
        // first column stay 1 to 3.
        selectRows(d, {3});
        click(d, u"cmd5UpDownTrack(0)"_s);
        EXPECT_EQ(shown(d), (QStringList{u"1 A 01:00"_s, u"2 E 05:00"_s, u"3 D 04:00"_s}));
        click(d, u"cmdApply"_s);
        // Apply must not reorder the list again, and with nothing pending the disc choice is free
        // once more.
        EXPECT_EQ(shown(d), (QStringList{u"1 A 01:00"_s, u"2 E 05:00"_s, u"3 D 04:00"_s}));
        EXPECT_TRUE(disc->isEnabled());

        // Disc 2 has no tracks: three added with "+" and Set (Enter does the same).
        chooseDisc(d, 2);
        EXPECT_TRUE(shown(d).isEmpty());
        click(d, u"cmd5AddTrack"_s);
        EXPECT_FALSE(enabled(d, u"cmdApply"_s)) << "Apply waits for the first Set";
        EXPECT_TRUE(enabled(d, u"cmdCancel"_s));
        EXPECT_EQ(box(d, u"meb"_s)->displayText(), u"00.00"_s);
        // Return works as Set on the waiting row and brings up the next empty one, so one press of
        // "+" is enough for three titles. The length box is left alone, which is why the lengths
        // stay 00.00.
        for (const char *title : {"One", "Two", "Three"}) {
            type(d, u"txtTrack(1)"_s, QString::fromLatin1(title));
            EXPECT_TRUE(enabled(d, u"cmd5SetTrack"_s));
            QTest::keyClick(box(d, u"txtTrack(1)"_s), Qt::Key_Return);
        }
        EXPECT_EQ(shown(d).size(), 4) << "a trailing empty row waits";
        EXPECT_FALSE(enabled(d, u"cmd5AddTrack"_s));
        // Apply drops the trailing empty row: four rows in the list become three, and "+" is
        // available again.
        click(d, u"cmdApply"_s);
        EXPECT_EQ(shown(d), (QStringList{u"1 One 00.00"_s, u"2 Two 00.00"_s, u"3 Three 00.00"_s}));
        EXPECT_TRUE(enabled(d, u"cmd5AddTrack"_s));
    });
    // D and E were moved but never Set, so they keep the ':' they were stored with; the rows
    // entered through Set carry the '.' of the length box.
    EXPECT_EQ(stored(id), (QStringList{u"1.1 A 01:00"_s, u"1.2 E 05:00"_s, u"1.3 D 04:00"_s, u"2.1 One 00.00"_s,
                                       u"2.2 Two 00.00"_s, u"2.3 Three 00.00"_s}));
    // Two Applies, two pairs of calls: the card reloads its tracks first and is then brought to
    // the front.
    EXPECT_EQ(cards.cards[0]->calls, (QStringList{u"LoadRecTracks"_s, u"front"_s, u"LoadRecTracks"_s, u"front"_s}));
}

TEST_F(RecTracksTest, CloseInTheAddModeBeforeAnySetAsksNothing)
{
    const qint32 id = addRecordingWithTracks(u"Adding"_s, 1, {u"1.1 A 01:00"_s});
    edit(id, [&](QDialog &d) {
        ASSERT_TRUE(clickTab(d, 5));
        click(d, u"cmd5AddTrack"_s);
        type(d, u"txtTrack(1)"_s, u"Unset"_s);
        EXPECT_FALSE(enabled(d, u"cmdApply"_s));
        EXPECT_TRUE(enabled(d, u"cmdCancel"_s));
        click(d, u"cmdClose"_s);
        EXPECT_FALSE(d.isVisible()) << "nothing can be saved before a Set, so nothing is asked";
    });
    // No answer was prepared for a message box, and the empty list confirms that the close went
    // through without one. The typed title was never Set, so it must not reach the table either.
    EXPECT_TRUE(ui->messages().isEmpty());
    EXPECT_EQ(stored(id), QStringList{u"1.1 A 01:00"_s});
}

// A damaged unit count (NULL or below 1) lists no disc: the tab offers nothing to type until the count is
// mended, and then stores what is typed.
class RecTracksNoDisc : public RecTracksTest, public ::testing::WithParamInterface<const char *>
{};

TEST_P(RecTracksNoDisc, LocksTheTabUntilTheUnitsAreMended)
{
    const qint32 id = addRecordingWithTracks(u"NoDisc"_s, 1, {u"1.1 A 01:00"_s});
    // The count is put into the SQL text because it has to be read as a literal. Bound as a
    // parameter, "NULL" would be a string and not a null value.
    cn.exec(QStringLiteral("UPDATE Rec SET UnitsNbr = %1 WHERE RecID = ?").arg(QString::fromLatin1(GetParam())), {id});
    edit(id, [&](QDialog &d) {
        ASSERT_TRUE(clickTab(d, 5));
        EXPECT_EQ(child<QComboBox>(d, u"cboDisc"_s)->count(), 0);
        for (const char *name : {"txtDiscId", "cmdDiscId", "cmd5AddTrack", "cmd5SetTrack"})
            EXPECT_FALSE(enabled(d, QString::fromLatin1(name))) << name;
        // Keys sent to the disabled box must not turn Apply on either.
        type(d, u"txtDiscId"_s, u"aa00bb11"_s);
        EXPECT_FALSE(enabled(d, u"cmdApply"_s)) << "no disc to store the id on";
        type(d, u"txtDiscId"_s, u""_s);
        ASSERT_TRUE(clickTab(d, 1));
        // This box on tab 1 holds the unit count. Once 1 is applied, the tab lists the track that
        // was in the table all along, without the editor being reopened.
        type(d, u"txt1Arr(9)"_s, u"1"_s);
        click(d, u"cmdApply"_s);
        ASSERT_TRUE(clickTab(d, 5));
        EXPECT_EQ(shown(d), QStringList{u"1 A 01:00"_s});
        EXPECT_TRUE(enabled(d, u"txtDiscId"_s));
        EXPECT_TRUE(enabled(d, u"cmd5AddTrack"_s));
        type(d, u"txtDiscId"_s, u"aa00bb11"_s);
        click(d, u"cmdApply"_s);
    });
    // The id is stored for disc 1, the only disc after the count was mended, and the track itself
    // comes through unchanged.
    EXPECT_EQ(cn.scalar(u"SELECT DiscId FROM DiscIds WHERE RecID = ? AND DiscNbr = 1"_s, {id}).toString(),
              u"aa00bb11"_s);
    EXPECT_EQ(stored(id), QStringList{u"1.1 A 01:00"_s});
}

INSTANTIATE_TEST_SUITE_P(Units, RecTracksNoDisc, ::testing::Values("NULL", "-2"));

TEST_F(RecTracksTest, SetNeedsATitleAndAWholeLength)
{
    const qint32 id = addRecordingWithTracks(u"Set"_s, 1, {u"1.1 A 01:00"_s});
    edit(id, [&](QDialog &d) {
        ASSERT_TRUE(clickTab(d, 5));
        // No row is selected here, yet the Set further down replaces row 1 and adds none: the tab
        // opens with the first track in its boxes. A title of spaces counts as no title.
        type(d, u"txtTrack(1)"_s, u"   "_s);
        EXPECT_FALSE(enabled(d, u"cmd5SetTrack"_s));
        type(d, u"txtTrack(1)"_s, u"A2"_s);
        EXPECT_TRUE(enabled(d, u"cmd5SetTrack"_s));
        // The length takes four digits. "12" fills only the first two, while "1234" completes the
        // box as 12.34.
        type(d, u"meb"_s, u"12"_s);
        EXPECT_FALSE(enabled(d, u"cmd5SetTrack"_s)) << "a prompt character left in the length";
        type(d, u"meb"_s, u"1234"_s);
        EXPECT_TRUE(enabled(d, u"cmd5SetTrack"_s));
        click(d, u"cmd5SetTrack"_s);
        EXPECT_EQ(shown(d), QStringList{u"1 A2 12.34"_s});
        // Set changed only the list, so Cancel brings back the stored title and length, including
        // the ':' in 01:00.
        click(d, u"cmdCancel"_s);
        EXPECT_EQ(shown(d), QStringList{u"1 A 01:00"_s});
    });
}

TEST_F(RecTracksTest, TheSnapshotComparesRowByRow)
{
    // Joined without a separator, titles "1","23" and "12","3" would read the same.
    const qint32 id = addRecordingWithTracks(u"Snap"_s, 1, {u"1.1 1 01:00"_s, u"1.2 23 01:00"_s});
    edit(id, [&](QDialog &d) {
        ASSERT_TRUE(clickTab(d, 5));
        selectRows(d, {1});
        type(d, u"txtTrack(1)"_s, u"12"_s);
        click(d, u"cmd5SetTrack"_s);
        // Apply is not pressed between the two Sets, so both edits are pending together and are
        // compared as one list.
        selectRows(d, {2});
        type(d, u"txtTrack(1)"_s, u"3"_s);
        click(d, u"cmd5SetTrack"_s);
        EXPECT_TRUE(enabled(d, u"cmdApply"_s));
        click(d, u"cmdApply"_s);
    });
    EXPECT_EQ(stored(id), (QStringList{u"1.1 12 01.00"_s, u"1.2 3 01.00"_s})) << "Set writes the length box";
}

TEST_F(RecTracksTest, AFailedApplyOfTracksAndDiscIdStoresNothing)
{
    const qint32 id = addRecordingWithTracks(u"Fail"_s, 1, {u"1.1 A 01:00"_s});
    // The trigger has to come after the seeding, because adding the first track is itself an
    // insert into Tracks and would be refused too.
    cn.execScript(u"CREATE TRIGGER refuse BEFORE INSERT ON Tracks BEGIN SELECT RAISE(ABORT, 'refused'); END;"_s);
    ui->answerMessage(MsgResult::Ok);
    edit(id, [&](QDialog &d) {
        ASSERT_TRUE(clickTab(d, 5));
        type(d, u"txtDiscId"_s, u"8a0b7c0d"_s);
        click(d, u"cmd5AddTrack"_s);
        type(d, u"txtTrack(1)"_s, u"B"_s);
        click(d, u"cmd5SetTrack"_s);
        click(d, u"cmdApply"_s);
        // After the failure the tab still holds what was entered: the new row B, the empty row
        // waiting behind it, the disc id and the open tab. The user can press Apply again or
        // Cancel.
        EXPECT_EQ(shown(d), (QStringList{u"1 A 01:00"_s, u"2 B 00.00"_s, u"3  "_s}));
        EXPECT_EQ(box(d, u"txtDiscId"_s)->text(), u"8a0b7c0d"_s);
        EXPECT_TRUE(enabled(d, u"cmdApply"_s));
        EXPECT_EQ(rec(d).currentTab(), 5);
        click(d, u"cmdCancel"_s);
        EXPECT_EQ(shown(d), QStringList{u"1 A 01:00"_s});
        EXPECT_EQ(box(d, u"txtDiscId"_s)->text(), u""_s);
    });
    // The tracks and the disc id have to be stored as one unit. The trigger refuses only inserts
    // into Tracks, so a row in DiscIds would mean that the id was kept without its tracks, and a
    // missing track A that the old rows were lost.
    EXPECT_EQ(stored(id), QStringList{u"1.1 A 01:00"_s});
    EXPECT_EQ(count(u"DiscIds"_s), 0);
    EXPECT_TRUE(ui->messages().value(0).contains(u"refused"_s));
}

TEST_F(RecTracksTest, DamagedRowsLoadAndOutliveASaveElsewhere)
{
    // The damage is a length without its leading zero, a track on disc 5 of a recording with two
    // units, and, set below, a null title.
    const qint32 id =
        addRecordingWithTracks(u"Damaged"_s, 2, {u"1.1 A 4:30"_s, u"2.1 B 01:00"_s, u"5.1 Beyond 01:00"_s});
    cn.exec(u"UPDATE Rec SET RecTitle = NULL WHERE RecID = ?"_s, {id});
    edit(id, [&](QDialog &d) {
        ASSERT_TRUE(clickTab(d, 5));
        // The odd length is shown as it is stored and not brought into the usual form.
        EXPECT_EQ(shown(d), QStringList{u"1 A 4:30"_s});
        chooseDisc(d, 2);
        type(d, u"txtDiscId"_s, u"aa00bb11"_s);
        selectRows(d, {1});
        type(d, u"txtTrack(1)"_s, u"B2"_s);
        click(d, u"cmd5SetTrack"_s);
        click(d, u"cmdApply"_s);
    });
    // Only disc 2 was edited. Disc 1 keeps its short length, and the track beyond the units is
    // still there although the save went through.
    EXPECT_EQ(stored(id), (QStringList{u"1.1 A 4:30"_s, u"2.1 B2 01.00"_s, u"5.1 Beyond 01:00"_s}));
    EXPECT_EQ(cn.scalar(u"SELECT DiscId FROM DiscIds WHERE RecID = ? AND DiscNbr = 2"_s, {id}).toString(),
              u"aa00bb11"_s);
    // Saving tracks must not turn the null title into an empty string.
    EXPECT_TRUE(cn.scalar(u"SELECT RecTitle FROM Rec WHERE RecID = ?"_s, {id}).isNull());
}

TEST_F(RecTracksTest, LoweringTheUnitsSaysHiddenTracksStayStored)
{
    // Disc 3 has a track and falls away when the units go from 3 to 2, which is what calls for the
    // message.
    const qint32 id = addRecordingWithTracks(u"Lower"_s, 3, {u"1.1 A 01:00"_s, u"3.1 C 01:00"_s});
    ui->answerMessage(MsgResult::Ok);
    edit(id, [&](QDialog &d) {
        type(d, u"txt1Arr(9)"_s, u"2"_s);
        click(d, u"cmdApply"_s);
        EXPECT_TRUE(clickTab(d, 5));
        EXPECT_EQ(child<QComboBox>(d, u"cboDisc"_s)->count(), 2);
    });
    EXPECT_EQ(
        ui->messages(),
        QStringList{u"The tracks of the discs above 2 stay stored but are hidden while the recording has 2 units."_s});
    EXPECT_EQ(stored(id).size(), 2);
}

TEST_F(RecTracksTest, TheDiscIdComesFromTheChosenDrive)
{
    test::FakeCdRom drives;
    // Three cases: an audio drive with a readable disc, a mounted data disc, and an audio drive
    // for which no disc is inserted below. The two audio labels differ in case, and both drives
    // count as audio.
    drives.driveList = {{u"/dev/sr0"_s, {}, u"audio cd"_s},
                        {u"/dev/sr1"_s, u"/media/data"_s, u"BACKUP"_s},
                        {u"/dev/sr2"_s, {}, u"Audio CD"_s}};
    drives.discs.insert(u"/dev/sr0"_s, test::FakeCdRom::toc({150, 15000, 30000}, 45000));
    // The expected id is computed from the same offsets as the fake disc, so the test covers the
    // way from the drive to the box and not the formula. The length check keeps two empty strings
    // from passing as equal.
    clsFreeDb expected;
    expected.LookupMediaByToc(u"150 15000 30000 45000"_s, true);
    ASSERT_EQ(expected.GetMediaID().size(), 8);
    const qint32 id = addRecordingWithTracks(u"Id"_s, 1, {});
    // The script for the first opening of the dialog; the one that cancels, given below, serves
    // the second.
    onModal(u"frmDiscId"_s, [&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), u" Disc ID calculation"_s);
        auto *list = child<QComboBox>(d, u"cboDrives"_s);
        EXPECT_EQ(list->count(), 3);
        EXPECT_EQ(list->itemText(0), u"/dev/sr0 (audio cd)"_s);
        EXPECT_EQ(list->itemText(1), u"/dev/sr1 (NOT Audio)"_s);
        // Several drives and none chosen, so there is no id yet and OK stays off until a drive has
        // been read.
        EXPECT_EQ(list->currentIndex(), -1);
        EXPECT_FALSE(enabled(d, u"cmdOk"_s));
        list->setCurrentIndex(0);
        EXPECT_EQ(box(d, u"txtId"_s)->text(), expected.GetMediaID());
        EXPECT_TRUE(enabled(d, u"cmdOk"_s));
        // Neither of these two choices replaces the id: the box keeps the one from /dev/sr0, and
        // OK hands that back to the editor.
        list->setCurrentIndex(1);
        list->setCurrentIndex(2); // an audio drive whose disc cannot be read
        EXPECT_EQ(box(d, u"txtId"_s)->text(), expected.GetMediaID());
        EXPECT_EQ(drives.asked, (QStringList{u"/dev/sr0"_s, u"/dev/sr2"_s})) << "a drive without audio is not read";
        snapshot(d, u"frmDiscId.png"_s);
        click(d, u"cmdOk"_s);
    });
    onModal(u"frmDiscId"_s, [&](QDialog &d) { click(d, u"cmdCancel"_s); });
    edit(id, [&](QDialog &d) {
        ASSERT_TRUE(clickTab(d, 5));
        click(d, u"cmdDiscId"_s);
        EXPECT_EQ(box(d, u"txtDiscId"_s)->text(), expected.GetMediaID());
        EXPECT_TRUE(enabled(d, u"cmdApply"_s));
        click(d, u"cmdDiscId"_s);
        EXPECT_EQ(box(d, u"txtDiscId"_s)->text(), expected.GetMediaID()) << "a cancelled dialog changes nothing";
        click(d, u"cmdApply"_s);
    });
    EXPECT_EQ(cn.scalar(u"SELECT DiscId FROM DiscIds WHERE RecID = ?"_s, {id}).toString(), expected.GetMediaID());
}

// Starts from a one-disc recording with three tracks and one linked composer. The composers linked
// through CpsOnRec are the ones the dialog offers, so a test that needs a choice links a second
// one.
class RecTracksToWorks : public RecTracksTest
{
protected:
    void SetUp() override
    {
        RecTracksTest::SetUp();
        id = addRecordingWithTracks(u"Works"_s, 1, {u"1.1 Aria 01:00"_s, u"1.2 Gigue 01:00"_s, u"1.3 Coda 01:00"_s});
        bach = addComposer(u"Bach"_s, u"Johann Sebastian"_s);
        insert(u"CpsOnRec"_s, {u"RecID"_s, u"CpsID"_s}, {id, bach});
    }
    // The click opens frmTrackToWorklist, so its script must have been given to onModal()
    // beforehand. A failed ASSERT_TRUE leaves only this helper; the script that called it goes on.
    void assign(QDialog &d, std::initializer_list<int> rows)
    {
        ASSERT_TRUE(clickTab(d, 5));
        selectRows(d, rows);
        click(d, u"cmdToWorklist"_s);
    }
    qint32 id = 0;
    qint32 bach = 0;
};

TEST_F(RecTracksToWorks, EditedTitlesBecomeWorksOfTheChosenComposer)
{
    const qint32 handel = addComposer(u"Handel"_s);
    insert(u"CpsOnRec"_s, {u"RecID"_s, u"CpsID"_s}, {id, handel});
    // Answers the message that reports the added works.
    ui->answerMessage(MsgResult::Ok);
    onModal(u"frmTrackToWorklist"_s, [&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), u" Tracks to worklist"_s);
        auto *cps = child<QComboBox>(d, u"cboCps"_s);
        EXPECT_EQ(cps->count(), 2);
        EXPECT_EQ(cps->currentIndex(), -1) << "two composers: none chosen";
        EXPECT_FALSE(enabled(d, u"cmdOk"_s));
        auto *lv = child<QTreeWidget>(d, u"LV"_s);
        // Tracks 1 and 3 were selected, so Gigue is not offered and item 1 of this list is Coda.
        EXPECT_EQ(rows(*lv), (QStringList{u"Aria"_s, u"Coda"_s}));
        cps->setCurrentIndex(cps->findText(u"Handel"_s));
        EXPECT_TRUE(enabled(d, u"cmdOk"_s));
        lv->topLevelItem(1)->setText(0, u"  "_s);
        EXPECT_FALSE(enabled(d, u"cmdOk"_s)) << "a blank title";
        lv->topLevelItem(1)->setText(0, u"Coda in D"_s);
        EXPECT_TRUE(enabled(d, u"cmdOk"_s));
        snapshot(d, u"frmTrackToWorklist.png"_s);
        click(d, u"cmdOk"_s);
    });
    edit(id, [&](QDialog &d) { assign(d, {1, 3}); });
    EXPECT_EQ(count(u"Compositions"_s, u"CpsID = ?"_s, {handel}), 2);
    // scalar() reads the first row, here the one with the highest CompID. That is the work added
    // last, so the check covers both the edited title and the order in which the works were added.
    EXPECT_EQ(
        cn.scalar(u"SELECT CompTitle FROM Compositions WHERE CpsID = ? ORDER BY CompID DESC"_s, {handel}).toString(),
        u"Coda in D"_s);
    EXPECT_EQ(ui->messages(), QStringList{u"2 works have been added to the Handel worklist.\r\nNow you can easily add "
                                          "these works to the recording."_s});
    EXPECT_EQ(count(u"CompOnRec"_s), 0) << "the works are not put on the recording";
}

TEST_F(RecTracksToWorks, OneComposerIsPreselectedAndAFailureAddsNone)
{
    // Gigue is the second of the three titles, so Aria has already been inserted when the refusal
    // comes. The count of zero at the end holds only if that insert is taken back.
    cn.execScript(u"CREATE TRIGGER refuse BEFORE INSERT ON Compositions WHEN NEW.CompTitle = 'Gigue' "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END;"_s);
    ui->answerMessage(MsgResult::Ok);
    onModal(u"frmTrackToWorklist"_s, [&](QDialog &d) {
        EXPECT_EQ(child<QComboBox>(d, u"cboCps"_s)->currentText(), u"Bach, Johann Sebastian"_s);
        EXPECT_TRUE(enabled(d, u"cmdOk"_s));
        click(d, u"cmdOk"_s);
    });
    // Serves the double-click below, which opens the dialog a second time.
    onModal(u"frmTrackToWorklist"_s, [&](QDialog &d) { click(d, u"cmdCancel"_s); });
    edit(id, [&](QDialog &d) {
        assign(d, {1, 2, 3});
        EXPECT_EQ(rec(d).currentTab(), 5);
        // A double-click on a track does the same; Cancel adds nothing.
        auto *lv = child<QTreeWidget>(d, u"LvTracks"_s);
        emit lv->itemDoubleClicked(lv->topLevelItem(0), 0);
    });
    EXPECT_EQ(count(u"Compositions"_s), 0);
    // The one message is the refused insert; the cancelled dialog adds none.
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages().first().contains(u"refused"_s));
}

} // namespace
