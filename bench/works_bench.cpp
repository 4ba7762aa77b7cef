// The works panel of a composer with 1,500 works (filled; its rows in sight painted again), the work window of
// a work held by 300 recordings and the composer catalogue window on the same composer, each as a ratio to the
// same query read with the raw SQLite API; and the import of a 5,000-work catalogue file against a raw insert
// of the same rows:
//   vlbench_works [--benchmark_filter=...]
#include "rawratio.h"
#include "catalogue_generator.h"
#include "rawquery.h"
#include "widgetbenchmain.h"
#include "wordsparagraph.h"
#include "core/catalogueschema.h"
#include "core/globals.h"
#include "core/startupdata.h"
#include "core/ui/itemlistview.h"
#include "platform/database/connection.h"
#include "platform/files/programfolder.h"
#include "platform/database/transaction.h"
#include "platform/recordsets/persistedrecordset.h"
#include "works/catalogfile.h"
#include "works/catalogimport.h"
#include "works/cataloguedata.h"
#include "works/cwks.h"
#include "works/ui/cataloguetreelist.h"
#include "works/ui/frmcatimport.h"
#include "works/ui/frmcatmainwks.h"
#include "works/ui/frmwork.h"
#include "works/ui/workspanel.h"
#include "works/worksheet.h"

#include <QApplication>
#include <QFile>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <sqlite3.h>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>

namespace {

// Ids of the rows the benchmarks ask for; both stay 0 until addComposerCatalogue has inserted
// them.
struct WorksData
{
    qint32 composer = 0;
    qint32 work = 0; // held by 300 recordings
};

// One composer with 1,500 works in 20 catalogue genres and 50 main works, a third of them on recordings,
// and one work on 300 recordings with three performers each.
WorksData addComposerCatalogue(vl::Connection &cn)
{
    WorksData d;
    // One transaction around all the inserts; without it SQLite would commit each statement on its
    // own, which is far slower for thousands of rows.
    vl::Transaction tx(cn);
    cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname, CpsFname, CatAcr) VALUES ('Benchmark', 'Composer', 'BV')"));
    d.composer = qint32(cn.lastInsertId());
    QList<qint64> genres, mains;
    for (int i = 0; i < 20; ++i) {
        cn.exec(QStringLiteral("INSERT INTO CpsGenres (CpsGenreName, CpsID) VALUES (?, ?)"),
                {QStringLiteral("Genre %1").arg(i), d.composer});
        genres << cn.lastInsertId();
    }
    for (int i = 0; i < 50; ++i) {
        cn.exec(QStringLiteral("INSERT INTO MainWorks (MainWorkName, CpsID) VALUES (?, ?)"),
                {QStringLiteral("Main work %1").arg(i), d.composer});
        mains << cn.lastInsertId();
    }
    // The index alone decides each row, so every run gets the same data. 7919 shares no factor
    // with 1500, so the titles are a permutation of 0 to 1499 in scattered order: i = 1 gives
    // "Work 419", i = 2 gives "Work 838". Each of the 20 genres receives 75 works, every fourth
    // work has main work 0, and every fifth has a non-zero Descr.
    for (int i = 0; i < 1500; ++i) {
        const bool onRec = i % 3 == 0;
        cn.exec(
            QStringLiteral("INSERT INTO Compositions (CompTitle, CompSubTitle, CompNbr, CompYear, CpsID, MainWorkID, "
                           "CpsGenreID, InCollection, Descr) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("Work %1").arg((i * 7919) % 1500), QStringLiteral("Sub %1").arg(i), QString::number(i + 1),
             QString::number(1700 + i % 100), d.composer, i % 4 ? mains[i % 50] : 0, genres[i % 20], onRec ? 1 : 0,
             i % 5 == 0 ? i + 1 : 0});
        // The first work becomes the one on 300 recordings. Its id has to be read here, before the
        // next insert changes lastInsertId().
        if (i == 0)
            d.work = qint32(cn.lastInsertId());
    }
    // Performers come from those already in the database, taken as ids 1 to maxPfr. Recording 1
    // gets 4, 5 and 6, and the remainder wraps round when there are fewer performers than places.
    // An empty table gives 0, which qMax raises to 1 so that the remainder never divides by zero.
    const qint64 maxPfr = cn.scalar(QStringLiteral("SELECT max(PfrID) FROM Pfr")).toLongLong();
    for (int r = 0; r < 300; ++r) {
        cn.exec(QStringLiteral("INSERT INTO Rec (RecTitle, ProdNbr, LabelID, SupportID) VALUES (?, ?, 1, 1)"),
                {QStringLiteral("Recording %1").arg(r), QString::number(1000 + r)});
        const qint64 rec = cn.lastInsertId();
        cn.exec(QStringLiteral("INSERT INTO CompOnRec (CompID, RecID, CpsID) VALUES (?, ?, ?)"),
                {d.work, rec, d.composer});
        for (int p = 0; p < 3; ++p)
            cn.exec(QStringLiteral("INSERT INTO PfrOnRec (RecID, PfrID, Pos) VALUES (?, ?, ?)"),
                    {rec, 1 + (r * 3 + p) % qMax<qint64>(1, maxPfr), p});
    }
    tx.commit();
    return d;
}

