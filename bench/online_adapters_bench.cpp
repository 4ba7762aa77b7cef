// The shops' result lists: a generated page of about 300 KB holding 50 entries, decoded, parsed, its text
// taken and read into entries, per adapter; the size argument shows that the cost grows linearly.
#include "online/adapters/clsabeille.h"
#include "online/adapters/clsalpha.h"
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

struct SitePage
{
    const char *name;
    const char *url;
    QByteArray head;  // up to the first entry, "@" standing for the number of entries
    QByteArray entry; // one entry, "#" standing for its number
    QByteArray tail;
    Reader read;
    int cap = 1 << 30; // entries the site reads at most
};

// What a shop's page carries besides its results: menus, teasers and scripts, about 5 KB a block.
QByteArray filler(int blocks)
{
    QByteArray out;
    for (int b = 0; b < blocks; ++b) {
        out += "<div class=\"teaser\"><p>Recommended this week: complete symphonies, historic recordings &amp; "
               "new releases from the early-music labels.</p><div class=\"menu\">";
        for (int i = 0; i < 40; ++i)
            out += "<div><a href=\"/browse/genre" + QByteArray::number(i) + "\">Genre " + QByteArray::number(i)
                   + " &ndash; <span class=\"count\">" + QByteArray::number(100 + i) + "</span> titles</a></div>";
        out += "</div><script>var t" + QByteArray::number(b) + " = {a: 1, b: \"<p>not text</p>\"};</script></div>\n";
    }
    return out;
}

QList<SitePage> sites()
{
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
        {"Alpha", "http://alpha.test/suche",
         "<html><head><title>alphamusic: Alles zu Messe</title></head><body>",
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
    };
}

// A page of `entries` entries with a teaser block after every entry and a menu around them.
QByteArray page(const SitePage &site, int entries)
{
    QByteArray body = site.head;
    body.replace('@', QByteArray::number(entries));
    for (int i = 0; i < entries; ++i) {
        QByteArray e = site.entry;
        body += e.replace('#', QByteArray::number(i)) + filler(1);
    }
    return filler(12) + body + site.tail + filler(12) + "</body></html>";
}

void readPage(benchmark::State &state, const SitePage &site)
{
    const int entries = int(state.range(0));
    const QByteArray bytes = page(site, entries);
    state.counters["KB"] = double(bytes.size()) / 1024.0;
    const QUrl url(QString::fromLatin1(site.url));
    for (auto _ : state) {
        const vl::HtmlPage html = vl::HtmlPage::fromHtml(bytes, "text/html; charset=windows-1252", url);
        const vl::ListReading reading = site.read(html);
        if (reading.entries.size() + reading.items.size() < std::min(entries, site.cap))
            state.SkipWithError("the generated page was not read in full");
        benchmark::DoNotOptimize(reading);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    static const QList<SitePage> table = sites();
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
