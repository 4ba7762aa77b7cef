/*
 * Checks how RecTracksData stores the tracks and disc ids of one recording and turns track titles
 * into works. SetUp makes the recording; the tests put rows in directly or through a save and read
 * them back. Saving works on one disc at a time and must leave the others alone, while a group of
 * new works relies on the caller's transaction to land whole.
 */
#include "platform/database/recordset.h"
#include "platform/database/transaction.h"
#include "recording/rectracksdata.h"
#include "support/itemtestdata.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

class RecTracksDataTest : public test::ItemTest
{
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        rec = addRecording(u"Tracks"_s);
    }
    void addTrack(qint32 disc, qint32 nbr, const QString &name, const QString &len = u"01:00"_s)
    {
        insert(u"Tracks"_s, {u"RecID"_s, u"Disc"_s, u"TrackNbr"_s, u"TrackName"_s, u"TrackLen"_s},
               {rec, disc, nbr, name, len});
    }
    // "disc.number name length" of every track, by disc and number.
    QStringList tracks()
    {
        QStringList out;
        // The rows are not sorted here, so the expected lists also check the order Load returns.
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
    addTrack(2, 1, u"other disc"_s, u"4:30"_s);
    addTrack(7, 1, u"beyond the units"_s);
    // Rows 2 and 3 of 5 removed, the rest renumbered, a new row set, and one added but never set.
    const QList<TrackEntry> list = {{u"1"_s, u"t1"_s, u"01:00"_s},
                                    {u"2"_s, u"t4"_s, u"01:00"_s},
                                    {u"3"_s, u"t5 changed"_s, u"02.30"_s},
                                    {u"4"_s, u"new 'quoted' 100%"_s, u"03.00"_s},
                                    {u"5"_s, u""_s, u"00.00"_s, false}};
    // Stored rows 2 to 4 are overwritten by number with t4, the changed t5 and the new track.
    // Entry 5 was never set, so row 5 goes and the disc ends with four tracks.
    RecTracksData::SaveDisc(cn, rec, 1, list);
    EXPECT_EQ(tracks(), (QStringList{u"1.1 t1 01:00"_s, u"1.2 t4 01:00"_s, u"1.3 t5 changed 02.30"_s,
                                     u"1.4 new 'quoted' 100% 03.00"_s, u"2.1 other disc 4:30"_s,
                                     u"7.1 beyond the units 01:00"_s}));
}

TEST_F(RecTracksDataTest, LongPastesAreCutToTheColumns)
{
    // 300 characters become 250, "12.345" loses its last digit, and the 16 characters of the id
    // become 12.
    RecTracksData::SaveDisc(cn, rec, 1, {{u"1"_s, QString(300, u'x'), u"12.345"_s}});
    RecTracksData::SaveDiscId(cn, rec, 1, u"0123456789abcdef"_s);
    const TrackRow t = RecTracksData::Load(cn, rec).value(0);
    EXPECT_EQ(t.name.size(), 250);
    EXPECT_EQ(t.length, u"12.34"_s);
    EXPECT_EQ(RecTracksData::LoadDiscIds(cn, rec).value(1), u"0123456789ab"_s);
}

TEST_F(RecTracksDataTest, DiscIdsAreWrittenIntoTheirRowOrANewOne)
{
    RecTracksData::SaveDiscId(cn, rec, 2, u"8a0b7c0d"_s);
    // An empty id clears the text of disc 2's row; with disc 3 that makes two rows.
    RecTracksData::SaveDiscId(cn, rec, 2, u""_s);
    RecTracksData::SaveDiscId(cn, rec, 3, u"aa00bb11"_s);
    EXPECT_EQ(count(u"DiscIds"_s), 2) << "an emptied id keeps its row";
    const auto ids = RecTracksData::LoadDiscIds(cn, rec);
    EXPECT_EQ(ids.value(2), u""_s);
    EXPECT_EQ(ids.value(3), u"aa00bb11"_s);
}

TEST_F(RecTracksDataTest, HighestDiscWithTracks)
{
    EXPECT_EQ(RecTracksData::HighestDiscWithTracks(cn, rec), 0);
    // Disc 3 goes in first and disc 2 has no tracks, so neither the last row nor a count of discs
    // would give 3.
    addTrack(3, 1, u"a"_s);
    addTrack(1, 1, u"b"_s);
    EXPECT_EQ(RecTracksData::HighestDiscWithTracks(cn, rec), 3);
}

TEST_F(RecTracksDataTest, WorksFromTitlesLandTogetherOrNotAtAll)
{
    const qint32 cps = addComposer(u"Bach"_s);
    {
        Transaction t(cn);
        EXPECT_EQ(RecTracksData::AddWorks(cn, cps, {u"Aria"_s, QString(300, u'y')}), 2);
        t.commit();
    }
    EXPECT_EQ(count(u"Compositions"_s, u"CpsID = ?"_s, {cps}), 2);
    EXPECT_EQ(cn.scalar(u"SELECT MAX(LENGTH(CompTitle)) FROM Compositions"_s).toInt(), 250);

    // The trigger lets First in and refuses Second. The exception leaves the block before commit,
    // so First must be undone too and the count stays 2.
    cn.execScript(u"CREATE TRIGGER refuse BEFORE INSERT ON Compositions WHEN NEW.CompTitle = 'Second' "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END;"_s);
    EXPECT_THROW(
        {
            Transaction t(cn);
            RecTracksData::AddWorks(cn, cps, {u"First"_s, u"Second"_s, u"Third"_s});
            t.commit();
        },
        DbError);
    EXPECT_EQ(count(u"Compositions"_s, u"CpsID = ?"_s, {cps}), 2);
}

} // namespace
