// The work lists: a 300 KB work-list page read into rows, and 5,000 works saved in both file forms.
#include "online/adapters/worklistfile.h"
#include "online/adapters/worklistpages.h"
#include "platform/html/htmldocument.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Builds a page with a paging row and one table row of about 150 bytes for each work, so 1900 rows
// come to roughly 285,000 bytes. The titles carry &quot; entities, which gives the parser
// character references to resolve as well as tags.
QByteArray workListPage(int rows)
{
    QByteArray html = "<html><body><div class=\"PagingRow\"><a>1</a><a>2</a><a>Next</a></div>"
                      "<table id=\"ExpansionTable1\">";
    for (int i = 0; i < rows; ++i)
        html += "<tr class=\"visible\"><td>" + QByteArray::number(1700 + i % 60) + "</td><td><a href=\"/w"
              + QByteArray::number(i) + "\">Cantata &quot;Herz und Mund&quot; BWV " + QByteArray::number(i)
              + "</a></td><td>Sacred cantatas</td>" + "<td>Vocal</td></tr>\n";
    return html + "</table></body></html>";
}

// Years run from 1700 to 1759 and start again. Rows 0, 3, 6 and so on get an empty third field, so
// the writers meet blank values too.
QList<vl::WorklistRow> works(int n)
{
    QList<vl::WorklistRow> out;
    for (int i = 0; i < n; ++i)
        out.append({QStringLiteral("Cantata BWV %1").arg(i), QString::number(1700 + i % 60),
                    i % 3 ? QStringLiteral("Sacred cantatas") : QString(), QStringLiteral("Vocal")});
    return out;
}

void BM_ParseWorksPage300KB(benchmark::State &state)
{
    const QByteArray page = workListPage(1900); // about 300 KB
    state.counters["bytes"] = double(page.size());
    for (auto _ : state) {
        // Parsing the HTML is inside the loop, so the time covers both the document tree and the
        // rows drawn from it.
        const vl::HtmlDocument doc = vl::HtmlDocument::parse(page);
        benchmark::DoNotOptimize(vl::ParseWorksPage(doc));
    }
}
BENCHMARK(BM_ParseWorksPage300KB)->Unit(benchmark::kMillisecond);

void BM_SaveWorklist5000(benchmark::State &state)
{
    QTemporaryDir dir;
    const QList<vl::WorklistRow> rows = works(5000);
    // The argument picks the form and the file name together: 0 saves a recordset as w.amwl, 1
    // saves text as w.txt. Each pass saves to the same path again.
    const auto form = state.range(0) ? vl::WorklistFile::Form::Text : vl::WorklistFile::Form::Recordset;
    const QString path = dir.filePath(state.range(0) ? QStringLiteral("w.txt") : QStringLiteral("w.amwl"));
    for (auto _ : state)
        benchmark::DoNotOptimize(vl::WorklistFile::save(path, rows, form));
}
BENCHMARK(BM_SaveWorklist5000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
