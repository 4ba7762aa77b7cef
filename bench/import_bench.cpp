// The import of grid rows on the generated catalogue: validation and import of a 10,000-row recordings grid
// naming 2,000 labels (half of them new), validation and import of a 120,000-row works grid for one composer
// (500 main works, 50 catalogue genres, 30 genres), and validation alone of a 100,000-row recordings grid.
// Whole source files of each type at 50,000 and 100,000 rows and, as BM_ImportLargeFile, works, performers
// and recordings at 5,000,000 rows: read into the grid, validated and imported in one run (file and grid size
// in MB as counters). Each import is committed; the rows it added are deleted again outside the timing.
//   import_bench [--benchmark_filter=...]
#include "benchcatalogue.h"
#include "import/importcheck.h"
#include "import/importfields.h"
#include "import/importsource.h"
#include "import/importrows.h"
#include "import/importvalidation.h"
#include "import/textgrid.h"
#include "platform/database/connection.h"
#include "platform/database/transaction.h"
#include "widgetbenchmain.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <optional>

#include <unistd.h>

namespace {

constexpr int RecordingRows = 10000;
constexpr int WorkRows = 120000;
constexpr int ValidationRows = 100000;
constexpr int Labels = 2000;

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The generated catalogue holds "Label 1" to "Label 300"; labels up to 1,000 are added once, so that of the
// grid's 2,000 label names the first half exists (some in other capitals) and the second half is new.
vl::Connection &catalogue()
{
    static bool prepared = false;
    vl::Connection &cn = vl::bench::defaultCatalogue();
    if (!prepared) {
        vl::Transaction tx(cn);
        const int have = cn.scalar(QStringLiteral("SELECT count(*) FROM Labels")).toInt();
        for (int i = have + 1; i <= Labels / 2; ++i)
            cn.exec(QStringLiteral("INSERT INTO Labels (LabelName) VALUES (?)"), {QStringLiteral("Label %1").arg(i)});
        cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname, CpsFname) VALUES ('Import', 'Bench')"));
        tx.commit();
        prepared = true;
    }
    return cn;
}

qint32 benchComposer(vl::Connection &cn)
{
    return cn.scalar(QStringLiteral("SELECT CpsID FROM Cps WHERE CpsLname = 'Import' AND CpsFname = 'Bench'")).toInt();
}

vl::TextGrid recordingsGrid(int rows)
{
    QList<QStringList> records;
    records.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        // Label names scattered over the rows, so that consecutive rows seldom name the same one.
        const int label = int((qint64(i) * 7919) % Labels) + 1;
        const QString name = label <= Labels / 2
                               ? (label % 2 ? QStringLiteral("LABEL %1") : QStringLiteral("Label %1")).arg(label)
                               : QStringLiteral("New label %1").arg(label);
        records << QStringList{QStringLiteral("Recording %1").arg(i),
                               QStringLiteral("Subtitle"),
                               name,
                               QString::number(100000 + i),
                               QStringLiteral("2001"),
                               QStringLiteral("0123456789012"),
                               QString::number(1 + i % 3),
                               QStringLiteral("CD"),
                               QStringLiteral("DDD"),
                               QStringLiteral("Source %1").arg(1 + i % 10),
                               QStringLiteral("12.50"),
                               QStringLiteral("Note")};
    }
    vl::TextGrid g;
    g.reset(int(vl::ImportFields(vl::ImportTipo::Recordings).size()), records);
    return g;
}

vl::TextGrid worksGrid()
{
    QList<QStringList> records;
    records.reserve(WorkRows);
    for (int i = 0; i < WorkRows; ++i)
        records << QStringList{QStringLiteral("Work %1").arg(i),
                               QStringLiteral("Op. %1").arg(i % 900),
                               QStringLiteral("Subtitle"),
                               QString::number(1700 + i % 100),
                               QStringLiteral("Main work %1").arg(i / 240),
                               QStringLiteral("Catalogue genre %1").arg(i % 50),
                               QStringLiteral("Genre %1").arg(1 + (i / 7) % 30)};
    vl::TextGrid g;
    g.reset(int(vl::ImportFields(vl::ImportTipo::Works).size()), records);
    return g;
}

// The rows an import added, by the highest ids before it.
class AddedRows
{
public:
    explicit AddedRows(vl::Connection &cn) : m_cn(cn)
    {
        for (const auto &t : tables())
            m_max << m_cn.scalar(QStringLiteral("SELECT COALESCE(max(%1), 0) FROM %2").arg(t.second, t.first))
                         .toLongLong();
    }
    void remove()
    {
        vl::Transaction tx(m_cn);
        for (int i = 0; i < tables().size(); ++i)
            m_cn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 > ?").arg(tables()[i].first, tables()[i].second),
                      {m_max[i]});
        tx.commit();
    }

