#include "recuitest.h"

#include "cdlookup/clsfreedb.h"
#include "support/fakecdrom.h"

#include <QComboBox>
#include <QTreeWidget>

using namespace vl;

namespace {

class RecTracksTest : public test::RecUiTest
{
protected:
    // "number title length" of every row of the shown disc.
    static QStringList shown(QDialog &d)
    {
        QStringList out;
        auto *lv = child<QTreeWidget>(d, "LvTracks");
        for (int i = 0; i < lv->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *it = lv->topLevelItem(i);
            out << it->text(0) + ' ' + it->text(1) + ' ' + it->text(2);
        }
        return out;
    }
    static void selectRows(QDialog &d, std::initializer_list<int> rows)
    {
        auto *lv = child<QTreeWidget>(d, "LvTracks");
        lv->clearSelection();
        for (int r : rows) {
            lv->setCurrentItem(lv->topLevelItem(r - 1), 0, QItemSelectionModel::Select);
        }
    }
    static void chooseDisc(QDialog &d, int disc) { child<QComboBox>(d, "cboDisc")->setCurrentIndex(disc - 1); }
    QStringList stored(qint32 id)
    {
        QStringList out;
        auto rs = cn.query(
            "SELECT Disc, TrackNbr, TrackName, TrackLen FROM Tracks WHERE RecID = ? ORDER BY Disc, TrackNbr", {id});
        while (rs.next())
            out << QStringLiteral("%1.%2 %3 %4").arg(rs.text(0), rs.text(1), rs.text(2), rs.text(3));
        return out;
    }
};

TEST_F(RecTracksTest, TracksAreEditedDiscByDisc)
{
    const qint32 id =
        addRecordingWithTracks("Discs", 3, {"1.1 A 01:00", "1.2 B 02:00", "1.3 C 03:45", "1.4 D 04:00", "1.5 E 05:00"});
    cards.add(QStringLiteral("%1#Rec").arg(id));
    edit(id, [&](QDialog &d) {
        ASSERT_TRUE(clickTab(d, 5));
        auto *disc = child<QComboBox>(d, "cboDisc");
        EXPECT_EQ(disc->count(), 3);
        EXPECT_EQ(disc->itemText(2), "DISC 3");
        EXPECT_EQ(shown(d).size(), 5);
        selectRows(d, {3});
        snapshot(d, "frmRec-tracks.png");
        EXPECT_EQ(box(d, "meb")->displayText(), "03.45") << "a stored ':' shows as '.'";
        // Rows 2 and 3 removed: the rest is renumbered.
        selectRows(d, {2, 3});
        click(d, "cmd5RemTrack");
        EXPECT_EQ(shown(d), (QStringList{"1 A 01:00", "2 D 04:00", "3 E 05:00"}));
        EXPECT_TRUE(enabled(d, "cmdApply"));
        EXPECT_FALSE(disc->isEnabled()) << "no other disc while changes are pending";
        selectRows(d, {3});
        click(d, "cmd5UpDownTrack(0)");
        EXPECT_EQ(shown(d), (QStringList{"1 A 01:00", "2 E 05:00", "3 D 04:00"}));
        click(d, "cmdApply");
        EXPECT_EQ(shown(d), (QStringList{"1 A 01:00", "2 E 05:00", "3 D 04:00"}));
        EXPECT_TRUE(disc->isEnabled());

        // Disc 2 has no tracks: three added with "+" and Set (Enter does the same).
        chooseDisc(d, 2);
        EXPECT_TRUE(shown(d).isEmpty());
        click(d, "cmd5AddTrack");
        EXPECT_FALSE(enabled(d, "cmdApply")) << "Apply waits for the first Set";
        EXPECT_TRUE(enabled(d, "cmdCancel"));
        EXPECT_EQ(box(d, "meb")->displayText(), "00.00");
        for (const char *title : {"One", "Two", "Three"}) {
            type(d, "txtTrack(1)", QString::fromLatin1(title));
            EXPECT_TRUE(enabled(d, "cmd5SetTrack"));
            QTest::keyClick(box(d, "txtTrack(1)"), Qt::Key_Return);
        }
        EXPECT_EQ(shown(d).size(), 4) << "a trailing empty row waits";
        EXPECT_FALSE(enabled(d, "cmd5AddTrack"));
        click(d, "cmdApply");
        EXPECT_EQ(shown(d), (QStringList{"1 One 00.00", "2 Two 00.00", "3 Three 00.00"}));
        EXPECT_TRUE(enabled(d, "cmd5AddTrack"));
    });
    EXPECT_EQ(stored(id), (QStringList{"1.1 A 01:00", "1.2 E 05:00", "1.3 D 04:00", "2.1 One 00.00", "2.2 Two 00.00",
                                       "2.3 Three 00.00"}));
    EXPECT_EQ(cards.cards[0]->calls, (QStringList{"LoadRecTracks", "front", "LoadRecTracks", "front"}));
}

TEST_F(RecTracksTest, CloseInTheAddModeBeforeAnySetAsksNothing)
{
    const qint32 id = addRecordingWithTracks("Adding", 1, {"1.1 A 01:00"});
    edit(id, [&](QDialog &d) {
        ASSERT_TRUE(clickTab(d, 5));
        click(d, "cmd5AddTrack");
        type(d, "txtTrack(1)", "Unset");
        EXPECT_FALSE(enabled(d, "cmdApply"));
        EXPECT_TRUE(enabled(d, "cmdCancel"));
        click(d, "cmdClose");
        EXPECT_FALSE(d.isVisible()) << "nothing can be saved before a Set, so nothing is asked";
    });
    EXPECT_TRUE(ui->messages().isEmpty());
    EXPECT_EQ(stored(id), QStringList{"1.1 A 01:00"});
}

// A damaged unit count (NULL or below 1) lists no disc: the tab offers nothing to type until the count is
// mended, and then stores what is typed.
class RecTracksNoDisc : public RecTracksTest, public ::testing::WithParamInterface<const char *>
{};

TEST_P(RecTracksNoDisc, LocksTheTabUntilTheUnitsAreMended)
{
    const qint32 id = addRecordingWithTracks("NoDisc", 1, {"1.1 A 01:00"});
    cn.exec(QStringLiteral("UPDATE Rec SET UnitsNbr = %1 WHERE RecID = ?").arg(QString::fromLatin1(GetParam())), {id});
    edit(id, [&](QDialog &d) {
        ASSERT_TRUE(clickTab(d, 5));
        EXPECT_EQ(child<QComboBox>(d, "cboDisc")->count(), 0);
        for (const char *name : {"txtDiscId", "cmdDiscId", "cmd5AddTrack", "cmd5SetTrack"})
            EXPECT_FALSE(enabled(d, QString::fromLatin1(name))) << name;
        type(d, "txtDiscId", "aa00bb11");
        EXPECT_FALSE(enabled(d, "cmdApply")) << "no disc to store the id on";
        type(d, "txtDiscId", "");
        ASSERT_TRUE(clickTab(d, 1));
        type(d, "txt1Arr(9)", "1");
        click(d, "cmdApply");
        ASSERT_TRUE(clickTab(d, 5));
        EXPECT_EQ(shown(d), QStringList{"1 A 01:00"});
        EXPECT_TRUE(enabled(d, "txtDiscId"));
        EXPECT_TRUE(enabled(d, "cmd5AddTrack"));
        type(d, "txtDiscId", "aa00bb11");
        click(d, "cmdApply");
    });
    EXPECT_EQ(cn.scalar("SELECT DiscId FROM DiscIds WHERE RecID = ? AND DiscNbr = 1", {id}).toString(), "aa00bb11");
    EXPECT_EQ(stored(id), QStringList{"1.1 A 01:00"});
}

INSTANTIATE_TEST_SUITE_P(Units, RecTracksNoDisc, ::testing::Values("NULL", "-2"));

TEST_F(RecTracksTest, SetNeedsATitleAndAWholeLength)
{
    const qint32 id = addRecordingWithTracks("Set", 1, {"1.1 A 01:00"});
    edit(id, [&](QDialog &d) {
        ASSERT_TRUE(clickTab(d, 5));
        type(d, "txtTrack(1)", "   ");
        EXPECT_FALSE(enabled(d, "cmd5SetTrack"));
        type(d, "txtTrack(1)", "A2");
        EXPECT_TRUE(enabled(d, "cmd5SetTrack"));
        type(d, "meb", "12");
        EXPECT_FALSE(enabled(d, "cmd5SetTrack")) << "a prompt character left in the length";
        type(d, "meb", "1234");
        EXPECT_TRUE(enabled(d, "cmd5SetTrack"));
        click(d, "cmd5SetTrack");
        EXPECT_EQ(shown(d), QStringList{"1 A2 12.34"});
        click(d, "cmdCancel");
        EXPECT_EQ(shown(d), QStringList{"1 A 01:00"});
    });
}

TEST_F(RecTracksTest, TheSnapshotComparesRowByRow)
{
    // Joined without a separator, titles "1","23" and "12","3" would read the same.
    const qint32 id = addRecordingWithTracks("Snap", 1, {"1.1 1 01:00", "1.2 23 01:00"});
    edit(id, [&](QDialog &d) {
        ASSERT_TRUE(clickTab(d, 5));
        selectRows(d, {1});
        type(d, "txtTrack(1)", "12");
        click(d, "cmd5SetTrack");
        selectRows(d, {2});
        type(d, "txtTrack(1)", "3");
        click(d, "cmd5SetTrack");
        EXPECT_TRUE(enabled(d, "cmdApply"));
        click(d, "cmdApply");
    });
    EXPECT_EQ(stored(id), (QStringList{"1.1 12 01.00", "1.2 3 01.00"})) << "Set writes the length box";
}

TEST_F(RecTracksTest, AFailedApplyOfTracksAndDiscIdStoresNothing)
{
    const qint32 id = addRecordingWithTracks("Fail", 1, {"1.1 A 01:00"});
    cn.execScript("CREATE TRIGGER refuse BEFORE INSERT ON Tracks BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    ui->answerMessage(MsgResult::Ok);
    edit(id, [&](QDialog &d) {
        ASSERT_TRUE(clickTab(d, 5));
        type(d, "txtDiscId", "8a0b7c0d");
        click(d, "cmd5AddTrack");
        type(d, "txtTrack(1)", "B");
        click(d, "cmd5SetTrack");
        click(d, "cmdApply");
        EXPECT_EQ(shown(d), (QStringList{"1 A 01:00", "2 B 00.00", "3  "}));
        EXPECT_EQ(box(d, "txtDiscId")->text(), "8a0b7c0d");
        EXPECT_TRUE(enabled(d, "cmdApply"));
        EXPECT_EQ(rec(d).currentTab(), 5);
        click(d, "cmdCancel");
        EXPECT_EQ(shown(d), QStringList{"1 A 01:00"});
        EXPECT_EQ(box(d, "txtDiscId")->text(), "");
    });
    EXPECT_EQ(stored(id), QStringList{"1.1 A 01:00"});
    EXPECT_EQ(count("DiscIds"), 0);
    EXPECT_TRUE(ui->messages().value(0).contains("refused"));
}

TEST_F(RecTracksTest, DamagedRowsLoadAndOutliveASaveElsewhere)
{
    const qint32 id = addRecordingWithTracks("Damaged", 2, {"1.1 A 4:30", "2.1 B 01:00", "5.1 Beyond 01:00"});
    cn.exec("UPDATE Rec SET RecTitle = NULL WHERE RecID = ?", {id});
    edit(id, [&](QDialog &d) {
        ASSERT_TRUE(clickTab(d, 5));
        EXPECT_EQ(shown(d), QStringList{"1 A 4:30"});
        chooseDisc(d, 2);
        type(d, "txtDiscId", "aa00bb11");
        selectRows(d, {1});
        type(d, "txtTrack(1)", "B2");
        click(d, "cmd5SetTrack");
        click(d, "cmdApply");
    });
    EXPECT_EQ(stored(id), (QStringList{"1.1 A 4:30", "2.1 B2 01.00", "5.1 Beyond 01:00"}));
    EXPECT_EQ(cn.scalar("SELECT DiscId FROM DiscIds WHERE RecID = ? AND DiscNbr = 2", {id}).toString(), "aa00bb11");
    EXPECT_TRUE(cn.scalar("SELECT RecTitle FROM Rec WHERE RecID = ?", {id}).isNull());
}

TEST_F(RecTracksTest, LoweringTheUnitsSaysHiddenTracksStayStored)
{
    const qint32 id = addRecordingWithTracks("Lower", 3, {"1.1 A 01:00", "3.1 C 01:00"});
    ui->answerMessage(MsgResult::Ok);
    edit(id, [&](QDialog &d) {
        type(d, "txt1Arr(9)", "2");
        click(d, "cmdApply");
        EXPECT_TRUE(clickTab(d, 5));
        EXPECT_EQ(child<QComboBox>(d, "cboDisc")->count(), 2);
    });
    EXPECT_EQ(
        ui->messages(),
        QStringList{"The tracks of the discs above 2 stay stored but are hidden while the recording has 2 units."});
    EXPECT_EQ(stored(id).size(), 2);
}

TEST_F(RecTracksTest, TheDiscIdComesFromTheChosenDrive)
{
    test::FakeCdRom drives;
    drives.driveList = {
        {"/dev/sr0", {}, "audio cd"}, {"/dev/sr1", "/media/data", "BACKUP"}, {"/dev/sr2", {}, "Audio CD"}};
    drives.discs.insert("/dev/sr0", test::FakeCdRom::toc({150, 15000, 30000}, 45000));
    clsFreeDb expected;
    expected.LookupMediaByToc("150 15000 30000 45000", true);
    ASSERT_EQ(expected.GetMediaID().size(), 8);
    const qint32 id = addRecordingWithTracks("Id", 1, {});
    onModal("frmDiscId", [&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), " Disc ID calculation");
        auto *list = child<QComboBox>(d, "cboDrives");
        EXPECT_EQ(list->count(), 3);
        EXPECT_EQ(list->itemText(0), "/dev/sr0 (audio cd)");
        EXPECT_EQ(list->itemText(1), "/dev/sr1 (NOT Audio)");
        EXPECT_EQ(list->currentIndex(), -1);
        EXPECT_FALSE(enabled(d, "cmdOk"));
        list->setCurrentIndex(0);
        EXPECT_EQ(box(d, "txtId")->text(), expected.GetMediaID());
        EXPECT_TRUE(enabled(d, "cmdOk"));
        list->setCurrentIndex(1);
        list->setCurrentIndex(2); // an audio drive whose disc cannot be read
        EXPECT_EQ(box(d, "txtId")->text(), expected.GetMediaID());
        EXPECT_EQ(drives.asked, (QStringList{"/dev/sr0", "/dev/sr2"})) << "a drive without audio is not read";
        snapshot(d, "frmDiscId.png");
        click(d, "cmdOk");
    });
    onModal("frmDiscId", [&](QDialog &d) { click(d, "cmdCancel"); });
    edit(id, [&](QDialog &d) {
        ASSERT_TRUE(clickTab(d, 5));
        click(d, "cmdDiscId");
        EXPECT_EQ(box(d, "txtDiscId")->text(), expected.GetMediaID());
        EXPECT_TRUE(enabled(d, "cmdApply"));
        click(d, "cmdDiscId");
        EXPECT_EQ(box(d, "txtDiscId")->text(), expected.GetMediaID()) << "a cancelled dialog changes nothing";
        click(d, "cmdApply");
    });
    EXPECT_EQ(cn.scalar("SELECT DiscId FROM DiscIds WHERE RecID = ?", {id}).toString(), expected.GetMediaID());
}

