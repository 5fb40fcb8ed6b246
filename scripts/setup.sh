#!/usr/bin/env bash
# Installs the Debian packages the project needs (only those missing), then configures and builds
# one CMake preset.
# Usage: scripts/setup.sh PRESET [run|test|package|fresh-install|piuparts|install|build-packages]
# Presets: dev, release, asan, web (the page, built with emscripten into build/web/), and arm64
# and wasm-core (the core and its tests for other targets). Testing also installs Chromium, the
# pinned browser driver (tests/web/package-lock.json) and ESLint (package-lock.json).
# `scripts/setup.sh all install` installs what every preset and its tests need, and builds nothing;
# `scripts/setup.sh PRESET build-packages` only what configuring and building PRESET with its tests
# needs (node too, without which the browser tests are not registered).
set -euo pipefail
cd "$(dirname "$0")/.."

preset=${1:-dev}
purpose=${2:-run}

# dpkg-dev: the build takes Debian's hardening flags from dpkg-buildflags. qt6-translations-l10n:
# Qt's own texts in Czech, for the platform's dialogs. qt6-multimedia-dev: the trace's sound module.
# qt6-base-private-dev: the window tests turn the platform's accessibility on as a screen reader
# does.
# python3: the tests check the generated tables with it. libmpfr-dev: the sine's tests compare it
# with MPFR when the build finds it.
packages=(g++ cmake ninja-build pkgconf dpkg-dev qt6-base-dev qt6-qpa-plugins qt6-translations-l10n
          qt6-multimedia-dev qt6-base-private-dev libgl-dev fonts-liberation libgtest-dev
          libgmock-dev libbenchmark-dev librsvg2-bin libxcb1-dev python3 libmpfr-dev)
# The page's packages: emscripten, whose optimiser needs acorn, and node; esbuild joins the page's
# script; fonttools and brotli cut down its fonts; librsvg2-bin renders the manifest's icons.
web_packages=(cmake ninja-build emscripten node-acorn nodejs esbuild python3 python3-fonttools
              python3-brotli fonts-liberation librsvg2-bin)
case "$preset" in
  all) packages+=(g++-aarch64-linux-gnu qemu-user "${web_packages[@]}") ;;
  # The core for 64-bit ARM: the cross compiler, and qemu-user to run its tests.
  arm64) packages+=(g++-aarch64-linux-gnu qemu-user) ;;
  # The core for WebAssembly: emscripten, whose optimiser needs acorn, and node to run its tests.
  wasm-core) packages+=(emscripten node-acorn nodejs) ;;
esac
if [ "$purpose" = package ] || [ "$purpose" = fresh-install ] || [ "$purpose" = piuparts ]; then
  packages+=(file lintian)
fi
if [ "$purpose" = fresh-install ]; then
  packages+=(debootstrap)
fi
if [ "$purpose" = piuparts ]; then
  packages+=(piuparts debootstrap)
fi
if [ "$purpose" = test ] || [ "$preset" = all ]; then
  packages+=(xvfb xauth xdotool imagemagick x11-utils desktop-file-utils appstream clang
             libclang-rt-14-dev file locales lintian clang-format chromium nodejs python3
             dbus-daemon at-spi2-core python3-pyatspi gir1.2-atspi-2.0)
fi
if [ "$preset" = web ]; then
  packages=("${web_packages[@]}")
fi
if [ "$purpose" = build-packages ] && ! command -v node >/dev/null; then
  packages+=(nodejs)
fi
# npm comes with some builds of nodejs and as its own package with Debian's.
if { [ "$purpose" = test ] || [ "$preset" = all ]; } && ! command -v npm >/dev/null; then
  packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser tests' driver (tests/web/) and ESLint with its rules (at the top), exactly as locked.
if [ "$purpose" = test ] || [ "$preset" = all ]; then
  for folder in tests/web .; do
    if ! cmp -s "$folder/package-lock.json" "$folder/node_modules/.installed-lock.json"; then
      (cd "$folder" && npm ci --no-audit --no-fund --loglevel=error &&
       cp package-lock.json node_modules/.installed-lock.json)
    fi
  done
fi

[ "$purpose" = install ] || [ "$purpose" = build-packages ] && exit 0

jobs=$(nproc 2>/dev/null || echo 2)
# KMITAVKA_WERROR=ON in the environment (continuous integration sets it) makes warnings errors: the
# presets read it.
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
