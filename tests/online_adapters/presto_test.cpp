/*
 * Checks the adapter for the Presto shop, from its text readers and page parser up to complete
 * searches against a local HTTP test server. Unlike the Medieval search, this one has a single
 * stage: the result page already holds the full data, so one request yields items that are stored
 * at once and nodes tagged with their ids. The parser returns two lists that run in step, the
 * items to store and the entries that caption the nodes. The search tests then follow the status
 * texts through loading, progress and end, and check that failures leave no nodes or rows behind.
 */
#include "adaptertest.h"
#include "online/adapters/clspresto.h"
#include "platform/net/httpfetch.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace vl;
using namespace vl::test;

TEST(PrestoText, LabelLine)
{
    struct Case
    {
        const char *text, *label, *catalogue;
    };
    // The line is cut at its first hyphen and both halves are trimmed; spaces round the hyphen are
    // not needed. "Label-123-456" therefore gives "Label" and "123-456". Without a hyphen the
    // whole text is the label and the number is empty.
    for (const Case &c : {Case{"Hyperion - CDA67100", "Hyperion", "CDA67100"}, Case{" Chandos ", "Chandos", ""},
                          // The number keeps its own hyphens.
                          Case{"Label - 123-456", "Label", "123-456"}, Case{"Label-123-456", "Label", "123-456"},
                          Case{"Naxos -8.550000", "Naxos", "8.550000"}, Case{"", "", ""}}) {
        const auto [label, catalogue] = clsPresto::ReadLabelLine(QString::fromLatin1(c.text));
        EXPECT_EQ(label, QString::fromLatin1(c.label)) << c.text;
        EXPECT_EQ(catalogue, QString::fromLatin1(c.catalogue)) << c.text;
    }
}

TEST(PrestoText, DiscsAndPriceLines)
{
    struct Case
    {
        const char *text, *support, *units;
    };
    // Brackets are dropped and the text before the dash is the support. The units come from the
    // number after the dash: "(DVD - 12 discs)" gives 12. No dash means a single disc, "1",
    // whereas a dash followed by text without a number, as in "SACD - Hybrid", gives "0".
    for (const Case &c :
         {Case{"(CD - 2 discs)", "CD", "2"}, Case{"(CD)", "CD", "1"}, Case{"SACD - Hybrid", "SACD", "0"},
          Case{"(DVD - 12 discs)", "DVD", "12"}, Case{"CD", "CD", "1"}}) {
        const auto [support, units] = clsPresto::ReadDiscsLine(QString::fromLatin1(c.text));
        EXPECT_EQ(support, QString::fromLatin1(c.support)) << c.text;
        EXPECT_EQ(units, QString::fromLatin1(c.units)) << c.text;
    }
    // A second amount in brackets is cut off, and the first one is kept as text without
    // conversion.
    EXPECT_EQ(clsPresto::ReadPriceLine(QStringLiteral("12.99 (15.00)")), QStringLiteral("12.99"));
    EXPECT_EQ(clsPresto::ReadPriceLine(QStringLiteral("9.50")), QStringLiteral("9.50"));
}

