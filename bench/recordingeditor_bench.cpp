// The recording editor on a large catalogue: opening it on a recording of 30 discs, 400 tracks and 60 works
// to the idle window, a disc switch, opening the label chooser, and Apply of the first tab and of the tracks
// tab, Apply of the artists (a new performer linked to the 60 works), works (the first composer node moved
// last) and work details tabs, and the performer chooser (20,000 rows) with a search, each as a ratio to the
// raw SQLite read of the rows it reads:
//   vlbench_recordingeditor [--benchmark_filter=...]
// With VL_SCREENSHOTS set to a folder, the editor (its choosers too) and its two dialogs are saved there as
// pictures at the end.
#include "rawratio.h"
#include "catalogue_generator.h"
#include "core/catalogueschema.h"
#include "core/globals.h"
#include "core/startupdata.h"
#include "platform/database/connection.h"
#include "platform/files/programfolder.h"
#include "rawquery.h"
#include "recording/ui/frmdiscid.h"
#include "recording/ui/frmrec.h"
#include "recording/ui/frmtracktoworklist.h"
#include "recording/ui/recartistspage.h"
#include "recording/ui/recchooser.h"
#include "recording/ui/recworkschooser.h"
#include "widgetbenchmain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <memory>

namespace {

// Made on first use; holds the catalogue and the configuration file, and is removed with its
// contents when the static is destroyed.
QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// 0 until catalogue() has added the recording. openEditor() reads it without opening the catalogue
// itself, so catalogue() has to come first.
qint32 g_rec = 0; // the large recording

// Adds the large recording: 30 discs (the first with 52 tracks, the others 12), 60 works of 8 composers,
// 12 performers.
qint32 addLargeRecording(vl::Connection &cn)
{
    // Parents go in before the rows that link to them, since each link needs the id the previous
    // insert produced. The id of the recording is saved at once, because every later insert
    // changes lastInsertId().
    cn.exec(QStringLiteral("INSERT INTO Rec (RecTitle, UnitsNbr, Rating, Spars, AddDate) VALUES "
                           "('The complete cantatas', 30, 'Good', 'DDD', ?)"),
            {vl::Connection::now()});
    const auto rec = qint32(cn.lastInsertId());
    QList<qint64> composers;
    for (int c = 0; c < 8; ++c) {
        cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname, CpsFname) VALUES (?, 'Bench')"),
                {QStringLiteral("Composer %1").arg(c)});
        composers << cn.lastInsertId();
        cn.exec(QStringLiteral("INSERT INTO CpsOnRec (RecID, CpsID) VALUES (?, ?)"), {rec, composers.last()});
    }
    for (int p = 0; p < 12; ++p) {
        cn.exec(QStringLiteral("INSERT INTO Pfr (PfrLname, PfrFname) VALUES (?, 'Bench')"),
                {QStringLiteral("Performer %1").arg(p)});
        // lastInsertId() is read while the parameters are being built, before this insert runs, so
        // it is still the id of the performer added above. Pos runs from 1 to 12.
        cn.exec(QStringLiteral("INSERT INTO PfrOnRec (RecID, PfrID, Pos) VALUES (?, ?, ?)"),
                {rec, cn.lastInsertId(), p + 1});
    }
    for (int w = 0; w < 60; ++w) {
        // Gives the works to the composers in blocks of eight: works 0 to 7 go to composer 0, 8 to
        // 15 to composer 1, and 56 to 59 to composer 7, who gets only four.
        const qint64 cps = composers[w / 8 % 8];
        cn.exec(
            QStringLiteral("INSERT INTO Compositions (CompTitle, CompNbr, CpsID, InCollection) VALUES (?, ?, ?, 1)"),
            {QStringLiteral("Cantata %1").arg(w + 1), QString::number(w + 1), cps});
        cn.exec(QStringLiteral("INSERT INTO CompOnRec (CompID, RecID, Pos, CpsID) VALUES (?, ?, ?, ?)"),
                {cn.lastInsertId(), rec, w + 1, cps});
    }
    for (int disc = 1; disc <= 30; ++disc) {
        // 52 tracks on the first disc and 29 times 12 on the others make the 400 tracks. The first
        // disc is the longest, which is why the raw disc read picks it.
        const int n = disc == 1 ? 52 : 12;
        for (int t = 1; t <= n; ++t)
            cn.exec(QStringLiteral("INSERT INTO Tracks (RecID, Disc, TrackNbr, TrackName, TrackLen) VALUES "
                                   "(?, ?, ?, ?, '04:30')"),
                    {rec, disc, t, QStringLiteral("Cantata %1, movement %2").arg(disc * 2).arg(t)});
        // Eight hexadecimal digits, different for each disc: disc 1 gets 8a0b0c01 and disc 30 gets
        // 8a0b0c1e. The literal is unsigned, so the sum is formatted as a positive number.
        cn.exec(QStringLiteral("INSERT INTO DiscIds (RecID, DiscNbr, DiscId) VALUES (?, ?, ?)"),
                {rec, disc, QStringLiteral("%1").arg(0x8a0b0c00 + disc, 8, 16, QLatin1Char('0'))});
    }
    return rec;
}

