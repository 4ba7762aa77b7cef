// Writes to vrc.cfg as the program's actions make them: each save of the file flushes it and its folder to disk,
// so the values of one action go in one save (SettingsWriteScope). Measured: n values each saved on its own
// against the same n values in one save (3: the toolbox at exit, 10: the keys added to an older file at the start,
// 23: the runtime section at exit, 80: the defaults over a file that is there), and the program's own writers:
// the runtime section at exit, the Colors tab's Apply, and the start of an older file that lacks the added keys.
// The file is a full default vrc.cfg in a temporary folder; VL_BENCH_DIR names another folder (another file
// system: /dev/shm, where a flush costs nothing, gives the cost of the writes without it).
//   build/bench/vlbench_settings [--benchmark_filter=...]
#include "core/configfile.h"
#include "core/globals.h"
#include "maintenance/settingstabs.h"
#include "platform/files/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace {

std::unique_ptr<QTemporaryDir> g_folder;

// A program folder holding a full default vrc.cfg.
void freshSettingsFile()
{
    QFile::remove(vl::ConfigFile);
    vl::ForgetHeldSettings();
    if (!vl::WriteDefaultSettings())
        std::abort();
}

const QString Section = QStringLiteral("Runtime");

// Every value differs from the one before, so that each write changes the file.
void writeValues(int n, int round, bool oneSave)
{
    std::optional<vl::SettingsWriteScope> scope;
    if (oneSave)
        scope.emplace();
    for (int i = 0; i < n; ++i)
        vl::WriteIni(Section, QStringLiteral("Bench%1").arg(i), QString::number(round), vl::ConfigFile);
}

void BM_ValuesEachSaved(benchmark::State &state)
{
    freshSettingsFile();
    int round = 0;
    for (auto _ : state)
        writeValues(int(state.range(0)), ++round, false);
    state.counters["saves"] = double(state.range(0));
}
BENCHMARK(BM_ValuesEachSaved)->Arg(3)->Arg(10)->Arg(23)->Arg(80)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ValuesInOneSave(benchmark::State &state)
{
    freshSettingsFile();
    int round = 0;
    for (auto _ : state)
        writeValues(int(state.range(0)), ++round, true);
    state.counters["saves"] = 1;
}
BENCHMARK(BM_ValuesInOneSave)->Arg(3)->Arg(10)->Arg(23)->Arg(80)->Unit(benchmark::kMillisecond)->UseRealTime();

// The exit's runtime section with every value changed.
void BM_SaveRuntimeSettings(benchmark::State &state)
{
    freshSettingsFile();
    qint16 flag = 0;
    for (auto _ : state) {
        flag = qint16(1 - flag);
        for (qint16 *f : {&vl::RuntimeSettings.ClassCps, &vl::RuntimeSettings.ClassPfr, &vl::RuntimeSettings.ClassRec,
                          &vl::RuntimeSettings.ClassCus, &vl::RuntimeSettings.ShowCps, &vl::RuntimeSettings.ShowPfr,
                          &vl::RuntimeSettings.ShowRec, &vl::RuntimeSettings.ShowCus, &vl::RuntimeSettings.HtmlColor1,
                          &vl::RuntimeSettings.HtmlColor2})
            *f = flag;
        const QString folder = QStringLiteral("/home/anna/Music/%1").arg(flag);
        for (QString *f :
             {&vl::RuntimeSettings.BackImageDir, &vl::RuntimeSettings.LastDirImages, &vl::RuntimeSettings.LastDirDocs,
              &vl::RuntimeSettings.LastDirLabels, &vl::RuntimeSettings.LastDirMedia, &vl::RuntimeSettings.LastDirList,
              &vl::RuntimeSettings.Catalog, &vl::RuntimeSettings.LastDirPers, &vl::RuntimeSettings.LastDirTextCleanup,
              &vl::RuntimeSettings.LastDirTempImport, &vl::RuntimeSettings.LastDirImageEx,
              &vl::RuntimeSettings.LastDirWkRep, &vl::RuntimeSettings.LastDirDocEx})
            *f = folder;
        vl::SaveRuntimeSettings();
    }
}
BENCHMARK(BM_SaveRuntimeSettings)->Unit(benchmark::kMillisecond)->UseRealTime();

// The Colors tab's Apply with all twenty colours changed.
void BM_ApplyColors(benchmark::State &state)
{
    freshSettingsFile();
    qint32 shift = 0;
    for (auto _ : state) {
        ++shift;
        for (const QString &key : vl::ColorKeysInFileOrder())
            *vl::ColorField(vl::ColorSettings, key) = shift;
        if (!vl::WriteColorSettings())
            state.SkipWithError("the colours were not written");
    }
}
BENCHMARK(BM_ApplyColors)->Unit(benchmark::kMillisecond)->UseRealTime();

// The start of a file older than the added keys: every one of them is written.
void BM_UpgradeOlderFile(benchmark::State &state)
{
    freshSettingsFile();
    QFile f(vl::ConfigFile);
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    const QByteArray older = f.readAll()
                                 .replace("WkcFC=16777215\r\n", "")
                                 .replace("WkcBC=32896\r\n", "")
                                 .replace("WKey=1\r\n", "")
                                 .replace("WorkInBold=1\r\n", "")
                                 .replace("Signature=1\r\n", "");
    f.close();
    for (auto _ : state) {
        state.PauseTiming();
        QFile out(vl::ConfigFile);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(older) != older.size())
            std::abort();
        out.close();
        vl::ForgetHeldSettings();
        state.ResumeTiming();
        vl::UpgradeSettingsFile();
    }
}
BENCHMARK(BM_UpgradeOlderFile)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString where = qEnvironmentVariable("VL_BENCH_DIR");
    g_folder = std::make_unique<QTemporaryDir>(where.isEmpty() ? QDir::tempPath() + QStringLiteral("/vlbench-XXXXXX")
                                                               : where + QStringLiteral("/vlbench-XXXXXX"));
    if (!g_folder->isValid())
        return 1;
    vl::ProgramFolder::setPath(g_folder->path());
    vl::ConfigFile = g_folder->filePath(QStringLiteral("vrc.cfg"));
    vl::DataFolders.Database = g_folder->filePath(QStringLiteral("Velloran.vlb"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_folder.reset();
    return 0;
}