TEST(PrestoText, ArtistNames)
{
    struct Case
    {
        QString text;
        QStringList names;
    };
    // A role in brackets parts two names just as a comma, semicolon, slash or "&" does. A bracket
    // that is never closed swallows the rest of the text, and a role without a name gives nothing.
    // Repeats are dropped by exact comparison, so "Anne Smith" and "anne smith" both stay.
    const Case cases[] = {
        {QStringLiteral("Anne Smith (soprano), Bach Choir (choir) & Orchestra (orchestra)"),
         {u"Anne Smith"_s, u"Bach Choir"_s, u"Orchestra"_s}},
        // Two names with only a role between them stay two names.
        {QStringLiteral("Anne Smith (soprano) Bach Choir (choir)"), {u"Anne Smith"_s, u"Bach Choir"_s}},
        {QStringLiteral("Anne Smith (soprano) Orchestra"), {u"Anne Smith"_s, u"Orchestra"_s}},
        {QStringLiteral("John Doe / Mary Roe; Karl Weber & Anne Smith"),
         {u"John Doe"_s, u"Mary Roe"_s, u"Karl Weber"_s, u"Anne Smith"_s}},
        {QStringLiteral("Anne Smith, Anne Smith, anne smith"), {u"Anne Smith"_s, u"anne smith"_s}},
        {QStringLiteral("Anne Smith (soprano"), {u"Anne Smith"_s}},
        {QStringLiteral("(soprano)"), {}},
        {QString(), {}},
    };
    for (const Case &c : cases) {
        QStringList names;
        // The function appends to the caller's list instead of returning a new one, so the list
        // has to start empty for each case.
        clsPresto::AddArtistNames(c.text, names);
        EXPECT_EQ(names, c.names) << c.text.toStdString();
    }
    // Names already in the list are not added again.
    QStringList names{QStringLiteral("Karl Weber")};
    // Names from earlier calls keep their place and count as known: Karl Weber is recognised once
    // his role is removed, and Anne Smith is put after him.
    clsPresto::AddArtistNames(QStringLiteral("Karl Weber (conductor), Anne Smith"), names);
    EXPECT_EQ(names, QStringList({u"Karl Weber"_s, u"Anne Smith"_s}));
}

TEST(PrestoPages, EveryItemOfThePageInFull)
{
    const ListReading r = clsPresto::ParseResultList(fixturePage("presto_list.html", u"http://shop.test/search.php"_s));
    // The kind tells a page with products from the other outcomes a reading can have; the counts
    // below are meaningful for this kind.
    ASSERT_EQ(r.kind, ListReading::Kind::Entries);
    ASSERT_EQ(r.count, 4);
    // items[i] and entries[i] describe the same product, so both lists must have the same length.
    ASSERT_EQ(r.items.size(), 4);
    ASSERT_EQ(r.entries.size(), 4);

    const FoundItem &messiah = r.items[0];
    EXPECT_EQ(messiah.item.Title, QStringLiteral("Messiah"));
    EXPECT_EQ(messiah.item.Manufacturer, QStringLiteral("Hyperion"));
    EXPECT_EQ(messiah.item.ProdNbr, QStringLiteral("CDA67100"));
    EXPECT_EQ(messiah.item.Support, QStringLiteral("CD"));
    EXPECT_EQ(messiah.item.Units, QStringLiteral("2"));
    EXPECT_EQ(messiah.item.Price, QStringLiteral("12.99"));
    // The last picture of the cell.
    EXPECT_EQ(messiah.item.ImageUrl, QStringLiteral("http://shop.test/covers/messiah.jpg"));
    // Barcode and ReleaseDate must be present, as an optional without a value would not equal a
    // string. Asin and DetailPageUrl below must have no value.
    EXPECT_EQ(messiah.item.Barcode, QString(QLatin1String("")));
    EXPECT_EQ(messiah.item.ReleaseDate, QString(QLatin1String("")));
    EXPECT_FALSE(messiah.item.Asin.has_value());
    EXPECT_FALSE(messiah.item.DetailPageUrl.has_value());
    EXPECT_EQ(messiah.artists, QStringList({u"George Frideric Handel"_s, u"Anne Smith"_s, u"Bach Choir"_s}));
    ASSERT_EQ(messiah.tracks.size(), 2);
    // The second track is on disc 1 although the set has 2 units.
    EXPECT_EQ(messiah.tracks[1].Disc, 1);
    EXPECT_EQ(messiah.tracks[1].TrackNbr, 2);
    EXPECT_EQ(messiah.tracks[1].TrackName, QStringLiteral("Overture"));
    EXPECT_FALSE(messiah.tracks[1].TrackLen.has_value());
    // The caption is built as title, then manufacturer in brackets.
    EXPECT_EQ(r.entries[0].title, QStringLiteral("Messiah (Hyperion)"));
    // No address, because the item is already complete and no second query will ask for more.
    EXPECT_TRUE(r.entries[0].url.isEmpty());

    // A cover cell without a picture leaves only its own item without a cover.
    const FoundItem &sonatas = r.items[1];
    EXPECT_EQ(sonatas.item.ImageUrl, QString(QLatin1String("")));
    EXPECT_EQ(sonatas.item.ProdNbr, QStringLiteral("123-456"));
    // "0" is what ReadDiscsLine gives for a dash with no number after it, and it is passed on
    // unchanged.
    EXPECT_EQ(sonatas.item.Units, QStringLiteral("0"));
    EXPECT_EQ(sonatas.item.Support, QStringLiteral("SACD"));

    // Empty headings: the cover's alternative text; ".jpeg" is no picture address.
    const FoundItem &organ = r.items[2];
    EXPECT_EQ(organ.item.Title, QStringLiteral("Organ Works"));
    EXPECT_EQ(organ.item.ImageUrl, QString(QLatin1String("")));
    EXPECT_EQ(organ.item.ProdNbr, QString(QLatin1String("")));
    EXPECT_EQ(organ.item.Units, QStringLiteral("1"));
    EXPECT_EQ(organ.item.Price, QString(QLatin1String("")));
    EXPECT_TRUE(organ.artists.isEmpty());
    EXPECT_TRUE(organ.tracks.isEmpty());
    EXPECT_EQ(r.entries[2].title, QStringLiteral("Organ Works (Chandos)"));

    // Class names match exactly, and the whole attribute.
    const FoundItem &motets = r.items[3];
    EXPECT_EQ(motets.item.ImageUrl, QStringLiteral("http://shop.test/covers/four.gif"));
    EXPECT_EQ(motets.item.Manufacturer, QString(QLatin1String("")));
    EXPECT_EQ(motets.artists, QStringList({u"The Sixteen"_s, u"Harry Christophers"_s}));
    // With no manufacturer found the brackets stay in the caption, empty.
    EXPECT_EQ(r.entries[3].title, QStringLiteral("Motets ()"));
}

