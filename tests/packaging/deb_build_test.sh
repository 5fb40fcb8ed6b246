#!/usr/bin/env bash
# Builds the Debian package with CPack, checks its control fields and its file list, and unpacks
# it for the tests that follow. Usage: deb_build_test.sh CPackConfig.cmake
source "$(dirname "$0")/common.sh"
cpack_config=$1

rm -rf "$KMITAVKA_WORK"
mkdir -p "$deb_dir" "$root"
cpack --config "$cpack_config" -B "$deb_dir" >"$KMITAVKA_WORK/cpack.log" 2>&1 ||
  { cat "$KMITAVKA_WORK/cpack.log" >&2; fail "cpack failed"; }

arch=$(dpkg --print-architecture)
deb=$deb_dir/${KMITAVKA_PACKAGE}_${KMITAVKA_VERSION}_$arch.deb
[ -f "$deb" ] || fail "no $deb; cpack made: $(ls "$deb_dir")"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = "$KMITAVKA_PACKAGE" ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$KMITAVKA_VERSION" ] || fail "Version is '$(field Version)'"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
for name in Maintainer Section Description; do
  [ -n "$(field "$name")" ] || fail "no $name field"
done
# What the executable links (found by dpkg-shlibdeps) and what it loads without linking.
depends=$(field Depends)
for dependency in fonts-liberation qt6-qpa-plugins libqt6widgets6 libqt6gui6 libqt6core6 libc6; do
  grep -Eq "(^|, )$dependency( |,|$)" <<<"$depends" || fail "Depends lacks $dependency: $depends"
done

dpkg-deb --extract "$deb" "$root"

expected=(
  "usr/bin/$KMITAVKA_EXECUTABLE"
  "usr/share/applications/$KMITAVKA_APP_ID.desktop"
  "usr/share/metainfo/$KMITAVKA_APP_ID.metainfo.xml"
  "usr/share/icons/hicolor/scalable/apps/$KMITAVKA_APP_ID.svg"
  "usr/share/icons/hicolor/48x48/apps/$KMITAVKA_APP_ID.png"
  "usr/share/doc/$KMITAVKA_PACKAGE/copyright"
)
actual=$(cd "$root" && find . -type f -printf '%P\n' | sort)
[ "$actual" = "$(printf '%s\n' "${expected[@]}" | sort)" ] ||
  fail "the package holds other files than expected:"$'\n'"$actual"

[ -x "$root/usr/bin/$KMITAVKA_EXECUTABLE" ] || fail "the program is not executable"
file --brief "$root/usr/bin/$KMITAVKA_EXECUTABLE" | grep -q 'ELF.*stripped' ||
  fail "the program is not a stripped ELF executable"
file --brief "$root/usr/bin/$KMITAVKA_EXECUTABLE" | grep -q 'not stripped' &&
  fail "the program is not stripped"
if readelf --dynamic "$root/usr/bin/$KMITAVKA_EXECUTABLE" | grep -Eq 'R(UN)?PATH'; then
  fail "the installed program carries a run-time library path"
fi
echo "built and unpacked $(basename "$deb"): Depends: $depends"