// The database shared by the benchmarks. The order of the members matters: they are destroyed in
// reverse, so the connection goes before the temporary folder that holds its file.
struct Bench
{
    QTemporaryDir dir;
    vl::Connection cn;
    WorksData data;
    Bench()
    {
        const QString path = dir.path() + QStringLiteral("/bench.vlb");
        // The file is created with its schema first and only then opened by cn. The key file is
        // looked up through ProgramFolder, so the program folder must be set before a Bench is
        // built.
        vl::CatalogueSchema::createCatalogue(path, vl::ProgramFolder::file(QStringLiteral("WKeys.dat")));
        cn.open(path);
        vl::bench::GeneratorCounts counts;
        counts.composers = 2000;
        counts.performers = 4000;
        counts.recordings = 10000;
        counts.tracks = 50000;
        counts.works = 20000;
        vl::bench::generateCatalogue(cn, counts);
        vl::LoadDefaultSupportIcons(cn);
        data = addComposerCatalogue(cn);
        // Published only once the data is complete. The windows and panels below are given no
        // connection of their own, and main clears this pointer at the end.
        vl::Cn = &cn;
    }
};

// Built on the first call and kept until the process exits. That delays the construction until a
// benchmark runs, by which time runWidgetBenchmarks has created the application and set the
// program folder.
Bench &bench()
{
    static Bench b;
    return b;
}

// Passes a run on with an empty step in front of it. The key ties a raw read to the work compared
// with it: "works" is used by BM_RawWorksList with isRaw true and by BM_WorksPanelFill with false.
// Both must keep the same key, and the raw one is registered first, so it also runs first.
template <typename Run>
void measure(benchmark::State &state, const QString &key, bool isRaw, Run run)
{
    vl::bench::measureAgainstRaw(
        state, key.toStdString(), isRaw, [] {}, run);
}

void BM_RawWorksList(benchmark::State &state)
{
    Bench &b = bench();
    // The SQL is taken from CWKS instead of being copied here, so a change to that query reaches
    // the raw read as well. The argument fills in the sort direction, and the composer's id is
    // passed as the query's parameter.
    measure(state, QStringLiteral("works"), true,
            [&] { vl::bench::readRawQuery(b.cn, vl::CWKS::ElencoSql().arg(QStringLiteral("ASC")), b.data.composer); });
}
BENCHMARK(BM_RawWorksList)->Unit(benchmark::kMillisecond);

// The works panel of the bench composer, shown in a window as on a card.
struct ShownPanel
{
    // host is declared first because the list is its child and the panel works on that list. On
    // destruction the panel goes first, then host, which deletes the list.
    QWidget host;
    vl::ItemListView *list;
    vl::WorksPanel panel;
    ShownPanel() : list(new vl::ItemListView(&host)), panel(list, false)
    {
        host.resize(1000, 600);
        list->setGeometry(0, 0, 1000, 600);
        panel.setComposer(bench().data.composer, QStringLiteral("Benchmark, Composer"));
        host.show();
    }
};

