// The maintenance tools over the generated catalogue: the clean-up with a seeded 1% of faults and on a clean
// catalogue, the alignment listing of 25,000 picture rows against as many files, the statistics pages beside
// their raw counts and a bare folder walk, the migration of a composer of 2,000 works, and the mass-changes
// window on a composer of 1,500 works (fill, one Apply, Save):
//   vlbench_maintenance [--benchmark_filter=...]
// With VL_SCREENSHOTS set to a folder, the five windows are saved there as pictures at the end.
#include "benchcatalogue.h"
#include "core/globals.h"
#include "core/itemkind.h"
#include "maintenance/alignment.h"
#include "maintenance/cleanup.h"
#include "maintenance/masschanges.h"
#include "maintenance/migration.h"
#include "maintenance/statistics.h"
#include "maintenance/ui/frmalign.h"
#include "maintenance/ui/frmcleanup.h"
#include "maintenance/ui/frmmasschanges.h"
#include "maintenance/ui/frmmigrate.h"
#include "maintenance/ui/frmstat.h"
#include "platform/database/connection.h"
#include "platform/database/recordset.h"
#include "platform/database/transaction.h"
#include "platform/devices/drives.h"
#include "rawquery.h"
#include "widgetbenchmain.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

// Times the maintenance tools on one generated catalogue, both through their functions and through
// their windows. The benchmarks share the database and the temporary data folders, so what one
// inserts is there for those that follow; catalogue() sets both up on its first call and has to
// run before a window is made or a data folder is read. Most measurements go through
// measureAgainstRaw with a key, an untimed step that prepares the data and the timed step itself.
// A raw benchmark and the page it is compared with use the same key. Pictures of the windows can
// be taken after the runs.
QTemporaryDir &dataDir()
{
    static QTemporaryDir d;
    return d;
}

// Stays 0 until catalogue() has inserted the composer, so the mass-changes code calls catalogue()
// before reading it.
qint32 g_massComposer = 0;

// One small file per picture row, the data folders under their own names, and a composer of 1,500 works.
vl::Connection &catalogue()
{
    vl::Connection &cn = vl::bench::defaultCatalogue();
    // An empty images path stands for a catalogue not yet prepared. It is filled in at once, so
    // later calls skip the whole block and nothing is inserted twice.
    if (vl::DataFolders.Images.isEmpty()) {
        const QString root = dataDir().path();
        vl::DataFolders.Images = root + QStringLiteral("/Velloran_Images");
        vl::DataFolders.Documents = root + QStringLiteral("/Velloran_Docs");
        vl::DataFolders.Labels = root + QStringLiteral("/Velloran_Labels");
        for (const QString &f : {vl::DataFolders.Images, vl::DataFolders.Documents, vl::DataFolders.Labels})
            QDir().mkpath(f);
        vl::Recordset rs = cn.query(QStringLiteral("SELECT ImageID FROM Images"));
        while (rs.next()) {
            // The file's name is the bare ImageID, with no extension, which ties it to its row.
            QFile f(vl::DataFolders.Images + QLatin1Char('/') + QString::number(rs.integer(0)));
            f.open(QIODevice::WriteOnly);
            f.write("BM");
        }
        // One transaction for the 1,501 inserts; without it SQLite would commit each of them
        // separately.
        vl::Transaction tx(cn);
        cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname) VALUES ('Mass changes')"));
        // Read before the works go in, since each further insert changes the last id.
        g_massComposer = qint32(cn.lastInsertId());
        // The years run from 1700 to 1799 and then repeat: work 105 gets 1705.
        for (int i = 0; i < 1500; ++i)
            cn.exec(QStringLiteral("INSERT INTO Compositions (CompTitle, CompSubTitle, CompNbr, CompYear, CpsID) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {QStringLiteral("Sonata No. %1").arg(i), QStringLiteral("Sub %1").arg(i), QString::number(i),
                     QString::number(1700 + i % 100), g_massComposer});
        tx.commit();
    }
    return cn;
}

