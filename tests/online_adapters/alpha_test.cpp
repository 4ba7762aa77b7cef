/*
 * Checks the Alpha adapter from its text helpers up to complete searches. The static functions are
 * tried on text blocks and on a saved product page, then the searches run against a local server,
 * with site index 9 in the shared state. A title or artist search adds nodes without storing
 * anything, whereas a barcode search that lands on a product page stores the item at once.
 */
#include "adaptertest.h"
#include "online/adapters/clsalpha.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace vl;
using namespace vl::test;

// One item is passed through all the calls, as each block function fills in its own fields.
TEST(AlphaText, Blocks)
{
    ItemRow item;
    // A value may follow its caption on the same line or on the next one; the tab before "NR 7" is
    // trimmed.
    clsAlpha::ParseCodeBlock(QStringLiteral("EAN: 4006408123450\r\n\r\nHersteller-Nr.:\r\n\tNR 7"), item);
    EXPECT_EQ(item.Barcode, QStringLiteral("4006408123450"));
    EXPECT_EQ(item.ProdNbr, QStringLiteral("NR 7"));
    // Blank lines separate the parts: availability, medium, price. The number in front of the
    // medium gives the units, so "2 CD" gives "2".
    clsAlpha::ParseMediumBlock(QStringLiteral("available\r\n\r\n2 CD\r\n\r\n19,99 EUR"), item);
    EXPECT_EQ(item.Support, QStringLiteral("2 CD"));
    EXPECT_EQ(item.Units, QStringLiteral("2"));
    EXPECT_EQ(item.Price, QStringLiteral("19,99 EUR"));
    // A medium without a number means one unit, and it replaces the "2" left by the call before.
    clsAlpha::ParseMediumBlock(QStringLiteral("available\r\n\r\nCD"), item);
    EXPECT_EQ(item.Units, QStringLiteral("1"));
    EXPECT_EQ(clsAlpha::NameBeforeParen(QStringLiteral("Singer One (Sopran)")), QStringLiteral("Singer One"));
    // The folder is made of the last three characters of the page name: item-xyz gives "xyz", and
    // item-abc123 in the next test gives "123".
    EXPECT_EQ(clsAlpha::BuildCoverUrl(QStringLiteral("http://shop.test/item-xyz.html"), QStringLiteral("shop.test")),
              QStringLiteral("http://shop.test/cover/l/xyz/item-xyz.jpg"));
}

TEST(AlphaPages, ProductPage)
{
    const FoundItem f = clsAlpha::ParseDetailPage(
        fixturePage("alpha_product.html", QStringLiteral("http://shop.test/item-abc123.html")),
        QStringLiteral("shop.test"));
    EXPECT_EQ(f.item.Title, QStringLiteral("Messe in h-Moll"));
    EXPECT_EQ(f.item.Barcode, QStringLiteral("4006408123450"));
    EXPECT_EQ(f.item.ProdNbr, QStringLiteral("NR 7"));
    EXPECT_EQ(f.item.Support, QStringLiteral("2 CD"));
    EXPECT_EQ(f.item.Units, QStringLiteral("2"));
    EXPECT_EQ(f.item.Price, QStringLiteral("19,99 EUR"));
    EXPECT_EQ(f.item.Manufacturer, QStringLiteral("North Records"));
    EXPECT_EQ(f.item.ImageUrl, QStringLiteral("http://shop.test/cover/l/123/item-abc123.jpg"));
    // Carl Roth appears twice on purpose: the parser keeps page order and does not remove repeated
    // names.
    EXPECT_EQ(f.artists,
              QStringList({u"Carl Roth"_s, u"Dora Finch"_s, u"Singer One"_s, u"Player Two"_s, u"Carl Roth"_s}));
    ASSERT_EQ(f.tracks.size(), 3);
    EXPECT_EQ(f.tracks[0].TrackLen, QStringLiteral("3:05"));
    // A track without a length leaves the field unset, not empty.
    EXPECT_FALSE(f.tracks[1].TrackLen.has_value());
    EXPECT_EQ(f.tracks[2].Disc, 2);
    EXPECT_EQ(f.tracks[2].TrackNbr, 1);
    EXPECT_EQ(f.tracks[2].TrackName, QStringLiteral("Credo"));

    // Without the anchor no track is read; without its captioned cell no other table gives credits.
    QByteArray bare = fixture("alpha_product.html");
    // Both replacements need these exact bytes in the fixture. If its markup changes they do
    // nothing, and the checks below fail.
    bare.replace("name=\"trackliste\"", "name=\"other\"");
    bare.replace("<td>Komponist:</td>", "<td>Composer</td>");
    const FoundItem b = clsAlpha::ParseDetailPage(
        HtmlPage::fromHtml(bare, "text/html; charset=utf-8", QUrl(u"http://shop.test/item-abc123.html"_s)),
        QStringLiteral("shop.test"));
    EXPECT_TRUE(b.tracks.isEmpty());
    EXPECT_TRUE(b.artists.isEmpty());
    EXPECT_EQ(b.item.Manufacturer, QString(QLatin1String("")));
}