// The panel shown; its list is filled again from the query each time.
void BM_WorksPanelFill(benchmark::State &state)
{
    ShownPanel shown;
    // Handles the events left by showing the window, so that they are not counted in the first
    // timed fill.
    QApplication::processEvents();
    measure(state, QStringLiteral("works"), false, [&] {
        shown.panel.LoadCompositions();
        // Inside the timed part, so the layout and painting that the fill has queued count towards
        // it.
        QApplication::processEvents();
    });
    state.counters["rows"] = shown.list->count();
}
BENCHMARK(BM_WorksPanelFill)->Unit(benchmark::kMillisecond);

// The filled panel's rows in sight painted again, by the panel's own delegate and, to compare, by the style's.
void paintPanel(benchmark::State &state, bool styleDelegate)
{
    ShownPanel shown;
    shown.panel.LoadCompositions();
    // The view does not take ownership of a delegate, so the list is made its parent and deletes
    // it.
    if (styleDelegate)
        shown.list->setItemDelegate(new QStyledItemDelegate(shown.list));
    QApplication::processEvents();
    // repaint() paints at once, where update() would only queue a request that could be merged
    // with others. Each pass is therefore one full paint of the viewport.
    for (auto _ : state)
        shown.list->viewport()->repaint();
}

void BM_WorksPanelPaint(benchmark::State &state)
{
    paintPanel(state, false);
}
BENCHMARK(BM_WorksPanelPaint)->Unit(benchmark::kMillisecond);

void BM_WorksPanelPaintByStyle(benchmark::State &state)
{
    paintPanel(state, true);
}
BENCHMARK(BM_WorksPanelPaintByStyle)->Unit(benchmark::kMillisecond);

void BM_RawWorkRecordings(benchmark::State &state)
{
    Bench &b = bench();
    measure(state, QStringLiteral("recordings"), true,
            [&] { vl::bench::readRawQuery(b.cn, vl::WorkSheet::RecordingsSql(), b.data.work); });
}
BENCHMARK(BM_RawWorkRecordings)->Unit(benchmark::kMillisecond);

// Opening the work window on the work held by 300 recordings: built, loaded, shown and closed.
void BM_WorkWindowOpen(benchmark::State &state)
{
    Bench &b = bench();
    // The window's construction, loading and first paint all belong to the measured run;
    // processEvents() is there so the paint happens before close().
    measure(state, QStringLiteral("recordings"), false, [&] {
        auto *w = new vl::frmWork;
        w->setId(b.data.work);
        w->resize(900, 700);
        w->show();
        QApplication::processEvents();
        w->close();
    });
}
BENCHMARK(BM_WorkWindowOpen)->Unit(benchmark::kMillisecond);

// Opening the work window on a work whose description is one paragraph of words of 2 MB: built, loaded, shown
// and its sheet painted once.
void BM_WorkWindowLongDescription(benchmark::State &state)
{
    Bench &b = bench();
    // Prepared once, outside the timed loop, and kept if the benchmark function is entered again.
    // The description depends on three things agreeing: the Documents folder, the file name 990001
    // and the same number in Descr. Both the folder setting and the changed row stay in place for
    // the rest of the run.
    static const qint32 work = [&b] {
        // Takes the lowest id other than the work on 300 recordings, so the benchmarks of that
        // work do not get the huge description.
        const qint32 id = qint32(b.cn.scalar(QStringLiteral("SELECT CompID FROM Compositions WHERE CompID <> ? "
                                                            "ORDER BY CompID LIMIT 1"),
                                             {b.data.work})
                                     .toLongLong());
        vl::DataFolders.Documents = b.dir.path();
        // 2 * 1024 * 1024 is 2,097,152 characters, one byte each in Latin-1. The words hold only
        // the letter w, digits and spaces, so nothing needs escaping in the RTF below.
        const QByteArray words = vl::bench::wordsParagraph(2 * 1024 * 1024).toLatin1();
        QFile file(b.dir.path() + QStringLiteral("/990001"));
        if (file.open(QIODevice::WriteOnly))
            file.write("{\\rtf1\\ansi " + words + "\\par}");
        b.cn.exec(QStringLiteral("UPDATE Compositions SET Descr = 990001 WHERE CompID = ?"), {id});
        return id;
    }();
    for (auto _ : state) {
        auto *w = new vl::frmWork;
        w->setId(work);
        w->resize(900, 700);
        w->show();
        QApplication::processEvents();
        // grab() renders the window into a pixmap, which makes the painting of the long sheet part
        // of the time whatever the platform does with the shown window.
        benchmark::DoNotOptimize(w->grab());
        w->close();
    }
}
// Three passes are fixed here, in place of the library's own search for an iteration count.
BENCHMARK(BM_WorkWindowLongDescription)->Unit(benchmark::kMillisecond)->Iterations(3);

