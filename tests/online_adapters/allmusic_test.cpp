/*
 * Checks the Allmusic adapter in two layers. The static parse functions get small texts, literal
 * markup or saved pages and are compared field by field, with no server involved. The
 * AllmusicSearch tests then run whole queries against a local test server and look at the site's
 * status, the log, the result nodes and the stored items. A list query fills the nodes and
 * remembers each album's label line; a later detail query loads the album page and then the track
 * page, and stores an item once both are read. Site index 10 stands for Allmusic in the shared
 * search state throughout.
 */
#include "adaptertest.h"
#include "online/adapters/clsallmusic.h"
#include "platform/net/httpfetch.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace vl;
using namespace vl::test;

namespace {

// Passed to the parsers as the page's own address, so the absolute addresses expected below carry
// the host guide.test.
const QString kPage = QStringLiteral("http://guide.test/cg/amg.dll?p=amg&sql=10:W1");

// Makes literal markup look like a page loaded from kPage. The charset is stated, so decoding does
// not depend on a guess.
HtmlPage page(const QByteArray &html)
{
    return HtmlPage::fromHtml(html, "text/html; charset=utf-8", QUrl(kPage));
}

// The table around the rows matters: HTML parsers drop tr and td tags that stand outside a table,
// and the parser would then see no rows.
QByteArray trackRows(const QByteArray &rows)
{
    return "<html><body><table>" + rows + "</table></body></html>";
}

// The request for target gets no answer at all.
void silence(HttpTestServer &server, const QByteArray &target)
{
    // The server still records the request in its targets, so a test can wait for it to arrive.
    // After that only a time-out, a stop, an abort or a newer query ends the load.
    HttpTestServer::Response r;
    r.behaviour = HttpTestServer::Behaviour::NeverAnswer;
    server.setResponse(target, r);
}

} // namespace

// The number is the text inside the first bracket pair, and both parts are trimmed: "A [1] [2]"
// gives "A" and "1" and drops the rest. Brackets in the wrong order hold no number; they are
// removed and the text stays in the label, so "Label ]123[" gives "Label 123".
TEST(AllmusicText, LabelLineSplitsIntoLabelAndNumber)
{
    struct Case
    {
        const char *line, *label, *number;
    };
    for (const Case &c :
         {Case{"Label [123]", "Label", "123"}, Case{"North Records", "North Records", ""}, Case{"", "", ""},
          Case{"[ SR 7 ]", "", "SR 7"}, Case{"A [1] [2]", "A", "1"}, Case{"Label ]123[", "Label 123", ""}}) {
        const auto [label, number] = clsAllmusic::SplitLabelNumber(QString::fromLatin1(c.line));
        EXPECT_EQ(label, QString::fromLatin1(c.label)) << c.line;
        EXPECT_EQ(number, QString::fromLatin1(c.number)) << c.line;
    }
}

// The text is split at commas, parts are trimmed, and empty parts or names already listed are
// skipped. With Anne Smith present, " Anne Smith ,, John Doe, " adds John Doe alone. The
// comparison is case-sensitive, so "anne smith" does not keep out "Anne Smith".
TEST(AllmusicText, ArtistListTakesEveryPartOnce)
{
    struct Case
    {
        QStringList before;
        const char *text;
        QStringList after;
    };
    const Case cases[] = {
        // The last part counts like the others.
        {{}, "Anne Smith, Berlin Choir", {u"Anne Smith"_s, u"Berlin Choir"_s}},
        {{}, "Karl Weber", {u"Karl Weber"_s}},
        {{u"Anne Smith"_s}, " Anne Smith ,, John Doe, ", {u"Anne Smith"_s, u"John Doe"_s}},
        {{u"anne smith"_s}, "Anne Smith", {u"anne smith"_s, u"Anne Smith"_s}},
        {{u"X"_s}, "", {u"X"_s}},
    };
    for (const Case &c : cases) {
        QStringList artists = c.before;
        clsAllmusic::AddArtistList(artists, QString::fromLatin1(c.text));
        EXPECT_EQ(artists, c.after) << c.text;
    }
}

