/*
 * Tests how the composer search and the list of works are read from the guide's pages. The first
 * group calls the address builder, page parsers and progress function directly on small HTML
 * pieces; the AllmusicWorklist group runs clsAllmusic against a local WorklistSite server. There a
 * search has to succeed first, because GetWorks takes an index into the composers that the search
 * found. The fetch then asks for page after page, adds rows to Works(), reports progress, and ends
 * through a callback whose note is empty unless something went wrong.
 */
#include "online/adapters/clsallmusic.h"
#include "online/adapters/worklistpages.h"
#include "online_adapters/worklistsite.h"
#include "platform/html/htmldocument.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vl {
namespace {

using test::composerRow;
using test::guidePage;
using test::pagingRow;
using test::workRow;

const QUrl kBase(QStringLiteral("http://guide.test/"));
const QUrl kSearchPage(QStringLiteral("http://guide.test/cg/amg.dll?p=amg&sql=1:bach~C"));

TEST(WorklistPages, ComposerSearchAddressEncodesTheName)
{
    EXPECT_EQ(ComposerSearchUrl(kBase, QStringLiteral("Johann Sebastian Bach")).toString(QUrl::FullyEncoded),
              QStringLiteral("http://guide.test/cg/amg.dll?p=amg&sql=1:Johann%20Sebastian%20Bach~C"));
    // "&" and "#" stay part of the name instead of adding parameters or a fragment.
    const QUrl odd = ComposerSearchUrl(kBase, QStringLiteral("A&B #1/2"));
    // The slash is encoded as %2F as well, and the closing ~C stays outside the encoded name.
    EXPECT_EQ(odd.toString(QUrl::FullyEncoded),
              QStringLiteral("http://guide.test/cg/amg.dll?p=amg&sql=1:A%26B%20%231%2F2~C"));
    EXPECT_TRUE(odd.fragment().isEmpty());
}

TEST(WorklistPages, ComposersKeptAreTheClassicalOnesWithALinkOnTheSite)
{
    struct Case
    {
        const char *name;
        QByteArray rows;
        QStringList displays;
        QStringList links;
    };
    // A row is kept if its id and class match, its genre is exactly "Classical", it has five cells
    // and its link leads to the site's host. The display text is name and dates joined by two
    // blanks. The short row has a link and the genre but lacks the fifth cell for the dates, so it
    // is dropped while the row after it still counts. In the last case GUIDE.test is accepted as
    // the same host and comes back in lower case.
    const Case cases[] = {
        {"classical row kept, name and dates",
         composerRow(u"Johann Sebastian Bach"_s, u"/cg/amg.dll?p=amg&sql=41:1"_s, u"Classical"_s, u"1685 - 1750"_s),
         {u"Johann Sebastian Bach  1685 - 1750"_s},
         {u"http://guide.test/cg/amg.dll?p=amg&sql=41:1"_s}},
        {"empty dates give the name alone",
         composerRow(u"Anonymous"_s, u"/a"_s, u"Classical"_s, u""_s),
         {u"Anonymous"_s},
         {u"http://guide.test/a"_s}},
        {"genre compared exactly",
         composerRow(u"Bach Jazz"_s, u"/b"_s, u"classical"_s, u""_s) + composerRow(u"X"_s, u"/x"_s, u"Jazz"_s, u""_s),
         {},
         {}},
        {"other id or class passed over",
         composerRow(u"A"_s, u"/a"_s, u"Classical"_s, u""_s, u"other"_s)
             + composerRow(u"B"_s, u"/b"_s, u"Classical"_s, u""_s, u"trlink"_s, u"hidden"_s),
         {},
         {}},
        {"row short of cells skipped",
         "<tr id=\"trlink\" class=\"visible\"><td></td><td></td><td><a "
         "href=\"/s\">Short</a></td><td>Classical</td></tr>"
             + composerRow(u"Next"_s, u"/n"_s, u"Classical"_s, u"1900"_s),
         {u"Next  1900"_s},
         {u"http://guide.test/n"_s}},
        {"row without a link skipped",
         "<tr id=\"trlink\" class=\"visible\"><td></td><td></td><td>No link</td><td>Classical</td><td></td></tr>",
         {},
         {}},
        {"links off the site or to other schemes dropped",
         composerRow(u"Off"_s, u"http://elsewhere.test/x"_s, u"Classical"_s, u""_s)
             + composerRow(u"Js"_s, u"javascript:alert(1)"_s, u"Classical"_s, u""_s)
             + composerRow(u"File"_s, u"file:///etc/passwd"_s, u"Classical"_s, u""_s)
             + composerRow(u"On"_s, u"http://GUIDE.test/ok"_s, u"Classical"_s, u""_s),
         {u"On"_s},
         {u"http://guide.test/ok"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<ComposerEntry> found =
            ParseComposerPage(HtmlDocument::parse(guidePage(c.rows)), kSearchPage, kBase);
        QStringList displays, links;
        for (const ComposerEntry &e : found) {
            displays << e.display;
            links << e.link.toString();
        }
        EXPECT_EQ(displays, c.displays);
        EXPECT_EQ(links, c.links);
    }
    EXPECT_TRUE(
        ParseComposerPage(HtmlDocument::parse("<html><body>nothing</body></html>"), kSearchPage, kBase).isEmpty());
    // No bytes at all are handled like a page without composers.
    EXPECT_TRUE(ParseComposerPage(HtmlDocument::parse(QByteArray()), kSearchPage, kBase).isEmpty());
}

TEST(WorklistPages, PageCountComesFromTheSecondToLastPagingLink)
{
    // The last link normally reads "Next", so the number is taken from the one before it; a single
    // link is used itself. No link, or a text that is no number, gives 0. 99999999999 does not fit
    // a qint32 and is held at its maximum of 2147483647.
    const struct
    {
        QByteArray html;
        qint32 count;
    } cases[] = {
        {guidePage({}), 0},
        {guidePage({}, pagingRow(8)), 8},
        {guidePage({}, "<div class=\"PagingRow\"><a href=\"#\">1</a></div>"), 1},
        {guidePage({}, "<div class=\"PagingRow\"></div>"), 0},
        {guidePage({}, "<div class=\"PagingRow\"><a>first</a><a>last</a></div>"), 0},
        {guidePage({}, "<div class=\"PagingRow\"><a>  12</a><a>Next</a></div>"), 12},
        {guidePage({}, "<div class=\"PagingRow\"><a>99999999999</a><a>Next</a></div>"), 2147483647},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WorksPageCount(HtmlDocument::parse(c.html)), c.count) << c.html.toStdString();
}

TEST(WorklistPages, WorkRowsAreReadInPageOrderAndShortRowsSkipped)
{
    // Five rows are served and three expected: the one with two cells and the one of class hidden
    // are skipped, values are trimmed, and the repeated work is kept twice. workRow takes the year
    // first, whereas WorklistRow starts with the title.
    const QByteArray rows = workRow(u"1741"_s, u"Goldberg Variations"_s, u"Keyboard"_s, u"Keyboard"_s)
                          + "<tr class=\"visible\"><td>1</td><td>short</td></tr>"
                          + workRow(u" 1749 "_s, u"  Mass in B minor "_s, u""_s, u"Choral"_s)
                          + "<tr class=\"hidden\"><td>a</td><td>b</td><td>c</td><td>d</td></tr>"
                          + workRow(u"1741"_s, u"Goldberg Variations"_s, u"Keyboard"_s, u"Keyboard"_s);
    const QList<WorklistRow> works = ParseWorksPage(HtmlDocument::parse(guidePage(rows)));
    const QList<WorklistRow> expected{{u"Goldberg Variations"_s, u"1741"_s, u"Keyboard"_s, u"Keyboard"_s},
                                      {u"Mass in B minor"_s, u"1749"_s, u""_s, u"Choral"_s},
                                      {u"Goldberg Variations"_s, u"1741"_s, u"Keyboard"_s, u"Keyboard"_s}};
    EXPECT_EQ(works, expected);
}

TEST(WorklistPages, ProgressRoundsHalvesToEven)
{
    // Entry p - 1 belongs to page p. Halves go to the even neighbour: 3 of 8 is 37.5 and gives 38,
    // 5 of 8 is 62.5 and gives 62. The first entry repeats the 25 of page 2, since the fetch
    // reports that same value for page 1.
    const qint32 eight[] = {25, 25, 38, 50, 62, 75, 88, 100};
    EXPECT_EQ(WorklistPercent(2, 8), eight[0]);
    for (int p = 2; p <= 8; ++p)
        EXPECT_EQ(WorklistPercent(p, 8), eight[p - 1]);
    EXPECT_EQ(WorklistPercent(2, 3), 67);
    EXPECT_EQ(WorklistPercent(3, 10), 30);
}

// The fetch against the guide on the loopback interface.
class AllmusicWorklist : public ::testing::Test
{
protected:
    void SetUp() override
    {
        site.setHost(server.host());
        // Shorter than the waits of 10000 and 15000 ms below, so a page that hangs ends by this
        // limit before the helper gives up.
        site.setPageTimeout(3000);
    }

    // The address of a composer's works without the page part; page p is asked for as this text
    // followed by ~p~T2BB.
    QByteArray composerLinkTarget(int id) const { return "/cg/amg.dll?p=amg&sql=11:" + QByteArray::number(id); }

    void serveComposers()
    {
        // Three composers, but the middle one is Jazz and is filtered out. The list therefore has
        // index 0 for id 1 and index 1 for id 3, and index 2 is already outside it.
        server.addPage(
            "/cg/amg.dll?p=amg&sql=1:Bach~C",
            guidePage(composerRow(u"Johann Sebastian Bach"_s, QString::fromUtf8(composerLinkTarget(1)), u"Classical"_s,
                                  u"1685 - 1750"_s)
                      + composerRow(u"Bach Trio"_s, QString::fromUtf8(composerLinkTarget(2)), u"Jazz"_s, u""_s)
                      + composerRow(u"Carl Philipp Emanuel Bach"_s, QString::fromUtf8(composerLinkTarget(3)),
                                    u"Classical"_s, u"1714 - 1788"_s)));
    }

    // pages pages of `perPage` works each for composer 1.
    void serveWorks(int pages, int perPage = 3)
    {
        for (int p = 1; p <= pages; ++p) {
            QByteArray rows;
            for (int i = 0; i < perPage; ++i)
                rows += workRow(u"17"_s + QString::number(p), QStringLiteral("Work p%1 n%2").arg(p).arg(i),
                                u"Cantatas"_s, u"Vocal"_s);
            // A single page is served without a paging row, as its absence has to be understood as
            // one page.
            server.addPage(composerLinkTarget(1) + "~" + QByteArray::number(p) + "~T2BB",
                           guidePage(rows, pages > 1 ? pagingRow(pages) : QByteArray()));
        }
    }

    // Returns false both when the search refuses to start and when it does not end within ten
    // seconds. A search that ends with an error still returns true and hands over its text through
    // error.
    bool searchFor(const QString &name, qint32 *count = nullptr, QString *error = nullptr)
    {
        bool ended = false;
        const bool started = site.SearchComposer(name, [&](qint32 n, const QString &e) {
            ended = true;
            if (count)
                *count = n;
            if (error)
                *error = e;
        });
        if (!started)
            return false;
        return QTest::qWaitFor([&] { return ended; }, 10000);
    }

    // Fetches composer `index`; onStart runs once the fetch is under way.
    QString fetch(qint32 index, QList<qint32> *percents = nullptr, const std::function<void()> &onStart = {})
    {
        bool ended = false;
        QString note;
        // EXPECT instead of ASSERT, because gtest's ASSERT macros return without a value and
        // cannot be used in a function that returns a QString.
        EXPECT_TRUE(site.GetWorks(
            index,
            [&](qint32 p) {
                if (percents)
                    percents->append(p);
            },
            [&](const QString &n) {
                ended = true;
                note = n;
            }));
        // Called before the wait below, so it has to run the event loop itself if it needs the
        // fetch to advance.
        if (onStart)
            onStart();
        EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }, 15000));
        return note;
    }