// About 1% of faults of each kind the clean-up looks for.
void seedFaults(vl::Connection &cn)
{
    vl::Transaction tx(cn);
    // Sets the size of the two faults in this table: 50,000 rows give 500 of each. Under 100 rows
    // the division gives 0 and nothing is added.
    const qint64 cor = cn.scalar(QStringLiteral("SELECT COUNT(*) FROM CompOnRecPfr")).toLongLong();
    // Adding 10,000,000 points the copies at ids beyond those in the catalogue, so they have no
    // parent row. The tracks, main works and cards below use the same offset.
    cn.exec(QStringLiteral("INSERT INTO CompOnRecPfr (CompOnRecID, PfrID, PersonageID) SELECT CompOnRecID + 10000000, "
                           "PfrID, PersonageID FROM CompOnRecPfr LIMIT ?"),
            {cor / 100});
    // These copies keep their ids and so are plain duplicates. The condition leaves out the
    // parentless rows added just above, which would otherwise mix the two faults.
    cn.exec(QStringLiteral("INSERT INTO CompOnRecPfr (CompOnRecID, PfrID, PersonageID) SELECT CompOnRecID, PfrID, "
                           "PersonageID FROM CompOnRecPfr WHERE CompOnRecID < 10000000 LIMIT ?"),
            {cor / 100});
    cn.exec(QStringLiteral("INSERT INTO Tracks (RecID, Disc, TrackNbr, TrackName, TrackLen) SELECT RecID + 10000000, "
                           "Disc, TrackNbr, TrackName, TrackLen FROM Tracks LIMIT 6000"));
    cn.exec(QStringLiteral("INSERT INTO MainWorks (CpsID, MainWorkName) SELECT CpsID + 10000000, MainWorkName FROM "
                           "MainWorks LIMIT 100"));
    cn.exec(QStringLiteral("INSERT INTO Cards (CardTitle, RelatedID, RelatedCat, OrderNbr) SELECT 'Lost', CompID + "
                           "10000000, 'Comp', 1 FROM Compositions LIMIT 1000"));
    // Finds the cards just added by their shifted id: CompID 1 became 10,000,001. Each gets a
    // document named after its CardID, so the clean-up meets files as well as rows.
    vl::Recordset rs = cn.query(QStringLiteral("SELECT CardID FROM Cards WHERE RelatedID > 10000000"));
    while (rs.next()) {
        QFile f(vl::DataFolders.Documents + QLatin1Char('/') + QString::number(rs.integer(0)));
        f.open(QIODevice::WriteOnly);
        f.write("{\\rtf1 x}");
    }
    tx.commit();
}

void BM_CleanupWithFaults(benchmark::State &state)
{
    vl::Connection &cn = catalogue();
    // Seeding is the untimed step, so a run has new faults to find and the inserts stay out of its
    // time.
    vl::bench::measureAgainstRaw(
        state, "cleanup", false, [&] { seedFaults(cn); },
        [&] { benchmark::DoNotOptimize(vl::Cleanup::run(cn, vl::DataFolders.Documents)); });
}

void BM_CleanupClean(benchmark::State &state)
{
    vl::Connection &cn = catalogue();
    // Clears what an earlier benchmark may have left in the shared catalogue, so the figure does
    // not depend on the order or the filter.
    vl::Cleanup::run(cn, vl::DataFolders.Documents);
    vl::bench::measureAgainstRaw(
        state, "cleanup", false, [] {},
        [&] { benchmark::DoNotOptimize(vl::Cleanup::run(cn, vl::DataFolders.Documents)); });
}

void BM_AlignListing(benchmark::State &state)
{
    vl::Connection &cn = catalogue();
    vl::bench::measureAgainstRaw(
        state, "align", false, [] {},
        [&] {
            // The rows and the file names are read once and serve both comparisons, rows against
            // files and files against rows. The time covers the reading and both matchings.
            const QList<vl::Align::Record> records = vl::Align::loadRecords(cn, vl::Align::AttachmentKind::Images);
            const QStringList files = vl::Align::loadFiles(vl::DataFolders.Images);
            benchmark::DoNotOptimize(vl::Align::orphanRecords(cn, vl::Align::AttachmentKind::Images, records, files));
            benchmark::DoNotOptimize(vl::Align::orphanFiles(files, records));
        });
    // Counted after the measurement, so that this query is not part of it.
    state.counters["rows"] = double(cn.scalar(QStringLiteral("SELECT COUNT(*) FROM Images")).toLongLong());
}

void BM_AlignWindowListing(benchmark::State &state)
{
    catalogue();
    vl::frmAlign w;
    w.show();
    vl::bench::measureAgainstRaw(
        state, "alignwindow", false, [] {},
        [&] {
            w.chooseKind(0);
            // The run before left action 0 chosen. Going to action 1 first makes the choice of 0 a
            // real change, and the time holds both.
            w.chooseAction(1);
            w.chooseAction(0);
            QApplication::processEvents();
        });
}