TEST(PrestoPages, HostileMarkup)
{
    const ListReading r =
        clsPresto::ParseResultList(fixturePage("presto_hostile.html", u"http://shop.test/search.php"_s));
    ASSERT_EQ(r.items.size(), 3);
    EXPECT_EQ(r.items[0].item.ImageUrl, QString(QLatin1String(""))); // not an http(s) address
    EXPECT_EQ(r.items[1].item.Title, QStringLiteral("Other host cover"));
    // A cover may come from another host, whereas the Medieval search leaves out links that lead
    // to one.
    EXPECT_EQ(r.items[1].item.ImageUrl, QStringLiteral("http://elsewhere.test/c.png"));
    EXPECT_EQ(r.items[1].item.Units, QStringLiteral("0"));
    EXPECT_TRUE(r.items[1].artists.isEmpty());
    EXPECT_EQ(r.items[2].item.Title, QStringLiteral("No cover cell of its own"));
    // An item without a cover cell must not borrow the picture of a neighbouring item.
    EXPECT_EQ(r.items[2].item.ImageUrl, QString(QLatin1String("")));
}

namespace {

// The bench for one Presto search, made anew for each case. Besides what the base offers, it
// records the sequence of status texts, so that tests can check the steps in between and not just
// the last one.
struct PrestoSearch : SearchBench
{
    PrestoSearch() : SearchBench({QStringLiteral("presto")})
    {
        shop.setHost(server.host());
        shop.fetcher().setTimeout(2000);
        prepare(shop);
        // Title and artist are both set on purpose: the default request then shows which of them
        // is sent.
        shop.setTitle(QStringLiteral("Messiah"));
        shop.setArtist(QStringLiteral("Handel"));
        // Connected after prepare, so texts set during the preparation are not recorded. The
        // signal also comes for changes that leave the text alone, such as a new state or progress
        // value, and for other sites; the condition filters out both by index and by comparing
        // with the last text kept.
        QObject::connect(&state, &SearchState::siteChanged, [this](int i) {
            if (i == 8 && (statuses.isEmpty() || statuses.last() != state.SiteStatus(8)))
                statuses.append(state.SiteStatus(8));
        });
    }
    clsPresto shop{state};
    QStringList statuses;
};

// Builds a page with n products numbered from 1. A cell of class infoCD with a heading is enough
// to count as an item, so the tests for addresses and progress need no fixture.
QByteArray itemCells(int n)
{
    QByteArray html = "<html><body><table>";
    for (int i = 1; i <= n; ++i)
        html += "<tr><td class=\"infoCD\"><h2>Item " + QByteArray::number(i) + "</h2></td></tr>";
    return html + "</table></body></html>";
}

} // namespace

