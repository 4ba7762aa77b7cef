/*
 * Checks the adapter for the Medieval site at three depths: its static text readers, its page
 * parsers, and whole queries against a local HTTP test server. The parser tests build an HtmlPage
 * from a fixture or inline markup and look at the ListReading or FoundItem that comes back. The
 * search tests run the same parsers behind real requests and then read the status, log, tree nodes
 * and stored rows from the bench. A list search adds nodes that carry addresses, and a separate
 * detail query on such an address stores the disc. List searches have to be waited for with
 * finished(11) before their results are read.
 */
#include "adaptertest.h"
#include "online/adapters/clsmedieval.h"
#include "platform/net/httpfetch.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace vl;
using namespace vl::test;

// The first line is taken up to the line break and trimmed at both ends. The recording site is
// treated differently: its label is dropped and a line break inside the value becomes one space,
// so a place and date on two lines read as one text.
TEST(MedievalText, Helpers)
{
    EXPECT_EQ(clsMedieval::FirstTextLine(QStringLiteral(" Ave maris stella \r\nAnonymous")),
              QStringLiteral("Ave maris stella"));
    EXPECT_EQ(clsMedieval::FirstTextLine(QStringLiteral(" Rosa das rosas ")), QStringLiteral("Rosa das rosas"));
    EXPECT_EQ(clsMedieval::ReadRecordingSite(QStringLiteral("Recording site and date: Abbey Church,\r\nMay 1999")),
              QStringLiteral("Abbey Church, May 1999"));
    // Text without the label's value gives an empty result. QString compares null and empty as
    // equal, so this does not tell the two apart.
    EXPECT_EQ(clsMedieval::ReadRecordingSite(QString()), QString());
}

