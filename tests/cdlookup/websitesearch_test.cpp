/*
 * Checks the search of a CDDB web site from request to result, almost wholly without a network. A
 * FakeSite holds prepared HTML by page number and hands out a fetcher; SearchWebSite calls that
 * fetcher for the count page and then the result pages, and the tests compare both the URLs it
 * asked for and the discs, tracks and status text it returned. The request builders, the track
 * length conversion and the count reader are also tested alone with tables of cases. The last test
 * swaps the fake for HttpClient and a loopback server, so the same path runs over real HTTP.
 */
#include "cdlookup/websitesearch.h"
#include "platform/html/htmldocument.h"
#include "support/cddbfixtures.h"
#include "support/cddbtestserver.h"
#include "support/qtprinters.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace vl;
using vl::test::siteDisc;
using vl::test::SiteDisc;
using vl::test::siteResultPage;

namespace {

const QString kRoot = QStringLiteral("http://site.test/");

// Serves pages by the "page" value of the request (0 for the count and identifier requests).
struct FakeSite
{
    // A page missing from the map is answered with an empty body but still with the status below,
    // so a test can tell an empty page from a refused one.
    QMap<int, QByteArray> pages;
    // Requests in the order they were made; it grows over the life of the object, so a test that
    // counts requests needs a FakeSite of its own.
    QList<QUrl> asked;
    int status = 200;

    PageFetcher fetcher()
    {
        // The lambda keeps a pointer to this object, so the FakeSite must outlive the fetcher. A
        // URL without a "page" value gives an empty string, which toInt() turns into 0, the key of
        // the count and identifier pages.
        return [this](const QUrl &url) {
            asked.append(url);
            const int page = QUrlQuery(url).queryItemValue(QStringLiteral("page")).toInt();
            HttpResponse r;
            r.answered = true;
            r.status = status;
            r.body = pages.value(page);
            return r;
        };
    }
    QList<int> pagesAsked() const
    {
        QList<int> out;
        for (const QUrl &u : asked)
            out.append(QUrlQuery(u).queryItemValue(QStringLiteral("page")).toInt());
        return out;
    }
};

// Searches with a cancel flag that stays false and with no progress callback; tests that need
// either call SearchWebSite themselves. Requests stay in the caller's site for checking
// afterwards.
DiscResults keywordSearch(FakeSite &site, const QString &text = QStringLiteral("bach"))
{
    std::atomic_bool cancel = false;
    return SearchWebSite({kRoot, text, false}, site.fetcher(), cancel, {});
}

// A keyword search asks the count page and then every page; the first page is read twice.
TEST(WebSiteSearch, AsksOnePagePerTenResults)
{
    // The result pages are the count divided by ten, rounded up, but at least one: 11 results need
    // pages 1 and 2, and 0 results still read page 1. The leading 0 in each list is the count
    // request.
    const std::pair<int, QList<int>> cases[] = {
        {10, {0, 1}},
        {11, {0, 1, 2}},
        {23, {0, 1, 2, 3}},
        {0, {0, 1}},
    };
    for (const auto &[count, expected] : cases) {
        FakeSite site;
        for (int p = 0; p <= 3; ++p) {
            QList<SiteDisc> discs;
            // Gives page p its share of the count. For count 23, page 3 gets 23 - 20 = 3 discs,
            // numbered 21 to 23; for count 11 it gets 11 - 20, raised to 0. Page 0 is treated as
            // page 1, so both hold the same discs.
            for (int i = 1; i <= std::min(10, std::max(count - 10 * (std::max(p, 1) - 1), 0)); ++i)
                discs.append(siteDisc(10 * std::max(p - 1, 0) + i));
            site.pages[p] = siteResultPage(count, discs);
        }
        const DiscResults r = keywordSearch(site);
        EXPECT_EQ(site.pagesAsked(), expected) << count;
        // Page 0 carries the same discs as page 1, so a total equal to the count also shows that
        // the discs of the count page are not added a second time.
        EXPECT_EQ(r.rsDiscs.size(), count) << count;
    }
}

TEST(WebSiteSearch, ReadsDiscsTracksAndLengths)
{
    FakeSite site;
    SiteDisc a{
        QStringLiteral("Goldberg Variations"),
        QStringLiteral("b10a2c0d"),
        {{QStringLiteral("Aria"), QStringLiteral("4:07")}, {QStringLiteral("Variatio 1"), QStringLiteral("61:30")}}};
    // The second argument is the number of tracks, which tracksOf(2) confirms below.
    SiteDisc b = siteDisc(2, 1);
    site.pages[0] = site.pages[1] = siteResultPage(2, {a, b});
    const DiscResults r = keywordSearch(site);

    ASSERT_EQ(r.rsDiscs.size(), 2);
    EXPECT_EQ(r.rsDiscs[0].ItemID, 1);
    EXPECT_EQ(r.rsDiscs[0].Title, QStringLiteral("Goldberg Variations"));
    EXPECT_EQ(r.rsDiscs[0].DiscId, QStringLiteral("b10a2c0d"));
    EXPECT_EQ(r.rsDiscs[0].Tag, 1);
    EXPECT_EQ(r.rsDiscs[1].ItemID, 2);
    const QList<DiscTrackRow> t = r.tracksOf(1);
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t[0].TrackNbr, 1);
    EXPECT_EQ(t[0].TrackName, QStringLiteral("Aria"));
    // The colon becomes a dot and the minutes are padded to two digits, so "4:07" is stored as
    // "04.07". Minutes above 59 are kept as they are: "61:30" gives "61.30", with no hours split
    // off.
    EXPECT_EQ(t[0].TrackLen, QStringLiteral("04.07"));
    EXPECT_EQ(t[1].TrackLen, QStringLiteral("61.30"));
    EXPECT_EQ(r.tracksOf(2).size(), 1);
    EXPECT_EQ(r.status, QStringLiteral("FreeDB: 2 item(s) found. "));
}

