// The start's clean-up of the notes of saves a killed run left: 100,000 pending lines (the saves' new files gone,
// or half of them still there, which the clean-up removes), and 50,000 finished pairs. The notes are written anew before each clean-up:
//   vlbench_savenotes [--benchmark_repetitions=3]
#include "platform/files/savefile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The notes a run leaves with `lines` new files noted in `folder`, each forgotten again where finished says.
QByteArray notesOf(const QString &folder, const QString &notes, int lines, bool finished, bool filesThere)
{
    QFile::remove(notes);
    vl::NoteSavesIn(notes);
    for (int i = 0; i < lines; ++i) {
        const QString path = vl::NewFileBeside(folder + QStringLiteral("/file") + QString::number(i));
        if (finished)
            vl::ForgetNewFile(path);
        else if (filesThere && i % 2 == 0)
            QFile(path).open(QIODevice::WriteOnly);
    }
    QFile read(notes);
    (void)read.open(QIODevice::ReadOnly);
    return read.readAll();
}

void clearNotes(benchmark::State &state, bool finished)
{
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("saves"));
    QDir().mkpath(folder);
    const QString notes = root.filePath(QStringLiteral("velloran-bench.saves"));
    const QByteArray text = notesOf(folder, notes, int(state.range(0)), finished, state.range(1) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        QFile write(notes);
        (void)write.open(QIODevice::WriteOnly);
        write.write(text);
        write.close();
        vl::NoteSavesIn(notes);
        state.ResumeTiming();
        vl::ClearNotedSaves();
    }
    state.counters["lines"] = double(text.count('\n'));
}

void BM_PendingLines(benchmark::State &state)
{
    clearNotes(state, false);
}
void BM_FinishedPairs(benchmark::State &state)
{
    clearNotes(state, true);
}

} // namespace

BENCHMARK(BM_PendingLines)->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FinishedPairs)->Args({50000, 0})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