vl::Connection &catalogue()
{
    static vl::Connection cn;
    // The setup runs only while the connection is closed, that is on the first call. The file has
    // to be created before it is opened, and filled before g_rec can be set. The connection is
    // static, so the pointer put in vl::Cn stays valid between benchmarks.
    if (!cn.isOpen()) {
        const QString path = folder().path() + QStringLiteral("/bench.vlb");
        vl::CatalogueSchema::createCatalogue(path, vl::ProgramFolder::file(QStringLiteral("WKeys.dat")));
        cn.open(path);
        vl::bench::generateCatalogue(cn, {});
        vl::LoadDefaultSupportIcons(cn);
        g_rec = addLargeRecording(cn);
        vl::Cn = &cn;
        vl::ConfigFile = folder().path() + QStringLiteral("/vrc.cfg");
    }
    return cn;
}

template <typename Prepare, typename Body>
void measure(benchmark::State &state, const std::string &key, bool raw, Prepare prepare, Body body)
{
    // Generating the catalogue takes place here, outside the timing loop. It also sets g_rec,
    // which the bodies need even when a filter leaves just one benchmark to run.
    catalogue();
    vl::bench::measureAgainstRaw(state, key, raw, prepare, body);
}

// sql names the large recording as %1 where it reads its rows.
void readRaw(const QString &sql)
{
    // Some queries, such as the lists of labels and performers, have no %1. They are passed on
    // unchanged, because QString::arg() prints a warning when it finds no place marker.
    vl::bench::readRawQuery(catalogue(), sql.contains(QLatin1String("%1")) ? sql.arg(g_rec) : sql);
}

// What the editor reads when it opens: the row with its names, the artists, the works and the tracks.
void readOpenRows()
{
    // The six reads run in one timed body, so the raw mean for "open" is the sum of them all.
    readRaw(QStringLiteral("SELECT * FROM Rec LEFT JOIN Labels ON Rec.LabelID = Labels.LabelID LEFT JOIN Supports "
                           "ON Rec.SupportID = Supports.SupportID LEFT JOIN Sources ON Rec.SourceID = "
                           "Sources.SourceID WHERE RecID = %1"));
    readRaw(QStringLiteral("SELECT Cps.CpsID, CpsLname, CpsFname, CpsY FROM Cps INNER JOIN CpsOnRec ON Cps.CpsID = "
                           "CpsOnRec.CpsID WHERE RecID = %1 ORDER BY CpsLname, CpsFname"));
    readRaw(QStringLiteral("SELECT Pfr.PfrID, PfrLname, PfrFname FROM Pfr INNER JOIN PfrOnRec ON Pfr.PfrID = "
                           "PfrOnRec.PfrID WHERE RecID = %1 ORDER BY Pos, PfrLname"));
    readRaw(QStringLiteral("SELECT * FROM Cps INNER JOIN (Compositions INNER JOIN CompOnRec ON Compositions.CompID = "
                           "CompOnRec.CompID) ON Cps.CpsID = CompOnRec.CpsID WHERE CompOnRec.RecID = %1 ORDER BY "
                           "CompOnRec.Pos"));
    readRaw(QStringLiteral("SELECT * FROM Tracks WHERE RecID = %1 ORDER BY Disc, TrackNbr"));
    readRaw(QStringLiteral("SELECT * FROM DiscIds WHERE RecID = %1 ORDER BY DiscNbr"));
}

