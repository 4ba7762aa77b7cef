// The query window on the generated catalogue, from the click to the filled list, each as a ratio to the raw
// SQLite query for the same rows: the busiest composer and performer in the criteria that list by them, a
// title fragment in all recordings, all recordings, the tracks of a recording, the recordings without
// tracks over every track, and the quick search of recordings:
//   vlbench_query [--benchmark_filter=...]
// The catalogue is the generator's default; VL_BENCH_SCALE=10 generates one ten times as large,
// VL_BENCH_CATALOGUE=file runs on one vlgencat wrote before.
// With VL_SCREENSHOTS set to a folder, the window is saved there at the end on a value criterion with its
// results and on all recordings.
#include "benchcatalogue.h"
#include "catalogue_generator.h"
#include "core/ui/itemlistview.h"
#include "firstpaintclock.h"
#include "platform/database/connection.h"
#include "platform/database/recordset.h"
#include "query/quicksearch.h"
#include "query/ui/frmquery.h"
#include "rawquery.h"
#include "widgetbenchmain.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

// The one place that decides which catalogue is used: the window, the raw queries and the lookups
// of ids all come through here.
vl::Connection &catalogue()
{
    return vl::bench::sizedCatalogue();
}

// Returns the first column of the first row, or 0 when the query finds nothing.
qint64 scalar(const QString &sql)
{
    vl::Recordset rs = catalogue().query(sql);
    return rs.next() ? rs.integer(0) : 0;
}

// The busiest people of the generated catalogue, for the criteria that read works and their performers.
qint64 composerWithMostWorks()
{
    // Static, so the grouping over the whole table runs once per process. It counts rows of
    // CompOnRec: a work recorded three times adds three to its composer.
    static const qint64 id =
        scalar(QStringLiteral("SELECT CpsID FROM CompOnRec GROUP BY CpsID ORDER BY count(*) DESC LIMIT 1"));
    return id;
}

qint64 performerWithMostWorks()
{
    // Counts by performer in CompOnRecPfr, where one performer can have several rows for different
    // recordings of the same work.
    static const qint64 id =
        scalar(QStringLiteral("SELECT PfrID FROM CompOnRecPfr GROUP BY PfrID ORDER BY count(*) DESC LIMIT 1"));
    return id;
}

qint64 performerWithMostPersonages()
{
    // Rows with PersonageID 0 are left out of the count. The performer with the most works may
    // have few roles, which would make criterion 91 a short list.
    static const qint64 id = scalar(QStringLiteral(
        "SELECT PfrID FROM CompOnRecPfr WHERE PersonageID <> 0 GROUP BY PfrID ORDER BY count(*) DESC LIMIT 1"));
    return id;
}

qint64 prolificComposer()
{
    return vl::bench::prolificComposerId({});
}

qint64 prolificPerformer()
{
    return vl::bench::prolificPerformerId({});
}

// One window for all the benchmarks, created by window() on first use and deleted in main(). It
// keeps its state from one benchmark to the next, so each has to set up what it depends on.
vl::frmQuery *g_window = nullptr;

vl::frmQuery &window()
{
    if (!g_window) {
        // Called for its effect alone: the catalogue has to be ready before the window is
        // constructed.
        catalogue();
        g_window = new vl::frmQuery;
        g_window->resize(1200, 800);
        g_window->show();
        QApplication::processEvents();
    }
    return *g_window;
}

// Runs one side of a comparison. Both sides must pass the same key, with raw set to true for the
// plain SQLite query; body is what gets measured and prepare what has to happen before it.
template <typename Prepare, typename Body>
void measure(benchmark::State &state, const std::string &key, bool raw, Prepare prepare, Body body)
{
    // Done before measuring, so that opening or generating the catalogue does not fall into the
    // first measurement.
    catalogue();
    vl::bench::measureAgainstRaw(state, key, raw, prepare, body);
}

// Selects a criterion in the tree by a key such as "33#C" and processes the events, so the list it
// fills is up to date on return.
void selectCriterion(const char *key)
{
    window().SelectCriterion(window().node(QString::fromLatin1(key)));
    QApplication::processEvents();
}

