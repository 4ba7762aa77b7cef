/*
 * Checks the parts that the site adapters share, without any network: the state object with its
 * statuses, log and abort request, the table of sites, the choice of node image, and the result
 * set that hands out item ids. Adapters address a site by its index in the table and write to
 * SearchState under that number, while found items go into a ResultSet with their tracks and
 * artists.
 */
#include "online/adapters/resultset.h"
#include "online/adapters/searchstate.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace Qt::StringLiterals;

using namespace vl;

TEST(SiteNodeIcon, OneImagePerCombination)
{
    struct Case
    {
        bool artists, tracks;
        const char *image;
    };
    for (const Case &c :
         {Case{false, false, "CDSIMPLE"}, Case{true, false, "CDA"}, Case{false, true, "CD"}, Case{true, true, "CDAT"}})
        EXPECT_EQ(SiteNodeIcon(c.artists, c.tracks), QString::fromLatin1(c.image)) << c.image;
}

TEST(SearchState, StatusOutsideTheTwelveSitesFailsToTheCaller)
{
    SearchState s;
    // Valid indexes run from 0 to 11. Both neighbours of that range must throw instead of being
    // ignored, and the object stays usable afterwards.
    EXPECT_THROW(s.SetSiteStatus(QStringLiteral("x"), 12), std::out_of_range);
    EXPECT_THROW(s.SetSiteStatus(QStringLiteral("x"), -1), std::out_of_range);
    s.SetSiteStatus(QStringLiteral("Towerrecords: Found 3 items."), 6);
    EXPECT_EQ(s.SiteStatus(6), QStringLiteral("Towerrecords: Found 3 items."));
}

TEST(SearchState, LogLinesAreTimeTabTextCrLf)
{
    SearchState s;
    s.AddToSearchLog(QStringLiteral("Search started"));
    s.AddToSearchLog(QStringLiteral("Querying Towerrecords...."));
    // Each entry ends with CR LF, the last one too, so two entries split into three parts with an
    // empty one at the end.
    const QStringList lines = s.SearchLog().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[2].isEmpty());
    // The time differs from run to run, so the text from the tab onwards is compared.
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("\tQuerying Towerrecords....")));
    EXPECT_FALSE(lines[0].startsWith(u'\t')); // a time stands before the tab
    s.clearSearchLog();
    EXPECT_TRUE(s.SearchLog().isEmpty());
}

TEST(SearchState, CompleteWhenEveryCheckedSiteFinished)
{
    SearchState s;
    s.setSiteState(6, kSiteRunning);
    s.setSiteState(7, kSiteFinished);
    // One running site among those passed in is enough to hold back completion.
    EXPECT_FALSE(s.allFinished({6, 7}));
    s.setSiteState(6, kSiteFinished);
    EXPECT_TRUE(s.allFinished({6, 7}));
}

TEST(SearchState, AbortRequestIsSignalled)
{
    SearchState s;
    QSignalSpy spy(&s, &SearchState::searchAbortRequested);
    s.setSearchAbort(true);
    EXPECT_TRUE(s.SearchAbort());
    s.setSearchAbort(false);
    // Setting the request emits the signal, clearing it does not, so the two calls above count
    // once.
    EXPECT_EQ(spy.count(), 1);
}

TEST(SiteTable, KeysAndCaptionsInListOrder)
{
    const auto &t = SiteTable();
    // The index of a row must equal its position, because code reaches a row by site number and a
    // key lookup hands that number back.
    for (int i = 0; i < kSiteCount; ++i)
        EXPECT_EQ(t[size_t(i)].index, i);
    ASSERT_NE(SiteByKey(QStringLiteral("tower")), nullptr);
    EXPECT_EQ(SiteByKey(QStringLiteral("tower"))->caption, QStringLiteral("Towerrecords"));
    EXPECT_EQ(SiteByKey(QStringLiteral("co.uk"))->index, 1);
    EXPECT_EQ(SiteByKey(QStringLiteral("nowhere")), nullptr);
}

TEST(ResultSet, ItemsTakeConsecutiveIdsWithTheirRows)
{
    ResultSet rs;
    EXPECT_EQ(rs.SearchItemId(), 1);
    FoundItem a;
    a.item.Title = QStringLiteral("First");
    a.item.Barcode = QString(QLatin1String("")); // given empty: not Null
    // Given out of order on purpose, as (2,1), (1,2), (1,1) for disc and number. Reading them back
    // must sort by disc and then by number, which gives a1, a2, b.
    a.tracks = {FoundTrack{0, 2, 1, QStringLiteral("b"), {}}, FoundTrack{0, 1, 2, QStringLiteral("a2"), {}},
                FoundTrack{0, 1, 1, QStringLiteral("a1"), {}}};
    a.artists = {QStringLiteral("Anne Smith")};
    EXPECT_EQ(rs.storeItem(a), 1);
    FoundItem b;
    b.item.Title = QStringLiteral("Second");
    EXPECT_EQ(rs.storeItem(b), 2);
    // SearchItemId is the id the next stored item will get, not the last one given out.
    EXPECT_EQ(rs.SearchItemId(), 3);

    const auto first = rs.item(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Title, QStringLiteral("First"));
    EXPECT_TRUE(first->Barcode.has_value());
    EXPECT_FALSE(first->Asin.has_value());
    QStringList names;
    for (const FoundTrack &t : rs.tracksOf(1))
        names << *t.TrackName;
    EXPECT_EQ(names, QStringList({u"a1"_s, u"a2"_s, u"b"_s}));
    EXPECT_EQ(rs.artistsOf(1), QStringList{QStringLiteral("Anne Smith")});
    // An item stored without tracks gives an empty list, while an id not yet handed out gives no
    // item at all.
    EXPECT_TRUE(rs.tracksOf(2).isEmpty());
    EXPECT_FALSE(rs.item(3));
}