TEST(WebSiteSearch, ExactlyOneResultReadsTheOtherTitleClass)
{
    FakeSite site;
    // With a count of exactly 1 the title is read from the class ending in T1B. The second block
    // offers disc 9 under T1A, the class used for longer lists, and it must not turn up in the
    // result.
    site.pages[0] = site.pages[1] = siteResultPage(1, {siteDisc(1)}, QStringLiteral("searchResultT1B"))
                                  + siteResultPage(-1, {siteDisc(9)}, QStringLiteral("searchResultT1A"));
    const DiscResults r = keywordSearch(site);
    ASSERT_EQ(r.rsDiscs.size(), 1);
    EXPECT_EQ(r.rsDiscs[0].Title, QStringLiteral("Disc 1"));
}

TEST(WebSiteSearch, DiscIdSearchReadsOnePage)
{
    FakeSite site;
    // A count of 12 would mean two result pages in a keyword search; here the first answer is the
    // whole result. Titles come from the T1B class even though there are two discs.
    site.pages[0] = siteResultPage(12, {siteDisc(1), siteDisc(2)}, QStringLiteral("searchResultT1B"));
    std::atomic_bool cancel = false;
    // The blanks around the identifier are trimmed before it goes into the URL, as the exact
    // comparison below shows.
    const DiscResults r = SearchWebSite({kRoot, QStringLiteral(" a0000001 "), true}, site.fetcher(), cancel, {});
    ASSERT_EQ(site.asked.size(), 1);
    EXPECT_EQ(site.asked[0].toString(), QStringLiteral("http://site.test/freedb_discid_check.php?discid=a0000001"));
    EXPECT_EQ(r.rsDiscs.size(), 2);
}

