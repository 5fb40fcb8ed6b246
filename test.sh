#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build, then the whole suite
# again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc 2>/dev/null || echo 2)

scripts/setup.sh dev test
ctest --preset dev -j "$jobs"

scripts/setup.sh asan test
ctest --preset asan -j "$jobs"
