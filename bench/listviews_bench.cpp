// The list-view helpers on a shown list of 10,000 rows: select by id, sort as text and as numbers, size the
// columns, export as text.
#include "core/ui/listviewhelpers.h"
#include "widgetbenchmain.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Times the list-view helpers on one shown tree widget of three text columns. The widget is built
// on first use and shared by the benchmarks, so the order a sort leaves behind is what the next
// one starts from. The callback given in main releases it.
constexpr int kRows = 10000;

struct Fixture
{
    QTreeWidget lv;
    Fixture()
    {
        lv.setColumnCount(3);
        QList<QTreeWidgetItem *> items;
        for (int i = 0; i < kRows; ++i) {
            // 7919 shares no factor with 10,000, so the first column holds each number from 0 to
            // 9999 once, in scattered order: 0, 7919, 5838. The second holds decimals with a
            // comma, such as 729,5 for i = 1.
            auto *it = new QTreeWidgetItem({QStringLiteral("Recording %1").arg((i * 7919) % kRows),
                                            QString::number((i * 104729) % 1000) + QStringLiteral(",5"),
                                            QStringLiteral("Label %1").arg(i % 97)});
            // The tag starts with the row's id, which counts from 1: the first row gets 1#Rec.
            it->setData(0, vl::LvTagRole, QStringLiteral("%1#Rec").arg(i + 1));
            items << it;
        }
        lv.addTopLevelItems(items);
        lv.resize(800, 600);
        lv.show();
        // Lets the first layout and painting happen here, not during a measured call.
        QApplication::processEvents();
    }
};

// Made on first use and gone before the application: a widget must not outlive it.
std::unique_ptr<Fixture> g_fixture;

Fixture &fixture()
{
    if (!g_fixture)
        g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}

void BM_SelectById(benchmark::State &state)
{
    int id = 1;
    for (auto _ : state) {
        vl::LvSelectById(id, fixture().lv);
        id = id % kRows + 4999;
    }
}
BENCHMARK(BM_SelectById)->Unit(benchmark::kMillisecond);

void BM_SortAsText(benchmark::State &state)
{
    for (auto _ : state)
        vl::SortLvColumn(fixture().lv, 0);
}
BENCHMARK(BM_SortAsText)->Unit(benchmark::kMillisecond);

void BM_SortAsNumbers(benchmark::State &state)
{
    bool up = true;
    for (auto _ : state) {
        vl::SortListView(fixture().lv, 2, up);
        // Turns the direction round, so that the next sort does not meet a list already in the
        // order it asks for.
        up = !up;
    }
}
BENCHMARK(BM_SortAsNumbers)->Unit(benchmark::kMillisecond);

void BM_AutoSizeColumns(benchmark::State &state)
{
    for (auto _ : state)
        vl::LvAutoSizeColumns(fixture().lv);
}
BENCHMARK(BM_AutoSizeColumns)->Unit(benchmark::kMillisecond);

void BM_ExportAsText(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    for (auto _ : state)
        vl::ExportLvToText(fixture().lv, path, QStringLiteral("\t"));
}
BENCHMARK(BM_ExportAsText)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The reset destroys the widget while the application still exists; left to static
    // destruction, it would go after main has returned.
    return vl::bench::runWidgetBenchmarks(argc, argv, [] { g_fixture.reset(); });
}