// Tables out of order or incomplete never move data onto the wrong disc.
TEST(WebSiteSearch, OddTablesChangeNoEarlierDisc)
{
    // A heading opens a disc and the next identifier table completes it. "aaaaaaaa" comes before
    // any heading and is dropped with its track; "First" takes "bbbbbbbb", so "cccccccc" finds no
    // open disc; a blank heading opens none, which leaves "dddddddd" without one; "Heading only"
    // takes "eeeeeeee". Two discs remain.
    const QByteArray idFirst = "<html><body>"
                               "<table class=\"searchResultT2A\"><tr><th><a>aaaaaaaa</a></th></tr>"
                               "<tr><td>1</td><td>Stray</td><td>1:00</td></tr></table>"
                               "<table class=\"searchResultT1A\"><tr><td><a>First</a></td></tr></table>"
                               "<table class=\"searchResultT2A\"><tr><th><a>bbbbbbbb</a></th></tr>"
                               "<tr><td>1</td><td>One</td></tr>"                       // no length cell
                               "<tr><td>2</td></tr>"                                   // no title either
                               "<tr><td>3</td><td>Three</td><td>405</td></tr></table>" // no ":"
                               "<table class=\"searchResultT2A\"><tr><th><a>cccccccc</a></th></tr>"
                               "<tr><td>1</td><td>Again</td><td>2:00</td></tr></table>"
                               "<table class=\"searchResultT1A\"><tr><td><a>  </a></td></tr></table>"
                               "<table class=\"searchResultT2A\"><tr><th><a>dddddddd</a></th></tr></table>"
                               "<table class=\"searchResultT1A\"><tr><td><a>Heading only</a></td></tr></table>"
                               "<table class=\"searchResultT2A\"><tr><th><a>eeeeeeee</a></th></tr></table>"
                               "</body></html>";
    FakeSite site;
    site.pages[0] = site.pages[1] = idFirst;
    const DiscResults r = keywordSearch(site);
    ASSERT_EQ(r.rsDiscs.size(), 2);
    EXPECT_EQ(r.rsDiscs[0].DiscId, QStringLiteral("bbbbbbbb"));
    const QList<DiscTrackRow> t = r.tracksOf(r.rsDiscs[0].ItemID);
    ASSERT_EQ(t.size(), 3);
    // A missing cell, or a length without a colon, leaves the field empty but keeps the track row.
    // QString() equals an empty string in Qt, so these checks do not tell null from empty.
    EXPECT_EQ(t[0].TrackLen, QString());
    EXPECT_EQ(t[1].TrackName, QString());
    EXPECT_EQ(t[2].TrackLen, QString());
    EXPECT_EQ(r.rsDiscs[1].Title, QStringLiteral("Heading only"));
    EXPECT_EQ(r.rsDiscs[1].DiscId, QStringLiteral("eeeeeeee"));
    EXPECT_TRUE(r.tracksOf(r.rsDiscs[1].ItemID).isEmpty());
    // Counts the rows of the whole result, so tracks of the dropped tables would show up here even
    // if they belonged to no listed disc.
    EXPECT_EQ(r.rsDiscTracks.size(), 3);
}