// The number of hits and the entries are separate members and must agree; fifteen is the most that
// is kept from this page.
TEST(AllmusicPages, ResultListKeepsTheFirstFifteenMarkedRows)
{
    const ListReading r = clsAllmusic::ParseResultList(
        fixturePage("allmusic_list.html", QStringLiteral("http://guide.test/cg/amg.dll?p=amg&sql=2:x~T2")));
    ASSERT_EQ(r.count, 15);
    ASSERT_EQ(r.entries.size(), 15);
    // The title is built as "title (label line)" with the brackets of the label line blanked out.
    // "Label [123]" becomes "Label  123", where the second space is the former bracket.
    EXPECT_EQ(r.entries[0].title, QStringLiteral("Mass in B minor (Label  123)"));
    // The note keeps the label line as it stood, brackets included, because the detail query later
    // splits it into label and number.
    EXPECT_EQ(r.entries[0].detailNote, QStringLiteral("Label [123]"));
    // Albums in the fixture are numbered from W0, so entry k must end in W and k. A row counted by
    // mistake would shift the later addresses.
    EXPECT_EQ(r.entries[0].url, QStringLiteral("http://guide.test/cg/amg.dll?p=amg&sql=10:W0"));
    EXPECT_EQ(r.entries[1].title, QStringLiteral("Goldberg Variations (North Records)"));
    EXPECT_EQ(r.entries[2].title, QStringLiteral("Art of Fugue (SR 7)"));
    EXPECT_EQ(r.entries[2].detailNote, QStringLiteral("[ SR 7 ]"));
    // A visible row that is not "trlink", and a "trlink" row that is not visible, are no results.
    EXPECT_EQ(r.entries[4].url, QStringLiteral("http://guide.test/cg/amg.dll?p=amg&sql=10:W4"));
    EXPECT_EQ(r.entries[14].url, QStringLiteral("http://guide.test/cg/amg.dll?p=amg&sql=10:W14"));
}

// The three pages fail in different ways: no table at all, a table id in the wrong case, and a row
// with the wrong class. Ids are compared case-sensitively, and finding nothing is an ordinary
// empty result.
TEST(AllmusicPages, ResultListWithoutItsTableIsEmpty)
{
    for (const char *html : {"<html><body><p>No results</p></body></html>",
                             "<html><body><table id=\"expansiontable1\"><tr id=\"trlink\" "
                             "class=\"visible\"><td>x</td></tr></table></body></html>",
                             "<html><body><table id=\"ExpansionTable1\"><tr id=\"trlink\" "
                             "class=\"expand\"><td>x</td></tr></table></body></html>"}) {
        const ListReading r = clsAllmusic::ParseResultList(page(html));
        EXPECT_EQ(r.count, 0) << html;
        EXPECT_TRUE(r.entries.isEmpty()) << html;
    }
}

// Parsing keeps an address on another host, and the detail query is what refuses it. Links that
// are not web addresses become empty, yet their rows still count towards the five.
TEST(AllmusicPages, HostileListLinksAreNotFollowed)
{
    const ListReading r = clsAllmusic::ParseResultList(fixturePage("allmusic_list_hostile.html", kPage));
    ASSERT_EQ(r.count, 5);
    EXPECT_EQ(r.entries[0].url, QStringLiteral("http://elsewhere.example/cg/amg.dll?p=amg&sql=10:W1"));
    EXPECT_TRUE(r.entries[1].url.isEmpty());
    EXPECT_EQ(r.entries[1].title, QStringLiteral("Script link (Script  2)")); // no script text
    EXPECT_TRUE(r.entries[2].url.isEmpty());
    // A row with neither title nor label keeps its place, and the fixed "title (label)" pattern
    // leaves just a space and the brackets.
    EXPECT_EQ(r.entries[3].title, QStringLiteral(" ()"));
    EXPECT_TRUE(r.entries[3].url.isEmpty());
    EXPECT_EQ(r.entries[4].url, QStringLiteral("http://guide.test/cg/amg.dll?p=amg&sql=10:W5"));
}