// Reloading the open window's sheet and list, as after an edit.
void BM_WorkWindowReload(benchmark::State &state)
{
    Bench &b = bench();
    // Opened and painted before measuring, so only the reload and the events it causes are timed.
    auto *w = new vl::frmWork;
    w->setId(b.data.work);
    w->resize(900, 700);
    w->show();
    QApplication::processEvents();
    measure(state, QStringLiteral("recordings"), false, [&] {
        w->LoadAllElements();
        QApplication::processEvents();
    });
    w->close();
}
BENCHMARK(BM_WorkWindowReload)->Unit(benchmark::kMillisecond);

// The catalogue window's three reads.
void BM_RawCatalogueLoad(benchmark::State &state)
{
    Bench &b = bench();
    // The three queries make up one run under one key, because opening the window is compared with
    // their sum.
    measure(state, QStringLiteral("catalogue"), true, [&] {
        vl::bench::readRawQuery(b.cn,
                                QStringLiteral("SELECT CpsGenreID, CpsGenreName FROM CpsGenres WHERE CpsID = ? "
                                               "ORDER BY CpsGenreName"),
                                b.data.composer);
        vl::bench::readRawQuery(b.cn,
                                QStringLiteral("SELECT MainWorkID, MainWorkName FROM MainWorks WHERE CpsID = ? "
                                               "ORDER BY MainWorkName"),
                                b.data.composer);
        vl::bench::readRawQuery(b.cn, vl::CatalogueData::WorksSql(), b.data.composer);
    });
}
BENCHMARK(BM_RawCatalogueLoad)->Unit(benchmark::kMillisecond);

// Returns a window that is already shown and has handled its first events. It deletes itself on
// close, so callers end with close() and must not use the pointer afterwards. The composer is set
// before show(), so the window has it when it first appears.
vl::frmCatMainWks *openCatalogueWindow(qint32 composer)
{
    auto *w = new vl::frmCatMainWks;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->CpsId = composer;
    w->CpsName = QStringLiteral("Benchmark Composer");
    w->resize(900, 650);
    w->show();
    QApplication::processEvents();
    return w;
}

// Opened on the 1,500-work composer: the genres' tree and root list, shown and closed (the main works are built
// when first shown).
void BM_CatalogueWindowOpen(benchmark::State &state)
{
    Bench &b = bench();
    measure(state, QStringLiteral("catalogue"), false, [&] { openCatalogueWindow(b.data.composer)->close(); });
}
BENCHMARK(BM_CatalogueWindowOpen)->Unit(benchmark::kMillisecond);

// Selects the works of one tree node. The genre's id goes into %1 as text, with 0 for works
// without a genre, while the composer stays a bound parameter.
QString nodeWorksSql()
{
    return QStringLiteral("SELECT CompID, CompTitle, CompNbr, InCollection FROM Compositions WHERE CpsID = ? AND "
                          "CpsGenreID = %1 ORDER BY CompNbr, CompTitle");
}

void BM_RawLargestGenreWorks(benchmark::State &state)
{
    Bench &b = bench();
    // Looked up before measuring, so only the read of the works is timed. All 20 genres of this
    // composer hold 75 works, so LIMIT 1 settles a tie; clickNode runs the same statement to
    // choose its node.
    const qint64 genre = b.cn.scalar(QStringLiteral("SELECT CpsGenreID FROM Compositions WHERE CpsID = ? GROUP BY "
                                                    "CpsGenreID ORDER BY COUNT(*) DESC LIMIT 1"),
                                     {b.data.composer})
                             .toLongLong();
    measure(state, QStringLiteral("genre"), true,
            [&] { vl::bench::readRawQuery(b.cn, nodeWorksSql().arg(genre), b.data.composer); });
}
BENCHMARK(BM_RawLargestGenreWorks)->Unit(benchmark::kMillisecond);