TEST(WebSiteSearch, ACountPromisingTooManyPagesStopsAtTheFirstEmptyPage)
{
    FakeSite site;
    // The promised count amounts to 200 million pages. Pages 1 and 2 bring one disc each and page
    // 3 is a proper result page with no discs, which ends the loop whatever the count says.
    site.pages[0] = site.pages[1] = siteResultPage(2000000000, {siteDisc(1)});
    site.pages[2] = siteResultPage(2000000000, {siteDisc(2)});
    site.pages[3] = siteResultPage(2000000000, {});
    const DiscResults r = keywordSearch(site);
    EXPECT_EQ(site.pagesAsked(), (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(r.rsDiscs.size(), 2);
}

TEST(WebSiteSearch, PagesThatAreNoResultPagesEndTheSearchWithAReason)
{
    FakeSite notFound;
    notFound.status = 404;
    EXPECT_EQ(keywordSearch(notFound).status,
              QStringLiteral("FreeDbError: 404 The web site did not send the result page."));

    FakeSite empty; // an empty body: no text, no results
    const DiscResults r = keywordSearch(empty);
    EXPECT_TRUE(r.rsDiscs.isEmpty());
    EXPECT_EQ(r.status, QStringLiteral("FreeDB: 0 item(s) found. "));
    // An empty body on the count request ends the search there, without asking for page 1. The
    // page without a results DIV below does have text, so it counts as 0 results and page 1 is
    // still read.
    EXPECT_EQ(empty.asked.size(), 1);

    FakeSite noDiv; // no results DIV: one page
    noDiv.pages[0] = noDiv.pages[1] = "<html><body><p>Nothing here</p><table><tr><td>x</td></tr></table></body></html>";
    EXPECT_TRUE(keywordSearch(noDiv).rsDiscs.isEmpty());
    EXPECT_EQ(noDiv.pagesAsked(), (QList<int>{0, 1}));
}

TEST(WebSiteSearch, ProgressCountsCompletedDiscs)
{
    FakeSite site;
    QList<SiteDisc> discs;
    for (int i = 1; i <= 5; ++i)
        discs.append(siteDisc(i));
    site.pages[0] = site.pages[1] = siteResultPage(5, discs);
    QStringList texts;
    std::atomic_bool cancel = false;
    SearchWebSite({kRoot, QStringLiteral("x"), false}, site.fetcher(), cancel,
                  [&](int, const QString &text) { texts.append(text); });
    // One finished disc out of five is 20%, and the last report must reach 100%.
    EXPECT_TRUE(texts.contains(QStringLiteral("Found 5 items. Progress: 20% (Press Esc to abort).")));
    EXPECT_EQ(texts.last(), QStringLiteral("Found 5 items. Progress: 100% (Press Esc to abort)."));
}

TEST(WebSiteSearch, ACancelKeepsTheDiscsOfEarlierPages)
{
    FakeSite site;
    // A count of 20 gives two result pages, so the requests are 0, 1 and 2, and the third one is
    // page 2.
    site.pages[0] = site.pages[1] = siteResultPage(20, {siteDisc(1)});
    site.pages[2] = siteResultPage(20, {siteDisc(2)});
    std::atomic_bool cancel = false;
    PageFetcher inner = site.fetcher();
    PageFetcher fetch = [&](const QUrl &url) {
        HttpResponse r = inner(url);
        // The flag is set after page 2 has been fetched but before it is handed over. Its disc
        // must therefore be left out, while disc 1 from page 1 stays with both of its tracks.
        if (site.asked.size() == 3)
            cancel = true; // Esc while page 2 loads
        return r;
    };
    const DiscResults r = SearchWebSite({kRoot, QStringLiteral("x"), false}, fetch, cancel, {});
    EXPECT_TRUE(r.cancelled);
    ASSERT_EQ(r.rsDiscs.size(), 1);
    EXPECT_EQ(r.tracksOf(1).size(), 2);
}

TEST(WebSiteSearch, MarkupInTitlesIsPlainText)
{
    FakeSite site;
    SiteDisc d = siteDisc(1);
    // Tags go first and entities are decoded afterwards: the bold text stays without its tags, the
    // script vanishes with its content, and the encoded i tag ends up as literal text in the
    // title.
    d.title = QStringLiteral("Bach &amp; Sons <b>bold</b> <script>alert(1)</script>&lt;i&gt;");
    site.pages[0] = site.pages[1] = siteResultPage(1, {d}, QStringLiteral("searchResultT1B"));
    const DiscResults r = keywordSearch(site);
    ASSERT_EQ(r.rsDiscs.size(), 1);
    EXPECT_EQ(r.rsDiscs[0].Title, QStringLiteral("Bach & Sons bold <i>"));
}

// Words reach the site as words: nothing in them adds or cuts a parameter.
TEST(WebSiteRequest, WordsAreEncoded)
{
    // Each blank becomes a plus, so two blanks give two. Characters with a meaning in a query are
    // percent-encoded, and others go out as their UTF-8 bytes: the two-byte letters in the name
    // become two escapes each.
    const std::pair<const char *, const char *> cases[] = {
        {"bach  suites", "bach++suites"}, {"Bach & Sons", "Bach+%26+Sons"},     {"no#5 100%", "no%235+100%25"},
        {"Dvořák", "Dvo%C5%99%C3%A1k"},   {"a=b&words=c", "a%3Db%26words%3Dc"},
    };
    for (const auto &[text, words] : cases) {
        const QUrl url = WebSearchCountUrl(kRoot, QString::fromUtf8(text));
        const QByteArray q = url.toEncoded(QUrl::FullyEncoded);
        // Comparing through "&allfields=NO" fixes where the words end, so a stray parameter cut
        // out of them would fail here.
        EXPECT_TRUE(
            q.startsWith(QByteArray("http://site.test/freedb_search.php?words=" + QByteArray(words) + "&allfields=NO")))
            << q.toStdString();
        EXPECT_TRUE(q.contains("&cats")) << q.toStdString();
        EXPECT_EQ(WebSearchPageUrl(kRoot, QString::fromUtf8(text), 3).toEncoded().right(7), QByteArray("&page=3"));
    }
}

TEST(WebSiteRequest, TrackLengths)
{
    // Blanks are removed anywhere in the cell and a single-digit minute gets a leading zero.
    // Without a colon the result is empty. The parts are not checked for being numbers: "x:10"
    // passes as "x.10", unpadded.
    const std::pair<const char *, const char *> cases[] = {
        {"4:07", "04.07"}, {"61:30", "61.30"}, {"12:05", "12.05"}, {" 3 : 45 ", "03.45"},
        {"405", ""},       {"", ""},           {"x:10", "x.10"},
    };
    for (const auto &[cell, length] : cases)
        EXPECT_EQ(WebTrackLength(QString::fromLatin1(cell)), QString::fromLatin1(length)) << cell;
}

TEST(WebSiteRequest, ResultCount)
{
    // The class name must match in case, the wording need not. Blanks between digits are skipped,
    // so "1 2" reads as 12; a DIV without a count is passed over for the next one; a number too
    // large for qint32 is capped at 2147483647; anything else gives 0.
    const std::pair<const char *, qint32> cases[] = {
        {"<div class=\"searchFormGlobal\">23 result(s) found displayed</div>", 23},
        {"<div class=\"searchFormGlobal\"> 1 2 RESULT(S) FOUND DISPLAYED</div>", 12},
        {"<div class=\"searchformglobal\">23 result(s) found displayed</div>", 0},
        {"<div class=\"searchFormGlobal\">Search</div><div class=\"searchFormGlobal\">7 result(s) found "
         "displayed</div>",
         7},
        {"<div class=\"searchFormGlobal\">99999999999 result(s) found displayed</div>", 2147483647},
        {"<div class=\"searchFormGlobal\">none result(s) found displayed</div>", 0},
        {"<p>no div at all", 0},
    };
    for (const auto &[html, count] : cases)
        EXPECT_EQ(ReadResultCount(HtmlDocument::parse(html)), count) << html;
}

// The real client against the loopback site: the request targets as sent and the pages read back.
TEST(WebSiteSearchOverHttp, ReadsThePagesTheSiteServes)
{
    test::CddbTestServer site;
    // Added without a page number, this is the answer to the count request. It lists no discs, so
    // all eleven found below must come from pages 1 and 2.
    site.addPage(QStringLiteral("freedb_search.php"), siteResultPage(11, {}));
    QList<SiteDisc> first;
    for (int i = 1; i <= 10; ++i)
        first.append(siteDisc(i));
    site.addPage(QStringLiteral("freedb_search.php"), siteResultPage(11, first), 1);
    site.addPage(QStringLiteral("freedb_search.php"), siteResultPage(11, {siteDisc(11)}), 2);
    std::atomic_bool cancel = false;
    PageFetcher fetch = [](const QUrl &url) { return HttpClient().get(url); };
    const DiscResults r = SearchWebSite({site.root(), QStringLiteral("Bach & Sons"), false}, fetch, cancel, {});
    EXPECT_EQ(r.rsDiscs.size(), 11);
    // One count request plus two result pages, since 11 results do not fit on one page of ten.
    ASSERT_EQ(site.requests.size(), 3);
    EXPECT_TRUE(site.requests[0].target.startsWith("/freedb_search.php?words=Bach+%26+Sons&allfields=NO"))
        << site.requests[0].target.toStdString();
}

} // namespace