// Label and number come from the second argument, the note of the list entry, and not from the
// album page. Here "Label [123]" is split into "Label" and "123".
TEST(AllmusicPages, AlbumPageGivesTitleCoverArtistsAndTheRowsLabel)
{
    const FoundItem f =
        clsAllmusic::ParseDetailPage(fixturePage("allmusic_album.html", kPage), QStringLiteral("Label [123]"));
    const ItemRow &i = f.item;
    EXPECT_EQ(i.Title, QStringLiteral("Mass in B minor"));
    EXPECT_EQ(i.ImageUrl, QStringLiteral("http://guide.test/images/cover.jpg"));
    EXPECT_EQ(i.Manufacturer, QStringLiteral("Label"));
    EXPECT_EQ(i.ProdNbr, QStringLiteral("123"));
    EXPECT_EQ(i.Support, QStringLiteral("CD"));
    // An OptText can be empty in two ways: set to an empty text, or not set. These four fields are
    // set and empty, while Asin and DetailPageUrl below stay unset.
    for (const OptText *empty : {&i.Price, &i.ReleaseDate, &i.Barcode, &i.Units}) {
        ASSERT_TRUE(empty->has_value());
        EXPECT_TRUE((*empty)->isEmpty());
    }
    EXPECT_FALSE(i.Asin.has_value());
    EXPECT_FALSE(i.DetailPageUrl.has_value());
    EXPECT_EQ(f.artists, QStringList({u"Anne Smith"_s, u"John Doe"_s, u"Berlin Choir"_s, u"Karl Weber"_s}));
}

// Stands for an album page with no usable content: the cover address is a script, so it is
// dropped, and an empty note gives an empty label.
TEST(AllmusicPages, AlbumPageWithNothingOfItsOwn)
{
    const FoundItem f = clsAllmusic::ParseDetailPage(
        page("<html><body><table><tr><td class=\"order\"><img src=\"javascript:alert(1)\"></td></tr></table>"
             "<p>Nothing</p></body></html>"),
        QString());
    // Comparing an optional with a QString fails when the optional is unset, so this checks that
    // the title is set as well as empty.
    EXPECT_EQ(f.item.Title, QString(QLatin1String("")));
    EXPECT_EQ(f.item.ImageUrl, QString(QLatin1String("")));
    EXPECT_EQ(f.item.Manufacturer, QString(QLatin1String("")));
    EXPECT_TRUE(f.artists.isEmpty());
}

// The fixture has 12 tracks followed by 8. At index 12 the number falls back from 12 to 1, which
// starts disc 2, and Units then holds the number of discs as text.
TEST(AllmusicPages, TrackPageNumbersDiscsByRestartingNumbers)
{
    FoundItem f;
    clsAllmusic::ParseTrackPage(fixturePage("allmusic_tracks.html", kPage), f);
    ASSERT_EQ(f.tracks.size(), 20);
    EXPECT_EQ(f.item.Units, QStringLiteral("2"));
    EXPECT_EQ(f.tracks[0].Disc, 1);
    EXPECT_EQ(f.tracks[0].TrackNbr, 1);
    EXPECT_EQ(f.tracks[0].TrackName, QStringLiteral("Part 1"));
    EXPECT_EQ(f.tracks[0].TrackLen, QStringLiteral("1:01"));
    EXPECT_EQ(f.tracks[11].Disc, 1);
    EXPECT_EQ(f.tracks[11].TrackNbr, 12);
    EXPECT_EQ(f.tracks[12].Disc, 2);
    EXPECT_EQ(f.tracks[12].TrackNbr, 1);
    EXPECT_EQ(f.tracks[19].TrackName, QStringLiteral("Second 8"));
    EXPECT_EQ(f.tracks[19].TrackLen, QStringLiteral("8:18"));
}

