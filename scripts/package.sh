#!/usr/bin/env bash
# Builds the Debian package: installs what is missing, builds the release preset, lets CPack pack
# the install tree, and checks the package with lintian (no errors, no warnings). Prints the
# package's path (build/release/kmitavka_<version>_<arch>.deb) on its last line.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh release package
cpack --config build/release/CPackConfig.cmake -B build/release >/dev/null
deb=$(ls "$PWD"/build/release/kmitavka_*.deb)
lintian --fail-on error,warning "$deb" >&2
echo "$deb"
