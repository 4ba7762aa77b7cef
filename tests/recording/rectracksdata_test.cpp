#include "platform/recordset.h"
#include "platform/transaction.h"
#include "recording/rectracksdata.h"
#include "support/itemtestdata.h"

#include <gtest/gtest.h>

using namespace vl;

namespace {

class RecTracksDataTest : public test::ItemTest
{
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        rec = addRecording("Tracks");
    }
    void addTrack(qint32 disc, qint32 nbr, const QString &name, const QString &len = "01:00")
    {
        insert("Tracks", {"RecID", "Disc", "TrackNbr", "TrackName", "TrackLen"}, {rec, disc, nbr, name, len});
    }
    // "disc.number name length" of every track, by disc and number.
    QStringList tracks()
    {
        QStringList out;
        for (const TrackRow &t : RecTracksData::Load(cn, rec))
            out << QStringLiteral("%1.%2 %3 %4").arg(t.disc).arg(t.trackNbr).arg(t.name, t.length);
        return out;
    }
    qint32 rec = 0;
};

TEST_F(RecTracksDataTest, ASaveMatchesStoredRowsByNumberAndLeavesOtherDiscsAlone)
{
    for (int i = 1; i <= 5; ++i)
        addTrack(1, i, QStringLiteral("t%1").arg(i));
    addTrack(2, 1, "other disc", "4:30");
    addTrack(7, 1, "beyond the units");
    // Rows 2 and 3 of 5 removed, the rest renumbered, a new row set, and one added but never set.
    const QList<TrackEntry> list = {{"1", "t1", "01:00"},
                                    {"2", "t4", "01:00"},
                                    {"3", "t5 changed", "02.30"},
                                    {"4", "new 'quoted' 100%", "03.00"},
                                    {"5", "", "00.00", false}};
    RecTracksData::SaveDisc(cn, rec, 1, list);
    EXPECT_EQ(tracks(),
              (QStringList{"1.1 t1 01:00", "1.2 t4 01:00", "1.3 t5 changed 02.30", "1.4 new 'quoted' 100% 03.00",
                           "2.1 other disc 4:30", "7.1 beyond the units 01:00"}));
}

TEST_F(RecTracksDataTest, LongPastesAreCutToTheColumns)
{
    RecTracksData::SaveDisc(cn, rec, 1, {{"1", QString(300, 'x'), "12.345"}});
    RecTracksData::SaveDiscId(cn, rec, 1, "0123456789abcdef");
    const TrackRow t = RecTracksData::Load(cn, rec).value(0);
    EXPECT_EQ(t.name.size(), 250);
    EXPECT_EQ(t.length, "12.34");
    EXPECT_EQ(RecTracksData::LoadDiscIds(cn, rec).value(1), "0123456789ab");
}

TEST_F(RecTracksDataTest, DiscIdsAreWrittenIntoTheirRowOrANewOne)
{
    RecTracksData::SaveDiscId(cn, rec, 2, "8a0b7c0d");
    RecTracksData::SaveDiscId(cn, rec, 2, "");
    RecTracksData::SaveDiscId(cn, rec, 3, "aa00bb11");
    EXPECT_EQ(count("DiscIds"), 2) << "an emptied id keeps its row";
    const auto ids = RecTracksData::LoadDiscIds(cn, rec);
    EXPECT_EQ(ids.value(2), "");
    EXPECT_EQ(ids.value(3), "aa00bb11");
}

TEST_F(RecTracksDataTest, HighestDiscWithTracks)
{
    EXPECT_EQ(RecTracksData::HighestDiscWithTracks(cn, rec), 0);
    addTrack(3, 1, "a");
    addTrack(1, 1, "b");
    EXPECT_EQ(RecTracksData::HighestDiscWithTracks(cn, rec), 3);
}

TEST_F(RecTracksDataTest, WorksFromTitlesLandTogetherOrNotAtAll)
{
    const qint32 cps = addComposer("Bach");
    {
        Transaction t(cn);
        EXPECT_EQ(RecTracksData::AddWorks(cn, cps, {"Aria", QString(300, 'y')}), 2);
        t.commit();
    }
    EXPECT_EQ(count("Compositions", "CpsID = ?", {cps}), 2);
    EXPECT_EQ(cn.scalar("SELECT MAX(LENGTH(CompTitle)) FROM Compositions").toInt(), 250);

    cn.execScript("CREATE TRIGGER refuse BEFORE INSERT ON Compositions WHEN NEW.CompTitle = 'Second' "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    EXPECT_THROW(
        {
            Transaction t(cn);
            RecTracksData::AddWorks(cn, cps, {"First", "Second", "Third"});
            t.commit();
        },
        DbError);
    EXPECT_EQ(count("Compositions", "CpsID = ?", {cps}), 2);
}

} // namespace