// Fixes how cells are read: the first holds the number, the fourth or fifth the title, the sixth
// the length. Missing cells read as empty, and rows without the "visible" class are skipped.
TEST(AllmusicPages, TrackRows)
{
    struct Track
    {
        qint64 disc, number;
        const char *name, *length;
    };
    struct Case
    {
        const char *name;
        QByteArray rows;
        QList<Track> tracks;
        const char *units;
    };
    // The first row decides the title column for the whole page. In the first case its fifth cell
    // is blank, so row two gives "Gloria" from cell four although its fifth cell has text. A first
    // cell that is no number reads as 0; after track 1 this opens disc 2, and the following 2
    // stays on that disc. Without any tracks Units is still "1".
    const Case cases[] = {
        {"first row without a fifth cell text: the fourth cell for the whole page",
         "<tr class=\"visible\"><td>1</td><td></td><td></td><td>Kyrie</td><td> </td><td>4:00</td></tr>"
         "<tr class=\"visible\"><td>2</td><td></td><td></td><td>Gloria</td><td>Gloria in "
         "excelsis</td><td>5:00</td></tr>",
         {{1, 1, "Kyrie", "4:00"}, {1, 2, "Gloria", "5:00"}},
         "1"},
        {"first row with a fifth cell text: later empty fifth cells give empty titles",
         "<tr class=\"visible\"><td>1</td><td></td><td></td><td>Bach</td><td>Aria</td><td>3:00</td></tr>"
         "<tr class=\"visible\"><td>2</td><td></td><td></td><td>Bach</td><td></td><td>2:00</td></tr>",
         {{1, 1, "Aria", "3:00"}, {1, 2, "", "2:00"}},
         "1"},
        {"a row without a number opens a disc",
         "<tr class=\"visible\"><td>1</td><td></td><td></td><td></td><td>One</td><td></td></tr>"
         "<tr class=\"visible\"><td>Act II</td><td></td><td></td><td></td><td>Heading</td><td></td></tr>"
         "<tr class=\"visible\"><td>2</td><td></td><td></td><td></td><td>Two</td><td></td></tr>",
         {{1, 1, "One", ""}, {2, 0, "Heading", ""}, {2, 2, "Two", ""}},
         "2"},
        {"short rows still count",
         "<tr class=\"visible\"><td>1</td><td></td><td></td><td></td><td>One</td></tr><tr class=\"visible\"></tr>",
         {{1, 1, "One", ""}, {2, 0, "", ""}},
         "2"},
        {"a number past 16 bits is held at the top",
         "<tr class=\"visible\"><td>99999</td><td></td><td></td><td></td><td>Big</td><td></td></tr>",
         {{1, 32767, "Big", ""}},
         "1"},
        {"no visible rows", "<tr><td>1</td><td></td><td></td><td></td><td>One</td><td></td></tr>", {}, "1"},
    };
    for (const Case &c : cases) {
        FoundItem f;
        clsAllmusic::ParseTrackPage(page(trackRows(c.rows)), f);
        // Has to be fatal, since the loop below indexes both lists with the same k.
        ASSERT_EQ(f.tracks.size(), c.tracks.size()) << c.name;
        for (qsizetype k = 0; k < c.tracks.size(); ++k) {
            EXPECT_EQ(f.tracks[k].Disc, c.tracks[k].disc) << c.name << " " << k;
            EXPECT_EQ(f.tracks[k].TrackNbr, c.tracks[k].number) << c.name << " " << k;
            EXPECT_EQ(f.tracks[k].TrackName, QString::fromLatin1(c.tracks[k].name)) << c.name << " " << k;
            EXPECT_EQ(f.tracks[k].TrackLen, QString::fromLatin1(c.tracks[k].length)) << c.name << " " << k;
        }
        EXPECT_EQ(f.item.Units, QString::fromLatin1(c.units)) << c.name;
    }
}

namespace {

// The request as the server records it, host left out. It must match the title set in the
// AllmusicSearch constructor: the space is sent as %20 and "~T2" closes the query.
const QByteArray kListTarget = "/cg/amg.dll?p=amg&sql=2:Goldberg%20Variations~T2";

// Bench with the guide already pointed at the local server. The base class is built first and
// destroyed last, so the state handed to the guide outlives it.
struct AllmusicSearch : SearchBench
{
    AllmusicSearch() : SearchBench({QStringLiteral("allmusic")})
    {
        guide.setHost(server.host());
        // Bounds the time-out case of the status test, which would otherwise wait for the
        // fetcher's normal limit.
        guide.fetcher().setTimeout(2000);
        prepare(guide);
        guide.setTitle(QStringLiteral("Goldberg Variations"));
        guide.setArtist(QStringLiteral("Anna Rossi"));
    }
    QList<ResultNode> nodes() const { return sink.children.value(QStringLiteral("allmusic")); }
    // Lists the fixture's albums and serves album k's two pages.
    void listAndServe(int k)
    {
        // After this helper the server has one recorded request, the list, so callers that check
        // the detail requests skip the first target.
        server.setPage(kListTarget, fixture("allmusic_list.html"));
        guide.StartQuery();
        // A failed ASSERT leaves just this helper; the calling test carries on and then fails at
        // its own checks.
        ASSERT_TRUE(finished(10));
        server.setPage(albumTarget(k), fixture("allmusic_album.html"));
        server.setPage(albumTarget(k) + "~T2", fixture("allmusic_tracks.html"));
    }
    static QByteArray albumTarget(int k) { return "/cg/amg.dll?p=amg&sql=10:W" + QByteArray::number(k); }
    // The leading slash is cut because root() already ends in one.
    QString albumUrl(int k) const { return server.root() + QString::fromLatin1(albumTarget(k).mid(1)); }

