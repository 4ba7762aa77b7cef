// The shops' result lists: a generated page of about 300 KB holding 50 entries, decoded, parsed, its text
// taken and read into entries, per adapter; and a product-search reply of 50 items read whole. The size
// argument shows that the cost grows linearly.
#include "online/adapters/clsabeille.h"
#include "online/adapters/clsallmusic.h"
#include "online/adapters/clsalpha.h"
#include "online/adapters/clsamazon.h"
#include "online/adapters/clsmedieval.h"
#include "online/adapters/clspresto.h"
#include "online/adapters/clstower.h"
#include "online/adapters/htmlsiteadapter.h"

#include <QCoreApplication>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <functional>

namespace {

using Reader = std::function<vl::ListReading(const vl::HtmlPage &)>;

// The template of one shop's generated result page and the parser that reads it. page() fills in
// the placeholders and joins the pieces; readPage() hands the result to the parser.
struct SitePage
{
    const char *name;
    const char *url;
    QByteArray head;  // up to the first entry, "@" standing for the number of entries
    QByteArray entry; // one entry, "#" standing for its number
    QByteArray tail;
    // Has to be callable with the page alone, which is why the table can hold the address of each
    // adapter's ParseResultList.
    Reader read;
    // The default, 1073741824, is far above the sizes measured, so min(entries, cap) is then
    // simply the number of entries. It does not shorten the page, it only lowers what readPage()
    // expects back.
    int cap = 1 << 30; // entries the site reads at most
};

// What a shop's page carries besides its results: menus, teasers and scripts, about 5 KB a block.
QByteArray filler(int blocks)
{
    // The blocks hold links, entities and nested elements like the real entries do, so a parser
    // has to tell them apart from results instead of finding nothing else on the page.
    QByteArray out;
    for (int b = 0; b < blocks; ++b) {
        out += "<div class=\"teaser\"><p>Recommended this week: complete symphonies, historic recordings &amp; "
               "new releases from the early-music labels.</p><div class=\"menu\">";
        // Forty links per block, genre 0 to 39 with counts 100 to 139; they make up most of the
        // block's size.
        for (int i = 0; i < 40; ++i)
            out += "<div><a href=\"/browse/genre" + QByteArray::number(i) + "\">Genre " + QByteArray::number(i)
                 + " &ndash; <span class=\"count\">" + QByteArray::number(100 + i) + "</span> titles</a></div>";
        // The script carries a paragraph tag inside a string, which an HTML reader must keep as
        // script text and not turn into an element.
        out += "</div><script>var t" + QByteArray::number(b) + " = {a: 1, b: \"<p>not text</p>\"};</script></div>\n";
    }
    return out;
}

// Builds the table that main() registers from. To add a shop, give a head, one entry and a tail in
// the markup its parser looks for.
QList<SitePage> sites()
{
    // The values follow the order of the fields in SitePage. Rows that end with the parser keep
    // the default cap; Medieval and Allmusic set it to 15.
    return {
        {"Tower", "http://tower.test/search",
         "<html><head><title>Search</title></head><body><h1>Results</h1><table id=\"mercResults\">",
         "<tr><td><img src=\"/img/#.gif\"></td><td><span>Vol.</span><span>North Records</span>\n"
         "<a href=\"/Classical/Album.aspx?id=#\">La Traviata #</a></td></tr>\n",
         "</table>", &vl::clsTower::ParseResultList},
        {"Abeille", "http://abeille.test/recherche", "<html><body>",
         "<a href=\"/fiche.php?id=#\"><span class=\"achete\">Label : NORTH RECORDS - NR #<br>Acheter</span>"
         "<span>x</span><span>Stabat Mater #</span></a>\n",
         "", &vl::clsAbeille::ParseResultList},
        {"Alpha", "http://alpha.test/suche", "<html><head><title>alphamusic: Alles zu Messe</title></head><body>",
         "<h3><a href=\"/item-a#.html\">Messe #</a></h3>\n", "", &vl::clsAlpha::ParseResultList},
        {"Presto", "http://presto.test/search",
         "<html><head><title>Search results</title></head><body><table class=\"results\">",
         "<tr><td class=\"picCD\"><img src=\"/covers/#.jpg\" alt=\"Cover #\"></td><td class=\"infoCD\">"
         "<h2>Messiah #</h2><p class=\"rCat\">Hyperion - CDA#</p><p class=\"rNoDiscs\">(CD - 2 discs)</p>"
         "<p class=\"rOPrice\"> 12.99 (15.00) </p><p class=\"rArtist\">Anne Smith (soprano) Bach Choir (choir)</p>"
         "<p class=\"rWork\">Messiah, HWV 56</p><p class=\"rWork\">Overture</p></td></tr>\n",
         "</table>", &vl::clsPresto::ParseResultList},
        {"Medieval", "http://medieval.test/emfaq/cds/search",
         "<html><head><title>Search</title></head><body><p>Found @ CDs</p><ul>",
         "<li><b>Cantigas</b> <a href=\"cd#.html\">Cantigas de Santa Maria #</a></li>\n", "</ul>",
         &vl::clsMedieval::ParseResultList, 15},
        {"Allmusic", "http://guide.test/cg/amg.dll?p=amg&sql=2:messe~T2",
         "<html><head><title>Search</title></head><body><table id=\"ExpansionTable1\">"
         "<tr id=\"header\" class=\"visible\"><td>Year</td></tr>",
         "<tr id=\"trlink\" class=\"visible\"><td></td><td></td><td>1901</td><td>Artist #</td><td>"
         "<a href=\"/cg/amg.dll?p=amg&amp;sql=10:W#\">Goldberg Variations #</a></td><td>Classical</td>"
         "<td>North Records [NR#]</td></tr>\n",
         "</table>", &vl::clsAllmusic::ParseResultList, 15},
    };
}

// A page of `entries` entries with a teaser block after every entry and a menu around them.
QByteArray page(const SitePage &site, int entries)
{
    // The count goes into the head before entries and filler are added, so no "@" from those could
    // be replaced. For 50 entries Medieval's head reads "Found 50 CDs".
    QByteArray body = site.head;
    body.replace('@', QByteArray::number(entries));
    for (int i = 0; i < entries; ++i) {
        // replace() changes the array in place, so it works on a copy and the template keeps its
        // "#" for the next entry.
        QByteArray e = site.entry;
        // Numbers run from 0, so entry 7 of Tower links to id=7 and is titled "La Traviata 7". The
        // filler is appended after the replacement and stays as it is.
        body += e.replace('#', QByteArray::number(i)) + filler(1);
    }
    // With 50 entries the page holds 12 + 50 + 12 = 74 filler blocks, which is where nearly all of
    // its size comes from. The fixed 24 blocks also mean that the size does not quite double when
    // the entries do.
    return filler(12) + body + site.tail + filler(12) + "</body></html>";
}

// Times the whole way from bytes to entries for one shop; the size argument is the number of
// entries on the page.
void readPage(benchmark::State &state, const SitePage &site)
{
    const int entries = int(state.range(0));
    // Generated before the loop, so building the page is not part of the measured time.
    const QByteArray bytes = page(site, entries);
    state.counters["KB"] = double(bytes.size()) / 1024.0;
    const QUrl url(QString::fromLatin1(site.url));
    for (auto _ : state) {
        // Decoding and parsing are repeated in every iteration because they belong to the cost
        // being measured. The generated text is plain ASCII, which windows-1252 decodes unchanged.
        const vl::HtmlPage html = vl::HtmlPage::fromHtml(bytes, "text/html; charset=windows-1252", url);
        const vl::ListReading reading = site.read(html);
        // A parser may report what it found as entries or as items, so the two are added up. A
        // page of 50 entries with a cap of 15 passes from 15 on; fewer marks the run as failed, so
        // that a parser that stops early cannot pass for a fast one.
        if (reading.entries.size() + reading.items.size() < std::min(entries, site.cap))
            state.SkipWithError("the generated page was not read in full");
        // Keeps the compiler from dropping the parse because its result is not used.
        benchmark::DoNotOptimize(reading);
    }
}

// A reply of `items` full items, each with its artists, prices, cover and two discs of eight tracks.
QByteArray productReply(int items)
{
    // The total is written from the same number as the items that follow, so the reply is
    // consistent with itself. Nothing is escaped here: added text must not contain bare "&" or
    // "<".
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ItemSearchResponse><Items>"
                     "<Request><IsValid>True</IsValid></Request><TotalResults>"
                   + QByteArray::number(items) + "</TotalResults>";
    for (int i = 0; i < items; ++i) {
        // The item number goes into ASIN, links, EAN and title, which makes the items distinct.
        // The EAN pads it to three digits: item 7 gives 0123456789007, 13 digits, and this holds
        // up to item 999.
        const QByteArray n = QByteArray::number(i);
        xml += "<Item><ASIN>B00" + n + "</ASIN><DetailPageURL>http://shop.test/dp/B00" + n
             + "</DetailPageURL>"
               "<LargeImage><URL>http://images.test/B00"
             + n
             + ".jpg</URL></LargeImage><ItemAttributes>"
               "<Artist>Anna Berg / Carl Dorn (Dirigent)</Artist><Creator Role=\"Performer\">Anna Berg</Creator>"
               "<Binding>Audio CD</Binding><EAN>0123456789"
             + n.rightJustified(3, '0')
             + "</EAN>"
               "<ListPrice><Amount>1999</Amount><FormattedPrice>$19.99</FormattedPrice></ListPrice>"
               "<Manufacturer>North Records</Manufacturer><NumberOfDiscs>2</NumberOfDiscs>"
               "<ReleaseDate>2001-05-01</ReleaseDate><Title>Messe in h-Moll "
             + n
             + "</Title></ItemAttributes>"
               "<OfferSummary><LowestNewPrice><Amount>1599</Amount><FormattedPrice>$15.99</FormattedPrice>"
               "</LowestNewPrice></OfferSummary><Tracks>";
        // Track numbers start again at 1 on the second disc, so a track is identified by disc and
        // number together. Each item has 16 tracks, a reply of 50 items 800.
        for (int d = 1; d <= 2; ++d) {
            xml += "<Disc Number=\"" + QByteArray::number(d) + "\">";
            for (int t = 1; t <= 8; ++t)
                xml += "<Track Number=\"" + QByteArray::number(t) + "\">Kyrie eleison, part " + QByteArray::number(t)
                     + "</Track>";
            xml += "</Disc>";
        }
        xml += "</Tracks></Item>\n";
    }
    return xml + "</Items></ItemSearchResponse>";
}

// The counterpart of readPage() for the XML reply: the text is generated once outside the loop,
// and each iteration parses it from the start.
void BM_ReadProductReply(benchmark::State &state)
{
    const int items = int(state.range(0));
    const QByteArray xml = productReply(items);
    state.counters["KB"] = double(xml.size()) / 1024.0;
    for (auto _ : state) {
        const vl::AmazonReply reply = vl::clsAmazon::ParseItemsXml(xml);
        // Compared for equality, so an item read twice fails the run just as a lost one does.
        if (reply.items.size() != items)
            state.SkipWithError("the generated reply was not read in full");
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(BM_ReadProductReply)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The registered lambdas hold references to the elements, so the table must stay alive and
    // unchanged until the benchmarks have run.
    static const QList<SitePage> table = sites();
    // One benchmark per shop, named for example BM_ReadList/Tower/50. They are registered at run
    // time because the names come from the table, and this has to happen before
    // RunSpecifiedBenchmarks() picks what to run.
    for (const SitePage &site : table)
        benchmark::RegisterBenchmark((std::string("BM_ReadList/") + site.name).c_str(),
                                     [&site](benchmark::State &s) { readPage(s, site); })
            ->Arg(25)
            ->Arg(50)
            ->Arg(100)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
