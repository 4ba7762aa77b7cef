// The classification window on a large catalogue: opening it with its tree, a recording sub-category's items,
// the global views of composers and of recordings (and the latter's first screen painted), and one saved
// classification with its row refreshed, each as a ratio to the raw SQLite queries for the same rows:
//   vlbench_classification [--benchmark_filter=...]
// The catalogue is generated once per run with the generator's default counts; VL_BENCH_SCALE=10 generates
// one ten times as large, VL_BENCH_CATALOGUE=file runs on one vlgencat wrote before.
#include "benchcatalogue.h"
#include "firstpaintclock.h"
#include "classification/ui/frmclass.h"
#include "core/ui/itemlistview.h"
#include "platform/database/connection.h"
#include "platform/ui/modalrunner.h"
#include "rawquery.h"
#include "widgetbenchmain.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

vl::Connection &catalogue()
{
    return vl::bench::sizedCatalogue();
}

// The key ties a pair together: the raw and the window benchmark that share it, such as "tree",
// are compared with each other, and the flag tells which half is running.
template <typename Prepare, typename Body>
void measure(benchmark::State &state, const std::string &key, bool raw, Prepare prepare, Body body)
{
    // Asked for before the measuring starts, so that generating or opening the catalogue on first
    // use is not counted in a benchmark.
    catalogue();
    vl::bench::measureAgainstRaw(state, key, raw, prepare, body);
}

void readRaw(const QString &sql)
{
    vl::bench::readRawQuery(catalogue(), sql);
}

QString listSql(qint16 kind)
{
    return vl::bench::itemListSql(kind);
}

// The order matters: a kind counts from 1 and indexes this array at kind - 1. Each code is also
// the prefix of table and column names, so "Rec" leads to RecClass, RecSubCat and RecSubCatJoin.
const char *const codes[] = {"Cps", "Pfr", "Rec", "UserDef"};

vl::frmClass *g_window = nullptr;

// Opens the window on first use and hands out the same one until closeWindow() runs. Don't keep
// the reference across that call.
vl::frmClass &window()
{
    if (!g_window) {
        g_window = new vl::frmClass;
        g_window->resize(900, 600);
        g_window->show();
        // Delivers the events that showing the window has queued, so they count as part of opening
        // it.
        QApplication::processEvents();
    }
    return *g_window;
}

// Does nothing when no window is open. Resetting the pointer is what makes the next window() build
// a new one.
void closeWindow()
{
    delete g_window;
    g_window = nullptr;
}

// The generator's recording sub-category 1 ("Sub 1" of "Category 1").
QTreeWidgetItem *recordingSubCategory()
{
    return window().node(QStringLiteral("1#RecSubCat"));
}

// Two queries for each of the four codes, eight in all: the classes and the sub-categories that
// the tree is made of.
void BM_RawTree(benchmark::State &state)
{
    measure(
        state, "tree", true, [] {},
        [] {
            for (const char *c : codes) {
                const QString k = QString::fromLatin1(c);
                readRaw(QStringLiteral("SELECT %1ClassID, %1ClassName FROM %1Class ORDER BY %1ClassName").arg(k));
                readRaw(QStringLiteral("SELECT %1SubCatID, %1ClassID, %1SubCatName FROM %1SubCat ORDER BY %1SubCatName")
                            .arg(k));
            }
        });
}

void BM_OpenWindowWithTree(benchmark::State &state)
{
    // The window has to be closed before each run; otherwise window() would return the open one
    // and nothing would be measured.
    measure(
        state, "tree", false, [] { closeWindow(); }, [] { window(); });
}

void BM_RawRecordingSubCategory(benchmark::State &state)
{
    measure(
        state, "subcat", true, [] {},
        [] {
            readRaw(QStringLiteral("SELECT RecID, RecTitle FROM Rec WHERE RecID IN "
                                   "(SELECT RecID FROM RecSubCatJoin WHERE RecSubCatID = 1) ORDER BY RecTitle"));
        });
}

void BM_RecordingSubCategory(benchmark::State &state)
{
    // Goes to another node first, so that each run has to fill the list anew instead of starting
    // on the node it is about to show.
    measure(
        state, "subcat", false, [] { window().ShowNodeList(window().node(QStringLiteral("1#Cat"))); },
        [] {
            window().ShowNodeList(recordingSubCategory());
            QApplication::processEvents();
        });
}

// The kind must be 1 to 4, as it is not checked before it indexes the codes. Kind 3 reads the list
// of recordings, then RecSubCatJoin, RecClass and RecSubCat.
void rawGlobalView(qint16 kind)
{
    const QString k = QString::fromLatin1(codes[kind - 1]);
    readRaw(listSql(kind));
    readRaw(QStringLiteral("SELECT DISTINCT %1ID, %1SubCatID FROM %1SubCatJoin").arg(k));
    readRaw(QStringLiteral("SELECT %1ClassID, %1ClassName FROM %1Class ORDER BY %1ClassName").arg(k));
    readRaw(QStringLiteral("SELECT %1SubCatID, %1ClassID, %1SubCatName FROM %1SubCat ORDER BY %1SubCatName").arg(k));
}

