#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each: first every seed of its corpus once, then
# fuzzing from a fixed seed for a while. plot_fuzzer reads the four field texts (fuzz/corpus),
# float80_fuzzer compares the software 80-bit format with its oracles (fuzz/corpus_float80).
# Each fuzzer is one process on one core, so where there are two cores the two run side by side.
# New inputs go to build/fuzz/work*, a failing input to build/fuzz/artifacts.
# Usage: fuzz/run.sh [seconds per target, default 60] [libFuzzer seed, default 1]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
seed=${2:-1}
build=build/fuzz
cores=$(nproc 2>/dev/null || echo 2)

cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "$cores"

mkdir -p "$build/work" "$build/work_float80" "$build/artifacts"
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# campaign NAME FUZZER CORPUS WORK LOG_SUFFIX [OPTIONS...]: the seeds, then fuzzing; on a failure
# the end of its log and where the input is.
campaign() {
  local name=$1 fuzzer=$2 corpus=$3 work=$4 logs=$5
  shift 5
  echo "fuzz $name: $(ls "$corpus" | wc -l) seeds, then ${seconds} s from seed ${seed}"
  "$build/$fuzzer" -artifact_prefix="$build/artifacts/" "$corpus"/* >"$build/seeds$logs.log" 2>&1 ||
    { tail -n 60 "$build/seeds$logs.log"; echo "fuzz $name: a seed failed"; return 1; }
  "$build/$fuzzer" -seed="$seed" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/artifacts/" -print_final_stats=1 "$@" "$work" "$corpus" \
    >"$build/fuzz$logs.log" 2>&1 ||
    { tail -n 80 "$build/fuzz$logs.log"; echo "fuzz $name: failed, the input is in $build/artifacts"; return 1; }
}

plot=(plot plot_fuzzer fuzz/corpus "$build/work" "" -dict=fuzz/number.dict)
float80=(float80 float80_fuzzer fuzz/corpus_float80 "$build/work_float80" _float80 -max_len=256)
if [ "$cores" -ge 2 ]; then
  campaign "${plot[@]}" & plot_job=$!
  campaign "${float80[@]}" & float80_job=$!
  status=0
  wait "$plot_job" || status=1
  wait "$float80_job" || status=1
  [ "$status" -eq 0 ] || exit 1
else
  campaign "${plot[@]}"
  campaign "${float80[@]}"
fi
for logs in "" _float80; do
  grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added)' "$build/fuzz$logs.log"
done
