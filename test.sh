#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: ESLint on the JavaScript, the normal build
# with the page's browser tests, the core on 64-bit ARM and WebAssembly, a short fuzzing run of the
# number grammar and the drawing and of the software 80-bit arithmetic, then the whole suite again
# under AddressSanitizer and UndefinedBehaviorSanitizer. At the end (also when a stage fails) it
# prints how long each stage took.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc 2>/dev/null || echo 2)
source scripts/stages.sh

# The desktop build's packages first. The rest of every stage's Debian and npm packages install in
# the background while that builds (on a fresh machine much of it is waiting for the network and
# the disk); the script never ends with an installation still going on.
stage setup scripts/setup.sh dev build-packages
mkdir -p build
scripts/setup.sh all install >build/setup-rest.log 2>&1 &
rest=$!
trap 'wait "$rest" 2>/dev/null || true; print_stage_times' EXIT
rest_installed() {
  local status=0
  wait "$rest" || status=$?
  cat build/setup-rest.log
  return "$status"
}
stage "build dev" scripts/setup.sh dev
stage "setup, the rest" rest_installed

# The page (build/web/) before the dev tests: their browser tests open it in headless Chromium.
stage "build web" scripts/setup.sh web
# The JavaScript (the page's, its tests' and its benchmark's) under ESLint.
stage eslint scripts/check-js.sh
# Two jobs a core: the browser tests spend much of their time waiting for the page.
stage "test dev" ctest --preset dev -j $((2 * jobs))

# The core and its tests on other targets: 64-bit ARM (cross g++, run under qemu-user) and
# WebAssembly (emscripten, run under node).
for preset in arm64 wasm-core; do
  stage "build $preset" scripts/setup.sh "$preset" test
  stage "test $preset" ctest --preset "$preset" -j "$jobs"
done

# The four fields' texts and the drawing, then the 80-bit arithmetic against the x87 unit, under
# libFuzzer (clang, ASan + UBSan): the seeds, then about a minute each of fuzzing from a fixed seed.
stage fuzzing fuzz/run.sh 60 1

stage "build asan" scripts/setup.sh asan test
stage "test asan" ctest --preset asan -j "$jobs"
