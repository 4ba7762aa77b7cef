#pragma once

// The timing every list benchmark shares: the mean of a body, and its ratio to the raw query of the same rows
// measured before it in the same run.

#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <string>

namespace vl::bench {

// Mean seconds of each raw read, by key.
inline std::map<std::string, double> &rawMeans()
{
    static std::map<std::string, double> means;
    return means;
}

// Times body() per iteration, with prepare() untimed before it; stores the mean under key when raw,
// otherwise reports the ratio to the raw read of key.
template <typename Prepare, typename Body>
void measureAgainstRaw(benchmark::State &state, const std::string &key, bool raw, Prepare prepare, Body body)
{
    using Clock = std::chrono::steady_clock;
    double total = 0;
    long long runs = 0;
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