// The editor that the benchmarks share. BM_OpenEditor leaves its last window here and the later
// cases go on with it, so their edits build up in the same recording.
std::unique_ptr<vl::frmRec> g_editor;

vl::frmRec &openEditor()
{
    // The new window is built before the assignment destroys the old one. Callers that want
    // neither two editors at once nor the destruction in their timing reset g_editor first.
    g_editor = std::make_unique<vl::frmRec>();
    g_editor->Id = g_rec;
    g_editor->show();
    QApplication::processEvents();
    return *g_editor;
}

// Reuses the open editor and creates one only when there is none, so a case also works when a
// filter has skipped the ones before it.
vl::frmRec &editor(int tab)
{
    if (!g_editor)
        openEditor();
    g_editor->selectTab(tab);
    return *g_editor;
}

template <typename T>
T *control(const char *name)
{
    // Searches the whole widget tree of the editor for an exact object name; the parentheses in
    // names such as "cmd1Add(3)" are part of the name. The result is null when the name or the
    // type doesn't match, and callers use it unchecked, so a control renamed in the editor has to
    // be renamed here as well. g_editor must exist.
    return g_editor->findChild<T *>(QString::fromLatin1(name));
}

void BM_RawOpen(benchmark::State &state)
{
    measure(
        state, "open", true, [] {}, [] { readOpenRows(); });
}

void BM_OpenEditor(benchmark::State &state)
{
    // The untimed step destroys the previous editor, so the body measures only construction,
    // showing and the events up to the idle window.
    measure(
        state, "open", false, [] { g_editor.reset(); }, [] { openEditor(); });
}

void BM_RawDisc(benchmark::State &state)
{
    // Reads the 52 tracks of the first disc. BM_ApplyTracks reports against this key too, so both
    // cases depend on this one having run.
    measure(
        state, "disc", true, [] {},
        [] { readRaw(QStringLiteral("SELECT * FROM Tracks WHERE RecID = %1 AND Disc = 1 ORDER BY TrackNbr")); });
}

void BM_DiscSwitch(benchmark::State &state)
{
    int disc = 0;
    measure(
        state, "disc", false, [] { editor(5); },
        [&disc] {
            // Alternates between the first two entries, because setCurrentIndex() with the index
            // already set signals no change and there would be nothing to measure. Starting from
            // 0, the first body selects 1, and the 50th ends on 0 again.
            disc = disc == 0 ? 1 : 0;
            control<QComboBox>("cboDisc")->setCurrentIndex(disc);
            QApplication::processEvents();
        });
}

void BM_RawLabels(benchmark::State &state)
{
    measure(
        state, "labels", true, [] {},
        [] { readRaw(QStringLiteral("SELECT LabelID, LabelName FROM Labels ORDER BY LabelName")); });
}

void BM_OpenLabelChooser(benchmark::State &state)
{
    // Closes the chooser outside the timing, so that each click opens it from the closed state.
    measure(
        state, "labels", false, [] { editor(1).setChooserOpen(false); },
        [] {
            control<QPushButton>("cmd1Add(3)")->click();
            QApplication::processEvents();
        });
}

