#!/usr/bin/env bash
# Release check: builds the Debian package, installs it with apt-get on a fresh minimal Debian 12
# system (debootstrap into a temporary folder, packages from the Debian archive) and starts the
# installed program there from its menu entry on Qt's offscreen platform. When the tests have been
# built (./test.sh), their close driver is preloaded to see the main window shown and closed
# through the close question; otherwise the program must still be running after five seconds.
# Needs root and access to the Debian archive; takes a few minutes. Not part of ./test.sh.
# Usage: scripts/fresh-install-check.sh [MIRROR]
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "run as root: debootstrap and chroot need it" >&2; exit 1; }
mirror=${1:-http://deb.debian.org/debian}
driver=${KMITAVKA_CLOSE_DRIVER:-$PWD/build/dev/tests/packaging/libpackaging_close_driver.so}

scripts/setup.sh release fresh-install >/dev/null
deb=$(scripts/package.sh | tail -n 1)

system=$(mktemp -d /var/tmp/kmitavka-fresh.XXXXXX)
chmod 755 "$system"
cleanup() {
  umount "$system/proc" 2>/dev/null || true
  rm -rf --one-file-system "$system"
}
trap cleanup EXIT

echo "Creating a minimal Debian 12 in $system"
debootstrap --variant=minbase bookworm "$system" "$mirror" >"$system.log" 2>&1 ||
  { tail -n 20 "$system.log" >&2; exit 1; }
rm -f "$system.log"
mount -t proc proc "$system/proc"
in_system() { chroot "$system" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

cp "$deb" "$system/tmp/"
echo "Installing $(basename "$deb")"
in_system apt-get update -qq
in_system env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "/tmp/$(basename "$deb")" \
  >"$system/tmp/install.log" 2>&1 || { cat "$system/tmp/install.log" >&2; exit 1; }

desktop=$system/usr/share/applications/cz.kmitavka.Kmitavka.desktop
command=$(sed -n 's/^Exec=//p' "$desktop" | sed 's/ *%[fFuUdDnNickvm]//g')
echo "Starting the menu entry's command: $command"
if [ -f "$driver" ]; then
  in_system env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq libqt6test6 >/dev/null 2>&1
  cp "$driver" "$system/tmp/close_driver.so"
  status=0
  # shellcheck disable=SC2086
  in_system env QT_QPA_PLATFORM=offscreen LD_PRELOAD=/tmp/close_driver.so \
    timeout 60 $command 2>"$system/tmp/run.log" || status=$?
  cat "$system/tmp/run.log"
  grep -q '^driver: window shown title=Kmitavka' "$system/tmp/run.log" || { echo "FAIL: no window"; exit 1; }
  grep -q '^driver: pressing Enter' "$system/tmp/run.log" || { echo "FAIL: no close question"; exit 1; }
  [ "$status" -eq 0 ] || { echo "FAIL: the program ended with status $status"; exit 1; }
else
  status=0
  # shellcheck disable=SC2086
  in_system env QT_QPA_PLATFORM=offscreen timeout 5 $command || status=$?
  [ "$status" -eq 124 ] || { echo "FAIL: the program ended with status $status"; exit 1; }
fi
echo "PASS: installed on a fresh Debian 12 and started from its menu entry"