    clsAllmusic guide{state};
};

} // namespace

// A list query makes nodes and stores no item. Each node carries the album address in its tag,
// which is what a detail query is started with later.
TEST(AllmusicSearch, ListOfFifteenAlbumsWithPositionKeys)
{
    AllmusicSearch s;
    s.server.setPage(kListTarget, fixture("allmusic_list.html"));
    s.guide.StartQuery();
    ASSERT_TRUE(s.finished(10));
    ASSERT_EQ(s.server.targets, QList<QByteArray>({kListTarget})); // the artist is not asked for
    EXPECT_EQ(s.state.SiteStatus(10), QStringLiteral("Allmusic: Found 15 items. Done."));
    // This is not the number of hits: fifteen albums end at 100.
    EXPECT_EQ(s.state.SiteFound(10), 100);
    EXPECT_EQ(s.logLines(),
              QStringList({u"Querying Allmusic...."_s, u"Allmusic: Found 15 items."_s, u"Allmusic: Done."_s}));
    const auto nodes = s.nodes();
    ASSERT_EQ(nodes.size(), 15);
    for (int k = 0; k < 15; ++k) {
        // The key is the position in the list followed by "n", from "0n" to "14n".
        EXPECT_EQ(nodes[k].key, QString::number(k) + u'n');
        EXPECT_EQ(nodes[k].image, QStringLiteral("CDARROW"));
        EXPECT_EQ(nodes[k].tag, s.albumUrl(k));
    }
    EXPECT_EQ(nodes[0].text, QStringLiteral("Mass in B minor (Label  123)"));
    EXPECT_TRUE(s.results->RsItems().isEmpty());
}

// Left as they are, the "&" would begin a new query parameter and the "#" would cut off the rest
// as a fragment. No page is set up here, but the request is recorded all the same.
TEST(AllmusicSearch, TitleIsEncoded)
{
    AllmusicSearch s;
    s.guide.setTitle(QStringLiteral("Bach & Sons #2"));
    s.guide.StartQuery();
    ASSERT_TRUE(s.finished(10));
    EXPECT_EQ(s.server.targets.value(0), "/cg/amg.dll?p=amg&sql=2:Bach%20%26%20Sons%20%232~T2");
}

// Every case must end the site. A page that has text but no result table means zero hits, while a
// page without any text counts as unavailable, just like a failed load.
TEST(AllmusicSearch, EndsWithTheRightStatusWhateverTheSiteDoes)
{
    struct Case
    {
        const char *name;
        std::function<void(HttpTestServer &)> setUp;
        const char *status;
        int children;
        bool rootExpanded;
    };
    // Builds a set-up function for one server behaviour. The behaviour is captured by value
    // because the parameter is gone by the time the returned function runs.
    const auto answer = [](HttpTestServer::Behaviour b) {
        return [b](HttpTestServer &sv) {
            HttpTestServer::Response r;
            r.behaviour = b;
            sv.setResponse(kListTarget, r);
        };
    };
    // The body is meant to be refused as a whole, so the expected status is the one for a failed
    // load and not zero hits.
    QByteArray huge(9 * 1024 * 1024, 'a');
    // 50000 open tags without one closing tag make a tree nested far deeper than a result page; it
    // has to end as unavailable too.
    QByteArray deep;
    for (int i = 0; i < 50000; ++i)
        deep += "<div>";
    const Case cases[] = {
        {"no table", [](HttpTestServer &sv) { sv.setPage(kListTarget, "<html><body><p>No match</p></body></html>"); },
         "Allmusic: Found 0 items.", 0, false},
        {"empty page", [](HttpTestServer &sv) { sv.setPage(kListTarget, "<html><body> </body></html>"); },
         "Allmusic unavailable", 0, false},
        {"not found", [](HttpTestServer &) {}, "Allmusic unavailable", 0, false},
        {"connection closed", answer(HttpTestServer::Behaviour::Close), "Allmusic unavailable", 0, false},
        {"time-out", answer(HttpTestServer::Behaviour::NeverAnswer), "Allmusic unavailable", 0, false},
        {"endless body", answer(HttpTestServer::Behaviour::Endless), "Allmusic unavailable", 0, false},
        {"huge body", [&](HttpTestServer &sv) { sv.setPage(kListTarget, huge); }, "Allmusic unavailable", 0, false},
        {"deep markup", [&](HttpTestServer &sv) { sv.setPage(kListTarget, deep); }, "Allmusic unavailable", 0, false},
        {"redirect to a file", [](HttpTestServer &sv) { sv.setRedirect(kListTarget, "file:///etc/passwd"); },
         "Allmusic unavailable", 0, false},
        {"links elsewhere", [](HttpTestServer &sv) { sv.setPage(kListTarget, fixture("allmusic_list_hostile.html")); },
         "Allmusic: Found 5 items. Done.", 1, true},
    };
    // Each case gets a bench of its own, so status, nodes and stored items cannot carry over.
    for (const Case &c : cases) {
        AllmusicSearch s;
        c.setUp(s.server);
        s.guide.StartQuery();
        ASSERT_TRUE(s.finished(10)) << c.name;
        EXPECT_EQ(s.state.SiteStatus(10), QString::fromLatin1(c.status)) << c.name;
        // In the case with links elsewhere the status counts five entries but a single node is
        // added, and the root is expanded only in that case.
        EXPECT_EQ(s.nodes().size(), c.children) << c.name;
        EXPECT_EQ(s.sink.expanded.contains(QStringLiteral("allmusic")), c.rootExpanded) << c.name;
        EXPECT_TRUE(s.results->RsItems().isEmpty()) << c.name;
    }
}