// A click on the largest catalogue genre, then on "Unclassified", each listed from memory.
void clickNode(benchmark::State &state, const QString &key, bool largest)
{
    Bench &b = bench();
    vl::frmCatMainWks *w = openCatalogueWindow(b.data.composer);
    QTreeWidget *tv = w->view(0)->tree();
    // The second top-level item is "Unclassified" and is the default. The genres are children of
    // the first one, each carrying its id in UserRole; if none matches, the default node stays
    // chosen.
    QTreeWidgetItem *node = tv->topLevelItem(1);
    if (largest) {
        const qint32 genre = b.cn.scalar(QStringLiteral("SELECT CpsGenreID FROM Compositions WHERE CpsID = ? GROUP BY "
                                                        "CpsGenreID ORDER BY COUNT(*) DESC LIMIT 1"),
                                         {b.data.composer})
                                 .toInt();
        QTreeWidgetItem *root = tv->topLevelItem(0);
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->data(0, Qt::UserRole).toInt() == genre)
                node = root->child(i);
    }
    measure(state, key, false, [&] {
        // Calls the handler directly, so the run holds the listing and its painting but no mouse
        // event or hit test.
        w->view(0)->NodeClick(node);
        QApplication::processEvents();
    });
    state.counters["rows"] = w->view(0)->list()->count();
    w->close();
}

void BM_CatalogueLargestGenreClick(benchmark::State &state)
{
    clickNode(state, QStringLiteral("genre"), true);
}
BENCHMARK(BM_CatalogueLargestGenreClick)->Unit(benchmark::kMillisecond);

void BM_RawUnclassifiedWorks(benchmark::State &state)
{
    Bench &b = bench();
    measure(state, QStringLiteral("unclassified"), true,
            [&] { vl::bench::readRawQuery(b.cn, nodeWorksSql().arg(0), b.data.composer); });
}
BENCHMARK(BM_RawUnclassifiedWorks)->Unit(benchmark::kMillisecond);

void BM_CatalogueUnclassifiedClick(benchmark::State &state)
{
    clickNode(state, QStringLiteral("unclassified"), false);
}
BENCHMARK(BM_CatalogueUnclassifiedClick)->Unit(benchmark::kMillisecond);

// A catalogue file of 5,000 works in 50 genres and 200 main works, and a composer without works to take it.
struct ImportData
{
    QString path;
    qint32 composer = 0;
};

// Built on the first call and then reused. The file lies in the bench's temporary folder, so it
// disappears with it.
ImportData &importData()
{
    static ImportData d = [] {
        Bench &b = bench();
        ImportData out;
        vl::PersistedRecordset rs;
        for (int i = 0; i < 7; ++i)
            rs.appendField(vl::CatalogFile::FieldNames()[i], vl::FieldType::VarWChar,
                           quint32(vl::CatalogFile::FieldSize(i)));
        // The values follow the order of FieldNames(), and the raw insert relies on these
        // positions. Row 301 becomes number 302, "Set 101", year 1731, "Genre 3" and "Global 0".
        // Every third row has no main work, and each genre covers 100 consecutive rows.
        for (int r = 0; r < 5000; ++r)
            rs.addRow({QStringLiteral("Imported work %1").arg(r), QStringLiteral("Sub %1").arg(r),
                       QString::number(r + 1), r % 3 ? QVariant(QStringLiteral("Set %1").arg(r % 200)) : QVariant(),
                       QString::number(1700 + r % 90), QStringLiteral("Genre %1").arg(r / 100),
                       QStringLiteral("Global %1").arg(r % 7)});
        out.path = b.dir.path() + QStringLiteral("/import.vlcg");
        rs.save(out.path);
        b.cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname) VALUES ('Importer')"));
        out.composer = qint32(b.cn.lastInsertId());
        return out;
    }();
    return d;
}