private:
    static const QList<QPair<QString, QString>> &tables()
    {
        static const QList<QPair<QString, QString>> t{{QStringLiteral("Rec"), QStringLiteral("RecID")},
                                                      {QStringLiteral("Labels"), QStringLiteral("LabelID")},
                                                      {QStringLiteral("Sources"), QStringLiteral("SourceID")},
                                                      {QStringLiteral("Supports"), QStringLiteral("SupportID")},
                                                      {QStringLiteral("Compositions"), QStringLiteral("CompID")},
                                                      {QStringLiteral("MainWorks"), QStringLiteral("MainWorkID")},
                                                      {QStringLiteral("CpsGenres"), QStringLiteral("CpsGenreID")},
                                                      {QStringLiteral("Genres"), QStringLiteral("GenreID")}};
        return t;
    }
    vl::Connection &m_cn;
    QList<qint64> m_max;
};

// The process's resident memory now, from /proc/self/statm.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toLongLong() * ::sysconf(_SC_PAGESIZE);
}

// The most resident memory a progress step has seen since the last reset.
qint64 g_peakResident = 0;

// The sink the wizard gives: a text per percent; each step notes the memory the run holds.
const vl::RowProgressSink &sink()
{
    static qint64 calls = 0;
    static const vl::RowProgressSink s = [](const QString &, qint32) {
        ++calls;
        g_peakResident = std::max(g_peakResident, residentBytes());
    };
    return s;
}

// Validation and import timed apart, each reported as its mean in milliseconds.
void importOnce(benchmark::State &state, qint16 tipo, vl::TextGrid &grid, qint32 composer)
{
    using Clock = std::chrono::steady_clock;
    vl::Connection &cn = catalogue();
    const QString log = folder().filePath(QStringLiteral("Import.log"));
    double validation = 0, import = 0;
    qint64 runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        AddedRows added(cn);
        state.ResumeTiming();
        const auto start = Clock::now();
        const vl::ImportValidation v = vl::ValidateImportGrid(grid, tipo, sink());
        const auto validated = Clock::now();
        const vl::ImportOutcome out =
            vl::ImportRows(cn, grid, {tipo, composer, log, QDateTime::currentDateTime(), sink()});
        const auto imported = Clock::now();
        state.PauseTiming();
        validation += std::chrono::duration<double>(validated - start).count();
        import += std::chrono::duration<double>(imported - validated).count();
        ++runs;
        if (!v.ok || !out.committed || out.imported != grid.rowCount())
            state.SkipWithError("the import did not land whole");
        added.remove();
        state.ResumeTiming();
    }
    state.counters["validation_ms"] = validation * 1000 / double(runs);
    state.counters["import_ms"] = import * 1000 / double(runs);
}

void BM_RecordingsValidateAndImport(benchmark::State &state)
{
    vl::TextGrid grid = recordingsGrid(RecordingRows);
    importOnce(state, vl::ImportTipo::Recordings, grid, 0);
}

void BM_WorksValidateAndImport(benchmark::State &state)
{
    vl::TextGrid grid = worksGrid();
    importOnce(state, vl::ImportTipo::Works, grid, benchComposer(catalogue()));
}

void BM_RecordingsValidation(benchmark::State &state)
{
    vl::TextGrid grid = recordingsGrid(ValidationRows);
    for (auto _ : state) {
        const vl::ImportValidation v = vl::ValidateImportGrid(grid, vl::ImportTipo::Recordings, sink());
        benchmark::DoNotOptimize(v.ok);
    }
}

// Check existing: every comparison of the recordings type over the 10,000-row grid, as the wizard runs them.
void BM_RecordingsCheck(benchmark::State &state)
{
    vl::Connection &cn = catalogue();
    vl::TextGrid grid = recordingsGrid(RecordingRows);
    for (auto _ : state)
        for (const vl::CatalogueCheckStep &step : vl::CatalogueChecks(vl::ImportTipo::Recordings))
            vl::RunCatalogueCheck(cn, grid, step, 0, sink());
}

// The same for works of the generated composer over the 120,000-row grid.
void BM_WorksCheck(benchmark::State &state)
{
    vl::Connection &cn = catalogue();
    vl::TextGrid grid = worksGrid();
    const qint32 composer = benchComposer(cn);
    for (auto _ : state)
        for (const vl::CatalogueCheckStep &step : vl::CatalogueChecks(vl::ImportTipo::Works))
            vl::RunCatalogueCheck(cn, grid, step, composer, sink());
}