class RecTracksToWorks : public RecTracksTest
{
protected:
    void SetUp() override
    {
        RecTracksTest::SetUp();
        id = addRecordingWithTracks("Works", 1, {"1.1 Aria 01:00", "1.2 Gigue 01:00", "1.3 Coda 01:00"});
        bach = addComposer("Bach", "Johann Sebastian");
        insert("CpsOnRec", {"RecID", "CpsID"}, {id, bach});
    }
    void assign(QDialog &d, std::initializer_list<int> rows)
    {
        ASSERT_TRUE(clickTab(d, 5));
        selectRows(d, rows);
        click(d, "cmdToWorklist");
    }
    qint32 id = 0;
    qint32 bach = 0;
};

TEST_F(RecTracksToWorks, EditedTitlesBecomeWorksOfTheChosenComposer)
{
    const qint32 handel = addComposer("Handel");
    insert("CpsOnRec", {"RecID", "CpsID"}, {id, handel});
    ui->answerMessage(MsgResult::Ok);
    onModal("frmTrackToWorklist", [&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), " Tracks to worklist");
        auto *cps = child<QComboBox>(d, "cboCps");
        EXPECT_EQ(cps->count(), 2);
        EXPECT_EQ(cps->currentIndex(), -1) << "two composers: none chosen";
        EXPECT_FALSE(enabled(d, "cmdOk"));
        auto *lv = child<QTreeWidget>(d, "LV");
        EXPECT_EQ(rows(*lv), (QStringList{"Aria", "Coda"}));
        cps->setCurrentIndex(cps->findText("Handel"));
        EXPECT_TRUE(enabled(d, "cmdOk"));
        lv->topLevelItem(1)->setText(0, "  ");
        EXPECT_FALSE(enabled(d, "cmdOk")) << "a blank title";
        lv->topLevelItem(1)->setText(0, "Coda in D");
        EXPECT_TRUE(enabled(d, "cmdOk"));
        snapshot(d, "frmTrackToWorklist.png");
        click(d, "cmdOk");
    });
    edit(id, [&](QDialog &d) { assign(d, {1, 3}); });
    EXPECT_EQ(count("Compositions", "CpsID = ?", {handel}), 2);
    EXPECT_EQ(cn.scalar("SELECT CompTitle FROM Compositions WHERE CpsID = ? ORDER BY CompID DESC", {handel}).toString(),
              "Coda in D");
    EXPECT_EQ(ui->messages(), QStringList{"2 works have been added to the Handel worklist.\r\nNow you can easily add "
                                          "these works to the recording."});
    EXPECT_EQ(count("CompOnRec"), 0) << "the works are not put on the recording";
}

TEST_F(RecTracksToWorks, OneComposerIsPreselectedAndAFailureAddsNone)
{
    cn.execScript("CREATE TRIGGER refuse BEFORE INSERT ON Compositions WHEN NEW.CompTitle = 'Gigue' "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    ui->answerMessage(MsgResult::Ok);
    onModal("frmTrackToWorklist", [&](QDialog &d) {
        EXPECT_EQ(child<QComboBox>(d, "cboCps")->currentText(), "Bach, Johann Sebastian");
        EXPECT_TRUE(enabled(d, "cmdOk"));
        click(d, "cmdOk");
    });
    onModal("frmTrackToWorklist", [&](QDialog &d) { click(d, "cmdCancel"); });
    edit(id, [&](QDialog &d) {
        assign(d, {1, 2, 3});
        EXPECT_EQ(rec(d).currentTab(), 5);
        // A double-click on a track does the same; Cancel adds nothing.
        auto *lv = child<QTreeWidget>(d, "LvTracks");
        emit lv->itemDoubleClicked(lv->topLevelItem(0), 0);
    });
    EXPECT_EQ(count("Compositions"), 0);
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages().first().contains("refused"));
}

} // namespace
