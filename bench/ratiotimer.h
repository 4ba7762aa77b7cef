#pragma once

#include <benchmark/benchmark.h>
#include <chrono>
#include <map>

namespace vl::bench {

// Times each run of a benchmark case and reports its mean as "ratio_to_raw" against the raw read of the same
// case, which must have run first and been recorded under the same key. `untimed` runs after each timed run.
template <typename Key, typename Run, typename Untimed = void (*)()>
void measureAgainstRaw(benchmark::State &state, std::map<Key, double> &rawSeconds, const Key &key, bool isRaw,
                       Run run, Untimed untimed = [] {})
{
    using Clock = std::chrono::steady_clock;
    double total = 0;
    qint64 runs = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        run();
        total += std::chrono::duration<double>(Clock::now() - start).count();
        ++runs;
        untimed();
    }
    const double mean = total / double(runs);
    if (isRaw)
        rawSeconds[key] = mean;
    else if (rawSeconds.count(key))
        state.counters["ratio_to_raw"] = mean / rawSeconds[key];
}

} // namespace vl::bench