// A source file of `rows` lines of the type, every name new to the catalogue, as the wizard reads it.
QByteArray sourceLines(qint16 tipo, qint64 rows)
{
    QByteArray out;
    out.reserve(rows * 48);
    for (qint64 i = 0; i < rows; ++i) {
        const QByteArray n = QByteArray::number(i);
        switch (tipo) {
        case vl::ImportTipo::Works:
            out += "Work " + n + "\tOp. " + QByteArray::number(i % 900) + "\t\t" + QByteArray::number(1700 + i % 100)
                 + "\tMain work " + QByteArray::number(i / 240) + "\tCat genre " + QByteArray::number(i % 50)
                 + "\tGenre " + QByteArray::number(i % 30) + "\n";
            break;
        case vl::ImportTipo::Performers:
            out += "Performer " + n + "\tFirst " + QByteArray::number(i % 1000) + "\t1900\t1980\n";
            break;
        case vl::ImportTipo::Recordings:
            out += "Recording " + n + "\t\tLabel " + QByteArray::number(i % 2000) + "\t" + n
                 + "\t2001\t\t1\tCD\tDDD\tShop\t12.50\t\n";
            break;
        case vl::ImportTipo::Labels:
            out += "Imported label " + n + "\thttp://l/" + n + "\n";
            break;
        default:
            out += "Imported genre " + n + "\n";
            break;
        }
    }
    out.squeeze(); // the grid's count takes the buffer at its capacity, as the reader leaves it
    return out;
}

// A whole file of one type: its lines read into the grid, validated and imported in one run, as the wizard
// does it. Args: the data type, the rows.
void BM_ImportFile(benchmark::State &state)
{
    const auto tipo = qint16(state.range(0));
    const qint64 rows = state.range(1);
    vl::Connection &cn = catalogue();
    const qint32 composer = benchComposer(cn);
    const int width = int(vl::ImportFields(tipo).size());
    vl::SchemaIni schema;
    for (int k = 0; k < width; ++k)
        schema.columns << k;
    const QByteArray bytes = sourceLines(tipo, rows);
    std::optional<vl::ImportTable> table = vl::SplitImportBytes(bytes, false, schema, width);
    vl::TextGrid grid;
    grid.reset(*table);
    table.reset();
    const QString log = folder().filePath(QStringLiteral("Import.log"));
    for (auto _ : state) {
        state.PauseTiming();
        AddedRows added(cn);
        if (tipo == vl::ImportTipo::Performers)
            cn.exec(QStringLiteral("DELETE FROM Pfr WHERE PfrLname LIKE 'Performer %'"));
        state.ResumeTiming();
        const vl::ImportValidation v = vl::ValidateImportGrid(grid, tipo, sink());
        state.PauseTiming();
        const qint64 before = residentBytes();
        g_peakResident = before;
        state.ResumeTiming();
        const vl::ImportOutcome out =
            vl::ImportRows(cn, grid, {tipo, composer, log, QDateTime::currentDateTime(), sink()});
        state.PauseTiming();
        // What the run itself took on: the grid and the catalogue's cache were there before it.
        state.counters["run_growth_MB"] = double(std::max(g_peakResident, residentBytes()) - before) / 1e6;
        if (!v.ok || !out.committed || out.imported != rows)
            state.SkipWithError("the import did not land whole");
        added.remove();
        if (tipo == vl::ImportTipo::Performers)
            cn.exec(QStringLiteral("DELETE FROM Pfr WHERE PfrLname LIKE 'Performer %'"));
        state.ResumeTiming();
    }
    state.counters["file_MB"] = double(bytes.size()) / 1e6;
    state.counters["grid_MB"] = double(grid.bytesHeld()) / 1e6;
}

// The same at five million rows (a file of about 180 to 300 MB), the size that once took half an hour.
void BM_ImportLargeFile(benchmark::State &state)
{
    BM_ImportFile(state);
}

} // namespace

BENCHMARK(BM_ImportFile)
    ->ArgsProduct({{vl::ImportTipo::Works, vl::ImportTipo::Performers, vl::ImportTipo::Recordings,
                    vl::ImportTipo::Labels, vl::ImportTipo::Genres},
                   {50000, 100000}})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK(BM_ImportLargeFile)
    ->ArgsProduct({{vl::ImportTipo::Works, vl::ImportTipo::Performers, vl::ImportTipo::Recordings}, {5000000}})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK(BM_RecordingsCheck)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WorksCheck)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RecordingsValidateAndImport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WorksValidateAndImport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RecordingsValidation)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    return vl::bench::runWidgetBenchmarks(argc, argv);
}