// The criterion's value list once, then the value chosen per iteration.
void valueClick(benchmark::State &state, const char *key, qint64 (*value)())
{
    measure(
        state, key, false,
        [key, value] {
            // The list's tag names the criterion it was filled for. It is filled again only when
            // another benchmark has left a different one there, as a value list can be long.
            if (window().lv2()->Tag() != QLatin1String(key))
                selectCriterion(key);
            // The list takes 32-bit ids, so the id of the chosen value must fit into that range.
            window().lv2()->selectById(static_cast<qint32>(value()));
        },
        [] {
            // Starts from the value already selected, so the time covers running the query and
            // filling the results, not the search for the value.
            window().ChooseValue();
            QApplication::processEvents();
        });
}

// The counterpart of valueClick(): the same key and the same value function, with the value bound
// to the placeholder in the SQL.
void raw(benchmark::State &state, const char *key, const char *sql, qint64 (*value)())
{
    measure(
        state, key, true, [] {},
        [sql, value] { vl::bench::readRawQuery(catalogue(), QString::fromLatin1(sql), value()); });
}

// %1 takes the tables to read from and %2 the condition. The left joins keep recordings that have
// no label, support or source, which inner joins would drop from the list.
const char *const RawRecordings =
    "SELECT Rec.RecID, RecTitle, LabelName, ProdNbr, SupportType, IconName, SourceType, Rating, Notes FROM %1 "
    "LEFT JOIN Labels ON Labels.LabelID = Rec.LabelID LEFT JOIN Supports ON Supports.SupportID = Rec.SupportID "
    "LEFT JOIN Sources ON Sources.SourceID = Rec.SourceID %2 ORDER BY RecTitle";

QString rawRecordings(const char *from, const char *where)
{
    // Passing both texts to one arg() call replaces them in a single pass, so the percent signs of
    // a LIKE pattern in the condition are not taken for place markers.
    return QString::fromLatin1(RawRecordings).arg(QLatin1String(from), QLatin1String(where));
}

// --- by composer ---
void BM_Raw33(benchmark::State &s)
{
    // raw() takes a plain pointer, so the bytes have to outlive the call that uses it. Being
    // static, the text is also built once although the library may call the function several
    // times.
    static const QByteArray sql =
        rawRecordings("CpsOnRec JOIN Rec ON Rec.RecID = CpsOnRec.RecID", "WHERE CpsOnRec.CpsID = ?").toLatin1();
    raw(s, "33#C", sql.constData(), prolificComposer);
}
void BM_Query33(benchmark::State &s)
{
    valueClick(s, "33#C", prolificComposer);
}
void BM_Raw51(benchmark::State &s)
{
    // Lists the composer's works whether or not they were recorded. The left joins keep works
    // without a genre or a main work.
    raw(s, "51#C",
        "SELECT CompID, CompTitle, CompNbr, CompSubTitle, CpsGenreName, MainWorkName, CompYear, InCollection "
        "FROM Compositions LEFT JOIN CpsGenres ON CpsGenres.CpsGenreID = Compositions.CpsGenreID "
        "LEFT JOIN MainWorks ON MainWorks.MainWorkID = Compositions.MainWorkID WHERE Compositions.CpsID = ? "
        "ORDER BY CompNbr, CompTitle",
        composerWithMostWorks);
}
void BM_Query51(benchmark::State &s)
{
    valueClick(s, "51#C", composerWithMostWorks);
}
void BM_Raw55(benchmark::State &s)
{
    // One row per recording of a work, so works without any recording do not appear. The inner
    // query joins the last names of that recording's performers into one column, separated by
    // three spaces, and gives NULL when there are none.
    raw(s, "55#C",
        "SELECT CompTitle, CompNbr, CompOnRec.CompOnRecID, RecTitle, SupportType, IconName, LabelName, ProdNbr, "
        "RelDate, "
        "UnitsNbr, Spars, Price, Rating, Notes, LocationCode, SourceType, "
        "(SELECT group_concat(PfrLname, '   ') FROM CompOnRecPfr JOIN Pfr ON Pfr.PfrID = CompOnRecPfr.PfrID "
        "WHERE CompOnRecPfr.CompOnRecID = CompOnRec.CompOnRecID) FROM Compositions "
        "JOIN CompOnRec ON CompOnRec.CompID = Compositions.CompID JOIN Rec ON Rec.RecID = CompOnRec.RecID "
        "LEFT JOIN Labels ON Labels.LabelID = Rec.LabelID LEFT JOIN Supports ON Supports.SupportID = Rec.SupportID "
        "LEFT JOIN Sources ON Sources.SourceID = Rec.SourceID WHERE Compositions.CpsID = ? "
        "ORDER BY CompNbr, CompTitle, LabelName",
        composerWithMostWorks);
}
void BM_Query55(benchmark::State &s)
{
    valueClick(s, "55#C", composerWithMostWorks);
}

