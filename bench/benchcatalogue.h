#pragma once

#include <QString>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <string>

namespace vl {
class Connection;
}

namespace vl::bench {

// The generator's default catalogue in a temporary folder, made once per run and opened as the program's
// catalogue (Cn, with a vrc.cfg beside it and the default support icons loaded).
Connection &defaultCatalogue();

// The list query of an item kind, as the item services run it.
QString itemListSql(qint16 kind);

// Mean seconds of each raw read, by key.
std::map<std::string, double> &rawMeans();

// Times body() per iteration, with prepare() untimed before it; stores the mean under key when raw,
// otherwise reports the ratio to the raw read of key.
template <typename Prepare, typename Body>
void measureAgainstRaw(benchmark::State &state, const std::string &key, bool raw, Prepare prepare, Body body)
{
    using Clock = std::chrono::steady_clock;
    double total = 0;
    qint64 runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        const auto start = Clock::now();
        body();
        total += std::chrono::duration<double>(Clock::now() - start).count();
        ++runs;
    }
    const double mean = total / double(runs);
    state.counters["ms"] = mean * 1000;
    if (raw)
        rawMeans()[key] = mean;
    else if (rawMeans().count(key))
        state.counters["ratio_to_raw"] = mean / rawMeans()[key];
}

} // namespace vl::bench