    test::WorklistSite server;
    SearchState state;
    // Declared last and so destroyed first, while the state it refers to and the server still
    // exist.
    clsAllmusic site{state};
};

TEST_F(AllmusicWorklist, SearchKeepsTheClassicalComposersInPageOrder)
{
    serveComposers();
    qint32 count = -1;
    QString error;
    ASSERT_TRUE(searchFor(QStringLiteral("Bach"), &count, &error));
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(site.ComposersList(),
              QStringList({u"Johann Sebastian Bach  1685 - 1750"_s, u"Carl Philipp Emanuel Bach  1714 - 1788"_s}));
}

TEST_F(AllmusicWorklist, NothingFoundAndSiteDownEndWithoutComposers)
{
    qint32 count = -1;
    QString error;
    // No page is registered for this name yet. The search still ends through its callback, with a
    // count of 0 and the reason in error.
    ASSERT_TRUE(searchFor(QStringLiteral("Nobody"), &count, &error)); // a 404 page
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(site.ComposersList().isEmpty());
    EXPECT_TRUE(error.contains(QStringLiteral("404"))) << error.toStdString();

    // Same name, now with a real page: nothing found is a result and not an error, so the text
    // from the search before must be replaced by an empty one.
    server.addPage("/cg/amg.dll?p=amg&sql=1:Nobody~C", "<html><body><p>No results</p></body></html>");
    ASSERT_TRUE(searchFor(QStringLiteral("Nobody"), &count, &error));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(error.isEmpty());

    // No one listening on the port.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();
    site.setHost(QStringLiteral("127.0.0.1:%1").arg(port));
    ASSERT_TRUE(searchFor(QStringLiteral("Bach"), &count, &error));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(error.startsWith(QStringLiteral("Allmusic: the site cannot be reached"))) << error.toStdString();

    site.setHost({});
    // Without a host the search does not start, so there is no callback to wait for.
    EXPECT_FALSE(site.SearchComposer(QStringLiteral("Bach"), {}));
}

