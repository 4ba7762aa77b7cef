// A shop's result page of about 200 KB read into a document, as every page from the network is read: the
// bytes handed to the page reader, its tree taken back. The size argument shows that the cost grows linearly.
// BM_ParseShopPageInProcess is the same work without the reader's process: what the reader costs.
#include "htmlread/htmltreewriter.h"
#include "platform/files/programfolder.h"
#include "platform/html/htmldocument.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <gumbo.h>
#include <string>

namespace {

// Results of a shop with the menus, teasers and scripts around them; `entries` 87 gives about 200 KB.
QByteArray shopPage(int entries)
{
    QByteArray html = "<html><head><title>Search results</title><script>var cart = {items: []};</script></head>"
                      "<body><div class=\"menu\">";
    for (int i = 0; i < 60; ++i)
        html += "<div><a href=\"/browse/genre" + QByteArray::number(i) + "\">Genre " + QByteArray::number(i)
              + " &ndash; <span class=\"count\">" + QByteArray::number(100 + i) + "</span> titles</a></div>";
    html += "</div><table class=\"results\">";
    for (int i = 0; i < entries; ++i) {
        const QByteArray n = QByteArray::number(i);
        html += "<tr><td class=\"picCD\"><img src=\"/covers/" + n + ".jpg\" alt=\"Cover " + n
              + "\"></td><td class=\"infoCD\"><h2>Messiah " + n + "</h2><p class=\"rCat\">Hyperion - CDA" + n
              + "</p><p class=\"rNoDiscs\">(CD - 2 discs)</p><p class=\"rOPrice\"> 12.99 (15.00) </p>"
                "<p class=\"rArtist\">Anne Smith (soprano) Bach Choir (choir)</p><p class=\"rWork\">Messiah, HWV 56</p>"
                "<p class=\"rWork\">Overture</p></td></tr>\n<tr><td colspan=\"2\"><div class=\"teaser\">";
        for (int k = 0; k < 20; ++k)
            html += "<div><a href=\"/related/" + n + "/" + QByteArray::number(k) + "\">Related title "
                  + QByteArray::number(k) + "</a> <span class=\"price\">&euro; 9.99</span></div>";
        html += "</div></td></tr>\n";
    }
    return html + "</table></body></html>";
}

void BM_ReadShopPage(benchmark::State &state)
{
    const QByteArray page = shopPage(int(state.range(0)));
    state.counters["KB"] = double(page.size()) / 1024.0;
    for (auto _ : state) {
        const vl::HtmlDocument doc = vl::HtmlDocument::parse(page);
        if (!doc.isRead() || doc.elementsByTag(QStringLiteral("h2")).size() != state.range(0))
            state.SkipWithError("the page was not read in full");
        benchmark::DoNotOptimize(doc);
    }
}
BENCHMARK(BM_ReadShopPage)->Arg(43)->Arg(87)->Arg(174)->Unit(benchmark::kMillisecond);

// The parse, the tree and the document in this process, the reader's options but not its limits.
void BM_ParseShopPageInProcess(benchmark::State &state)
{
    const QByteArray page = shopPage(int(state.range(0)));
    state.counters["KB"] = double(page.size()) / 1024.0;
    for (auto _ : state) {
        GumboOptions options = kGumboDefaultOptions;
        options.max_errors = 0;
        GumboOutput *output = gumbo_parse_with_options(&options, page.constData(), size_t(page.size()));
        std::string tree;
        const bool written = vl::HtmlTreeWriter::write(*output, size_t(page.size()), tree);
        gumbo_destroy_output(&options, output);
        const vl::HtmlDocument doc = vl::HtmlDocument::fromTree(
            QByteArray::fromRawData(tree.data(), qsizetype(tree.size())), nullptr, page.size());
        if (!written || !doc.isRead() || doc.elementsByTag(QStringLiteral("h2")).size() != state.range(0))
            state.SkipWithError("the page was not read in full");
        benchmark::DoNotOptimize(doc);
    }
}
BENCHMARK(BM_ParseShopPageInProcess)->Arg(87)->Unit(benchmark::kMillisecond);

// The cost of the reader's process alone: a page with nothing in it.
void BM_ReadEmptyPage(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(vl::HtmlDocument::parse("<p>x</p>"));
}
BENCHMARK(BM_ReadEmptyPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The page reader lives in the build's program folder, not beside the benchmarks.
    vl::ProgramFolder::setPath(QStringLiteral(VL_BIN_DIR));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
