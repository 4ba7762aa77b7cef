// Filling the item lists of a large catalogue, each as a ratio to the same query read with the raw SQLite API:
//   vlbench_itemlists [--benchmark_filter=...]
// The catalogue is generated once per run with the generator's default counts.
#include "rawratio.h"
#include "catalogue_generator.h"
#include "rawquery.h"
#include "widgetbenchmain.h"
#include "core/startupdata.h"
#include "items/cmit.h"
#include "core/itemkind.h"
#include "items/ui/elencoinlv.h"
#include "platform/database/connection.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>

namespace {

vl::Connection &catalogue()
{
    static QTemporaryDir dir;
    static vl::Connection cn;
    if (!cn.isOpen()) {
        vl::bench::openGeneratedCatalogue(cn, dir.path() + QStringLiteral("/bench.vlb"), {});
        vl::LoadDefaultSupportIcons(cn);
    }
    return cn;
}

// Reads every row and column of the list query as text, with nothing in between.
void readRaw(vl::Connection &cn, qint16 kind)
{
    QVariantList params;
    vl::bench::readRawQuery(cn, vl::CMIT::ListSql(kind, {}, params));
}

template <typename Fill, typename Untimed = void (*)()>
void measure(
    benchmark::State &state, Fill fill, bool isRaw, Untimed untimed = [] {})
{
    const auto kind = qint16(state.range(0));
    vl::Connection &cn = catalogue();
    vl::bench::measureAgainstRaw(state, std::to_string(kind), isRaw, untimed, [&] { fill(cn, kind); });
}

void BM_RawQuery(benchmark::State &state)
{
    measure(
        state, [](vl::Connection &cn, qint16 kind) { readRaw(cn, kind); }, true);
}

// The list read last is kept until the next one is read, as a view keeps the texts it shows, and released
// outside the timing. Releasing it inside the timing measured the allocator instead: the whole list went back
// to the system at once and every row of the next read faulted its memory in again, which a view never does.
void BM_ElencoInLista(benchmark::State &state)
{
    vl::ItemList shown;
    vl::ItemList read;
    measure(
        state,
        [&read](vl::Connection &cn, qint16 kind) {
            vl::CMIT cmit(cn, {});
            read = cmit.ElencoInLista(kind);
        },
        false, [&shown, &read] { shown = std::move(read); });
}

void BM_ElencoInLv(benchmark::State &state)
{
    QTreeWidget lv;
    lv.setColumnCount(1);
    lv.resize(400, 600);
    measure(
        state,
        [&lv](vl::Connection &cn, qint16 kind) {
            vl::CMIT cmit(cn, {});
            vl::ElencoInLv(cmit, kind, lv);
        },
        false);
}

void kinds(benchmark::internal::Benchmark *b)
{
    for (const qint16 k : {vl::ItemKind::Composer, vl::ItemKind::Performer, vl::ItemKind::Recording})
        b->Arg(k);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_RawQuery)->Apply(kinds);
BENCHMARK(BM_ElencoInLista)->Apply(kinds);
BENCHMARK(BM_ElencoInLv)->Apply(kinds);

} // namespace

int main(int argc, char **argv)
{
    return vl::bench::runWidgetBenchmarks(argc, argv);
}