TEST(PrestoSearch, StoresEveryItemAtOnce)
{
    PrestoSearch s;
    s.server.setPage("/search.php", fixture("presto_list.html"));
    s.shop.StartQuery();
    ASSERT_TRUE(s.finished(8));
    // The one request carries the title alone, although the bench has set an artist too.
    EXPECT_EQ(s.server.targets, QList<QByteArray>({"/search.php?searchString=Messiah"}));
    EXPECT_EQ(s.state.SiteStatus(8), QStringLiteral("Prestoclassical: Found 4 items. Done."));
    // SiteFound is a percentage and not a count: it ends at 100 with four items.
    EXPECT_EQ(s.state.SiteFound(8), 100);
    EXPECT_EQ(s.logLines(), QStringList({u"Querying Prestoclassical...."_s, u"Prestoclassical: Found 4 items."_s,
                                         u"Prestoclassical: Done."_s}));
    const auto nodes = s.sink.children.value(QStringLiteral("presto"));
    ASSERT_EQ(nodes.size(), 4);
    // The image depends on what each item has, as in SiteNodeIcon: the first has artists and
    // tracks, the second tracks alone, the third neither, and the fourth artists alone.
    const QStringList images{u"CDAT"_s, u"CD"_s, u"CDSIMPLE"_s, u"CDA"_s};
    for (int i = 0; i < 4; ++i) {
        // The tag is the id of the stored item, which starts at 1, and not an address as in the
        // Medieval tree.
        EXPECT_EQ(nodes[i].tag, QString::number(i + 1));
        EXPECT_EQ(nodes[i].image, images[i]);
        EXPECT_TRUE(nodes[i].key.isEmpty());
    }
    EXPECT_EQ(nodes[0].text, QStringLiteral("Messiah (Hyperion)"));
    // Four items took the ids 1 to 4, so the next free id is 5.
    EXPECT_EQ(s.results->SearchItemId(), 5);
    EXPECT_EQ(s.results->item(1)->Title, QStringLiteral("Messiah"));
    EXPECT_EQ(s.results->artistsOf(1), QStringList({u"George Frideric Handel"_s, u"Anne Smith"_s, u"Bach Choir"_s}));
    EXPECT_EQ(s.results->tracksOf(1).size(), 2);
    EXPECT_EQ(s.results->item(3)->Title, QStringLiteral("Organ Works"));
}

TEST(PrestoSearch, OneCriterionGoesIntoTheAddress)
{
    struct Case
    {
        QString title, artist;
        QByteArray target;
    };
    // The title wins and the artist is used when there is no title. Spaces become %20 here, not
    // "+" as in the Medieval address. "#" has to become %23, since it would otherwise begin the
    // fragment, which is not sent to a server. Letters outside ASCII are encoded as UTF-8 bytes:
    // "ř" gives %C5%99.
    const Case cases[] = {
        {QStringLiteral("Messiah"), QStringLiteral("Handel"), "/search.php?searchString=Messiah"},
        {QString(), QStringLiteral("Handel"), "/search.php?searchString=Handel"},
        {QStringLiteral("Bach & Sons #2"), QString(), "/search.php?searchString=Bach%20%26%20Sons%20%232"},
        {QStringLiteral("Dvořák"), QString(), "/search.php?searchString=Dvo%C5%99%C3%A1k"},
    };
    for (const Case &c : cases) {
        PrestoSearch s;
        s.server.setPage("/search.php", itemCells(1));
        s.shop.setTitle(c.title);
        s.shop.setArtist(c.artist);
        s.shop.StartQuery();
        ASSERT_TRUE(s.finished(8));
        EXPECT_EQ(s.server.targets, QList<QByteArray>({c.target})) << c.target.constData();
    }
}

