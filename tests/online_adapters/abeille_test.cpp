/*
 * Checks the clsAbeille shop adapter at two levels. The first tests pass text lines and stored
 * HTML pages straight to its static parsers. The others run whole queries against a loopback
 * server, waiting for the site to reach its finished state before they look at the request sent,
 * the log, the result set and the nodes in the result tree.
 */
#include "adaptertest.h"
#include "online/adapters/clsabeille.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace vl;
using namespace vl::test;

TEST(AbeilleText, LabelLineReferenceLineAndPerformers)
{
    // The label is cut at " - " into name and number, the capitals are turned into "North
    // Records", and the text after the line break is dropped.
    EXPECT_EQ(clsAbeille::SplitLabelLine(QStringLiteral("Label : NORTH RECORDS - NR 12\r\nmore")),
              QStringList({u"North Records"_s, u"NR 12"_s}));

    struct Ref
    {
        QString text, prodNbr, barcode, units, support;
    };
    // Number and barcode are read from every line, but the third part counts only in the first
    // row, where "2 CD" gives units 2 and support CD. "1 DVD" leaves both empty, as does a line
    // without a third part.
    const Ref refs[] = {
        {QStringLiteral("Référence : NR 12 - 3760000000001 - 2 CD"), u"NR 12"_s, u"3760000000001"_s, u"2"_s, u"CD"_s},
        {QStringLiteral("Référence : NR 12 - 3760000000001 - 1 DVD"), u"NR 12"_s, u"3760000000001"_s, u""_s, u""_s},
        {QStringLiteral("Référence : NR 12 - 3760000000001"), u"NR 12"_s, u"3760000000001"_s, u""_s, u""_s},
    };
    for (const Ref &r : refs) {
        ItemRow item;
        item.Units = item.Support = QString(QLatin1String(""));
        clsAbeille::ParseReferenceLine(QStringLiteral("Référence : "), r.text, item);
        EXPECT_EQ(item.ProdNbr, r.prodNbr) << r.text.toStdString();
        EXPECT_EQ(item.Barcode, r.barcode);
        EXPECT_EQ(item.Units, r.units);
        EXPECT_EQ(item.Support, r.support);
    }

    QStringList artists;
    // "&" separates the performers, and what follows the comma, a voice or an instrument, is
    // dropped.
    clsAbeille::ParsePerformerLines(QStringLiteral("Singer One, soprano & Player Two, viole"), artists);
    EXPECT_EQ(artists, QStringList({u"Singer One"_s, u"Player Two"_s}));
    // A second call appends rather than overwrites.
    clsAbeille::ParsePerformerLines(QStringLiteral("(Dir. Karl Weber)"), artists);
    // The brackets and the "Dir." prefix are removed, so only the conductor's name joins the list.
    EXPECT_EQ(artists, QStringList({u"Singer One"_s, u"Player Two"_s, u"Karl Weber"_s}));
}

TEST(AbeillePages, ProductPage)
{
    const FoundItem f = clsAbeille::ParseDetailPage(
        fixturePage("abeille_product.html", u"http://shop.test/fiche.php"_s), QStringLiteral("shop.test"));
    EXPECT_EQ(f.item.Title, QStringLiteral("Stabat Mater Pergolesi"));
    EXPECT_EQ(f.item.Manufacturer, QStringLiteral("North Records"));
    EXPECT_EQ(f.item.Price, QStringLiteral("15,99 €"));
    EXPECT_EQ(f.item.ProdNbr, QStringLiteral("NR 12"));
    EXPECT_EQ(f.item.Barcode, QStringLiteral("3760000000001"));
    EXPECT_EQ(f.item.Units, QStringLiteral("2"));
    EXPECT_EQ(f.item.Support, QStringLiteral("CD"));
    EXPECT_EQ(f.item.ReleaseDate, QString(QLatin1String("")));
    // The picture address is expected in full, on the host passed to the parser.
    EXPECT_EQ(f.item.ImageUrl, QStringLiteral("http://shop.test/images/references/nr12.jpg"));
    // Both performer spans count; repeated names once; the paragraphs are not read.
    EXPECT_EQ(f.artists, QStringList({u"Singer One"_s, u"Player Two"_s, u"Ensemble Nord"_s}));
    EXPECT_TRUE(f.tracks.isEmpty());

    const FoundItem p =
        clsAbeille::ParseDetailPage(fixturePage("abeille_product_paragraphs.html"), QStringLiteral("shop.test"));
    EXPECT_EQ(p.artists, QStringList({u"Singer One"_s, u"Player Two"_s}));
    EXPECT_EQ(p.item.Units, QString(QLatin1String("")));
}

