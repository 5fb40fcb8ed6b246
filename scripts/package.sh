#!/usr/bin/env bash
# Builds the Debian package: installs what is missing, builds the release preset, and lets CPack
# pack the install tree. Prints the package's path (build/release/kmitavka_<version>_<arch>.deb).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh release package
cpack --config build/release/CPackConfig.cmake -B build/release >/dev/null
ls "$PWD"/build/release/kmitavka_*.deb