TEST(PrestoSearch, ProgressAfterEachItem)
{
    struct Case
    {
        int items;
        QStringList statuses;
    };
    // Each item but the last adds a percentage; the last one leads straight to "Done", so 100% is
    // never shown. Halves are rounded to the even number: of 8 items, 1 is 12.5% and shows 12, 3
    // are 37.5% and show 38, 5 are 62.5% and show 62, 7 are 87.5% and show 88. Plain rounding up
    // would break the second list.
    const Case cases[] = {
        {3,
         {u"Querying Prestoclassical...."_s, u"Prestoclassical: Found 3 items."_s,
          u"Prestoclassical: Found 3 items. Parsing data 33%."_s,
          u"Prestoclassical: Found 3 items. Parsing data 67%."_s, u"Prestoclassical: Found 3 items. Done."_s}},
        {8,
         {u"Querying Prestoclassical...."_s, u"Prestoclassical: Found 8 items."_s,
          u"Prestoclassical: Found 8 items. Parsing data 12%."_s,
          u"Prestoclassical: Found 8 items. Parsing data 25%."_s,
          u"Prestoclassical: Found 8 items. Parsing data 38%."_s,
          u"Prestoclassical: Found 8 items. Parsing data 50%."_s,
          u"Prestoclassical: Found 8 items. Parsing data 62%."_s,
          u"Prestoclassical: Found 8 items. Parsing data 75%."_s,
          u"Prestoclassical: Found 8 items. Parsing data 88%."_s, u"Prestoclassical: Found 8 items. Done."_s}},
    };
    for (const Case &c : cases) {
        PrestoSearch s;
        s.server.setPage("/search.php", itemCells(c.items));
        s.shop.StartQuery();
        ASSERT_TRUE(s.finished(8));
        // Compares the whole sequence, so a missing, doubled or reordered step fails as well as a
        // wrong number.
        EXPECT_EQ(s.statuses, c.statuses) << c.items;
        EXPECT_EQ(s.sink.children.value(QStringLiteral("presto")).size(), c.items);
    }
}

TEST(PrestoSearch, EndsWithTheRightStatusWhateverTheShopSays)
{
    struct Case
    {
        const char *name;
        std::function<void(HttpTestServer &)> setUp;
        const char *status;
        // Checked apart from the status because the log is written as separate lines and could end
        // differently.
        const char *lastLog;
    };
    // The notice that nothing matches is recognised in any case and gives "Found 0 items". A page
    // with neither the notice nor a product leaves the "Querying" text in place, yet the site
    // still finishes. Failed requests, an empty body, a redirect away from http and a body of more
    // than 9 MiB all end as unavailable; in the last of these the valid item at the start of the
    // body is not used.
    const Case cases[] = {
        {"nothing found",
         [](HttpTestServer &sv) {
             // The page also holds a product cell with a suggestion. The notice takes precedence,
             // so the suggestion must not be stored as a result.
             sv.setPage("/search.php", "<html><body><p>Your search didn't find any matching records.</p>"
                                       "<table><tr><td class=\"infoCD\"><h2>Suggestion</h2></td></tr></table>"
                                       "</body></html>");
         },
         "Prestoclassical: Found 0 items", "Prestoclassical: Found 0 items"},
        {"nothing found in capitals",
         [](HttpTestServer &sv) {
             sv.setPage("/search.php",
                        "<html><body><p>YOUR SEARCH DIDN'T FIND ANY MATCHING RECORDS.</p></body></html>");
         },
         "Prestoclassical: Found 0 items", "Prestoclassical: Found 0 items"},
        {"no product on the page",
         [](HttpTestServer &sv) { sv.setPage("/search.php", "<html><body><p>Welcome</p></body></html>"); },
         "Querying Prestoclassical....", "Querying Prestoclassical...."},
        {"empty page", [](HttpTestServer &sv) { sv.setPage("/search.php", "<html><body>\n</body></html>"); },
         "Prestoclassical unavailable", "Prestoclassical unavailable"},
        {"server error",
         [](HttpTestServer &sv) {
             HttpTestServer::Response r;
             r.status = 500;
             // The body has two valid items, so the result shows that the error status decides and
             // the body is not parsed.
             r.body = itemCells(2);
             sv.setResponse("/search.php", r);
         },
         "Prestoclassical unavailable", "Prestoclassical unavailable"},
        {"missing page", [](HttpTestServer &) {}, "Prestoclassical unavailable", "Prestoclassical unavailable"},
        {"huge body",
         [](HttpTestServer &sv) { sv.setPage("/search.php", itemCells(1) + QByteArray(9 * 1024 * 1024, ' ')); },
         "Prestoclassical unavailable", "Prestoclassical unavailable"},
        {"redirect to another scheme",
         [](HttpTestServer &sv) { sv.setRedirect("/search.php", "ftp://127.0.0.1/search.php"); },
         "Prestoclassical unavailable", "Prestoclassical unavailable"},
    };
    for (const Case &c : cases) {
        PrestoSearch s;
        // A leftover value from an earlier search. Finding 0 at the end then proves that the query
        // reset it, which a fresh state could not show.
        s.state.setSiteFound(8, 42);
        c.setUp(s.server);
        s.shop.StartQuery();
        ASSERT_TRUE(s.finished(8)) << c.name;
        EXPECT_EQ(s.state.SiteStatus(8), QString::fromLatin1(c.status)) << c.name;
        // value() returns an empty string for an index outside the list, so an empty log fails the
        // comparison instead of stopping the program.
        EXPECT_EQ(s.logLines().value(s.logLines().size() - 1), QString::fromLatin1(c.lastLog)) << c.name;
        EXPECT_EQ(s.state.SiteFound(8), 0) << c.name;
        EXPECT_TRUE(s.sink.children.value(QStringLiteral("presto")).isEmpty()) << c.name;
        EXPECT_TRUE(s.results->RsItems().isEmpty()) << c.name;
    }
}