// --- by performer ---
void BM_Raw34(benchmark::State &s)
{
    static const QByteArray sql =
        rawRecordings("PfrOnRec JOIN Rec ON Rec.RecID = PfrOnRec.RecID", "WHERE PfrOnRec.PfrID = ?").toLatin1();
    raw(s, "34#C", sql.constData(), prolificPerformer);
}
void BM_Query34(benchmark::State &s)
{
    valueClick(s, "34#C", prolificPerformer);
}
void BM_Raw52(benchmark::State &s)
{
    // DISTINCT folds repeated recordings: a work the performer recorded four times is listed once.
    raw(s, "52#C",
        "SELECT DISTINCT Compositions.CompID, CompTitle, CompSubTitle, MainWorkName, CompYear, CompNbr, CpsLname, "
        "CpsFname, CpsY, CatAcr FROM CompOnRecPfr JOIN CompOnRec ON CompOnRec.CompOnRecID = CompOnRecPfr.CompOnRecID "
        "JOIN Compositions ON Compositions.CompID = CompOnRec.CompID JOIN Cps ON Cps.CpsID = Compositions.CpsID "
        "LEFT JOIN MainWorks ON MainWorks.MainWorkID = Compositions.MainWorkID WHERE CompOnRecPfr.PfrID = ? "
        "ORDER BY CpsLname, CompNbr, CompTitle",
        performerWithMostWorks);
}
void BM_Query52(benchmark::State &s)
{
    valueClick(s, "52#C", performerWithMostWorks);
}
void BM_Raw23(benchmark::State &s)
{
    // PfrOnRec is joined to itself to find who else appears on the performer's recordings. ?1
    // stands in two places but is bound once. Grouping leaves one row per colleague, even when
    // they share several recordings, and the smallest rowid orders them by the first one shared.
    raw(s, "23#C",
        "SELECT Other.PfrID, PfrLname, PfrFname, RecTitle FROM PfrOnRec AS Mine "
        "JOIN PfrOnRec AS Other ON Other.RecID = Mine.RecID JOIN Pfr ON Pfr.PfrID = Other.PfrID "
        "JOIN Rec ON Rec.RecID = Other.RecID WHERE Mine.PfrID = ?1 AND Other.PfrID <> ?1 "
        "GROUP BY Other.PfrID ORDER BY min(Mine.rowid)",
        prolificPerformer);
}
void BM_Query23(benchmark::State &s)
{
    valueClick(s, "23#C", prolificPerformer);
}
void BM_Raw91(benchmark::State &s)
{
    // The inner join to Personages leaves out the performer's rows that have no matching role, so
    // the list holds sung or acted parts only.
    raw(s, "91#C",
        "SELECT Personages.PersonageID, PersonageName, CompTitle, CpsLname, CpsFname, RecTitle FROM CompOnRecPfr "
        "JOIN Personages ON Personages.PersonageID = CompOnRecPfr.PersonageID "
        "JOIN CompOnRec ON CompOnRec.CompOnRecID = CompOnRecPfr.CompOnRecID "
        "JOIN Compositions ON Compositions.CompID = CompOnRec.CompID JOIN Cps ON Cps.CpsID = CompOnRec.CpsID "
        "JOIN Rec ON Rec.RecID = CompOnRec.RecID WHERE CompOnRecPfr.PfrID = ? "
        "ORDER BY PersonageName, CompTitle, CpsFname",
        performerWithMostPersonages);
}
void BM_Query91(benchmark::State &s)
{
    valueClick(s, "91#C", performerWithMostPersonages);
}