TEST(MedievalText, Performers)
{
    struct Case
    {
        QString text;
        QStringList names;
    };
    // The label is matched in either case, a line break ends a name, and text in round or square
    // brackets is dropped. Without roles a plain comma parts the names as well. Repeats are kept:
    // Anne Smith with two roles comes out twice, where the Presto reader would list her once.
    const Case cases[] = {
        {QStringLiteral("Performers: Anne Smith (soprano), John Doe (tenor)\r\nEnsemble X [instrumental]"),
         {u"Anne Smith"_s, u"John Doe"_s, u"Ensemble X"_s}},
        {QStringLiteral("performers: Anne Smith, John Doe\r\nEnsemble X"),
         {u"Anne Smith"_s, u"John Doe"_s, u"Ensemble X"_s}},
        {QStringLiteral("Performers: Ensemble X [instrumental]"), {u"Ensemble X"_s}},
        {QStringLiteral("Performers: Anne Smith (soprano), Anne Smith (harp)"), {u"Anne Smith"_s, u"Anne Smith"_s}},
        // With roles the names part at ")," only: a name without a role stays with the next one.
        {QStringLiteral("Performers: John Doe, Anne Smith (soprano), Mary Roe (alto)"),
         {u"John Doe, Anne Smith"_s, u"Mary Roe"_s}},
        {QStringLiteral("Performers:"), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(clsMedieval::ReadPerformers(c.text), c.names) << c.text.toStdString();
}

TEST(MedievalPages, SearchPage)
{
    // The page address goes in with the fixture because relative links are resolved against it.
    // The same fixture served by the test server in ListOfDiscs yields that server's root for
    // CD123.html, so the host expected below comes from this argument and not from the markup.
    const ListReading r = clsMedieval::ParseResultList(
        fixturePage("medieval_list.html", u"http://early.test/emfaq/cds/search.cgi?q=x"_s));
    EXPECT_EQ(r.count, 3); // the first paragraph that begins with "Found", exact case
    // Stops here on a wrong size, since the lines below index the entries directly.
    ASSERT_EQ(r.entries.size(), 3);
    // Links that point into the disc pages keep their address (the host is checked when nodes are added);
    // others count for the progress but give no node.
    EXPECT_EQ(r.entries[0].url, QStringLiteral("http://elsewhere.test/emfaq/cds/evil.html"));
    EXPECT_TRUE(r.entries[1].url.isEmpty());
    EXPECT_EQ(r.entries[2].title, QStringLiteral("Cantigas de Santa Maria"));
    EXPECT_EQ(r.entries[2].url, QStringLiteral("http://early.test/emfaq/cds/CD123.html"));
}

TEST(MedievalPages, CountOfTheFoundParagraph)
{
    struct Case
    {
        QByteArray paragraph;
        int count;
    };
    // The count is the number that follows "Found", held between 0 and 15: 40 becomes 15, 2.5
    // becomes 2, and -3 becomes 0. Lower-case "found" and a paragraph that merely contains the
    // word do not match, which also gives 0.
    const Case cases[] = {
        {"Found 40 CDs", 15}, {"Found 15 CDs", 15}, {"Found 2.5 CDs", 2}, {"Found: none", 0},
        {"Found -3 CDs", 0},  {"found 3 CDs", 0},   {"Not Found 3", 0},
    };
    // Twenty items are more than the limit of 15, so the case with 40 shows the limit at work and
    // not a page that ran out of links.
    QByteArray items;
    for (int i = 0; i < 20; ++i)
        items += "<li><a href=\"cd" + QByteArray::number(i) + ".html\">Disc " + QByteArray::number(i) + "</a></li>";
    for (const Case &c : cases) {
        const HtmlPage page =
            HtmlPage::fromHtml("<html><body><p>" + c.paragraph + "</p><ul>" + items + "</ul></body></html>",
                               "text/html", QUrl(u"http://early.test/emfaq/cds/search.cgi"_s));
        const ListReading r = clsMedieval::ParseResultList(page);
        EXPECT_EQ(r.count, c.count) << c.paragraph.constData();
        // Exactly the first N list items are looked at.
        EXPECT_EQ(r.entries.size(), c.count) << c.paragraph.constData();
        // Calling last() on an empty list is not allowed, hence the guard. Titles count from 0, so
        // 15 entries must end with "Disc 14", which shows that they are taken from the top of the
        // list.
        if (c.count > 0) {
            EXPECT_EQ(r.entries.last().title, QStringLiteral("Disc %1").arg(c.count - 1));
        }
    }
}

TEST(MedievalPages, DiscPage)
{
    const FoundItem f =
        clsMedieval::ParseDetailPage(fixturePage("medieval_disc.html", u"http://early.test/emfaq/cds/cd1.html"_s));
    EXPECT_EQ(f.item.Title, QStringLiteral("Cantigas de Santa Maria"));
    EXPECT_EQ(f.item.Manufacturer, QStringLiteral("North Records"));
    // Units is the number of discs kept as text, here the 2 of the second disc in the track table
    // below.
    EXPECT_EQ(f.item.Units, QStringLiteral("2"));
    EXPECT_EQ(f.item.ReleaseDate, QStringLiteral("Abbey Church, May 1999"));
    // An optional without a value never equals a string, so this loop demands fields that are
    // present though the page says nothing about them. Asin below is the opposite case and must
    // have no value at all.
    for (const OptText &empty : {f.item.Price, f.item.ImageUrl, f.item.ProdNbr, f.item.Support, f.item.Barcode})
        EXPECT_EQ(empty, QString(QLatin1String("")));
    EXPECT_FALSE(f.item.Asin.has_value());
    EXPECT_EQ(f.artists, QStringList({u"Anne Smith"_s, u"John Doe"_s, u"Ensemble X"_s}));
    struct Track
    {
        qint64 disc, number;
        const char *name;
    };
    // Track numbers start again at 1 on the second disc, so a track is identified by disc and
    // number together.
    const Track tracks[] = {{1, 1, "Ave maris stella"},
                            {1, 2, "Rosa das rosas"},
                            {1, 3, "Santa Maria, strela do dia"},
                            {2, 1, "Quen a omagen"},
                            {2, 2, "Des oge mais"}};
    // Must hold before the loop, which indexes f.tracks by the length of the expected table.
    ASSERT_EQ(f.tracks.size(), std::size(tracks));
    for (size_t i = 0; i < std::size(tracks); ++i) {
        EXPECT_EQ(f.tracks[i].Disc, tracks[i].disc) << i;
        EXPECT_EQ(f.tracks[i].TrackNbr, tracks[i].number) << i;
        EXPECT_EQ(f.tracks[i].TrackName, QString::fromLatin1(tracks[i].name)) << i;
        // The length stays without a value instead of becoming an empty text.
        EXPECT_FALSE(f.tracks[i].TrackLen.has_value());
    }
}

TEST(MedievalPages, DiscPagesWithoutTheExpectedParts)
{
    struct Case
    {
        QByteArray body;
        qsizetype tracks;
        const char *units;
        qint64 lastDisc;
    };
    // Tracks before the first heading belong to disc 1. A heading with another number opens that
    // disc and restarts the track count: after CD-3 the item "Two" is disc 3, track 1. Units
    // follows the disc number and not how many discs were seen, so that page gives "3" with two
    // discs present. A page without a list still gives "1"; its lastDisc of 0 is never compared.
    const Case cases[] = {
        {"<ol><li>One</li><li>Two</li></ol>", 2, "1", 1},
        // A heading naming the disc already running opens nothing new.
        {"<ol><h4>CD-1</h4><li>One</li><h4>CD-1</h4><li>Two</li></ol>", 2, "1", 1},
        {"<ol><li>One</li><h4>CD-3</h4><li>Two</li></ol>", 2, "3", 3},
        {"<p>Nothing else</p>", 0, "1", 0},
    };
    for (const Case &c : cases) {
        const FoundItem f = clsMedieval::ParseDetailPage(
            HtmlPage::fromHtml("<html><head><title>T</title></head><body>" + c.body + "</body></html>", "text/html",
                               QUrl(u"http://early.test/emfaq/cds/x.html"_s)));
        EXPECT_EQ(f.tracks.size(), c.tracks) << c.body.constData();
        EXPECT_EQ(f.item.Units, QString::fromLatin1(c.units)) << c.body.constData();
        if (!f.tracks.isEmpty()) {
            EXPECT_EQ(f.tracks.last().Disc, c.lastDisc) << c.body.constData();
            // Each page with tracks has two of them. The second is number 2 if both are on disc 1,
            // but number 1 if the CD-3 heading came in between.
            EXPECT_EQ(f.tracks.last().TrackNbr, c.lastDisc == 3 ? 1 : 2) << c.body.constData();
        }
        EXPECT_EQ(f.item.Manufacturer, QString(QLatin1String("")));
        EXPECT_TRUE(f.artists.isEmpty());
    }
}

namespace {

// A bench made inside each test instead of a gtest fixture, so that a loop over cases can start
// each one with a fresh server, state and result set. The adapter refers to the state of the base
// class, which is constructed before it and destroyed after it.
struct MedievalSearch : SearchBench
{
    MedievalSearch() : SearchBench({QStringLiteral("medieval")})
    {
        site.setHost(server.host());
        site.fetcher().setTimeout(2000);
        prepare(site);
        // A default title; tests that care about the criteria replace it before StartQuery.
        site.setTitle(QStringLiteral("Cantigas de Santa Maria"));
    }
    clsMedieval site{state};
};

// The path without a query string. The test server answers by path, so one page serves whatever
// criteria are asked for, while the full request remains readable in its targets.
const QByteArray kSearchPath = "/emfaq/cds/search.cgi";

} // namespace

TEST(MedievalSearch, ListOfDiscs)
{
    MedievalSearch s;
    s.server.setPage(kSearchPath, fixture("medieval_list.html"));
    s.site.StartQuery();
    // 11 is this site's index in SearchState, used for its status, state and progress alike. The
    // query runs asynchronously, so nothing below may be read before this returns true.
    ASSERT_TRUE(s.finished(11));
    EXPECT_EQ(s.state.SiteStatus(11), QStringLiteral("Medieval: Found 3 items. Done."));
    EXPECT_EQ(s.state.SiteFound(11), 100);
    // The status field joins the found and done texts into one line, while the log receives them
    // as separate lines. The link that was left out is reported after them.
    EXPECT_EQ(s.logLines(),
              QStringList({u"Querying Medieval...."_s, u"Medieval: Found 3 items."_s, u"Medieval: Done."_s,
                           u"Medieval: link to another site left out: "
                           "http://elsewhere.test/emfaq/cds/evil.html"_s}));
    const auto nodes = s.sink.children.value(QStringLiteral("medieval"));
    // Three entries were counted but one node remains: the first points to another host and the
    // second has no address.
    ASSERT_EQ(nodes.size(), 1);
    EXPECT_EQ(nodes[0].text, QStringLiteral("Cantigas de Santa Maria"));
    // The tag holds the absolute address of the disc page, which is the kind of address the detail
    // query takes.
    EXPECT_EQ(nodes[0].tag, s.server.root() + QStringLiteral("emfaq/cds/CD123.html"));
    EXPECT_EQ(nodes[0].image, QStringLiteral("CDARROW"));
    // A list search stores no items; that is left to the detail query.
    EXPECT_TRUE(s.results->RsItems().isEmpty());
}

TEST(MedievalSearch, CriteriaInTheAddress)
{
    struct Case
    {
        QString title, artist;
        QByteArray target;
    };
    // Title and artist are joined with a space and then encoded as a form value. A space turns
    // into "+", so a real "+" has to become %2B and "&" %26, or it would end the parameter. Other
    // letters are encoded as UTF-8 bytes: "î" gives %C3%AE. Without an artist no trailing "+"
    // appears.
    const Case cases[] = {
        {QStringLiteral("Cantigas de Santa Maria"), QString(), "/emfaq/cds/search.cgi?q=Cantigas+de+Santa+Maria&all=y"},
        {QStringLiteral("Cantigas de Santa Maria"), QStringLiteral("Pere Vidal"),
         "/emfaq/cds/search.cgi?q=Cantigas+de+Santa+Maria+Pere+Vidal&all=y"},
        {QStringLiteral("Ars & Nova+"), QStringLiteral("Maître"),
         "/emfaq/cds/search.cgi?q=Ars+%26+Nova%2B+Ma%C3%AEtre&all=y"},
    };
    for (const Case &c : cases) {
        MedievalSearch s;
        s.server.setPage(kSearchPath, fixture("medieval_list.html"));
        s.site.setTitle(c.title);
        s.site.setArtist(c.artist);
        s.site.StartQuery();
        ASSERT_TRUE(s.finished(11));
        // Comparing the whole list also proves that the search made one request and did not fetch
        // any disc page.
        EXPECT_EQ(s.server.targets, QList<QByteArray>({c.target})) << c.target.constData();
    }
}

TEST(MedievalSearch, EndsWithTheRightStatusWhateverTheSiteDoes)
{
    struct Case
    {
        const char *name;
        std::function<void(HttpTestServer &)> setUp;
        const char *status;
        // Whether the site's node gets opened, which goes together with having received a child.
        bool expanded;
    };
    // The site must reach the finished state in each case, even if its status does not say "Done".
    // With 4 announced and one item on the page, progress stops at 1 of 4, so the text remains at
    // 25% while the one node is kept. Without a "Found" paragraph the count is 0 and the link on
    // the page is ignored. A page with an empty body is reported just like a failed request.
    const Case cases[] = {
        {"no found paragraph",
         [](HttpTestServer &sv) {
             sv.setPage(kSearchPath, "<html><body><ul><li><a href=\"cd1.html\">x</a></li></ul></body></html>");
         },
         "Medieval: Found 0 items.", false},
        {"fewer list items than found",
         [](HttpTestServer &sv) {
             sv.setPage(kSearchPath,
                        "<html><body><p>Found 4</p><ul><li><a href=\"cd1.html\">x</a></li></ul></body></html>");
         },
         "Medieval: Found 4 items. Parsing data 25%.", true},
        {"empty page", [](HttpTestServer &sv) { sv.setPage(kSearchPath, "<html><body></body></html>"); },
         "Medieval unavailable", false},
        {"missing page", [](HttpTestServer &) {}, "Medieval unavailable", false},
        {"connection closed",
         [](HttpTestServer &sv) {
             HttpTestServer::Response r;
             r.behaviour = HttpTestServer::Behaviour::Close;
             sv.setResponse(kSearchPath, r);
         },
         "Medieval unavailable", false},
        {"endless body",
         [](HttpTestServer &sv) {
             HttpTestServer::Response r;
             r.behaviour = HttpTestServer::Behaviour::Endless;
             sv.setResponse(kSearchPath, r);
         },
         "Medieval unavailable", false},
    };
    for (const Case &c : cases) {
        MedievalSearch s;
        c.setUp(s.server);
        s.site.StartQuery();
        ASSERT_TRUE(s.finished(11)) << c.name;
        EXPECT_EQ(s.state.SiteStatus(11), QString::fromLatin1(c.status)) << c.name;
        EXPECT_EQ(s.sink.expanded.contains(QStringLiteral("medieval")), c.expanded) << c.name;
        EXPECT_EQ(s.sink.children.value(QStringLiteral("medieval")).size(), c.expanded ? 1 : 0) << c.name;
    }
}

TEST(MedievalSearch, RefusalsAndErrorsBeforeAnyRequest)
{
    struct Case
    {
        const char *name;
        bool barcode;
        bool host;
        const char *status;
    };
    // The barcode case has a host and the other has none, so each refusal is reached by its own
    // cause.
    for (const Case &c : {Case{"barcode search", true, true, "Medieval: Barcode search not allowed"},
                          Case{"no host", false, false, "Medieval error"}}) {
        MedievalSearch s;
        s.site.setBarcodeSearch(c.barcode);
        if (!c.host)
            s.site.setHost(QString());
        s.site.StartQuery();
        // No waiting here: StartQuery must have set the finished state by the time it returns,
        // because no reply will come to do it later.
        EXPECT_EQ(s.state.SiteState(11), kSiteFinished) << c.name;
        EXPECT_EQ(s.state.SiteStatus(11), QString::fromLatin1(c.status)) << c.name;
        EXPECT_TRUE(s.server.targets.isEmpty()) << c.name;
    }
}

TEST(MedievalSearch, StopDuringTheLoadAddsNothingLater)
{
    MedievalSearch s;
    // The steps and checks are in a shared helper, which the Presto tests call with their own
    // adapter and path.
    expectStopWhileLoading(s, s.site, kSearchPath);
}

TEST(MedievalSearch, DetailQueryStoresTheDisc)
{
    MedievalSearch s;
    s.server.setPage("/emfaq/cds/cd1.html", fixture("medieval_disc.html"));
    const auto outcome = s.detail(s.site, s.server.root() + QStringLiteral("emfaq/cds/cd1.html"));
    // Two separate conditions: the query has to report an outcome, and the outcome has to name a
    // stored item. An outcome without an itemId is how a query that stored nothing ends, as the
    // cases of DetailQueryThatStoresNothing show.
    ASSERT_TRUE(outcome);
    ASSERT_TRUE(outcome->itemId);
    EXPECT_EQ(*outcome->itemId, 1);
    // The image for an item with both artists and tracks, replacing the CDARROW that the list
    // search gave.
    EXPECT_EQ(outcome->image, QStringLiteral("CDAT"));
    EXPECT_EQ(s.results->item(1)->Units, QStringLiteral("2"));
    EXPECT_EQ(s.results->tracksOf(1).size(), 5);
    EXPECT_EQ(s.results->artistsOf(1), QStringList({u"Anne Smith"_s, u"John Doe"_s, u"Ensemble X"_s}));
    EXPECT_EQ(s.logLines(), QStringList({u"Querying Medieval...."_s}));
    // A detail query does not move the site to finished, so its end is known from the outcome and
    // not from finished(11).
    EXPECT_EQ(s.state.SiteState(11), kSiteRunning);
}

TEST(MedievalSearch, DetailQueryThatStoresNothing)
{
    struct Case
    {
        const char *name;
        std::function<void(HttpTestServer &)> setUp;
        QString url; // relative to the server's root unless absolute
        bool staleEsc;
    };
    const Case cases[] = {
        {"empty page", [](HttpTestServer &sv) { sv.setPage("/emfaq/cds/cd1.html", "<html><body></body></html>"); },
         QStringLiteral("emfaq/cds/cd1.html"), false},
        {"missing page", [](HttpTestServer &) {}, QStringLiteral("emfaq/cds/cd2.html"), false},
        {"another site", [](HttpTestServer &sv) { sv.setPage("/emfaq/cds/cd1.html", fixture("medieval_disc.html")); },
         QStringLiteral("http://elsewhere.test/emfaq/cds/cd1.html"), false},
        // The site leaves an Esc pending from the list search alone, so the query ends at once.
        {"Esc still pending",
         [](HttpTestServer &sv) { sv.setPage("/emfaq/cds/cd1.html", fixture("medieval_disc.html")); },
         QStringLiteral("emfaq/cds/cd1.html"), true},
    };
    for (const Case &c : cases) {
        MedievalSearch s;
        c.setUp(s.server);
        s.state.setSearchAbort(c.staleEsc);
        const QString url = c.url.startsWith(u"http") ? c.url : s.server.root() + c.url;
        const auto outcome = s.detail(s.site, url);
        ASSERT_TRUE(outcome) << c.name;
        EXPECT_FALSE(outcome->itemId) << c.name;
        // SearchItemId is the next id to be given out. That it is still 1 shows that nothing was
        // stored, not even for a moment.
        EXPECT_EQ(s.results->SearchItemId(), 1) << c.name;
        // The query must leave the Esc flag as it found it, whether set or not.
        EXPECT_EQ(s.state.SearchAbort(), c.staleEsc) << c.name;
    }
}

TEST(MedievalSearch, EscEndsTheDetailQuery)
{
    MedievalSearch s;
    // The helper needs both forms: the path to set up the server's reply, and the full address to
    // start the query with.
    expectEscEndsDetail(s, s.site, "/emfaq/cds/cd1.html", s.server.root() + QStringLiteral("emfaq/cds/cd1.html"));
}