TEST(PrestoSearch, RefusalsAndErrorsBeforeAnyRequest)
{
    struct Case
    {
        const char *name;
        bool barcode;
        bool host;
        const char *status;
        int found;
    };
    // The two refusals happen at different moments. A barcode search is turned down before the
    // progress is touched, so the 42 set below survives; with no host the progress has already
    // been reset to 0 when the error is found.
    for (const Case &c : {Case{"barcode search", true, true, "Prestoclassical: Barcode search not allowed", 42},
                          Case{"no host", false, false, "Prestoclassical error", 0}}) {
        PrestoSearch s;
        s.state.setSiteFound(8, 42);
        s.shop.setBarcodeSearch(c.barcode);
        s.shop.setBarcode(QStringLiteral("4006408123450"));
        if (!c.host)
            s.shop.setHost(QString());
        s.shop.StartQuery();
        // Read directly after StartQuery without waiting, because the refusal must be complete
        // when the call returns.
        EXPECT_EQ(s.state.SiteState(8), kSiteFinished) << c.name;
        EXPECT_EQ(s.state.SiteStatus(8), QString::fromLatin1(c.status)) << c.name;
        EXPECT_EQ(s.state.SiteFound(8), c.found) << c.name;
        // Neither case may reach the server.
        EXPECT_TRUE(s.server.targets.isEmpty()) << c.name;
    }
}

TEST(PrestoSearch, StopDuringTheLoadStoresNothingLater)
{
    PrestoSearch s;
    // Runs the helper also used for the Medieval site. Here the stop matters for stored rows as
    // well, because this search writes its items as soon as the page is read.
    expectStopWhileLoading(s, s.shop, "/search.php");
}

TEST(PrestoSearch, NoDetailStageAndAPendingEscIsNotItsBusiness)
{
    PrestoSearch s;
    // Says that the list search is the whole job, so callers need not start a detail query for a
    // node.
    EXPECT_FALSE(s.shop.twoStage());
    s.server.setPage("/search.php", fixture("presto_list.html"));
    // Asking for details anyway must still produce an outcome, or the caller would wait in vain.
    // It names no item, and the request list stays empty although the page is there to be fetched.
    const auto outcome = s.detail(s.shop, s.server.root() + QStringLiteral("search.php"));
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->itemId);
    EXPECT_TRUE(s.server.targets.isEmpty());

    // The shop neither clears nor reads the Esc request: a list read while one is pending is stored.
    s.state.setSearchAbort(true);
    s.shop.StartQuery();
    ASSERT_TRUE(s.finished(8));
    // Still set after a complete search, in which the four items of the fixture were stored as
    // usual.
    EXPECT_TRUE(s.state.SearchAbort());
    EXPECT_EQ(s.results->RsItems().size(), 4);
}
