// The main window on a large catalogue: start to a filled composer list, the switch to the recording list,
// a sort of that list and a find by prefix, each as a ratio to the raw SQLite query for the same rows:
//   vlbench_mainwindow [--benchmark_filter=...]
// The catalogue is generated once per run with the generator's default counts.
#include "benchcatalogue.h"
#include "core/globals.h"
#include "core/ui/itemlistview.h"
#include "items/cmit.h"
#include "mainwin/ui/mdi.h"
#include "platform/connection.h"
#include "rawquery.h"
#include "widgetbenchmain.h"

#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>

namespace {

vl::Connection &catalogue()
{
    vl::Connection &cn = vl::bench::defaultCatalogue();
    static const bool pane = [] {
        vl::ToolboxSettings = {-1, true, 3500};
        return true;
    }();
    (void)pane;
    return cn;
}

void readRaw(vl::Connection &cn, const QString &sql)
{
    vl::bench::readRawQuery(cn, sql);
}

QString listSql(qint16 kind)
{
    return vl::bench::itemListSql(kind);
}

template <typename Prepare, typename Body>
void measure(benchmark::State &state, const std::string &key, bool raw, Prepare prepare, Body body)
{
    catalogue();
    vl::bench::measureAgainstRaw(state, key, raw, prepare, body);
}

vl::MDI *g_window = nullptr;

vl::MDI &window()
{
    if (!g_window) {
        g_window = new vl::MDI;
        g_window->show();
        QApplication::processEvents();
    }
    return *g_window;
}

vl::ItemListView &lv2()
{
    return *window().findChild<vl::ItemListView *>(QStringLiteral("LV2"));
}

void BM_RawComposers(benchmark::State &state)
{
    measure(state, "composers", true, [] {}, [] { readRaw(catalogue(), listSql(1)); });
}

void BM_StartToComposerList(benchmark::State &state)
{
    measure(
        state, "composers", false,
        [] {
            delete g_window;
            g_window = nullptr;
        },
        [] { window(); });
}

void BM_RawRecordings(benchmark::State &state)
{
    measure(state, "recordings", true, [] {}, [] { readRaw(catalogue(), listSql(3)); });
}

void BM_SwitchToRecordings(benchmark::State &state)
{
    measure(
        state, "recordings", false, [] { window().chooseKind(1); },
        [] {
            window().chooseKind(3);
            QApplication::processEvents();
        });
}

void BM_RawRecordingsSorted(benchmark::State &state)
{
    measure(state, "sorted", true, [] {},
            [] { readRaw(catalogue(), listSql(3) + QStringLiteral(" DESC")); });
}

void BM_SortRecordings(benchmark::State &state)
{
    measure(
        state, "sorted", false, [] { window().chooseKind(3); },
        [] {
            lv2().sortLvColumn(0);
            QApplication::processEvents();
        });
}

void BM_RawPrefix(benchmark::State &state)
{
    measure(state, "prefix", true, [] {}, [] {
        readRaw(catalogue(), QStringLiteral("SELECT RecID, RecTitle FROM Rec WHERE RecTitle LIKE 'Sym%' "
                                            "ORDER BY RecTitle LIMIT 1"));
    });
}

void BM_FindByPrefix(benchmark::State &state)
{
    auto *txt = window().findChild<QLineEdit *>(QStringLiteral("txtList"));
    measure(
        state, "prefix", false,
        [txt] {
            if (window().ListKind != 3)
                window().chooseKind(3);
            txt->clear();
        },
        [txt] {
            txt->setText(QStringLiteral("Sym"));
            QApplication::processEvents();
        });
}

BENCHMARK(BM_RawComposers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToComposerList)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RawRecordings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchToRecordings)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RawRecordingsSorted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortRecordings)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RawPrefix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindByPrefix)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    return vl::bench::runWidgetBenchmarks(argc, argv, [] { delete g_window; });
}
