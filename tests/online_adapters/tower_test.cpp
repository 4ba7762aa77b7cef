/*
 * Exercises the shop adapter clsTower from its text helpers up to whole queries. Static cleaners
 * and parsers are checked on literal strings and fixture pages without a server; the query tests
 * run the adapter against a local HttpTestServer through the TowerSearch bench. Such a test first
 * registers what the server answers, then starts the query, waits for its end, and reads the
 * outcome from the search state under site number 6, the log lines, the sink's child nodes and the
 * stored results. A list query fills the sink with nodes but stores no item; storing an album is
 * the job of the detail query.
 */
#include "adaptertest.h"
#include "online/adapters/clstower.h"
#include "platform/html/htmlreaderprocess.h"
#include "platform/net/httpfetch.h"
#include "support/programfoldertest.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace vl;
using namespace vl::test;

// The expected barcode has 13 digits or is empty. Twelve digits get a leading zero (012345678905
// becomes 0012345678905), thirteen pass unchanged, blanks between digits are dropped, and a number
// of five digits is rejected. 1234567890120 is accepted although the EAN check digit for
// 123456789012 would be 8, so the last digit is not verified.
TEST(TowerText, BarcodeFromFormat)
{
    struct Case
    {
        const char *format, *barcode;
    };
    for (const Case &c : {Case{"CD (012345678905)", "0012345678905"}, Case{"CD (4006408123450)", "4006408123450"},
                          Case{"CD (400640812345)", "0400640812345"}, Case{"CD", ""}, Case{"CD (12345)", ""},
                          Case{"CD (1234567890120)", "1234567890120"}, Case{"SACD (0 12345 67890 5)", "0012345678905"}})
        EXPECT_EQ(clsTower::BarcodeFromFormat(QString::fromLatin1(c.format)), QString::fromLatin1(c.barcode))
            << c.format;
}

TEST(TowerText, CaptionCleaners)
{
    // A set of 0 pieces is reported as 1, so an album counts at least one unit.
    EXPECT_EQ(clsTower::CleanPiecesInSet(QStringLiteral("Pieces in Set: 0")), QStringLiteral("1"));
    // The caption is matched without regard to case, and the trailing blank goes with it.
    EXPECT_EQ(clsTower::CleanPiecesInSet(QStringLiteral("pieces IN set: 2 ")), QStringLiteral("2"));
    EXPECT_EQ(clsTower::CleanPrice(QStringLiteral("Your Price: $9.99")), QStringLiteral("$9.99"));
    // A caption that occurs twice is removed both times.
    EXPECT_EQ(clsTower::CleanLabel(QStringLiteral("label: Label: X")), QStringLiteral("X"));
    EXPECT_EQ(clsTower::CleanCatalogNumber(QStringLiteral("Catalog #: NR 1")), QStringLiteral("NR 1"));
    EXPECT_EQ(clsTower::CleanReleaseDate(QStringLiteral("Release Date: 2004")), QStringLiteral("2004"));
}

