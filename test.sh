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

# Every Debian and npm package of every stage, in one go.
stage setup scripts/setup.sh all install

# The page (build/web/) first: the browser tests of the dev suite open it in headless Chromium.
stage "build web" scripts/setup.sh web
stage "build dev" scripts/setup.sh dev test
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