void BM_RawRecRow(benchmark::State &state)
{
    measure(
        state, "tab1", true, [] {}, [] { readRaw(QStringLiteral("SELECT * FROM Rec WHERE RecID = %1")); });
}

void BM_ApplySpecifications(benchmark::State &state)
{
    int n = 0;
    measure(
        state, "tab1", false,
        [&n] {
            // The counter gives the title a new ending in every round, from "The complete cantatas
            // 1" to "The complete cantatas 50", so the field differs from what the last Apply
            // left. Typing it is untimed; the body measures Apply and the events that follow.
            editor(1);
            control<QLineEdit>("txt1Arr(0)")->setText(QStringLiteral("The complete cantatas %1").arg(++n));
        },
        [] {
            g_editor->Apply();
            QApplication::processEvents();
        });
}

void BM_ApplyTracks(benchmark::State &state)
{
    int n = 0;
    measure(
        state, "disc", false,
        [&n] {
            editor(5);
            control<QComboBox>("cboDisc")->setCurrentIndex(0);
            auto *lv = control<QTreeWidget>("LvTracks");
            // Index 10 is the eleventh row, which even a disc of 12 tracks has. The row is made
            // current before its name is typed and the button clicked.
            lv->setCurrentItem(lv->topLevelItem(10));
            control<QLineEdit>("txtTrack(1)")->setText(QStringLiteral("Aria %1").arg(++n));
            control<QPushButton>("cmd5SetTrack")->click();
            // Round 1 gives 9a000001. These numbers lie above the ids given by
            // addLargeRecording(), so they match none of them, and they change in each round.
            control<QLineEdit>("txtDiscId")->setText(QStringLiteral("%1").arg(0x9a000000 + n, 8, 16));
        },
        [] {
            g_editor->Apply();
            QApplication::processEvents();
        });
}

void BM_RawArtists(benchmark::State &state)
{
    measure(
        state, "artists", true, [] {},
        [] {
            // The two link tables of the recording, read in full: its performers, then its works
            // in order.
            readRaw(QStringLiteral("SELECT * FROM PfrOnRec WHERE RecID = %1"));
            readRaw(QStringLiteral("SELECT * FROM CompOnRec WHERE RecID = %1 ORDER BY Pos"));
        });
}

// A performer added on the Artists tab; Apply links it to the 60 works. The next round takes it off again.
void BM_ApplyArtists(benchmark::State &state)
{
    measure(
        state, "artists", false,
        [] {
            vl::frmRec &w = editor(2);
            auto *page = g_editor->findChild<vl::RecArtistsPage *>(QStringLiteral("Frame(2)"));
            QTreeWidget &pfr = page->performers();
            // Relies on the 12 performers of addLargeRecording(). In the first round the list has
            // 12 rows and nothing is removed. Later it has 13, so the row at index 12 is taken off
            // and that removal applied, untimed. Each measured Apply therefore adds one performer
            // to the same starting state. takeTopLevelItem() hands the item over to the caller,
            // hence the delete.
            if (pfr.topLevelItemCount() > 12) {
                delete pfr.takeTopLevelItem(12);
                w.Apply();
            }
            // A local that is gone when this step returns, before the timed Apply, so the pointer
            // passed to addChosen() is valid only during that call.
            QTreeWidgetItem item({QStringLiteral("Extra, Bench")});
            item.setData(0, Qt::UserRole, 1);
            page->addChosen(QStringLiteral("Pfr"), {&item});
        },
        [] {
            g_editor->Apply();
            QApplication::processEvents();
        });
}

void BM_RawWorks(benchmark::State &state)
{
    measure(
        state, "works", true, [] {},
        [] {
            readRaw(QStringLiteral("SELECT * FROM CompOnRec WHERE RecID = %1 ORDER BY Pos"));
            // The subquery narrows CompOnRecPfr to the works of this recording, since the rows are
            // found through CompOnRecID.
            readRaw(QStringLiteral("SELECT * FROM CompOnRecPfr WHERE CompOnRecID IN (SELECT CompOnRecID FROM CompOnRec "
                                   "WHERE RecID = %1)"));
        });
}

