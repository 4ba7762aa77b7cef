/*
 * Checks the disc id and track times that clsFreeDb computes from a table of contents, without
 * asking a server. The ids are compared with recorded values and with libdiscid, which gets the
 * same table: one path goes through the fake drive, GetMediaTOC and an id-only lookup, the other
 * straight through discid_put. The remaining tests cover tables that are empty or too long, and
 * the formatting of times.
 */
#include "cdlookup/clsfreedb.h"
#include "support/cddbtestserver.h"
#include "support/fakecdrom.h"
#include "support/qtprinters.h"

#include <QRandomGenerator>
#include <discid/discid.h>
#include <gtest/gtest.h>

using namespace vl;
using vl::test::FakeCdRom;

namespace {

// The freedb id as libdiscid computes it from the same table of contents.
QString oracleId(const CdToc &t)
{
    DiscId *d = discid_new();
    // libdiscid wants the lead-out at index 0 and each track's start at its own track number,
    // hence 100 places for up to 99 tracks.
    int offsets[100] = {};
    offsets[0] = t.leadOut;
    for (int i = 0; i < t.trackStarts.size(); ++i)
        offsets[t.firstTrack + i] = t.trackStarts[i];
    const bool ok = discid_put(d, t.firstTrack, t.lastTrack, offsets) != 0;
    // The returned text belongs to the DiscId, so it is copied before discid_free. "rejected" can
    // never equal an id of eight hex digits, so a refused table fails the comparison.
    QString id = ok ? QString::fromLatin1(discid_get_freedb_id(d)) : QStringLiteral("rejected");
    discid_free(d);
    return id;
}

// Drive to disc id, the way the disc-id dialog and the CD check do it.
QString idThroughDrive(const CdToc &t)
{
    FakeCdRom drive;
    drive.discs.insert(QStringLiteral("/dev/sr0"), t);
    clsFreeDb db;
    const QString toc = db.GetMediaTOC(QStringLiteral("/dev/sr0"));
    // With true as second argument the lookup stops after computing the id and returns 0, so here
    // 0 is no sign of failure.
    EXPECT_EQ(db.LookupMediaByToc(toc, true), 0);
    return db.GetMediaID();
}

struct RecordedToc
{
    const char *name;
    QList<int> starts;
    int leadOut;
    const char *id;
};

void PrintTo(const RecordedToc &t, std::ostream *os)
{
    *os << t.name;
}

QList<int> evenlySpaced(int tracks, int first, int step)
{
    QList<int> s;
    for (int i = 0; i < tracks; ++i)
        s.append(first + i * step);
    return s;
}

class RecordedTocs : public ::testing::TestWithParam<RecordedToc>
{};

TEST_P(RecordedTocs, DiscIdAgreesWithLibdiscid)
{
    const RecordedToc &r = GetParam();
    const CdToc toc = FakeCdRom::toc(r.starts, r.leadOut);
    EXPECT_EQ(idThroughDrive(toc), QString::fromLatin1(r.id));
    EXPECT_EQ(oracleId(toc), QString::fromLatin1(r.id));
}

// The low byte of the sum is taken modulo 255: the digits in digit_sum_of_255 add up to exactly
// 255 and give 00, where modulo 256 would give ff. The playing time runs from the first track, not
// from frame 0: for hidden_first_track_gap it is 1606 - 438 = 1168 seconds (0x0490).
INSTANTIATE_TEST_SUITE_P(
    Discs, RecordedTocs,
    ::testing::Values(RecordedToc{"three_tracks", {150, 17358, 31203}, 52275, "1302b703"},
                      RecordedToc{"one_track", {150}, 901, "02000a01"},
                      RecordedToc{"ten_tracks", evenlySpaced(10, 150, 20000), 220150, "770b750a"},
                      RecordedToc{"ninety_nine_tracks", evenlySpaced(99, 150, 3000), 297300, "960f7a63"},
                      RecordedToc{"digit_sum_of_255",
                                  {150, 11677, 27220, 42525, 53762, 76153, 103312, 115017, 133644, 155893, 174243,
                                   197813, 211132, 232314, 255747, 268908, 287525, 307990},
                                  330668,
                                  "00113612"},
                      RecordedToc{"hidden_first_track_gap", {32850, 50012, 71420, 98805}, 120477, "3d049004"},
                      RecordedToc{"enhanced_cd_with_data_track",
                                  {150, 20925, 38240, 59342, 79107, 96570, 117222, 136790, 155006, 174391, 206250},
                                  262463,
                                  "930da90b"},
                      RecordedToc{"almost_eighty_minutes", {150, 120150, 240150}, 359850, "1212bc03"}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST(DiscId, AgreesWithLibdiscidOnManyTables)
{
    // The fixed seed makes every run use the same tables, so a failing round can be repeated.
    QRandomGenerator rng(20261213);
    for (int round = 0; round < 2000; ++round) {
        const int tracks = rng.bounded(1, 100);
        QList<int> starts{150 + rng.bounded(0, 400)};
        // The upper bound of bounded() is exclusive, so the steps, lead-out included, stay below
        // 355000 in total. With 99 tracks maxStep is still at least 3580, well above the lower
        // bound of 300.
        const int maxStep = (355000 - starts[0]) / tracks;
        for (int i = 1; i < tracks; ++i)
            starts.append(starts.last() + rng.bounded(300, maxStep));
        const CdToc toc = FakeCdRom::toc(starts, starts.last() + rng.bounded(300, maxStep));
        ASSERT_EQ(idThroughDrive(toc), oracleId(toc)) << "round " << round << ", " << tracks << " tracks";
    }
}

TEST(DiscId, IdOnlyLookupFillsTimesAndContactsNoServer)
{
    test::CddbTestServer server;
    clsFreeDb db;
    db.FreeDbServer(server.host());
    // The spaces at both ends must not count as extra numbers.
    EXPECT_EQ(db.LookupMediaByToc(QStringLiteral(" 150 17358 31203 52275 "), true), 0);
    EXPECT_EQ(db.GetMediaID(), QStringLiteral("1302b703"));
    EXPECT_EQ(db.GetAlbumTracks(), 3);
    EXPECT_EQ(db.GetAlbumLength(), 697);
    EXPECT_EQ(db.GetTrackTime(1), 229);
    // (31203 - 17358) / 75 = 184.6, cut to 184. Subtracting the rounded-down start seconds, 416 -
    // 231, would give 185.
    EXPECT_EQ(db.GetTrackTime(2), 184);
    EXPECT_EQ(db.GetTrackTime(3), 280);
    // Tracks count from 1, so 0 and 4 lie outside this disc and give 0.
    EXPECT_EQ(db.GetTrackTime(0), 0);
    EXPECT_EQ(db.GetTrackTime(4), 0);
    EXPECT_EQ(db.GetTrackName(1), QString());
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST(DiscId, TocWithoutTracksKeepsThePreviousId)
{
    clsFreeDb db;
    db.LookupMediaByToc(QStringLiteral("150 17358 31203 52275"), true);
    // A single number is a lead-out without tracks. Such input clears the track data but leaves
    // the id from the lookup above.
    for (const QString &bad : {QString(), QStringLiteral("   "), QStringLiteral("52275")}) {
        EXPECT_EQ(db.LookupMediaByToc(bad, true), 0) << bad;
        EXPECT_EQ(db.GetMediaID(), QStringLiteral("1302b703")) << bad;
        EXPECT_EQ(db.GetAlbumTracks(), 0) << bad;
        EXPECT_EQ(db.GetTrackTime(1), 0) << bad;
    }
}

TEST(DiscId, TocBeyondSixteenBitsOfSecondsIsRefused)
{
    clsFreeDb db;
    db.SetMediaID(QStringLiteral("kept"));
    // 32768 seconds of lead-out does not fit the album length.
    EXPECT_EQ(db.LookupMediaByToc(QStringLiteral("150 2457600"), true), 0);
    EXPECT_EQ(db.GetMediaID(), QStringLiteral("kept"));
}

TEST(SecondsToTimeString, MinutesAndSecondsOfTwoDigits)
{
    // Minutes are not turned into hours: 3725 seconds are 62 * 60 + 5, so "62.05". From 100
    // minutes on the text grows to six characters.
    const std::pair<int, const char *> cases[] = {{0, "00.00"},   {59, "00.59"},   {60, "01.00"},
                                                  {600, "10.00"}, {3725, "62.05"}, {6000, "100.00"}};
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(clsFreeDb::SecondsToTimeString(seconds), QString::fromLatin1(text)) << seconds;
}

} // namespace