void BM_RawStatCounts(benchmark::State &state)
{
    vl::Connection &cn = catalogue();
    // Built outside the timed step, which then does nothing but run the statements. Compositions
    // is counted twice, once whole and once for the works in the collection.
    const QStringList sql = {QStringLiteral("SELECT COUNT(CpsID) FROM Cps"),
                             QStringLiteral("SELECT COUNT(PfrID) FROM Pfr"),
                             QStringLiteral("SELECT COUNT(RecID) FROM Rec"),
                             QStringLiteral("SELECT COUNT(TrackID) FROM Tracks"),
                             QStringLiteral("SELECT COUNT(UserDefID) FROM UserDef"),
                             QStringLiteral("SELECT COUNT(CompID) FROM Compositions"),
                             QStringLiteral("SELECT COUNT(CompID) FROM Compositions WHERE InCollection = 1"),
                             QStringLiteral("SELECT COUNT(LabelID) FROM Labels"),
                             QStringLiteral("SELECT COUNT(GenreID) FROM Genres"),
                             QStringLiteral("SELECT COUNT(CardID) FROM Cards"),
                             QStringLiteral("SELECT COUNT(ImageID) FROM Images"),
                             QStringLiteral("SELECT COUNT(WebID) FROM Web"),
                             QStringLiteral("SELECT COUNT(MediaID) FROM Media")};
    vl::bench::measureAgainstRaw(
        state, "stat", true, [] {},
        [&] {
            for (const QString &s : sql)
                vl::bench::readRawQuery(cn, s);
        });
}

void BM_StatDatabasePage(benchmark::State &state)
{
    catalogue();
    vl::frmStat w;
    w.show();
    // Gets the first painting out of the way, so that the time is that of refresh() and the
    // repainting it causes.
    QApplication::processEvents();
    vl::bench::measureAgainstRaw(
        state, "stat", false, [] {},
        [&] {
            w.refresh();
            QApplication::processEvents();
        });
}

void BM_RawFolderWalk(benchmark::State &state)
{
    // Called for what it sets up: the walk below reads the global folder paths, which are empty
    // before it.
    catalogue();
    vl::bench::measureAgainstRaw(
        state, "files", true, [] {},
        [] {
            for (const QString &f : {vl::DataFolders.Images, vl::DataFolders.Documents, vl::DataFolders.Labels}) {
                // Takes the call's second result and starts from 0 for each folder.
                qint64 n = 0;
                benchmark::DoNotOptimize(vl::GetFolderSize(f, n));
            }
        });
}

void BM_StatDataFilesPage(benchmark::State &state)
{
    catalogue();
    vl::frmStat w;
    w.show();
    // Switched before the measurement, so opening the page is not timed.
    w.showDataFilesPage();
    vl::bench::measureAgainstRaw(
        state, "files", false, [] {},
        [&] {
            w.refresh();
            QApplication::processEvents();
        });
}

void BM_MigrateComposer2000(benchmark::State &state)
{
    vl::Connection &cn = catalogue();
    // Carries the two ids from the untimed step, which sets them, to the timed one, which migrates
    // between them. Each run gets a new pair, because a source already migrated would leave little
    // to do.
    qint32 from = 0, to = 0;
    vl::bench::measureAgainstRaw(
        state, "migrate", false,
        [&] {
            vl::Transaction tx(cn);
            cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname) VALUES ('Source')"));
            // Has to be read before the target is inserted, or it would give the target's id.
            from = qint32(cn.lastInsertId());
            cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname) VALUES ('Target')"));
            to = qint32(cn.lastInsertId());
            for (int i = 0; i < 2000; ++i)
                cn.exec(QStringLiteral("INSERT INTO Compositions (CompTitle, CpsID) VALUES (?, ?)"),
                        {QStringLiteral("Work %1").arg(i), from});
            for (int i = 0; i < 20; ++i)
                cn.exec(
                    QStringLiteral(
                        "INSERT INTO Images (ImageTitle, RelatedID, RelatedCat, OrderNbr) VALUES ('i', ?, 'Cps', ?)"),
                    {from, i + 1});
            // Committed before the timed step, so the migration works on stored rows and does not
            // pay for writing them.
            tx.commit();
        },
        [&] { benchmark::DoNotOptimize(vl::Migration::migrate(cn, vl::ItemKind::Composer, from, to, {})); });
}