// --- recordings ---
void BM_RawAllRecordings(benchmark::State &s)
{
    // An empty condition leaves %2 blank, so the statement reads the whole table.
    measure(
        s, "30#C", true, [] {}, [] { vl::bench::readRawQuery(catalogue(), rawRecordings("Rec", "")); });
}
// To the whole list (ms, ratio_to_raw) and to its first screen painted (first_screen_ms, first_screen_ratio).
void BM_QueryAllRecordings(benchmark::State &s)
{
    vl::bench::FirstPaintClock clock;
    // The clock watches paint events on the viewport, because that is the widget an item view
    // draws its rows on.
    window().lv1()->viewport()->installEventFilter(&clock);
    measure(
        s, "30#C", false, [] {},
        [&clock] {
            // Armed directly before the selection, so the first paint is timed from the click on
            // and earlier paints do not count.
            clock.arm();
            selectCriterion("30#C");
        });
    // Taken off again so that paints of later benchmarks do not reach this local object.
    window().lv1()->viewport()->removeEventFilter(&clock);
    const double firstScreen = clock.mean();
    // The mean is in seconds: 0.025 is reported as 25 ms.
    s.counters["first_screen_ms"] = firstScreen * 1000;
    // The raw time is missing when a filter on the command line left BM_RawAllRecordings out. The
    // check comes first because reading a missing key with [] would add it with a zero and divide
    // by it.
    if (vl::bench::rawMeans().count("30#C"))
        s.counters["first_screen_ratio"] = firstScreen / vl::bench::rawMeans()["30#C"];
}
void BM_RawTitleFragment(benchmark::State &s)
{
    // The key differs from the plain "30#C", so this comparison does not mix with the one over all
    // recordings. LIKE ignores the case of ASCII letters and matches anywhere: "Recording 1234" is
    // found too.
    measure(
        s, "30#C filter", true, [] {},
        [] { vl::bench::readRawQuery(catalogue(), rawRecordings("Rec", "WHERE RecTitle LIKE '%recording 123%'")); });
}
void BM_QueryTitleFragment(benchmark::State &s)
{
    measure(
        s, "30#C filter", false,
        [] {
            // Filter acts on the node selected in the tree, as the user's click leaves it.
            if (window().tree()->currentItem() != window().node(QStringLiteral("30#C")))
                window().tree()->setCurrentItem(window().node(QStringLiteral("30#C")));
            // The option and the text are set in the preparing step, so the measured body holds
            // just the button's click and the filling of the list.
            window().option(1)->click();
            window().searchBox()->setText(QStringLiteral("recording 123"));
        },
        [] {
            // click() runs the connected slot before it returns; the events processed afterwards
            // let the list finish its pending updates.
            window().button(2)->click();
            QApplication::processEvents();
        });
}
void BM_RawWithoutTracks(benchmark::State &s)
{
    measure(
        s, "39#C", true, [] {},
        [] {
            // NOT EXISTS can stop at the first track it finds for a recording, so it need not
            // count them all.
            vl::bench::readRawQuery(
                catalogue(),
                rawRecordings("Rec", "WHERE NOT EXISTS (SELECT 1 FROM Tracks WHERE Tracks.RecID = Rec.RecID)"));
        });
}
void BM_QueryWithoutTracks(benchmark::State &s)
{
    // This criterion needs no value: selecting its node fills the list, so the selection itself is
    // the measured body and nothing is prepared.
    measure(
        s, "39#C", false, [] {}, [] { selectCriterion("39#C"); });
}
// A function and not a constant, because raw() and valueClick() take the value as a function
// pointer.
qint64 firstRecording()
{
    return 1;
}
void BM_Raw101(benchmark::State &s)
{
    raw(s, "101#C", "SELECT Disc, TrackNbr, TrackName, TrackLen FROM Tracks WHERE RecID = ? ORDER BY Disc, TrackNbr",
        firstRecording);
}
void BM_Query101(benchmark::State &s)
{
    valueClick(s, "101#C", firstRecording);
}

