// The import wizard on generated 100,000-row, 12-field recordings files (UTF-8 and Windows-1252): Next up to
// the shown grid, with the longest gap a 10 ms timer saw in the event loop meanwhile; a 24 MB file of short
// rows up to the shown grid, with the grid's bytes and the peak resident memory; a replace over one column
// with its undo snapshot; Undo.
//   import_grid_bench [--benchmark_filter=...]
#include "widgetbenchmain.h"
#include "core/globals.h"
#include "import/textgrid.h"
#include "import/ui/frmimportwiz.h"
#include "import/ui/importgridstep.h"
#include "import/ui/importsourcestep.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

// Measures the import wizard by driving its real widgets: a benchmark writes a tab-separated file
// into one shared temporary folder, makes the wizard's choices by object name, clicks cmdNext and
// waits in a local event loop until loadFinished. The grid behind the window is then read for its
// row count or size. Two more benchmarks leave the wizard out and work on a grid built in memory,
// where a snapshot taken before a replace is what restore() puts back.
constexpr int Rows = 100000;

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// Writes the file on the first call for an encoding and hands back the same path afterwards, so
// later calls cost no more than a lookup. Leaving the function closes the file and flushes it.
QString generated(bool utf8)
{
    const QString path = folder().filePath(utf8 ? QStringLiteral("rec-utf8.txt") : QStringLiteral("rec-1252.txt"));
    if (QFile::exists(path))
        return path;
    QByteArray bytes;
    // The longest row is 91 bytes in UTF-8, so 120 a row, 12,000,000 in total, spares the array
    // from growing.
    bytes.reserve(Rows * 120);
    // Both spell é. A lone E9 followed by a space is not valid UTF-8, so the second file cannot be
    // read as UTF-8 without errors.
    const QByteArray accent = utf8 ? QByteArray("\xC3\xA9") : QByteArray("\xE9");
    for (int i = 0; i < Rows; ++i)
        bytes += "Recording " + accent + ' ' + QByteArray::number(i) + "\tSubtitle\tLabel "
               + QByteArray::number(i % 2000) + '\t' + QByteArray::number(100000 + i)
               + "\t2001\t0123456789012\t1\tCD\tDDD\tShop\t12.50\tNote\r\n";
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

void BM_NextToShownGrid(benchmark::State &state)
{
    const QString source = generated(state.range(0) == 1);
    vl::WorkFolder = folder().filePath(QStringLiteral("work"));
    // Kept outside the loop, so it ends as the largest gap over the iterations and not as an
    // average.
    qint64 worstGap = 0;
    for (auto _ : state) {
        vl::frmImportWiz wiz;
        wiz.show();
        wiz.findChild<QComboBox *>(QStringLiteral("IC1"))->setCurrentIndex(2);
        auto *lv1 = wiz.findChild<QListWidget *>(QStringLiteral("LV1"));
        lv1->selectAll();
        wiz.findChild<QPushButton *>(QStringLiteral("cmdListAdd"))->click();
        wiz.sourceStep()->setSourceFile(source);
        QElapsedTimer gap;
        QTimer tick;
        tick.setInterval(10);
        // restart() returns the milliseconds since the last tick and starts counting anew. An idle
        // loop gives about 10; if a handler blocks the loop for 80 ms, the next tick reads at
        // least 80.
        QObject::connect(&tick, &QTimer::timeout, [&] { worstGap = std::max(worstGap, gap.restart()); });
        QEventLoop loop;
        QObject::connect(&wiz, &vl::frmImportWiz::loadFinished, &loop, &QEventLoop::quit);
        // Started before the click, so that work done inside the click handler counts as a gap
        // too.
        gap.start();
        tick.start();
        wiz.findChild<QPushButton *>(QStringLiteral("cmdNext"))->click();
        // A load that has already ended has sent its signal, and exec() would then wait for one
        // that does not come.
        if (wiz.isLoading())
            loop.exec();
        // Handles what is still pending, an overdue tick included, before the timer stops.
        QApplication::processEvents();
        tick.stop();
        // A partly filled grid marks the run as failed, so that its time is not taken for a full
        // load.
        if (wiz.gridStep()->grid().rowCount() != Rows)
            state.SkipWithError("the grid is not full");
    }
    state.counters["worst_gap_ms"] = double(worstGap);
}
BENCHMARK(BM_NextToShownGrid)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

// The second number in statm is the resident size in pages, taken as 4096 bytes: 2500 pages give
// 10,240,000. Returns 0 if the file cannot be opened.
qint64 residentBytes()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readAll().split(' ').value(1).toLongLong() * 4096;
}