namespace {
// One search set-up per test. The state lives in the base class, so it exists before shop takes it
// and outlives it.
struct AbeilleSearch : SearchBench
{
    AbeilleSearch() : SearchBench({QStringLiteral("abeille")})
    {
        // The adapter has to point at the loopback server before any query starts; prepare() then
        // connects the result tree and result set and marks the site as running.
        shop.setHost(server.host());
        prepare(shop);
    }
    clsAbeille shop{state};
};
} // namespace

TEST(AbeilleSearch, WordsSearchListsProducts)
{
    AbeilleSearch s;
    s.shop.setTitle(QStringLiteral("Stabat Mater"));
    s.shop.setArtist(QStringLiteral("Ensemble Nord"));
    s.server.setPage("/result.php", fixture("abeille_list.html"));
    s.shop.StartQuery();
    // The query runs asynchronously, and finished() pumps the event loop until site 7 is done or
    // the wait times out. Nothing below may be read before that.
    ASSERT_TRUE(s.finished(7));
    // Title and artist are joined into a single search phrase, with the spaces sent as "+".
    EXPECT_EQ(s.server.targets.value(0), "/result.php?mots=Stabat+Mater+Ensemble+Nord&max=10");
    EXPECT_EQ(s.state.SiteStatus(7), QStringLiteral("Abeillemusique: Found 3 items. Done."));
    const auto nodes = s.sink.children.value(QStringLiteral("abeille"));
    ASSERT_EQ(nodes.size(), 3);
    EXPECT_EQ(nodes[0].text, QStringLiteral("Stabat Mater (North Records)"));
    EXPECT_EQ(nodes[1].text, QStringLiteral("Requiem (Sud Classics)"));
    // A listed product keeps its detail page address as the tag, since its details have not been
    // loaded yet.
    EXPECT_EQ(nodes[2].tag, s.server.root() + QStringLiteral("fiche.php?id=3"));
}

TEST(AbeilleSearch, BarcodeSearchStoresTheProductAtOnce)
{
    AbeilleSearch s;
    s.shop.setBarcodeSearch(true);
    s.shop.setBarcode(QStringLiteral("3760000000001"));
    // For a barcode, the result address answers with the product page itself, so the item can be
    // stored without a second request.
    s.server.setPage("/result.php", fixture("abeille_product.html"), "text/html; charset=utf-8");
    s.shop.StartQuery();
    ASSERT_TRUE(s.finished(7));
    EXPECT_EQ(s.server.targets.value(0), "/result.php?cab=3760000000001");
    EXPECT_EQ(s.logLines(), QStringList({u"Querying Abeillemusique...."_s, u"Abeillemusique: Found 1 item."_s,
                                         u"Abeillemusique: Done."_s}));
    EXPECT_EQ(s.state.SiteFound(7), 100);
    const auto nodes = s.sink.children.value(QStringLiteral("abeille"));
    ASSERT_EQ(nodes.size(), 1);
    // The tag is now the id of the stored item rather than an address; the same id 1 finds its
    // three artists in the result set.
    EXPECT_EQ(nodes[0].tag, QStringLiteral("1"));
    EXPECT_EQ(nodes[0].image, QStringLiteral("CDA"));
    EXPECT_EQ(s.results->artistsOf(1).size(), 3);
}

TEST(AbeilleSearch, BarcodeNotFoundOrEscStoresNothing)
{
    struct Case
    {
        const char *name;
        bool redirectToNotFound;
        bool esc;
        const char *status;
    };
    // The two cases end with different statuses: a redirect to the NotFound address reports 0
    // items, while a pending Esc reports only "Done." even though the server offers a valid
    // product page.
    for (const Case &c : {Case{"not found", true, false, "Abeillemusique: Found 0 item."},
                          Case{"esc pending", false, true, "Abeillemusique: Done."}}) {
        AbeilleSearch s;
        s.shop.setBarcodeSearch(true);
        // Contains characters that have a meaning in a query string. They must arrive encoded as
        // "123%20%26%20x%3D1", otherwise "x=1" would become a parameter of its own.
        s.shop.setBarcode(QStringLiteral("123 & x=1"));
        if (c.redirectToNotFound) {
            s.server.setRedirect("/result.php", "/search.php?NotFound=1");
            s.server.setPage("/search.php", "<html><body>Nothing</body></html>");
        } else {
            s.server.setPage("/result.php", fixture("abeille_product.html"));
        }
        // Set before the query starts. The request still goes out, as the target check shows, but
        // its answer must not be stored.
        s.state.setSearchAbort(c.esc);
        s.shop.StartQuery();
        ASSERT_TRUE(s.finished(7)) << c.name;
        EXPECT_EQ(s.server.targets.value(0), "/result.php?cab=123%20%26%20x%3D1") << c.name;
        EXPECT_EQ(s.state.SiteStatus(7), QString::fromLatin1(c.status)) << c.name;
        EXPECT_TRUE(s.results->RsItems().isEmpty()) << c.name;
        EXPECT_TRUE(s.sink.children.value(QStringLiteral("abeille")).isEmpty()) << c.name;
    }
}
