#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each: first every seed of its corpus once, then
# fuzzing from a fixed seed for a while. plot_fuzzer reads the four field texts (fuzz/corpus),
# float80_fuzzer compares the software 80-bit format with its oracles (fuzz/corpus_float80).
# New inputs go to build/fuzz/work*, a failing input to build/fuzz/artifacts.
# Usage: fuzz/run.sh [seconds per target, default 60] [libFuzzer seed, default 1]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
seed=${2:-1}
build=build/fuzz

cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)"

mkdir -p "$build/work" "$build/artifacts"
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

echo "fuzz plot: $(ls fuzz/corpus | wc -l) seeds"
"$build/plot_fuzzer" -artifact_prefix="$build/artifacts/" fuzz/corpus/* >"$build/seeds.log" 2>&1 ||
  { tail -n 60 "$build/seeds.log"; echo "fuzz plot: a seed failed"; exit 1; }

echo "fuzz plot: ${seconds} s from seed ${seed}"
"$build/plot_fuzzer" -seed="$seed" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -dict=fuzz/number.dict -artifact_prefix="$build/artifacts/" -print_final_stats=1 \
  "$build/work" fuzz/corpus >"$build/fuzz.log" 2>&1 ||
  { tail -n 80 "$build/fuzz.log"; echo "fuzz plot: failed, the input is in $build/artifacts"; exit 1; }
grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added)' "$build/fuzz.log"

mkdir -p "$build/work_float80"
echo "fuzz float80: $(ls fuzz/corpus_float80 | wc -l) seeds"
"$build/float80_fuzzer" -artifact_prefix="$build/artifacts/" fuzz/corpus_float80/* \
  >"$build/seeds_float80.log" 2>&1 ||
  { tail -n 60 "$build/seeds_float80.log"; echo "fuzz float80: a seed failed"; exit 1; }

echo "fuzz float80: ${seconds} s from seed ${seed}"
"$build/float80_fuzzer" -seed="$seed" -max_total_time="$seconds" -max_len=256 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$build/artifacts/" -print_final_stats=1 \
  "$build/work_float80" fuzz/corpus_float80 >"$build/fuzz_float80.log" 2>&1 ||
  { tail -n 80 "$build/fuzz_float80.log"; echo "fuzz float80: failed, the input is in $build/artifacts"; exit 1; }
grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added)' "$build/fuzz_float80.log"