TEST(AllmusicSearch, BarcodeSearchAndMissingHost)
{
    AllmusicSearch s;
    // An arbitrary value that shows the refusal below leaves the found value untouched.
    s.state.setSiteFound(10, 42);
    s.guide.setBarcodeSearch(true);
    s.guide.StartQuery();
    // There is no wait here: a refused query ends the site before StartQuery returns.
    EXPECT_EQ(s.state.SiteState(10), kSiteFinished);
    EXPECT_EQ(s.state.SiteStatus(10), QStringLiteral("Allmusic: Barcode search not allowed"));
    EXPECT_EQ(s.state.SiteFound(10), 42);

    // The first query left the site finished. Without this reset the next check for kSiteFinished
    // would pass even if StartQuery did nothing.
    s.state.setSiteState(10, kSiteRunning);
    s.guide.setBarcodeSearch(false);
    s.guide.setHost(QString());
    s.guide.StartQuery();
    EXPECT_EQ(s.state.SiteState(10), kSiteFinished);
    EXPECT_EQ(s.state.SiteStatus(10), QStringLiteral("Allmusic error"));
    EXPECT_TRUE(s.server.targets.isEmpty());
}

TEST(AllmusicSearch, StopDuringTheLoadAddsNothingLater)
{
    AllmusicSearch s;
    silence(s.server, kListTarget);
    s.guide.StartQuery();
    // The stop has to hit a load under way, so the test waits until the request has reached the
    // server.
    ASSERT_TRUE(waitUntil([&] { return !s.server.targets.isEmpty(); }));
    s.guide.StopMe();
    EXPECT_EQ(s.state.SiteState(10), kSiteFinished);
    EXPECT_EQ(s.state.SiteStatus(10), QStringLiteral("Allmusic - Stopped"));
    // The condition never holds; the call just lets time pass, so that anything arriving late
    // would show up in the checks below.
    waitUntil([] { return false; }, 300);
    EXPECT_TRUE(s.nodes().isEmpty());
    EXPECT_EQ(s.state.SiteStatus(10), QStringLiteral("Allmusic - Stopped"));
}