// Kind 3 gives the node key "3#Glo". Pending events are handled here too, so the painting they
// bring belongs to the measured time.
void showGlobalView(qint16 kind)
{
    window().ShowNodeList(window().node(QStringLiteral("%1#Glo").arg(kind)));
    QApplication::processEvents();
}

void BM_RawComposersGlobalView(benchmark::State &state)
{
    measure(
        state, "glocps", true, [] {}, [] { rawGlobalView(1); });
}

void BM_ComposersGlobalView(benchmark::State &state)
{
    measure(
        state, "glocps", false, [] { window().ShowNodeList(window().node(QStringLiteral("1#Cat"))); },
        [] { showGlobalView(1); });
}

void BM_RawRecordingsGlobalView(benchmark::State &state)
{
    measure(
        state, "glorec", true, [] {}, [] { rawGlobalView(3); });
}

// To the whole view (ms, ratio_to_raw) and to its first screen painted (first_screen_ms, first_screen_ratio).
void BM_RecordingsGlobalView(benchmark::State &state)
{
    vl::bench::FirstPaintClock clock;
    // Calling window() here opens it, if need be, before the measuring begins. The filter sits on
    // the viewport because that is the widget which receives the list's paint events.
    QWidget *viewport = window().list()->viewport();
    viewport->installEventFilter(&clock);
    measure(
        state, "glorec", false, [] { window().ShowNodeList(window().node(QStringLiteral("3#Cat"))); },
        [&clock] {
            // Armed just before the view is requested; the clock stops at the first paint after
            // that and ignores later ones until it is armed again.
            clock.arm();
            showGlobalView(3);
        });
    viewport->removeEventFilter(&clock);
    // The mean is in seconds: 0.25 becomes 250 ms. The ratio below uses it unscaled.
    state.counters["first_screen_ms"] = clock.mean() * 1000;
    // The raw mean exists only if BM_RawRecordingsGlobalView has run; when a filter leaves that
    // out, the ratio is left out as well.
    if (vl::bench::rawMeans().count("glorec"))
        state.counters["first_screen_ratio"] = clock.mean() / vl::bench::rawMeans()["glorec"];
}

// Each save turns the recording's "Sub 1" of "Category 1" on or off.
bool g_on = false;

void BM_RawSaveClassification(benchmark::State &state)
{
    // Flipping the flag before each run alternates the statement: the first run inserts the row,
    // the second deletes it, so the insert never meets its own earlier row.
    measure(
        state, "save", true, [] { g_on = !g_on; },
        [] {
            sqlite3 *db = catalogue().handle();
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            sqlite3_exec(db,
                         g_on ? "INSERT INTO RecSubCatJoin (RecSubCatID, RecID) VALUES (1, 1)"
                              : "DELETE FROM RecSubCatJoin WHERE RecID = 1 AND RecSubCatID = 1",
                         nullptr, nullptr, nullptr);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            // After the write, reads what a refreshed row needs: the recording's own
            // sub-categories and the names of the classes and sub-categories.
            readRaw(QStringLiteral("SELECT DISTINCT RecID, RecSubCatID FROM RecSubCatJoin WHERE RecID = 1"));
            readRaw(QStringLiteral("SELECT RecClassID, RecClassName FROM RecClass ORDER BY RecClassName"));
            readRaw(
                QStringLiteral("SELECT RecSubCatID, RecClassID, RecSubCatName FROM RecSubCat ORDER BY RecSubCatName"));
        });
}

void BM_SaveClassificationFromGlobalView(benchmark::State &state)
{
    // Stands in for the user while the dialog is open: it flips the first check box, so every save
    // has a change to write, and presses OK.
    vl::setModalRunner([](QDialog &d) {
        auto *lv = d.findChild<QTreeWidget *>(QStringLiteral("LV"));
        QTreeWidgetItem *first = lv->topLevelItem(0); // "Category 1" / "Sub 1"
        first->setCheckState(0, first->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        d.findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
        return d.result();
    });
    measure(
        state, "save", false,
        [] {
            // Loads the global view only when it is not already showing, so repeated saves stay on
            // the same list and refresh a row in it.
            if (window().listTag() != QLatin1String("Glo")
                || window().currentNode() != window().node(QStringLiteral("3#Glo")))
                showGlobalView(3);
            // Recording 1 is also the one the raw statements write, which keeps the two halves
            // comparable.
            window().list()->selectById(1);
        },
        [] {
            window().ClassifySelectedItem();
            QApplication::processEvents();
        });
    // The runner is global to the program, so it is cleared here to keep later dialogs from being
    // answered by this one.
    vl::setModalRunner({});
}

// Each raw benchmark is registered ahead of its window counterpart, because they run in this order
// and the ratio needs the raw mean first.
BENCHMARK(BM_RawTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenWindowWithTree)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RawRecordingSubCategory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordingSubCategory)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RawComposersGlobalView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposersGlobalView)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RawRecordingsGlobalView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordingsGlobalView)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RawSaveClassification)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveClassificationFromGlobalView)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    // Nothing else deletes the window at the end of the run, and a widget must be gone before its
    // QApplication is.
    return vl::bench::runWidgetBenchmarks(argc, argv, [] { closeWindow(); });
}