// Linux gives ru_maxrss in kilobytes. It is the peak since the process began and does not fall, so
// benchmarks run earlier in the same process count in it.
qint64 peakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

// A 24 MB file of short performer rows through the wizard up to the shown grid: the grid's own count of the
// bytes it holds (bound: the file plus 16 bytes a row) and the process's resident memory before and at its peak.
void BM_ShortRows24MB(benchmark::State &state)
{
    const QString path = folder().filePath(QStringLiteral("short-rows.txt"));
    QByteArray bytes;
    // The last row may start just under the limit and run past it; the 64 spare bytes hold it.
    bytes.reserve(24 * 1024 * 1024 + 64);
    for (int i = 0; bytes.size() < 24 * 1024 * 1024; ++i)
        bytes += "Name " + QByteArray::number(i) + "\tFirst\t19" + QByteArray::number(i % 100) + "\r\n";
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    // The object lives until the function ends, so the bytes still buffered must be flushed here,
    // before the wizard opens the file.
    f.close();
    vl::WorkFolder = folder().filePath(QStringLiteral("work"));
    // Taken with the generated bytes still in memory; they stay to the end and so weigh on both
    // the starting figure and the peak.
    const qint64 before = residentBytes();
    qint64 held = 0, rows = 0;
    for (auto _ : state) {
        vl::frmImportWiz wiz;
        wiz.show();
        wiz.findChild<QComboBox *>(QStringLiteral("IC1"))->setCurrentIndex(1);
        wiz.findChild<QListWidget *>(QStringLiteral("LV1"))->selectAll();
        wiz.findChild<QPushButton *>(QStringLiteral("cmdListAdd"))->click();
        wiz.sourceStep()->setSourceFile(path);
        QEventLoop loop;
        QObject::connect(&wiz, &vl::frmImportWiz::loadFinished, &loop, &QEventLoop::quit);
        wiz.findChild<QPushButton *>(QStringLiteral("cmdNext"))->click();
        if (wiz.isLoading())
            loop.exec();
        QApplication::processEvents();
        // Copied out now, because the wizard and its grid are gone when the iteration ends.
        held = wiz.gridStep()->grid().bytesHeld();
        rows = wiz.gridStep()->grid().rowCount();
        if (rows == 0)
            state.SkipWithError("the grid is empty");
    }
    state.counters["file_MB"] = double(bytes.size()) / 1e6;
    state.counters["rows"] = double(rows);
    state.counters["grid_MB"] = double(held) / 1e6;
    // A 23-byte row with 16 bytes on top gives (23 + 16) / 23, so the bound is a ratio of about
    // 1.7.
    state.counters["grid_per_file"] = double(held) / double(bytes.size());
    state.counters["rss_before_MB"] = double(before) / 1e6;
    state.counters["peak_rss_MB"] = double(peakResidentBytes()) / 1e6;
}
BENCHMARK(BM_ShortRows24MB)->Unit(benchmark::kMillisecond)->Iterations(1);

vl::TextGrid bigGrid()
{
    QList<QStringList> records;
    records.reserve(Rows);
    for (int i = 0; i < Rows; ++i) {
        QStringList r(12, QStringLiteral("Cell"));
        // Column 0 alone holds the searched word, once in each row, so a replace over it changes
        // all 100,000 rows.
        r[0] = QStringLiteral("Recording %1").arg(i);
        records << r;
    }
    vl::TextGrid g;
    g.reset(12, records);
    return g;
}

void BM_ReplaceWithSnapshot(benchmark::State &state)
{
    vl::TextGrid g = bigGrid();
    for (auto _ : state) {
        const vl::TextGridSnapshot snapshot = g.snapshot();
        vl::ApplyReplace(g, 0, QStringLiteral("recording"), QStringLiteral("Disc"), false, vl::GridScope::All);
        benchmark::DoNotOptimize(snapshot);
        // Putting the old texts back is left out of the time; without it the next iteration would
        // find no match.
        state.PauseTiming();
        g.restore(snapshot);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReplaceWithSnapshot)->Unit(benchmark::kMillisecond);

void BM_Undo(benchmark::State &state)
{
    vl::TextGrid g = bigGrid();
    const vl::TextGridSnapshot snapshot = g.snapshot();
    // Done once ahead of the loop, so the time is that of restore() alone.
    vl::ApplyReplace(g, 0, QStringLiteral("recording"), QStringLiteral("Disc"), false, vl::GridScope::All);
    for (auto _ : state)
        g.restore(snapshot);
}
BENCHMARK(BM_Undo)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return vl::bench::runWidgetBenchmarks(argc, argv);
}