// The same rows through one prepared statement, in a transaction that is rolled back.
void BM_RawImportInsert(benchmark::State &state)
{
    Bench &b = bench();
    // The file is read and its rows unpacked before measuring, leaving the inserts as the timed
    // work.
    const vl::PersistedRecordset rs = vl::PersistedRecordset::open(importData().path);
    const QList<QVariantList> rows = rs.getRows();
    measure(state, QStringLiteral("import"), true, [&] {
        sqlite3 *db = b.cn.handle();
        // With no transaction open, the savepoint starts one, so the 5,000 inserts are not
        // committed singly.
        sqlite3_exec(db, "SAVEPOINT raw", nullptr, nullptr, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO Compositions (CompTitle, CompSubTitle, CompNbr, CompYear, CpsID, GenreID, "
                           "MainWorkID, CpsGenreID, InCollection, Descr, Pers, wkl) VALUES (?, ?, ?, ?, ?, 1, 1, 1, "
                           "0, 0, 0, 1)",
                           -1, &st, nullptr);
        for (const QVariantList &r : rows) {
            // Fields 0 to 2 go to parameters 1 to 3, since SQLite counts parameters from 1.
            // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because t is gone
            // before the statement is stepped.
            for (int i : {0, 1, 2}) {
                const QByteArray t = r[i].toString().toUtf8();
                sqlite3_bind_text(st, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            }
            // The year is field 4 but parameter 4, because field 3, the main work, is left out.
            // Main work and genre ids are constants in the SQL, so no names are resolved here.
            const QByteArray y = r[4].toString().toUtf8();
            sqlite3_bind_text(st, 4, y.constData(), int(y.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 5, importData().composer);
            sqlite3_step(st);
            // A statement must be reset before it can take the next row; its bindings survive that
            // and are overwritten in the next pass.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        // ROLLBACK TO undoes the inserts but leaves the savepoint open, so RELEASE has to follow.
        // Each run then starts from the same table.
        sqlite3_exec(db, "ROLLBACK TO raw; RELEASE raw", nullptr, nullptr, nullptr);
    });
}
BENCHMARK(BM_RawImportInsert)->Unit(benchmark::kMillisecond);

// The import's write alone, rolled back after each run.
void BM_CatalogueImportWrite(benchmark::State &state)
{
    Bench &b = bench();
    const vl::PersistedRecordset rs = vl::PersistedRecordset::open(importData().path);
    measure(state, QStringLiteral("import"), false, [&] {
        // Never committed: leaving the lambda destroys it, and that undoes the import before the
        // next run.
        vl::Transaction outer(b.cn);
        vl::CatalogImport::Import(b.cn, importData().composer, QStringLiteral("Importer"),
                                  QStringLiteral("import.vlcg"), rs);
    });
}
BENCHMARK(BM_CatalogueImportWrite)->Unit(benchmark::kMillisecond);

// The whole road: open and check the file, fill the preview, write, rebuild the trees (a window opened on the
// composer); rolled back after each run.
void BM_CatalogueImportWhole(benchmark::State &state)
{
    Bench &b = bench();
    measure(state, QStringLiteral("import-whole"), false, [&] {
        vl::Transaction outer(b.cn);
        const vl::PersistedRecordset rs = vl::CatalogFile::Open(importData().path);
        // An empty answer from Check means the file is accepted; anything else marks the benchmark
        // as failed.
        if (!vl::CatalogFile::Check(rs, QStringLiteral("import.vlcg")).isEmpty())
            state.SkipWithError("refused");
        {
            // The preview only borrows rs through a pointer, so it lives in a scope of its own
            // that ends before rs does. It is filled but never shown, so no painting of it is
            // counted.
            vl::frmCatImport preview;
            preview.RsFile = &rs;
            preview.Intestazione = QStringLiteral("Importer Catalog");
            preview.FillGrid();
        }
        vl::CatalogImport::Import(b.cn, importData().composer, QStringLiteral("Importer"),
                                  QStringLiteral("import.vlcg"), rs);
        // Opened while outer is still in force, so the trees are built from the rows just
        // imported.
        openCatalogueWindow(importData().composer)->close();
    });
}
BENCHMARK(BM_CatalogueImportWhole)->Unit(benchmark::kMillisecond);

} // namespace

// The callback clears the global connection while the application still exists; the static Bench
// itself lives on until the process exits.
int main(int argc, char **argv)
{
    return vl::bench::runWidgetBenchmarks(argc, argv, [] { vl::Cn = nullptr; });
}