// The first composer node moved to the end of the works tree, then Apply.
void BM_ApplyWorks(benchmark::State &state)
{
    measure(
        state, "works", false,
        [] {
            editor(3);
            auto *tv = control<QTreeWidget>("TV");
            // The node stays the one to move as long as it remains current after each click. With
            // eight composers, seven clicks take it from the first place to the last. The next
            // round takes the node that is now first, so the order turns by one each time and
            // every Apply has a changed order to store.
            tv->setCurrentItem(tv->topLevelItem(0));
            for (int i = 1; i < tv->topLevelItemCount(); ++i)
                control<QPushButton>("cmd3WksUpDown(1)")->click();
        },
        [] {
            g_editor->Apply();
            QApplication::processEvents();
        });
}

void BM_RawWorkDetails(benchmark::State &state)
{
    measure(
        state, "details", true, [] {},
        [] {
            readRaw(QStringLiteral("SELECT * FROM CompOnRec INNER JOIN Compositions ON Compositions.CompID = "
                                   "CompOnRec.CompID WHERE RecID = %1 ORDER BY Pos"));
            // Only the work at position 1 has its performers read, whereas the query above covers
            // all the works.
            readRaw(QStringLiteral("SELECT * FROM CompOnRecPfr WHERE CompOnRecID IN (SELECT CompOnRecID FROM CompOnRec "
                                   "WHERE RecID = %1 AND Pos = 1)"));
        });
}

void BM_ApplyWorkDetails(benchmark::State &state)
{
    int n = 0;
    measure(
        state, "details", false,
        [&n] {
            // A new excerpt text in each round, so that Apply has a change to store; only Apply
            // and its events are timed.
            editor(4);
            control<QLineEdit>("txt4Extrait")->setText(QStringLiteral("Excerpt %1").arg(++n));
        },
        [] {
            g_editor->Apply();
            QApplication::processEvents();
        });
}

void BM_RawPerformers(benchmark::State &state)
{
    // The whole performer table in name order. The query has no %1, so readRaw() passes it on as
    // it stands.
    measure(
        state, "performers", true, [] {},
        [] { readRaw(QStringLiteral("SELECT PfrID, PfrLname, PfrFname FROM Pfr ORDER BY PfrLname, PfrFname")); });
}

// The performer chooser opened on the Artists tab and searched.
void BM_PerformerChooser(benchmark::State &state)
{
    // The chooser is closed untimed, then the body opens it, enters the search text and handles
    // the events, so the ratio covers the opening and the search together.
    measure(
        state, "performers", false, [] { editor(2).setChooserOpen(false); },
        [] {
            control<QPushButton>("cmd2AddPfr")->click();
            control<QLineEdit>("txtSearch")->setText(QStringLiteral("perf"));
            QApplication::processEvents();
        });
}

// Registration order is running order, so a raw read has to stay above the cases that use its key.
// Without a fixed count the library may call a function several times with more iterations, and
// the last call overwrites the stored mean. The editor cases have fixed counts, which also limits
// how many changes they make to the recording.
BENCHMARK(BM_RawOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenEditor)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RawDisc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiscSwitch)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_RawLabels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenLabelChooser)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_RawRecRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplySpecifications)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_ApplyTracks)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_RawArtists)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyArtists)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RawWorks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyWorks)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RawWorkDetails)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyWorkDetails)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_RawPerformers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerformerChooser)->Unit(benchmark::kMillisecond)->Iterations(20);

