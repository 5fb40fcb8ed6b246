#!/usr/bin/env bash
# Release check with Debian's piuparts: builds the package, then installs it into a freshly
# bootstrapped minimal Debian 12 (its dependencies from the Debian archive), removes it and purges
# it, and fails if any step fails or leaves files behind. Needs root and access to the Debian
# archive; takes several minutes. Not part of ./test.sh.
# Usage: scripts/piuparts-check.sh [MIRROR]
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "run as root: piuparts needs it for its chroot" >&2; exit 1; }
mirror=${1:-http://deb.debian.org/debian}

scripts/setup.sh release piuparts >/dev/null
deb=$(scripts/package.sh | tail -n 1)
log=$PWD/build/release/piuparts.log
status=0
piuparts --distribution=bookworm --mirror="$mirror main" \
  --keyring=/usr/share/keyrings/debian-archive-keyring.gpg --log-file="$log" "$deb" >/dev/null ||
  status=$?
grep -E '^[0-9]+m[0-9.]+s (INFO|ERROR|FAIL)' "$log" || true
[ "$status" -eq 0 ] || { echo "FAIL: piuparts (status $status), see $log" >&2; exit 1; }
echo "PASS: piuparts installed, removed and purged $(basename "$deb") on a fresh Debian 12"