// The album page served is the same for every position, so the differing labels can come from the
// remembered list entries alone. Entry 1 has a label line without brackets and therefore gives an
// empty number.
TEST(AllmusicSearch, DetailQueryStoresTheAlbumWithTheLabelOfItsOwnEntry)
{
    struct Case
    {
        int position;
        const char *label, *number;
    };
    for (const Case &c : {Case{0, "Label", "123"}, Case{1, "North Records", ""}, Case{5, "Label 5", "N5"},
                          Case{14, "Label 14", "N14"}}) {
        AllmusicSearch s;
        s.listAndServe(c.position);
        const auto outcome = s.detail(s.guide, s.nodes().value(c.position).tag);
        ASSERT_TRUE(outcome && outcome->itemId) << c.position;
        EXPECT_EQ(*outcome->itemId, 1);
        EXPECT_EQ(outcome->image, QStringLiteral("CDAT"));
        const auto item = s.results->item(1);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->Manufacturer, QString::fromLatin1(c.label)) << c.position;
        EXPECT_EQ(item->ProdNbr, QString::fromLatin1(c.number)) << c.position;
        EXPECT_EQ(item->Title, QStringLiteral("Mass in B minor"));
        // Units comes from the track page, the title from the album page, so both pages ended up
        // in one item.
        EXPECT_EQ(item->Units, QStringLiteral("2"));
        EXPECT_EQ(s.results->tracksOf(1).size(), 20);
        EXPECT_EQ(s.results->artistsOf(1),
                  QStringList({u"Anne Smith"_s, u"John Doe"_s, u"Berlin Choir"_s, u"Karl Weber"_s}));
        // Leaves out the list request. The order counts: album page first, track page second.
        EXPECT_EQ(s.server.targets.mid(1), QList<QByteArray>({AllmusicSearch::albumTarget(c.position),
                                                              AllmusicSearch::albumTarget(c.position) + "~T2"}));
        EXPECT_EQ(s.state.SiteState(10), kSiteFinished); // left as the list ended it
    }
}

// No list was loaded, so there is no entry to take a label line from. The item is stored all the
// same, with label and number empty.
TEST(AllmusicSearch, DetailOfAnAddressNotListedHasNoLabel)
{
    AllmusicSearch s;
    s.server.setPage(AllmusicSearch::albumTarget(77), fixture("allmusic_album.html"));
    s.server.setPage(AllmusicSearch::albumTarget(77) + "~T2", fixture("allmusic_tracks.html"));
    const auto outcome = s.detail(s.guide, s.albumUrl(77));
    ASSERT_TRUE(outcome && outcome->itemId);
    EXPECT_EQ(s.results->item(1)->Manufacturer, QString(QLatin1String("")));
    EXPECT_EQ(s.results->item(1)->ProdNbr, QString(QLatin1String("")));
}

// An item needs both pages. If the album page fails, the track page is not even requested; if the
// track page fails, the album data already read is dropped.
TEST(AllmusicSearch, DetailQueryThatMissesAPageStoresNothing)
{
    struct Case
    {
        const char *name;
        std::function<void(HttpTestServer &, const QByteArray &)> setUp;
        bool tracksAsked;
    };
    const Case cases[] = {
        {"empty album page",
         [](HttpTestServer &sv, const QByteArray &a) {
             sv.setPage(a, "<html><body></body></html>");
             sv.setPage(a + "~T2", fixture("allmusic_tracks.html"));
         },
         false},
        {"album page not found",
         [](HttpTestServer &sv, const QByteArray &a) { sv.setPage(a + "~T2", fixture("allmusic_tracks.html")); },
         false},
        {"album page times out",
         [](HttpTestServer &sv, const QByteArray &a) {
             silence(sv, a);
             sv.setPage(a + "~T2", fixture("allmusic_tracks.html"));
         },
         false},
        {"empty track page",
         [](HttpTestServer &sv, const QByteArray &a) {
             sv.setPage(a, fixture("allmusic_album.html"));
             sv.setPage(a + "~T2", "<html><body>  </body></html>");
         },
         true},
        {"track page not found",
         [](HttpTestServer &sv, const QByteArray &a) { sv.setPage(a, fixture("allmusic_album.html")); }, true},
        {"track page times out",
         [](HttpTestServer &sv, const QByteArray &a) {
             sv.setPage(a, fixture("allmusic_album.html"));
             silence(sv, a + "~T2");
         },
         true},
    };
    for (const Case &c : cases) {
        AllmusicSearch s;
        // Keeps the two cases with a silent server short.
        s.guide.fetcher().setTimeout(300);
        const QByteArray album = AllmusicSearch::albumTarget(3);
        c.setUp(s.server, album);
        const auto outcome = s.detail(s.guide, s.albumUrl(3));
        ASSERT_TRUE(outcome) << c.name;
        // The callback is called on failure too; the missing itemId is what tells the caller that
        // nothing was stored.
        EXPECT_FALSE(outcome->itemId) << c.name;
        // The next ID is still 1, so the failed query did not use one up.
        EXPECT_EQ(s.results->SearchItemId(), 1) << c.name;
        EXPECT_TRUE(s.results->RsItems().isEmpty()) << c.name;
        EXPECT_EQ(s.server.targets.contains(album + "~T2"), c.tracksAsked) << c.name;
    }
}