namespace {
struct AlphaSearch : SearchBench
{
    AlphaSearch() : SearchBench({QStringLiteral("alpha")})
    {
        shop.setHost(server.host());
        prepare(shop);
    }
    clsAlpha shop{state};
};
} // namespace

TEST(AlphaSearch, AddressesAndAnswers)
{
    struct Case
    {
        const char *name;
        bool barcode;
        const char *title;
        const char *artist;
        // The server is given the bare path, while target is the full request it records, query
        // included.
        QByteArray path, page, target;
        const char *status;
        int nodes;
        int items;
    };
    // The site's search form, returned in place of a result; it has to count as zero hits and not
    // as an unavailable site.
    const QByteArray advanced = "<html><head><title>ERWEITERTE Suche</title></head><body>Suche</body></html>";
    // The title wins over the artist: in the first case the artist "x" is missing from the
    // request. The artist is used when the title is empty, and then on another path. A product
    // page in answer to a title search counts as one hit.
    const Case cases[] = {
        {"list", false, "Messe in h-Moll", "x", "/search-title", fixture("alpha_list.html"),
         "/search-title?q=Messe%20in%20h-Moll&s=rd&c=101", "Alphamusic: Found 4 items. Done.", 2, 0},
        {"artist only", false, "", "Ensemble Nord", "/search", advanced,
         "/search?q=Ensemble%20Nord&c=101&qt=&x=36&y=11", "Alphamusic: Found 0 item.", 0, 0},
        {"single CD page", false, "Messe", "", "/search-title", fixture("alpha_product.html"),
         "/search-title?q=Messe&s=rd&c=101", "Alphamusic: Found 1 item. Done.", 1, 0},
        {"barcode", true, "", "", "/search-ean", fixture("alpha_product.html"),
         "/search-ean?q=4006408123450&s=rd&c=101", "Alphamusic: Parsing data 100%. Done.", 1, 1},
        {"barcode advanced page", true, "", "", "/search-ean", advanced, "/search-ean?q=4006408123450&s=rd&c=101",
         "Alphamusic: Found 0 item.", 0, 0},
    };
    for (const Case &c : cases) {
        AlphaSearch s;
        s.shop.setBarcodeSearch(c.barcode);
        // Set in every case, so the search flag alone decides whether the barcode is used.
        s.shop.setBarcode(QStringLiteral("4006408123450"));
        s.shop.setTitle(QString::fromUtf8(c.title));
        s.shop.setArtist(QString::fromUtf8(c.artist));
        s.server.setPage(c.path, c.page, "text/html; charset=utf-8");
        s.shop.StartQuery();
        ASSERT_TRUE(s.finished(9)) << c.name;
        EXPECT_EQ(s.server.targets.value(0), c.target) << c.name;
        EXPECT_EQ(s.state.SiteStatus(9), QString::fromLatin1(c.status)) << c.name;
        EXPECT_EQ(s.sink.children.value(QStringLiteral("alpha")).size(), c.nodes) << c.name;
        EXPECT_EQ(s.results->RsItems().size(), c.items) << c.name;
    }
}

// A page with an empty body counts as unavailable, unlike the form page above, which has text and
// means no hits.
TEST(AlphaSearch, UnavailableSiteEndsTheSite)
{
    AlphaSearch s;
    s.shop.setTitle(QStringLiteral("x"));
    s.server.setPage("/search-title", "<html><body></body></html>");
    s.shop.StartQuery();
    ASSERT_TRUE(s.finished(9));
    EXPECT_EQ(s.state.SiteStatus(9), QStringLiteral("Alphamusic unavailable"));
}