TEST_F(AllmusicWorklist, AllPagesAreReadWithProgress)
{
    serveComposers();
    serveWorks(10);
    ASSERT_TRUE(searchFor(QStringLiteral("Bach")));
    QList<qint32> percents;
    EXPECT_TRUE(fetch(0, &percents).isEmpty());
    EXPECT_EQ(site.Works().size(), 30);
    EXPECT_EQ(site.Works().first().Title, QStringLiteral("Work p1 n0"));
    EXPECT_EQ(site.Works().last().Title, QStringLiteral("Work p10 n2"));
    // One value per page. Page 1 already reports 20, the same as page 2; from there on it is the
    // page's share of ten.
    EXPECT_EQ(percents, QList<qint32>({20, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    EXPECT_EQ(server.requests.count(QByteArray(composerLinkTarget(1) + "~10~T2BB")), 1);
}

TEST_F(AllmusicWorklist, OnePageWithoutPagingRowIsComplete)
{
    serveComposers();
    serveWorks(1, 5);
    ASSERT_TRUE(searchFor(QStringLiteral("Bach")));
    QList<qint32> percents;
    fetch(0, &percents);
    EXPECT_EQ(site.Works().size(), 5);
    // Without a paging row the page count reads as 0, and the fetch must still finish at 100 after
    // its one page.
    EXPECT_EQ(percents, QList<qint32>({100}));
}

TEST_F(AllmusicWorklist, EscOnPageFourKeepsPagesOneToThreeAndAsksNoFurther)
{
    serveComposers();
    serveWorks(10);
    server.hang(composerLinkTarget(1) + "~4~T2BB");
    ASSERT_TRUE(searchFor(QStringLiteral("Bach")));
    QList<qint32> percents;
    // Cancelling waits until page 4 has been requested. By then pages 1 to 3 have been read, which
    // makes the result exact: 3 pages of 3 works are 9 rows, and 3 of 10 pages are 30 percent.
    const QString note = fetch(0, &percents, [&] {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return server.requests.contains(QByteArray(composerLinkTarget(1) + "~4~T2BB")); }, 10000));
        site.CancelWorklist();
    });
    // Cancelling is not a failure, so no reason is given.
    EXPECT_TRUE(note.isEmpty());
    EXPECT_EQ(site.Works().size(), 9);
    EXPECT_EQ(percents.last(), 30);
    EXPECT_FALSE(server.requests.contains(QByteArray(composerLinkTarget(1) + "~5~T2BB")));
}