// The host is checked before anything is loaded. The caller gets an outcome without an item, and
// the refused address goes to the log.
TEST(AllmusicSearch, DetailLinkToAnotherSiteIsNotFollowed)
{
    AllmusicSearch s;
    const auto outcome = s.detail(s.guide, QStringLiteral("http://elsewhere.example/cg/amg.dll?p=amg&sql=10:W1"));
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->itemId);
    EXPECT_TRUE(s.server.targets.isEmpty());
    EXPECT_TRUE(s.logLines().contains(QStringLiteral(
        "Allmusic: link to another site left out: http://elsewhere.example/cg/amg.dll?p=amg&sql=10:W1")));
}

TEST(AllmusicSearch, EscDuringEitherPageStoresNothing)
{
    for (const bool onTracks : {false, true}) {
        AllmusicSearch s;
        const QByteArray album = AllmusicSearch::albumTarget(2);
        // The page that never answers: the track page when onTracks is set, otherwise the album
        // page.
        const QByteArray hanging = onTracks ? album + "~T2" : album;
        if (onTracks)
            s.server.setPage(album, fixture("allmusic_album.html"));
        silence(s.server, hanging);
        std::optional<DetailOutcome> outcome;
        // Started directly and not through detail(), because the test has to act while the page is
        // still loading.
        s.guide.StartQuery(s.albumUrl(2), [&](const DetailOutcome &o) { outcome = o; });
        ASSERT_TRUE(waitUntil([&] { return s.server.targets.contains(hanging); })) << onTracks;
        EXPECT_FALSE(outcome) << onTracks;
        s.state.setSearchAbort(true);
        // Checked without waiting: setting the abort flag must deliver the outcome before
        // setSearchAbort returns.
        ASSERT_TRUE(outcome) << onTracks;
        EXPECT_FALSE(outcome->itemId) << onTracks;
        waitUntil([] { return false; }, 200);
        EXPECT_EQ(s.results->SearchItemId(), 1) << onTracks;
        // Two requests if the album page had already been read, otherwise one; nothing is
        // requested after the abort.
        EXPECT_EQ(s.server.targets.size(), onTracks ? 2 : 1) << onTracks;
    }
}

// An abort set before the query starts ends it without a request. The guide leaves the flag set,
// so clearing it is up to its callers.
TEST(AllmusicSearch, APendingEscIsNotClearedByTheGuide)
{
    AllmusicSearch s;
    s.listAndServe(0);
    s.state.setSearchAbort(true);
    const auto outcome = s.detail(s.guide, s.albumUrl(0));
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->itemId);
    EXPECT_TRUE(s.state.SearchAbort());
    EXPECT_EQ(s.server.targets.size(), 1); // the list only
}

TEST(AllmusicSearch, ANewDetailQueryEndsTheOneBeforeAndReadsItsOwnEntry)
{
    AllmusicSearch s;
    s.listAndServe(4);
    // Album 0 hangs, so the first detail query is still open when the second one starts.
    silence(s.server, AllmusicSearch::albumTarget(0));
    std::optional<DetailOutcome> first;
    s.guide.StartQuery(s.albumUrl(0), [&](const DetailOutcome &o) { first = o; });
    ASSERT_TRUE(waitUntil([&] { return s.server.targets.contains(AllmusicSearch::albumTarget(0)); }));
    const auto second = s.detail(s.guide, s.albumUrl(4));
    // The replaced query is not dropped silently: its callback has been called by now, without an
    // item.
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->itemId);
    ASSERT_TRUE(second && second->itemId);
    // Entry 0 would give "Label", so "Label 4" shows that the second query used the note of its
    // own address.
    EXPECT_EQ(s.results->item(*second->itemId)->Manufacturer, QStringLiteral("Label 4"));
    EXPECT_EQ(s.results->RsItems().size(), 1);
}
