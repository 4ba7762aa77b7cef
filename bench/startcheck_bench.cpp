// The start's check of the catalogue (SQLite's quick check with the program's collation) beside the open
// without it, on the default generated catalogue (50,000 recordings) or, with VL_BENCH_CATALOGUE, on one that
// vlgencat wrote (500,000 recordings: docs/performance.md). The file is in the page cache after the first run:
//   vlbench_startcheck [--benchmark_repetitions=3]
#include "catalogue_generator.h"
#include "core/catalogueschema.h"
#include "platform/connection.h"
#include "platform/programfolder.h"

#include <QCoreApplication>

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString &cataloguePath()
{
    static QTemporaryDir folder;
    static QString path;
    if (path.isEmpty()) {
        path = folder.path() + QStringLiteral("/bench.vlb");
        vl::Connection cn;
        vl::bench::openSizedCatalogue(cn, path);
        path = cn.path();
    }
    return path;
}

void openCatalogue(benchmark::State &state, bool checked)
{
    const QString &path = cataloguePath();
    vl::OpenOptions options;
    options.requiredTables = vl::CatalogueSchema::ownTables();
    options.refuseDamaged = checked;
    for (auto _ : state) {
        vl::Connection cn;
        cn.open(path, options);
    }
    state.counters["MB"] = double(QFileInfo(path).size()) / 1e6;
}

void BM_OpenWithCheck(benchmark::State &state)
{
    openCatalogue(state, true);
}

void BM_OpenWithoutCheck(benchmark::State &state)
{
    openCatalogue(state, false);
}

} // namespace

BENCHMARK(BM_OpenWithoutCheck)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenWithCheck)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    vl::ProgramFolder::setPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
