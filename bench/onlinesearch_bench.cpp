// The online search window over the generated catalogue: opening it (budget 150 ms), 12 x 50 found items of
// 20 tracks and 5 artists stored into the growing result tree (budget 100 ms), and a click on a stored item
// filling the three previews (budget 50 ms):
//   vlbench_onlinesearch [--benchmark_filter=...]
#include "benchcatalogue.h"
#include "online/search/ui/frmqueryweb.h"
#include "online/search/ui/querywebsearch.h"
#include "platform/ui/modalrunner.h"
#include "widgetbenchmain.h"

#include <QApplication>
#include <QDialog>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

// Builds one result that differs by n in its title and artists. Label names repeat after 40, so
// items 1 and 41 both have "Label 1".
vl::FoundItem foundItem(int n)
{
    vl::FoundItem f;
    f.item.Title = QStringLiteral("Found recording %1").arg(n);
    f.item.Support = QStringLiteral("CD");
    f.item.Manufacturer = QStringLiteral("Label %1").arg(n % 40);
    f.item.Units = QStringLiteral("1");
    for (int t = 1; t <= 20; ++t) {
        vl::FoundTrack row;
        row.Disc = 1;
        row.TrackNbr = t;
        row.TrackName = QStringLiteral("Track %1").arg(t);
        // Pads the seconds to two digits: track 5 lasts "4:05", track 20 "4:20".
        row.TrackLen = QStringLiteral("4:%1").arg(t, 2, 10, QLatin1Char('0'));
        f.tracks << row;
    }
    // The item number is part of each name, as in "Artist3 Name7", so no two items with different
    // n share an artist.
    for (int a = 1; a <= 5; ++a)
        f.artists << QStringLiteral("Artist%1 Name%2").arg(a).arg(n);
    return f;
}

// Runs the body with the window shown, instead of a modal loop.
void withWindow(const std::function<void(QDialog &)> &body)
{
    // A modal loop would block until someone closes the window. This runner shows it, lets pending
    // events run, calls the body and closes it again, and must be installed before runModal().
    vl::setModalRunner([&body](QDialog &d) {
        d.show();
        QApplication::processEvents();
        body(d);
        d.close();
        return 0;
    });
    vl::frmQueryWeb window;
    window.runModal();
    // The runner holds a reference to body, which ends with this call, so it must not stay
    // installed.
    vl::setModalRunner({});
}

void BM_OpenWindow(benchmark::State &state)
{
    // Gets the catalogue ready ahead of the loop, so that generating it is not counted as opening
    // the window. An iteration covers constructing, showing, closing and destroying it.
    vl::bench::defaultCatalogue();
    for (auto _ : state)
        withWindow([](QDialog &) {});
}

// Adds 50 items under each site. An item is stored first because its tree node carries the id that
// storeItem() returns, as text.
void storeAll(vl::QueryWebSearch &search)
{
    for (const vl::SiteInfo &site : vl::SiteTable())
        for (int n = 0; n < 50; ++n) {
            const qint64 id = search.results().storeItem(foundItem(n));
            search.addResultNode(site.key, vl::ResultNode{QString(), QStringLiteral("Found recording %1").arg(n),
                                                          vl::SiteNodeIcon(true, true), QString::number(id)});
        }
}

void BM_StoreResults(benchmark::State &state)
{
    vl::bench::defaultCatalogue();
    QTreeWidget tree;
    for (auto _ : state) {
        // Emptying the tree and creating the site nodes is kept out of the time; just the storing
        // and the events it causes are measured.
        state.PauseTiming();
        vl::QueryWebSearch search;
        search.attach(tree);
        tree.clear();
        // The key in the user role is the same one storeAll() passes to addResultNode(), so each
        // site has its root before results arrive.
        for (const vl::SiteInfo &site : vl::SiteTable()) {
            auto *root = new QTreeWidgetItem(&tree, {site.caption});
            root->setData(0, Qt::UserRole, site.key);
        }
        state.ResumeTiming();
        storeAll(search);
        // Runs the work that the new nodes have queued, so it counts towards the iteration that
        // caused it.
        QApplication::processEvents();
    }
}

void BM_ShowStoredItem(benchmark::State &state)
{
    vl::bench::defaultCatalogue();
    withWindow([&state](QDialog &d) {
        // Looks the tree up by its object name, so renaming "TV" in the window breaks this
        // benchmark.
        auto *tv = d.findChild<QTreeWidget *>(QStringLiteral("TV"));
        auto *root = new QTreeWidgetItem(tv, {QStringLiteral("Towerrecords")});
        root->setData(0, Qt::UserRole, QStringLiteral("tower"));
        // The cast is not checked at run time. It holds because withWindow() opens nothing but a
        // frmQueryWeb.
        auto *window = static_cast<vl::frmQueryWeb *>(&d);
        vl::QueryWebSearch *search = window->search();
        const qint64 id = search->results().storeItem(foundItem(1));
        search->addResultNode(QStringLiteral("tower"),
                              vl::ResultNode{QString(), QStringLiteral("Found recording 1"),
                                             vl::SiteNodeIcon(true, true), QString::number(id)});
        // The root was created just above and has no other children, so its first child is the
        // node of the stored item.
        QTreeWidgetItem *node = root->child(0);
        for (auto _ : state) {
            // Emits the signal itself instead of sending mouse events, so the time starts with the
            // window's reaction to the click. The events processed next let the previews finish
            // their pending work.
            emit tv->itemClicked(node, 0);
            QApplication::processEvents();
        }
    });
}

BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreResults)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowStoredItem)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return vl::bench::runWidgetBenchmarks(argc, argv);
}
