// The incomplete recordings check over the generated catalogue (50,000 recordings) as a ratio to its raw query,
// a sort of the checked list, and the list of the recordings of the most recorded work:
//   vlbench_recchecks [--benchmark_filter=...]
// VL_BENCH_SCALE=10 or VL_BENCH_CATALOGUE=file run it on a larger catalogue, as vlbench_mainwindow.
// With VL_SCREENSHOTS set to a folder, both windows are saved there as pictures at the end.
#include "benchcatalogue.h"
#include "core/ui/itemlistview.h"
#include "platform/database/connection.h"
#include "rawquery.h"
#include "recording/reclistsdata.h"
#include "recording/ui/frmreccheck.h"
#include "recording/ui/frmreclist.h"
#include "widgetbenchmain.h"

#include <QApplication>
#include <QDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Stays 0 until catalogue() has looked it up, so code that reads it has to run after a catalogue()
// call; measure() makes one before any timing.
qint32 g_work = 0; // the most recorded work

vl::Connection &catalogue()
{
    vl::Connection &cn = vl::bench::sizedCatalogue();
    // Counts the rows of each CompID once and keeps the winner for later calls. While the result
    // is 0, as with an empty CompOnRec, the query runs again on the next call.
    if (g_work == 0)
        g_work = qint32(cn.scalar(QStringLiteral("SELECT CompID FROM CompOnRec GROUP BY CompID ORDER BY count(*) DESC "
                                                 "LIMIT 1"))
                            .toInt());
    return cn;
}

template <typename Prepare, typename Body>
void measure(benchmark::State &state, const std::string &key, bool raw, Prepare prepare, Body body)
{
    // Opens the catalogue and finds g_work ahead of the timing loop, so that neither cost lands in
    // the first measured iteration.
    catalogue();
    vl::bench::measureAgainstRaw(state, key, raw, prepare, body);
}

// One window shared by the check, the sort and the pictures. It is a widget, so it has to be
// destroyed while the QApplication still exists; the callback in main() does that.
std::unique_ptr<vl::frmRecCheck> g_check;

vl::frmRecCheck &checkWindow()
{
    if (!g_check) {
        g_check = std::make_unique<vl::frmRecCheck>();
        g_check->show();
        QApplication::processEvents();
    }
    return *g_check;
}

void BM_RawCheck(benchmark::State &state)
{
    measure(
        state, "check", true, [] {}, [] { vl::bench::readRawQuery(catalogue(), vl::RecListsData::CheckSql()); });
}

void BM_Check(benchmark::State &state)
{
    // Creating the window is left to the untimed step, so the body can use g_check directly. The
    // body handles pending events too, which counts the repainting of the filled list.
    measure(
        state, "check", false, [] { checkWindow(); },
        [] {
            g_check->RunRecCheck();
            QApplication::processEvents();
        });
}

void BM_SortChecked(benchmark::State &state)
{
    int column = 0;
    // No raw read stores a mean under "sort", so this case reports its milliseconds without a
    // ratio.
    measure(
        state, "sort", false,
        [] {
            // Fills the list only when it is empty, for instance when a filter has left out
            // BM_Check.
            if (checkWindow().list().count() == 0)
                g_check->RunRecCheck();
        },
        [&column] {
            // Steps through 1, 2, 3, 4 and back to 1, so the 8 iterations sort each column twice.
            column = column % 4 + 1;
            g_check->list().sortLvColumn(column);
            QApplication::processEvents();
        });
}

void BM_RawRecordingsOfWork(benchmark::State &state)
{
    measure(
        state, "list", true, [] {},
        [] {
            vl::bench::readRawQuery(catalogue(), QStringLiteral("SELECT * FROM Rec WHERE RecID IN (SELECT RecID FROM "
                                                                "CompOnRec WHERE CompID = %1) ORDER BY RecTitle")
                                                     .arg(g_work));
        });
}

void BM_RecordingsOfWork(benchmark::State &state)
{
    measure(
        state, "list", false, [] {},
        [] {
            // The window is a local of the body, so building, showing, painting, hiding and
            // destroying it are all part of the time.
            vl::frmRecList w;
            w.ItemId = g_work;
            w.WorkTitle = QStringLiteral("Most recorded");
            w.show();
            QApplication::processEvents();
            w.hide();
        });
}

// Benchmarks run in the order they are registered, so each raw read stands before the case that
// divides by its mean.
BENCHMARK(BM_RawCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Check)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SortChecked)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_RawRecordingsOfWork)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordingsOfWork)->Unit(benchmark::kMillisecond)->Iterations(20);

void saveScreenshots()
{
    const QString dir = qEnvironmentVariable("VL_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    auto settle = [] {
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
    };
    vl::frmRecCheck &check = checkWindow();
    check.RunRecCheck();
    settle();
    check.grab().save(dir + QStringLiteral("/frmRecCheck.png"));
    vl::frmRecList list;
    list.ItemId = g_work;
    list.WorkTitle = QStringLiteral("Most recorded work");
    list.show();
    settle();
    list.grab().save(dir + QStringLiteral("/frmRecList.png"));
    list.hide();
}

} // namespace

int main(int argc, char **argv)
{
    return vl::bench::runWidgetBenchmarks(argc, argv, [] {
        // The reset comes second because saveScreenshots() calls checkWindow(), which would create
        // the window again.
        saveScreenshots();
        g_check.reset();
    });
}