TEST_F(AllmusicWorklist, APageThatFailsEndsTheFetchWithItsReasonKeepingEarlierRows)
{
    serveComposers();
    // Pages 1 and 3 only: page 2 answers 404.
    serveWorks(3);
    test::WorklistSite gap;
    // From here the adapter talks to gap; the search below has to run after this so that its
    // composer links point there.
    site.setHost(gap.host());
    gap.addPage("/cg/amg.dll?p=amg&sql=1:Bach~C",
                guidePage(composerRow(u"Johann Sebastian Bach"_s, QString::fromUtf8(composerLinkTarget(1)),
                                      u"Classical"_s, u""_s)));
    gap.addPage(composerLinkTarget(1) + "~1~T2BB", guidePage(workRow(u"1"_s, u"One"_s, u"a"_s, u"b"_s), pagingRow(3)));
    gap.addPage(composerLinkTarget(1) + "~3~T2BB",
                guidePage(workRow(u"3"_s, u"Three"_s, u"a"_s, u"b"_s), pagingRow(3)));
    ASSERT_TRUE(searchFor(QStringLiteral("Bach")));
    const QString note = fetch(0);
    EXPECT_TRUE(note.contains(QStringLiteral("404"))) << note.toStdString();
    EXPECT_EQ(site.Works(), QList<WorklistRow>({{u"One"_s, u"1"_s, u"a"_s, u"b"_s}}));
    // The fetch stops at the failed page and does not skip ahead to page 3, although that one
    // exists.
    EXPECT_FALSE(gap.requests.contains(QByteArray(composerLinkTarget(1) + "~3~T2BB")));

    // Broken or empty markup holds no rows but is no failure.
    gap.addPage(composerLinkTarget(1) + "~2~T2BB", "<html><table id=\"ExpansionTable1\"><tr class=\"visible\"><td>");
    // The composers found before are still valid, so the same index can be fetched again. Page 2
    // now exists but its row has no complete cells, and reading goes on to page 3. "One" appears
    // once in the result because a new fetch starts with an empty list.
    EXPECT_TRUE(fetch(0).isEmpty());
    EXPECT_EQ(site.Works(),
              QList<WorklistRow>({{u"One"_s, u"1"_s, u"a"_s, u"b"_s}, {u"Three"_s, u"3"_s, u"a"_s, u"b"_s}}));
}

