// The works panel of a composer with 1,500 works and the work window of a work held by 300 recordings, each
// as a ratio to the same query read with the raw SQLite API:
//   vlbench_works [--benchmark_filter=...]
#include "catalogue_generator.h"
#include "rawquery.h"
#include "widgetbenchmain.h"
#include "core/catalogueschema.h"
#include "core/globals.h"
#include "core/startupdata.h"
#include "core/ui/itemlistview.h"
#include "platform/connection.h"
#include "platform/programfolder.h"
#include "platform/transaction.h"
#include "works/cwks.h"
#include "works/ui/frmwork.h"
#include "works/ui/workspanel.h"
#include "works/worksheet.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>

namespace {

using Clock = std::chrono::steady_clock;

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
    for (int i = 0; i < 1500; ++i) {
        const bool onRec = i % 3 == 0;
        cn.exec(QStringLiteral("INSERT INTO Compositions (CompTitle, CompSubTitle, CompNbr, CompYear, CpsID, MainWorkID, "
                               "CpsGenreID, InCollection, Descr) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {QStringLiteral("Work %1").arg((i * 7919) % 1500), QStringLiteral("Sub %1").arg(i), QString::number(i + 1),
                 QString::number(1700 + i % 100), d.composer, i % 4 ? mains[i % 50] : 0, genres[i % 20], onRec ? 1 : 0,
                 i % 5 == 0 ? i + 1 : 0});
        if (i == 0)
            d.work = qint32(cn.lastInsertId());
    }
    const qint64 maxPfr = cn.scalar(QStringLiteral("SELECT max(PfrID) FROM Pfr")).toLongLong();
    for (int r = 0; r < 300; ++r) {
        cn.exec(QStringLiteral("INSERT INTO Rec (RecTitle, ProdNbr, LabelID, SupportID) VALUES (?, ?, 1, 1)"),
                {QStringLiteral("Recording %1").arg(r), QString::number(1000 + r)});
        const qint64 rec = cn.lastInsertId();
        cn.exec(QStringLiteral("INSERT INTO CompOnRec (CompID, RecID, CpsID) VALUES (?, ?, ?)"), {d.work, rec, d.composer});
        for (int p = 0; p < 3; ++p)
            cn.exec(QStringLiteral("INSERT INTO PfrOnRec (RecID, PfrID, Pos) VALUES (?, ?, ?)"),
                    {rec, 1 + (r * 3 + p) % qMax<qint64>(1, maxPfr), p});
    }
    tx.commit();
    return d;
}

struct Bench
{
    QTemporaryDir dir;
    vl::Connection cn;
    WorksData data;
    Bench()
    {
        const QString path = dir.path() + QStringLiteral("/bench.vlb");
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
        vl::Cn = &cn;
    }
};

Bench &bench()
{
    static Bench b;
    return b;
}

std::map<QString, double> g_raw;

template <typename Run>
void measure(benchmark::State &state, const QString &key, bool isRaw, Run run)
{
    double total = 0;
    qint64 runs = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        run();
        total += std::chrono::duration<double>(Clock::now() - start).count();
        ++runs;
    }
    const double mean = total / double(runs);
    state.counters["ms"] = mean * 1000;
    if (isRaw)
        g_raw[key] = mean;
    else if (g_raw.count(key))
        state.counters["ratio_to_raw"] = mean / g_raw[key];
}

void BM_RawWorksList(benchmark::State &state)
{
    Bench &b = bench();
    measure(state, QStringLiteral("works"), true, [&] {
        vl::bench::readRawQuery(b.cn, vl::CWKS::ElencoSql().arg(QStringLiteral("ASC")), b.data.composer);
    });
}
BENCHMARK(BM_RawWorksList)->Unit(benchmark::kMillisecond);

// The panel shown, as on a card; its list is filled again from the query each time.
void BM_WorksPanelFill(benchmark::State &state)
{
    Bench &b = bench();
    QWidget host;
    host.resize(1000, 600);
    auto *list = new vl::ItemListView(&host);
    list->setGeometry(0, 0, 1000, 600);
    vl::WorksPanel panel(list, false);
    panel.setComposer(b.data.composer, QStringLiteral("Benchmark, Composer"));
    host.show();
    QApplication::processEvents();
    measure(state, QStringLiteral("works"), false, [&] {
        panel.LoadCompositions();
        QApplication::processEvents();
    });
    state.counters["rows"] = panel.list()->count();
}
BENCHMARK(BM_WorksPanelFill)->Unit(benchmark::kMillisecond);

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

// Reloading the open window's sheet and list, as after an edit.
void BM_WorkWindowReload(benchmark::State &state)
{
    Bench &b = bench();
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

} // namespace

int main(int argc, char **argv)
{
    return vl::bench::runWidgetBenchmarks(argc, argv, [] { vl::Cn = nullptr; });
}