void BM_MassChangesFill(benchmark::State &state)
{
    catalogue();
    vl::bench::measureAgainstRaw(
        state, "massfill", false, [] {},
        [] {
            // Made inside the timed step, so the figure covers building the window, filling it,
            // painting it and taking it down.
            vl::frmMassChanges w(nullptr, QStringLiteral("Work"), g_massComposer);
            w.fill();
            w.show();
            QApplication::processEvents();
            w.hide();
        });
}

void BM_MassChangesApply(benchmark::State &state)
{
    catalogue();
    vl::frmMassChanges w(nullptr, QStringLiteral("Work"), g_massComposer);
    w.fill();
    w.show();
    w.ShowOperationPanel(1);
    // Search and replacement are the same word, so the titles match in full on each run and come
    // out unchanged: Sonata No. 7 stays Sonata No. 7. With another replacement the second run
    // would find nothing.
    w.findChild<QLineEdit *>(QStringLiteral("txtSearch"))->setText(QStringLiteral("Sonata"));
    w.findChild<QLineEdit *>(QStringLiteral("txtReplace"))->setText(QStringLiteral("Sonata"));
    vl::bench::measureAgainstRaw(
        state, "massapply", false, [] {},
        [&] {
            w.Apply();
            QApplication::processEvents();
        });
}

void BM_MassChangesSave(benchmark::State &state)
{
    catalogue();
    vl::frmMassChanges w(nullptr, QStringLiteral("Work"), g_massComposer);
    // Filling is not timed. Nothing is edited afterwards, so Save() gets the rows as fill() left
    // them.
    w.fill();
    vl::bench::measureAgainstRaw(
        state, "masssave", false, [] {}, [&] { w.Save(); });
}

BENCHMARK(BM_CleanupWithFaults)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CleanupClean)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AlignListing)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AlignWindowListing)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RawStatCounts)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StatDatabasePage)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RawFolderWalk)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StatDataFilesPage)->Unit(benchmark::kMillisecond)->Iterations(5);
// Each run adds 2,000 works and 20 picture rows to the shared catalogue, and those pictures have
// no files. Placed ahead of the alignment and statistics benchmarks, it would change what they
// count.
BENCHMARK(BM_MigrateComposer2000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MassChangesFill)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_MassChangesApply)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_MassChangesSave)->Unit(benchmark::kMillisecond)->Iterations(5);

void saveScreenshots()
{
    const QString dir = qEnvironmentVariable("VL_SCREENSHOTS");
    // An unset variable and an empty one both end here, before catalogue() is called, so an
    // ordinary run does no extra work.
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    catalogue();
    const auto shoot = [&](QWidget &w, const QString &name) {
        w.show();
        // Handling one event can post others, such as a layout that asks for a repaint; several
        // passes let the window settle before it is grabbed.
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
        w.grab().save(dir + QLatin1Char('/') + name);
        w.hide();
    };
    {
        vl::frmCleanup w;
        // Puts faults in first, so that the picture shows a clean-up with results.
        seedFaults(*vl::Cn);
        w.show();
        w.RunCleanup();
        shoot(w, QStringLiteral("frmCleanup.png"));
    }
    {
        vl::frmAlign w;
        w.show();
        w.chooseKind(0);
        w.chooseAction(0);
        shoot(w, QStringLiteral("frmAlign.png"));
    }
    {
        vl::frmStat w;
        shoot(w, QStringLiteral("frmStat.png"));
        // shoot() hid the window after the first picture, so it is shown again before the page
        // changes.
        w.show();
        w.showDataFilesPage();
        shoot(w, QStringLiteral("frmStat_files.png"));
    }
    {
        vl::frmMigrate w(nullptr, vl::ItemKind::Composer, 1, QStringLiteral("Composer 1"));
        w.show();
        // Index 3 is the fourth entry of the list, which needs at least that many composers to
        // choose from.
        w.chooseTarget(w.list().topLevelItem(3));
        shoot(w, QStringLiteral("frmMigrate.png"));
    }
    {
        vl::frmMassChanges w(nullptr, QStringLiteral("Work"), g_massComposer);
        w.fill();
        w.ShowOperationPanel(2);
        shoot(w, QStringLiteral("frmMassChanges.png"));
    }
}

} // namespace

int main(int argc, char **argv)
{
    // The callback is handed over to run while the application still exists, which the windows and
    // their pictures need.
    return vl::bench::runWidgetBenchmarks(argc, argv, [] { saveScreenshots(); });
}