TEST_F(AllmusicWorklist, AHostilePageCountReadsPageOneAndSaysTheRestWasRefused)
{
    serveComposers();
    server.addPage(composerLinkTarget(1) + "~1~T2BB",
                   guidePage(workRow(u"1700"_s, u"Only"_s, u"A"_s, u"B"_s),
                             "<div class=\"PagingRow\"><a>5000000</a><a>Next</a></div>"));
    ASSERT_TRUE(searchFor(QStringLiteral("Bach")));
    // The page count of 5000000 is refused, yet the fetch keeps the row of page 1 and names the
    // refused number in its note.
    const QString note = fetch(0);
    EXPECT_EQ(site.Works().size(), 1);
    EXPECT_TRUE(note.contains(QStringLiteral("5000000"))) << note.toStdString();
    EXPECT_FALSE(server.requests.contains(QByteArray(composerLinkTarget(1) + "~2~T2BB")));
}

TEST_F(AllmusicWorklist, AnIndexOutsideTheListDoesNothing)
{
    // Before any search the composer list is empty, so even index 0 is outside it.
    EXPECT_FALSE(site.GetWorks(0, {}, {}));
    serveComposers();
    serveWorks(1);
    ASSERT_TRUE(searchFor(QStringLiteral("Bach")));
    fetch(0);
    ASSERT_EQ(site.Works().size(), 3);
    // Two composers were kept, so 2 is the first index past the end. A refused call must also
    // leave the works of the earlier fetch in place.
    for (const qint32 index : {-1, 2, 1000})
        EXPECT_FALSE(site.GetWorks(index, {}, {})) << index;
    EXPECT_EQ(site.Works().size(), 3);
}

TEST_F(AllmusicWorklist, DestroyingTheSiteDuringAFetchEndsIt)
{
    serveComposers();
    serveWorks(3);
    server.hang(composerLinkTarget(1) + "~2~T2BB");
    // Declared before the adapter so that it outlives it; the adapter is held by pointer so the
    // test can destroy it in the middle of a fetch.
    SearchState localState;
    auto local = std::make_unique<clsAllmusic>(localState);
    local->setHost(server.host());
    bool searched = false;
    ASSERT_TRUE(local->SearchComposer(QStringLiteral("Bach"), [&](qint32, const QString &) { searched = true; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return searched; }, 10000));
    bool ended = false;
    ASSERT_TRUE(local->GetWorks(0, {}, [&](const QString &) { ended = true; }));
    // Page 2 hangs, so once its request has arrived the fetch is certain to be under way when the
    // adapter is destroyed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.contains(QByteArray(composerLinkTarget(1) + "~2~T2BB")); },
                                10000));
    local.reset();
    // Gives events still queued a chance to run; a callback that survived the adapter would set
    // ended here.
    QCoreApplication::processEvents();
    EXPECT_FALSE(ended);
}

} // namespace
} // namespace vl