// Each raw benchmark is registered before its window counterpart, since benchmarks run in this
// order and the ratio needs the raw time. The raw ones let the library choose the iterations; the
// slower window ones have a fixed number to keep the run short.
BENCHMARK(BM_Raw33)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Query33)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Raw51)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Query51)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Raw55)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Query55)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Raw34)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Query34)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Raw52)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Query52)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Raw23)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Query23)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Raw91)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Query91)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RawAllRecordings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryAllRecordings)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RawTitleFragment)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryTitleFragment)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RawWithoutTracks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryWithoutTracks)->Unit(benchmark::kMillisecond)->Iterations(5);
// --- the quick search of recordings, as a person types "ata" ---
void BM_RawQuickSearch(benchmark::State &s)
{
    // "ata" is found inside words such as "Cantata" or "Sonata". A pattern that starts with a
    // wildcard cannot be narrowed by an index, so each title has to be compared.
    measure(
        s, "quick ata", true, [] {},
        [] {
            vl::bench::readRawQuery(
                catalogue(),
                QStringLiteral("SELECT Rec.RecID, Rec.RecTitle, Supports.IconName, Labels.LabelName FROM Rec "
                               "LEFT JOIN Supports ON Supports.SupportID = Rec.SupportID "
                               "LEFT JOIN Labels ON Labels.LabelID = Rec.LabelID "
                               "WHERE (Rec.RecTitle LIKE '%ata%') ORDER BY Rec.RecTitle"));
        });
}
void BM_QuickSearch(benchmark::State &s)
{
    // The result is not shown anywhere, so DoNotOptimize keeps the call from being dropped. No
    // window takes part in this comparison.
    measure(
        s, "quick ata", false, [] {},
        [] { benchmark::DoNotOptimize(vl::QuickSearch(catalogue(), 2, QStringLiteral("ata"))); });
}

BENCHMARK(BM_Raw101)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Query101)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RawQuickSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickSearch)->Unit(benchmark::kMillisecond)->Iterations(20);

// Without VL_SCREENSHOTS it returns before touching window(), so it does not create one just for
// pictures.
void saveScreenshots()
{
    const QString dir = qEnvironmentVariable("VL_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    // Handling an event can queue further ones, such as a repaint after a layout, so several
    // rounds are run before the window is grabbed.
    auto settle = [] {
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
    };
    vl::frmQuery &w = window();
    // BM_QueryTitleFragment leaves option 1 chosen in the shared window, so option 0 is set before
    // the criteria are selected.
    w.option(0)->click();
    selectCriterion("33#C");
    // Same order as in valueClick(): the criterion fills the value list, the value is selected in
    // it, and then ChooseValue() runs the query.
    w.lv2()->selectById(static_cast<qint32>(prolificComposer()));
    w.ChooseValue();
    settle();
    w.grab().save(dir + QStringLiteral("/frmQuery-value.png"));
    selectCriterion("30#C");
    settle();
    w.grab().save(dir + QStringLiteral("/frmQuery-all.png"));
}

} // namespace

int main(int argc, char **argv)
{
    // The pictures come first because they use the window. It is deleted here because a widget
    // must be destroyed while the QApplication still exists, which would no longer hold for a
    // static object cleaned up at exit.
    return vl::bench::runWidgetBenchmarks(argc, argv, [] {
        saveScreenshots();
        delete g_window;
        // Cleared so that a later call of window() would create a new one instead of using the
        // deleted one.
        g_window = nullptr;
    });
}
