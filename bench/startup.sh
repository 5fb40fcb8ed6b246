#!/usr/bin/env bash
# Start-up cost of Kmitavka against the floor of a minimal Qt Widgets program (one window, one
# button), both built by this project, started alternately on the same Xvfb server without a
# window manager. For each start bench/startup_probe measures the time until the program's first
# window is mapped, the processor time the program used until then, and its peak resident memory
# (the program is ended 0.5 s after its window appears). Prints the medians and the ratios as a
# Markdown table. The processor time is the steadier figure on a busy machine.
#
# Usage: bench/startup.sh [BUILD_DIR] [RUNS]     (defaults: build/dev, 20 runs of each program)
set -euo pipefail
cd "$(dirname "$0")/.."
source tests/support/xvfb.sh

build=${1:-build/dev}
runs=${2:-20}
target=1.10

program=$build/app/Kmitavka
floor=$build/bench/startup_floor
probe=$build/bench/startup_probe
for file in "$program" "$floor" "$probe"; do
  [ -x "$file" ] || { echo "missing $file: build first (scripts/setup.sh dev)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  cat "$work/programs.log" >&2 || true; rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work" -noreset

measure() { # name executable
  "$probe" "$2" 2>>"$work/programs.log" | sed "s/^/$1 /" >>"$work/results"
}

# Warm the page cache and the font cache for both before measuring.
for _ in 1 2; do
  measure warmup "$floor"
  measure warmup "$program"
done
: >"$work/results"
for i in $(seq "$runs"); do
  if [ $((i % 2)) -eq 1 ]; then
    measure floor "$floor"; measure kmitavka "$program"
  else
    measure kmitavka "$program"; measure floor "$floor"
  fi
done

median() { # name field
  grep "^$1 " "$work/results" | sed -n "s/.*$2=\([0-9.]*\).*/\1/p" | sort -g |
    awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

floor_ms=$(median floor map_ms)
kmitavka_ms=$(median kmitavka map_ms)
floor_cpu=$(median floor cpu_ms)
kmitavka_cpu=$(median kmitavka cpu_ms)
floor_kib=$(median floor maxrss_kib)
kmitavka_kib=$(median kmitavka maxrss_kib)

awk -v runs="$runs" -v target="$target" -v fm="$floor_ms" -v km="$kmitavka_ms" \
    -v fc="$floor_cpu" -v kc="$kmitavka_cpu" -v fk="$floor_kib" -v kk="$kmitavka_kib" 'BEGIN {
  tr = km / fm; cr = kc / fc; mr = kk / fk
  printf "Medians of %d starts each, alternating, on Xvfb without a window manager:\n\n", runs
  printf "| program | start to window mapped | processor time until then | peak resident memory |\n"
  printf "|---|---|---|---|\n"
  printf "| floor: Qt Widgets window with one button | %.1f ms | %.1f ms | %.1f MiB |\n", fm, fc, fk / 1024
  printf "| Kmitavka | %.1f ms | %.1f ms | %.1f MiB |\n", km, kc, kk / 1024
  printf "| ratio (target: at most %.2f) | %.2f× | %.2f× | %.2f× |\n", target, tr, cr, mr
  printf "\nstart to window mapped: %s; processor time: %s; peak memory: %s\n",
         tr <= target ? "within the target" : "OVER THE TARGET",
         cr <= target ? "within the target" : "OVER THE TARGET",
         mr <= target ? "within the target" : "OVER THE TARGET"
}'