// Pictures of the windows as the user sees them, for a look.
void saveScreenshots()
{
    const QString dir = qEnvironmentVariable("VL_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    // A filter that matches no benchmark would leave the catalogue closed and g_rec at 0, so it is
    // opened here before the editor.
    catalogue();
    // Several passes, because handling one event can post others, such as a layout followed by a
    // repaint.
    auto settle = [] {
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
    };
    // Starts from a fresh editor in place of the one the benchmarks used. Each scene closes its
    // chooser before the next begins, so no picture shows the chooser of the one before.
    vl::frmRec &w = openEditor();
    control<QPushButton>("cmd1Add(3)")->click();
    settle();
    w.grab().save(dir + QStringLiteral("/frmRec-tab1-chooser.png"));
    w.setChooserOpen(false);
    w.selectTab(2);
    control<QPushButton>("cmd2AddPfr")->click();
    control<QLineEdit>("txtSearch")->setText(QStringLiteral("perf"));
    settle();
    w.grab().save(dir + QStringLiteral("/frmRec-tab2-performers.png"));
    w.setChooserOpen(false);
    w.selectTab(5);
    auto *lv = control<QTreeWidget>("LvTracks");
    // Selects the fourth to the sixth track, the same movements whose titles the work list dialog
    // is given further down.
    for (int i : {3, 4, 5})
        lv->topLevelItem(i)->setSelected(true);
    settle();
    w.grab().save(dir + QStringLiteral("/frmRec-tab5.png"));
    w.selectTab(2);
    auto *pfr = control<QTreeWidget>("LvArtist(1)");
    // Makes the first performer current before the button for that performer's works is clicked.
    pfr->setCurrentItem(pfr->topLevelItem(0));
    control<QPushButton>("cmd2WksOnPfr")->click();
    settle();
    w.grab().save(dir + QStringLiteral("/frmRec-tab2-works.png"));
    w.setChooserOpen(false);
    w.selectTab(3);
    auto *tv = control<QTreeWidget>("TV");
    // The second work under the first composer. Each composer has at least four works, so it
    // exists whichever node the works benchmark has left in first place.
    tv->setCurrentItem(tv->topLevelItem(0)->child(1));
    control<QPushButton>("cmd3AddWks")->click();
    auto *cps = control<QComboBox>("cboCps");
    cps->setCurrentIndex(0);
    // setCurrentIndex() doesn't emit activated, which QComboBox keeps for a choice made by the
    // user, so the signal is emitted by hand to have the page react. The same goes for cboShow.
    emit cps->activated(0);
    auto *show = control<QComboBox>("cboShow");
    show->setCurrentIndex(0);
    emit show->activated(0);
    settle();
    w.grab().save(dir + QStringLiteral("/frmRec-tab3.png"));
    w.setChooserOpen(false);
    w.selectTab(4);
    control<QPushButton>("cmd4AddPfr")->click();
    settle();
    w.grab().save(dir + QStringLiteral("/frmRec-tab4.png"));
    w.setChooserOpen(false);
    // Both dialogs are locals that receive a pointer to the editor. They are destroyed when this
    // function returns, before the callback in main() resets g_editor; resetting it earlier would
    // leave them with a dangling pointer.
    vl::frmDiscId disc(&w);
    disc.show();
    settle();
    disc.grab().save(dir + QStringLiteral("/frmDiscId.png"));
    disc.hide();
    vl::frmTrackToWorklist works(&w);
    for (int i = 0; i < 3; ++i)
        works.addComposer(QStringLiteral("Composer %1, Bench").arg(i), i + 1);
    works.setTitles({QStringLiteral("Cantata 2, movement 4"), QStringLiteral("Cantata 2, movement 5"),
                     QStringLiteral("Cantata 2, movement 6")});
    works.show();
    settle();
    works.grab().save(dir + QStringLiteral("/frmTrackToWorklist.png"));
    works.hide();
}

} // namespace

int main(int argc, char **argv)
{
    return vl::bench::runWidgetBenchmarks(argc, argv, [] {
        // The pictures come first, since taking them opens a new editor that has to be released as
        // well, while the application is still there.
        saveScreenshots();
        g_editor.reset();
    });
}