TEST(TowerText, Credits)
{
    struct Case
    {
        QString text;
        QStringList names;
    };
    // Composers come out with the last word in front (Carl Philipp Roth becomes Roth Carl
    // Philipp), while performers and conductors keep their word order and lose a role in brackets.
    // A list of three composers yields one entry built from the first two. A line without a
    // caption, such as "ab", is kept as a name of its own, and the order of the lines is
    // preserved.
    const Case cases[] = {
        {QStringLiteral("Composer: Carl Philipp Roth\r\nPerformers: Anne Smith (soprano), John Doe (tenor)\r\n"
                        "Conductor: Karl Weber"),
         {u"Roth Carl Philipp"_s, u"Anne Smith"_s, u"John Doe"_s, u"Karl Weber"_s}},
        {QStringLiteral("Composers: Anna Bell, Carl Roth, Dora Finch"), {u"Roth Anna Bell Carl"_s}},
        {QStringLiteral("Composer: Roth"), {u"Roth"_s}},
        {QStringLiteral("Composer: A B\r\nab\r\nConductor: X, Y"), {u"B A"_s, u"ab"_s, u"X"_s, u"Y"_s}},
        {QStringLiteral("Composer: A B\r\nPerformers: Berlin Choir (chorus)"), {u"B A"_s, u"Berlin Choir"_s}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(clsTower::ParseCredits(c.text), c.names) << c.text.toStdString();
}

TEST(TowerText, Lists)
{
    // The role in brackets is optional: the last name has none and is still split off.
    EXPECT_EQ(clsTower::SplitRoleList(QStringLiteral("Anne Smith (soprano), John Doe (tenor), Berlin Choir")),
              QStringList({u"Anne Smith"_s, u"John Doe"_s, u"Berlin Choir"_s}));
    EXPECT_EQ(clsTower::ReorderNames({u"Carl Philipp Roth"_s, u"Roth"_s}),
              QStringList({u"Roth Carl Philipp"_s, u"Roth"_s}));
    // A null string gives an empty list, not a list holding one empty name.
    EXPECT_EQ(clsTower::SplitCommaList(QString()), QStringList());
    EXPECT_EQ(clsTower::SplitCommaList(QStringLiteral(" a , b")), QStringList({u"a"_s, u"b"_s}));
    // The cut trims the text only when a second comma exists: " a, b, c" becomes "a, b", whereas "
    // a, b " comes back with its blanks untouched.
    EXPECT_EQ(clsTower::CutAtSecondComma(QStringLiteral(" a, b, c")), QStringLiteral("a, b"));
    EXPECT_EQ(clsTower::CutAtSecondComma(QStringLiteral(" a, b ")), QStringLiteral(" a, b "));
}

TEST(TowerPages, ResultListGivesTitleLabelAndAddress)
{
    const HtmlPage page = fixturePage("tower_list.html", QStringLiteral("http://shop.test/Classical/Default.aspx"));
    const ListReading r = clsTower::ParseResultList(page);
    ASSERT_EQ(r.count, 8);
    // Asserted, not just expected, because entries[0] is read next and a short list must end the
    // test before that.
    ASSERT_EQ(r.entries.size(), 8);
    EXPECT_EQ(r.entries[0].title, QStringLiteral("La Traviata 1 (North Records)"));
    EXPECT_EQ(r.entries[0].url, QStringLiteral("http://shop.test/Classical/Album.aspx?id=100"));

    const HtmlPage none = HtmlPage::fromHtml("<html><body><table id=\"MercResults\"><tr><td>x</td></tr></table>"
                                             "</body></html>",
                                             "text/html", QUrl(u"http://shop.test/"_s));
    EXPECT_EQ(clsTower::ParseResultList(none).count, 0); // ids match exactly
}

TEST(TowerPages, DetailPageGivesTheWholeAlbum)
{
    const FoundItem f =
        clsTower::ParseDetailPage(fixturePage("tower_detail.html", QStringLiteral("http://shop.test/a/b")));
    const ItemRow &i = f.item;
    EXPECT_EQ(i.Title, QStringLiteral("La Traviata"));
    EXPECT_EQ(i.Support, QStringLiteral("CD"));
    EXPECT_EQ(i.Barcode, QStringLiteral("0012345678905"));
    EXPECT_EQ(i.ReleaseDate, QStringLiteral("03/02/2004"));
    EXPECT_EQ(i.ProdNbr, QStringLiteral("NR 1234"));
    EXPECT_EQ(i.Manufacturer, QStringLiteral("North Records"));
    EXPECT_EQ(i.Units, QStringLiteral("1"));
    EXPECT_EQ(i.Price, QStringLiteral("$17.99"));
    EXPECT_EQ(i.ImageUrl, QStringLiteral("http://shop.test/covers/traviata.jpg"));
    // These two stay unset, which differs from a field that was read and found empty; the empty
    // page test below relies on that difference.
    EXPECT_FALSE(i.Asin.has_value());
    EXPECT_FALSE(i.DetailPageUrl.has_value());
    EXPECT_EQ(f.artists, QStringList({u"Roth Carl Philipp"_s, u"Anne Smith"_s, u"John Doe"_s, u"Karl Weber"_s}));
    // The 21 tracks are 12 on disc 1 followed by 9 on disc 2 in one flat list. Index 11 is
    // therefore disc 1 track 12, index 12 starts again at disc 2 track 1, and index 20 is track 9
    // of the second disc.
    ASSERT_EQ(f.tracks.size(), 21);
    EXPECT_EQ(f.tracks[11].Disc, 1);
    EXPECT_EQ(f.tracks[11].TrackNbr, 12);
    EXPECT_EQ(f.tracks[11].TrackName, QStringLiteral("Act 12"));
    EXPECT_EQ(f.tracks[12].Disc, 2);
    EXPECT_EQ(f.tracks[12].TrackNbr, 1);
    EXPECT_EQ(f.tracks[20].TrackName, QStringLiteral("Part 9"));
}

TEST(TowerPages, EmptyDetailPageGivesEmptyFieldsNotNulls)
{
    const FoundItem f = clsTower::ParseDetailPage(
        HtmlPage::fromHtml("<html><body><p>Nothing here</p></body></html>", "text/html", QUrl(u"http://shop.test/"_s)));
    EXPECT_EQ(f.item.Title, QString(QLatin1String("")));
    // A page without album data still sets the title, to an empty text, so code reading the item
    // can tell it from a field that was never filled.
    EXPECT_TRUE(f.item.Title.has_value());
    EXPECT_TRUE(f.artists.isEmpty());
    EXPECT_TRUE(f.tracks.isEmpty());
}

namespace {

// The tests below are plain TESTs that merely share this name as their suite; none gets the struct
// as a fixture. Each creates its own bench, so server, state and results start fresh.
struct TowerSearch : SearchBench
{
    TowerSearch() : SearchBench({QStringLiteral("tower")})
    {
        tower.setHost(server.host());
        // Milliseconds. This bounds the cases where the server never completes an answer; without
        // a short limit they would hold up the whole run.
        tower.fetcher().setTimeout(2000);
        prepare(tower);
        tower.setTitle(QStringLiteral("La Traviata"));
        tower.setArtist(QStringLiteral("Anna Rossi"));
    }
    // Built after the base, whose state it is given, and before the constructor body above that
    // configures it; destroyed before that state.
    clsTower tower{state};
};

// Pages are registered under the path alone, while the request carries a query string, so one
// registration answers whatever criteria a test sets.
const QByteArray kListPath = "/Classical/Default.aspx";

} // namespace

TEST(TowerSearch, ListOfEightAlbums)
{
    TowerSearch s;
    s.server.setPage(kListPath, fixture("tower_list.html"));
    s.tower.StartQuery();
    ASSERT_TRUE(s.finished(6));
    ASSERT_EQ(s.server.targets.size(), 1);
    // Title and artist are joined by a blank and sent twice, as oft and as album_title_free, with
    // blanks encoded as %20.
    EXPECT_EQ(s.server.targets[0], "/Classical/Default.aspx?search_in=classical&oft=La%20Traviata%20Anna%20Rossi"
                                   "&album_title_free=La%20Traviata%20Anna%20Rossi&ans_per_page=10&from_index=1"
                                   "&to_index=10");
    EXPECT_EQ(s.state.SiteStatus(6), QStringLiteral("Towerrecords: Found 8 items. Done."));
    // Ends at 100 although 8 albums were found, so this figure is not the number of items.
    EXPECT_EQ(s.state.SiteFound(6), 100);
    EXPECT_EQ(s.logLines(), QStringList({u"Querying Towerrecords...."_s, u"Towerrecords: Found 8 items."_s,
                                         u"Towerrecords: Done."_s}));
    const auto nodes = s.sink.children.value(QStringLiteral("tower"));
    ASSERT_EQ(nodes.size(), 8);
    EXPECT_EQ(nodes[3].image, QStringLiteral("CDARROW"));
    // The node's tag is the absolute album address, the kind of address the detail query takes.
    // Node 3 carries id 103 because the fixture's ids start at 100.
    EXPECT_EQ(nodes[3].tag, s.server.root() + QStringLiteral("Classical/Album.aspx?id=103"));
    EXPECT_TRUE(s.results->RsItems().isEmpty());
}

TEST(TowerSearch, CriteriaAreEncodedAndAnEmptyArtistLeftOut)
{
    TowerSearch s;
    s.tower.setTitle(QStringLiteral("Bach & Sons"));
    s.tower.setArtist(QString());
    s.server.setPage(kListPath, fixture("tower_list.html"));
    s.tower.StartQuery();
    ASSERT_TRUE(s.finished(6));
    // The "&" right behind Sons in both places shows that no blank is left over from the missing
    // artist, and %26 that the title's own "&" cannot split the parameter. value(0) gives an empty
    // target if no request arrived, so the check fails instead of reading past the list.
    EXPECT_TRUE(s.server.targets.value(0).contains("oft=Bach%20%26%20Sons&album_title_free=Bach%20%26%20Sons&"));
}

TEST(TowerSearch, EndsWithTheRightStatusWhateverTheSiteDoes)
{
    struct Case
    {
        const char *name;
        std::function<void(HttpTestServer &)> setUp;
        const char *status;
        // Nodes expected under "tower", which can be fewer than the items named in the status.
        int children;
    };
    // 9437184 bytes of plain text. The nested markup below is only 250000 bytes, so that case is
    // about depth rather than length.
    QByteArray huge(9 * 1024 * 1024, 'a');
    QByteArray deep;
    for (int i = 0; i < 50000; ++i)
        deep += "<div>";
    // A page with text but no result table is a valid answer of 0 items, while a blank body counts
    // as unavailable, like a failed load. The redirect loop works because the server matches by
    // path, so the target with ?again=1 redirects again. In the last case four entries are counted
    // but just one becomes a node.
    const Case cases[] = {
        {"no table", [](HttpTestServer &sv) { sv.setPage(kListPath, "<html><body><p>No match</p></body></html>"); },
         "Towerrecords: Found 0 items.", 0},
        {"empty page", [](HttpTestServer &sv) { sv.setPage(kListPath, "<html><body> </body></html>"); },
         "Towerrecords unavailable", 0},
        {"not found", [](HttpTestServer &) {}, "Towerrecords unavailable", 0},
        {"connection closed",
         [](HttpTestServer &sv) {
             HttpTestServer::Response r;
             r.behaviour = HttpTestServer::Behaviour::Close;
             sv.setResponse(kListPath, r);
         },
         "Towerrecords unavailable", 0},
        {"never answers",
         [](HttpTestServer &sv) {
             HttpTestServer::Response r;
             r.behaviour = HttpTestServer::Behaviour::NeverAnswer;
             sv.setResponse(kListPath, r);
         },
         "Towerrecords unavailable", 0},
        {"endless body",
         [](HttpTestServer &sv) {
             HttpTestServer::Response r;
             r.behaviour = HttpTestServer::Behaviour::Endless;
             sv.setResponse(kListPath, r);
         },
         "Towerrecords unavailable", 0},
        {"huge body", [&](HttpTestServer &sv) { sv.setPage(kListPath, huge); }, "Towerrecords unavailable", 0},
        {"deep markup", [&](HttpTestServer &sv) { sv.setPage(kListPath, deep); }, "Towerrecords unavailable", 0},
        {"redirect loop", [](HttpTestServer &sv) { sv.setRedirect(kListPath, "/Classical/Default.aspx?again=1"); },
         "Towerrecords unavailable", 0},
        {"redirect to a file", [](HttpTestServer &sv) { sv.setRedirect(kListPath, "file:///etc/passwd"); },
         "Towerrecords unavailable", 0},
        {"links elsewhere", [](HttpTestServer &sv) { sv.setPage(kListPath, fixture("tower_list_hostile.html")); },
         "Towerrecords: Found 4 items. Done.", 1},
    };
    for (const Case &c : cases) {
        // A new bench per case keeps the status and nodes of one case out of the next.
        TowerSearch s;
        c.setUp(s.server);
        s.tower.StartQuery();
        ASSERT_TRUE(s.finished(6)) << c.name;
        EXPECT_EQ(s.state.SiteStatus(6), QString::fromLatin1(c.status)) << c.name;
        EXPECT_EQ(s.sink.children.value(QStringLiteral("tower")).size(), c.children) << c.name;
        EXPECT_TRUE(s.results->RsItems().isEmpty()) << c.name;
    }
}

// A program folder whose page reader is gone: the shop says so in its log, naming the reader and what to do,
// and ends as failed, not as a site that answered nothing.
class TowerWithoutReader : public ProgramFolderTest
{};

TEST_F(TowerWithoutReader, TheLogNamesTheMissingReader)
{
    const QString reader = programFile(HtmlReaderProcess::programName());
    // Without this assertion a failed removal would leave a working reader and the test would
    // check the ordinary search.
    ASSERT_TRUE(QFile::remove(reader));
    TowerSearch s;
    // The page itself is good, so the missing reader is the one thing that can make this search
    // fail.
    s.server.setPage(kListPath, fixture("tower_list.html"));
    s.tower.StartQuery();
    ASSERT_TRUE(s.finished(6));
    EXPECT_EQ(s.state.SiteStatus(6), QStringLiteral("Towerrecords error"));
    EXPECT_EQ(s.logLines(), QStringList({u"Querying Towerrecords...."_s,
                                         u"Towerrecords error: "_s + HtmlReaderProcess::cannotRunText()}));
    EXPECT_TRUE(s.logLines().last().contains(reader));
    EXPECT_TRUE(s.sink.children.value(QStringLiteral("tower")).isEmpty());
}

TEST(TowerSearch, NoHostIsAnError)
{
    TowerSearch s;
    s.tower.setHost(QString());
    s.tower.StartQuery();
    // Read without waiting: with no host the query ends inside StartQuery and sends no request.
    EXPECT_EQ(s.state.SiteState(6), kSiteFinished);
    EXPECT_EQ(s.state.SiteStatus(6), QStringLiteral("Towerrecords error"));
    EXPECT_TRUE(s.server.targets.isEmpty());
}

TEST(TowerSearch, BarcodeSearchIsRefused)
{
    TowerSearch s;
    // A marker value. The refusal must leave it at 42, which shows that the query ended before
    // resetting the figure.
    s.state.setSiteFound(6, 42);
    s.tower.setBarcodeSearch(true);
    s.tower.StartQuery();
    EXPECT_EQ(s.state.SiteState(6), kSiteFinished);
    EXPECT_EQ(s.state.SiteStatus(6), QStringLiteral("Towerrecords: Barcode search not allowed"));
    EXPECT_EQ(s.state.SiteFound(6), 42);
    EXPECT_TRUE(s.server.targets.isEmpty());
}

TEST(TowerSearch, StopDuringTheLoadAddsNothingLater)
{
    TowerSearch s;
    expectStopWhileLoading(s, s.tower, kListPath);
}

TEST(TowerSearch, DetailQueryStoresTheAlbum)
{
    TowerSearch s;
    s.server.setPage("/Classical/Album.aspx", fixture("tower_detail.html"));
    const auto outcome = s.detail(s.tower, s.server.root() + QStringLiteral("Classical/Album.aspx?id=3"));
    ASSERT_TRUE(outcome);
    // Two levels: outcome says that the detail query ended, itemId that it stored an album. The
    // second is empty when nothing was stored.
    ASSERT_TRUE(outcome->itemId);
    EXPECT_EQ(*outcome->itemId, 1);
    EXPECT_EQ(outcome->image, QStringLiteral("CDAT"));
    // SearchItemId is the next free number: the album took 1, so 2 follows. It stays 1 when
    // nothing is stored.
    EXPECT_EQ(s.results->SearchItemId(), 2);
    EXPECT_EQ(s.results->tracksOf(1).size(), 21);
    EXPECT_EQ(s.results->artistsOf(1).size(), 4);
    EXPECT_EQ(s.state.SiteState(6), kSiteRunning); // the detail stage leaves the site's state alone
}

TEST(TowerSearch, DetailQueryThatStoresNothingGivesNoItem)
{
    struct Case
    {
        const char *name;
        QByteArray path;
        QString url; // relative to the server's root unless absolute
    };
    // Three ways to get no album: a page without content, an address the server has no page for
    // (the page is registered under /nothing instead), and an address on a host other than the
    // shop's.
    const Case cases[] = {
        {"empty page", "/Classical/Album.aspx", QStringLiteral("Classical/Album.aspx?id=1")},
        {"missing page", "/nothing", QStringLiteral("Classical/Missing.aspx")},
        {"another site", "/Classical/Album.aspx", QStringLiteral("http://elsewhere.test/Classical/Album.aspx")},
    };
    for (const Case &c : cases) {
        TowerSearch s;
        s.server.setPage(c.path, "<html><body></body></html>");
        const QString url = c.url.startsWith(u"http") ? c.url : s.server.root() + c.url;
        const auto outcome = s.detail(s.tower, url);
        ASSERT_TRUE(outcome) << c.name;
        EXPECT_FALSE(outcome->itemId) << c.name;
        EXPECT_EQ(s.results->SearchItemId(), 1) << c.name;
    }
}

TEST(TowerSearch, EscEndsTheDetailQueryAndNothingIsStored)
{
    TowerSearch s;
    expectEscEndsDetail(s, s.tower, "/Classical/Album.aspx",
                        s.server.root() + QStringLiteral("Classical/Album.aspx?id=1"));
}

TEST(TowerSearch, EscOfOneSiteDoesNotEndAnotherSitesLaterQuery)
{
    TowerSearch s;
    s.server.setPage("/Classical/Album.aspx", fixture("tower_detail.html"));
    s.state.setSearchAbort(true);
    s.state.setSearchAbort(false); // the window clears it after the aborted query
    // The shop clears a pending Esc itself when it starts, so a stale one cannot end this query.
    s.state.setSearchAbort(true);
    const auto outcome = s.detail(s.tower, s.server.root() + QStringLiteral("Classical/Album.aspx?id=3"));
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->itemId);
}

TEST(TowerSearch, DetailTimeOutGivesNoItem)
{
    TowerSearch s;
    // Replaces the bench's 2000 ms, so the silent server is given up quickly.
    s.tower.fetcher().setTimeout(200);
    HttpTestServer::Response slow;
    slow.behaviour = HttpTestServer::Behaviour::NeverAnswer;
    s.server.setResponse("/Classical/Album.aspx", slow);
    const auto outcome = s.detail(s.tower, s.server.root() + QStringLiteral("Classical/Album.aspx?id=1"));
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->itemId);
}
