// The start's check of the catalogue (SQLite's quick check with the program's collation) beside the open
// without it, and the time from the start's beginning to the splash's first paint, on the default generated
// catalogue (50,000 recordings) or, with VL_BENCH_CATALOGUE, on one that vlgencat wrote (500,000 recordings:
// docs/performance.md; the start writes to it what a start writes). The file is in the page cache after the
// first run:
//   vlbench_startcheck [--benchmark_repetitions=3]
#include "catalogue_generator.h"
#include "firstpaintclock.h"
#include "widgetbenchmain.h"
#include "core/catalogueschema.h"
#include "core/databasestartup.h"
#include "core/ui/startup.h"
#include "platform/database/connection.h"
#include "platform/files/programfolder.h"

#include <QApplication>
#include <QFile>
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

// The program's start (Main) from a program folder of the build's files whose settings name the catalogue, to
// the splash's first paint; the start then ends as a failed one does, without the main window.
void BM_SplashFirstPaint(benchmark::State &state)
{
    const QString &path = cataloguePath();
    const QString bin = vl::ProgramFolder::path();
    QTemporaryDir folder, lockFolder;
    QStringList files = vl::RequiredProgramFiles();
    files << QStringLiteral("ProgramFiles.sha256");
    for (const QString &name : std::as_const(files))
        QFile::link(bin + QLatin1Char('/') + name, folder.filePath(name));
    QFile settings(folder.filePath(QStringLiteral("vrc.cfg")));
    if (!settings.open(QIODevice::WriteOnly)) {
        state.SkipWithError("no settings file");
        return;
    }
    settings.write("[Data folders]\r\nProgramFolder=" + QFile::encodeName(folder.path())
                   + "\r\nDatabase=" + QFile::encodeName(path) + "\r\n");
    settings.close();
    vl::ProgramFolder::setPath(folder.path());
    vl::StartupOptions options;
    options.lockFolder = lockFolder.path();
    vl::bench::FirstPaintClock clock;
    QApplication::instance()->installEventFilter(&clock);
    for (auto _ : state) {
        clock.arm();
        if (vl::Main(options)) {
            state.SkipWithError("the start ended");
            break;
        }
        while (clock.waiting())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        vl::CloseDatabase();
        vl::EndStartup();
    }
    QApplication::instance()->removeEventFilter(&clock);
    vl::ProgramFolder::setPath(bin);
    state.counters["first_paint_ms"] = clock.mean() * 1000;
    state.counters["MB"] = double(QFileInfo(path).size()) / 1e6;
}

} // namespace

BENCHMARK(BM_OpenWithoutCheck)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenWithCheck)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SplashFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    // The start clears the work folders of earlier runs in the temporary folder: this one's own, not the user's.
    const QTemporaryDir temp;
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    return vl::bench::runWidgetBenchmarks(argc, argv);
}
