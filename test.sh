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

# The desktop builds' packages first. The rest of every stage's Debian and npm packages install in
# the background while the normal and the sanitizer builds compile, so that the builds have the
# processor whenever the installation waits for the network or the disk; the script never ends
# with an installation still going on.
stage setup scripts/setup.sh dev build-packages
mkdir -p build
scripts/setup.sh all install >build/setup-rest.log 2>&1 &
rest=$!
rest_finished() {
  if kill -0 "$rest" 2>/dev/null; then
    echo "Waiting for the packages still being installed (build/setup-rest.log)"
    wait "$rest" || true
  fi
  print_stage_times
}
trap rest_finished EXIT
rest_installed() {
  local status=0
  wait "$rest" || status=$?
  cat build/setup-rest.log
  return "$status"
}
stage "build dev" scripts/setup.sh dev
stage "build asan" scripts/setup.sh asan
stage "setup, the rest" rest_installed

# The page (build/web/) before the dev tests: their browser tests open it in headless Chromium.
stage "build web" scripts/setup.sh web
# The JavaScript (the page's, its tests' and its benchmark's) under ESLint.
stage eslint scripts/check-js.sh
# Two jobs a core: the browser tests spend much of their time waiting for the page.
stage "test dev" ctest --preset dev -j $((2 * jobs))

# The core and its tests on other targets: 64-bit ARM (cross g++, run under qemu-user) and
# WebAssembly (emscripten, run under node), both built at once (each alone leaves a core idle while
# it links and while its largest test compiles).
build_other_targets() {
  local status=0 wasm
  scripts/setup.sh wasm-core >build/wasm-core.log 2>&1 &
  wasm=$!
  scripts/setup.sh arm64 || status=$?
  wait "$wasm" || status=$?
  cat build/wasm-core.log
  return "$status"
}
stage "build arm64, wasm-core" build_other_targets
for preset in arm64 wasm-core; do
  stage "test $preset" ctest --preset "$preset" -j "$jobs"
done

# The four fields' texts and the drawing, then the 80-bit arithmetic against the x87 unit, under
# libFuzzer (clang, ASan + UBSan): the seeds, then about a minute each of fuzzing from a fixed seed.
stage fuzzing fuzz/run.sh 60 1

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer (built after the dev
# build).
stage "test asan" ctest --preset asan -j "$jobs"
