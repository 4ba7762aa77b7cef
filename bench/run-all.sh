#!/bin/sh
# Every benchmark in one run, pinned to two cores, then the program's peak memory:
#   bench/run-all.sh [build folder] [cores]
# Build first with the dev preset (cmake --preset dev && cmake --build build). Each benchmark prints its
# median of three repetitions and its ratio to the raw query; the machine's load is printed before each one,
# since the figures mean little without it.
set -u
build=${1:-build}
cores=${2:-6,7}
status=0
for bench in "$build"/bench/vlbench_* "$build"/bench/*_bench; do
    # The build keeps generated-code folders beside the programs under the same names.
    [ -f "$bench" ] && [ -x "$bench" ] || continue
    echo "== $(basename "$bench")   load: $(cut -d' ' -f1-3 /proc/loadavg)"
    case $(basename "$bench") in
    website_bench) # a program of its own, not the benchmark library's: it takes no repetitions
        taskset -c "$cores" "$bench" || status=1 ;;
    *)
        taskset -c "$cores" "$bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true || status=1 ;;
    esac
done
echo "== memory   load: $(cut -d' ' -f1-3 /proc/loadavg)"
"$(dirname "$0")/memory.sh" "$build" "$cores" || status=1
exit $status
