// A list report of the generated catalogue's recordings, all columns, from confirmation to report.htm closed,
// as a ratio to writing the same cells raw:
//   vlbench_report [--benchmark_filter=...]
// VL_BENCH_SCALE=10 generates a catalogue ten times the default, VL_BENCH_CATALOGUE=file runs on one vlgencat
// wrote before.
#include "catalogue_generator.h"
#include "widgetbenchmain.h"
#include "core/globals.h"
#include "html/clsreport.h"
#include "platform/database/connection.h"
#include "platform/desktop/idesktop.h"
#include "platform/database/recordset.h"

#include <QAbstractTableModel>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// The recordings list as a view shows it: one text per cell.
class ListModel final : public QAbstractTableModel
{
public:
    // The column count is that of the longest row, and 0 for an empty list.
    explicit ListModel(QList<QStringList> rows) : m_rows(std::move(rows))
    {
        for (const QStringList &r : m_rows)
            m_columns = std::max(m_columns, int(r.size()));
    }
    // A valid parent gives 0 here and in columnCount(), as a flat table has no rows below its
    // cells.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_columns; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        // The row has to exist, but value() returns an empty text for a column beyond the end of a
        // shorter row.
        return m_rows.at(index.row()).value(index.column());
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        return o == Qt::Horizontal && role == Qt::DisplayRole ? QVariant(QStringLiteral("Column %1").arg(section + 1))
                                                              : QVariant();
    }
    // Lets the raw case read the same cells without a data() call and a QVariant for each.
    const QList<QStringList> &rows() const { return m_rows; }

private:
    QList<QStringList> m_rows;
    int m_columns = 0;
};

// Reports success without opening anything, so the repeated reports don't start a browser each
// time.
class NoBrowser final : public vl::IDesktop
{
public:
    bool openUrl(const QUrl &) override { return true; }
};

// Members are destroyed in reverse order, so the connection goes before the folder that holds its
// file. Keep dir declared first.
struct Fixture
{
    QTemporaryDir dir;
    vl::Connection cn;
    std::unique_ptr<ListModel> model;
    NoBrowser browser;

    Fixture()
    {
        vl::bench::openSizedCatalogue(cn, dir.path() + QStringLiteral("/bench.vlb"));
        // The columns a recordings list shows: title, label, product number, support, source, rating, notes.
        QList<QStringList> rows;
        // The left joins keep recordings that have no label, source or support; inner joins would
        // drop them from the report.
        vl::Recordset rs = cn.query(QStringLiteral(
            "SELECT Rec.RecTitle, Labels.LabelName, Rec.ProdNbr, Supports.SupportType, Sources.SourceType, "
            "Rec.Rating, Rec.Notes FROM Rec LEFT JOIN Labels ON Labels.LabelID = Rec.LabelID "
            "LEFT JOIN Sources ON Sources.SourceID = Rec.SourceID "
            "LEFT JOIN Supports ON Supports.SupportID = Rec.SupportID ORDER BY Rec.RecTitle"));
        while (rs.next()) {
            QStringList row;
            // The 7 has to match the number of columns in the SELECT above.
            for (int c = 0; c < 7; ++c)
                row << rs.text(c);
            rows << row;
        }
        model = std::make_unique<ListModel>(std::move(rows));
        vl::WorkFolder = dir.path();
        vl::ReportSettings.TextFontSize = 10;
        vl::ReportSettings.HeaderFontSize = 14;
        vl::ReportSettings.Signature = 1;
        // The global keeps a pointer to a member of this fixture, so main() clears it before the
        // static fixture is destroyed.
        vl::setDesktop(&browser);
    }
};

Fixture &fixture()
{
    // Built once, by whichever benchmark runs first; both ask for it before their timing loop.
    static Fixture f;
    return f;
}

// 0 means the raw case hasn't run, and BM_ListReport then leaves out its ratio.
double g_rawSeconds = 0;

void BM_RawCells(benchmark::State &state)
{
    Fixture &f = fixture();
    double total = 0;
    qint64 runs = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        // Opening and closing the file are inside the timing, as they are for the report.
        QFile out(f.dir.path() + QStringLiteral("/raw.txt"));
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QByteArray buffer;
        for (const QStringList &row : f.model->rows()) {
            for (const QString &cell : row) {
                buffer += cell.toLatin1();
                buffer += '\t';
            }
            buffer += "\r\n";
            // Checked after each row, so the buffer goes out once it has passed 65,536 bytes and
            // can exceed that by up to one row. The write after the loop sends the remainder.
            if (buffer.size() > (1 << 16)) {
                out.write(buffer);
                buffer.clear();
            }
        }
        out.write(buffer);
        out.close();
        total += std::chrono::duration<double>(Clock::now() - start).count();
        ++runs;
    }
    g_rawSeconds = total / double(runs);
    state.counters["rows"] = double(f.model->rowCount());
    state.counters["columns"] = double(f.model->columnCount());
}

void BM_ListReport(benchmark::State &state)
{
    Fixture &f = fixture();
    double total = 0;
    qint64 runs = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        vl::RunListReport(QStringLiteral("Recordings"), {QStringLiteral("All recordings")}, *f.model);
        total += std::chrono::duration<double>(Clock::now() - start).count();
        ++runs;
    }
    const double mean = total / double(runs);
    // Taken after the loop, so it is the size of the last page written, in millions of bytes:
    // 2,500,000 bytes show as 2.5.
    state.counters["page_MB"] = double(QFileInfo(vl::clsReport::reportPath()).size()) / 1e6;
    if (g_rawSeconds > 0)
        state.counters["ratio_to_raw"] = mean / g_rawSeconds;
}

// The raw case has to be registered first, because the report divides by the mean it stores.
BENCHMARK(BM_RawCells)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListReport)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return vl::bench::runWidgetBenchmarks(argc, argv, [] { vl::setDesktop(nullptr); });
}
