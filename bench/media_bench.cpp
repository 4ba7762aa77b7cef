// Media rows on a large catalogue, each as a ratio to the raw SQLite work on the same rows:
//   vlbench_media [--benchmark_filter=...]
// The catalogue has the generator's default counts, with half of its media rows pointing at real files.
#include "catalogue_generator.h"
#include "rawquery.h"
#include "widgetbenchmain.h"
#include "attachments/mediapathrewrite.h"
#include "attachments/mediastore.h"
#include "platform/database/connection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// One temporary folder for the whole run, created on the first call. It holds the catalogue, the
// media root and the files to import, and QTemporaryDir deletes it with its contents when the
// static is destroyed at exit.
QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString mediaRoot()
{
    return folder().path() + QStringLiteral("/media");
}

// Generated on the first call only. The benchmarks share this one connection, so rows that one of
// them changes or deletes stay that way for those run after it.
vl::Connection &catalogue()
{
    static vl::Connection cn;
    if (!cn.isOpen()) {
        vl::bench::GeneratorCounts counts;
        counts.mediaFolder = mediaRoot();
        vl::bench::openGeneratedCatalogue(cn, folder().path() + QStringLiteral("/bench.vlb"), counts);
    }
    return cn;
}

// A double keeps the fraction of a second, so spans far below a millisecond still add up.
double seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// Both arguments are totals in seconds over the iterations. kAvgIterations divides raw_ms by the
// iteration count, while the ratio of two totals needs no division: raw 0.2 and ours 0.5 over 10
// iterations give raw_ms 20 and ratio_to_raw 2.5.
void report(benchmark::State &state, double raw, double ours)
{
    state.counters["raw_ms"] = benchmark::Counter(raw * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio_to_raw"] = ours / raw;
}

// Every media row, with presence and letter case checked, against reading the same rows raw.
void BM_MediaInLv(benchmark::State &state)
{
    vl::Connection &cn = catalogue();
    double raw = 0, ours = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        vl::bench::readRawQuery(cn, QStringLiteral("SELECT MediaID, RelatedID, RelatedCat, MediaTitle, MediaFile, "
                                                   "MediaFolder, MediaSize, MediaType, VolumeName, VolumeType "
                                                   "FROM Media ORDER BY MediaTitle"));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(vl::MediaStore(cn).MediaInLv(QString(), 0).size());
        const auto t2 = Clock::now();
        raw += seconds(t0, t1);
        ours += seconds(t1, t2);
        // Only the store's span becomes the iteration's time; the raw read in the same pass goes
        // into the counters alone.
        state.SetIterationTime(seconds(t1, t2));
    }
    report(state, raw, ours);
}

// Moving every row's folder and back, against one raw UPDATE of the same prefix.
void BM_RewritePathAll(benchmark::State &state)
{
    vl::Connection &cn = catalogue();
    const QString a = QStringLiteral("/music/missing");
    const QString b = QStringLiteral("/srv/audio/old");
    double raw = 0, ours = 0;
    bool forth = true;
    for (auto _ : state) {
        const QString from = forth ? a : b;
        const QString to = forth ? b : a;
        const auto t0 = Clock::now();
        // The condition takes the folder itself or anything below it. With the 14 characters of
        // "/music/missing", the first 15 must equal "/music/missing/", so "/music/missing2" is
        // left out; substr from 15 keeps the rest, such as "/cd1".
        cn.exec(QStringLiteral("UPDATE Media SET MediaFolder = ? || substr(MediaFolder, ?) "
                               "WHERE MediaFolder = ? OR substr(MediaFolder, 1, ?) = ?"),
                {from, from.size() + 1, from, from.size() + 1, QString(from + QLatin1Char('/'))});
        cn.exec(QStringLiteral("UPDATE Media SET MediaFolder = ? || substr(MediaFolder, ?) "
                               "WHERE MediaFolder = ? OR substr(MediaFolder, 1, ?) = ?"),
                {from, to.size() + 1, to, to.size() + 1, QString(to + QLatin1Char('/'))});
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(vl::RewritePathAll(cn, from, to).changed);
        const auto t2 = Clock::now();
        // The rows now lie under the other prefix, so the next pass has to start from there to
        // find them.
        forth = !forth;
        raw += seconds(t0, t1) / 2;
        ours += seconds(t1, t2);
        state.SetIterationTime(seconds(t1, t2));
    }
    report(state, raw, ours);
}

// A copied folder of 5,000 files added to one card.
void BM_ImportFolder(benchmark::State &state)
{
    vl::Connection &cn = catalogue();
    const QString dir = folder().path() + QStringLiteral("/copied");
    QList<vl::MediaFileRef> files;
    QDir().mkpath(dir);
    // The files are written before the loop, so creating them is not part of the measured time.
    for (int i = 0; i < 5000; ++i) {
        const QString name = QStringLiteral("Movement %1.flac").arg(i);
        QFile f(dir + QLatin1Char('/') + name);
        if (f.open(QIODevice::WriteOnly))
            f.write("x");
        files.append({dir, name});
    }
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(vl::MediaStore(cn).importFiles(QStringLiteral("Cps"), 1, files).added);
        const auto t1 = Clock::now();
        state.SetIterationTime(seconds(t0, t1));
        state.PauseTiming();
        // Empties the card so that the next pass doesn't meet the rows just added. It also removes
        // any media rows the generator gave composer 1.
        cn.exec(QStringLiteral("DELETE FROM Media WHERE RelatedCat = 'Cps' AND RelatedID = 1"));
        state.ResumeTiming();
    }
}

BENCHMARK(BM_MediaInLv)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_RewritePathAll)->Unit(benchmark::kMillisecond)->UseManualTime();
// Registered last, as its clean-up deletes catalogue rows that the other two would otherwise read.
BENCHMARK(BM_ImportFolder)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return vl::bench::runWidgetBenchmarks(argc, argv);
}
