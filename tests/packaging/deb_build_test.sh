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
# What the executable and its modules link (found by dpkg-shlibdeps: Qt Print Support for printing,
# Qt Multimedia for sound) and what the program loads without linking (the fonts, Qt's platform
# plugins, Qt's own texts in Czech).
depends=$(field Depends)
for dependency in fonts-liberation qt6-qpa-plugins qt6-translations-l10n libqt6widgets6 \
                  libqt6printsupport6 libqt6multimedia6 libqt6gui6 libqt6core6 libc6; do
  grep -Eq "(^|, )$dependency( |,|$)" <<<"$depends" || fail "Depends lacks $dependency: $depends"
done

dpkg-deb --extract "$deb" "$root"

expected=(
  "usr/bin/$KMITAVKA_EXECUTABLE"
  "usr/$KMITAVKA_PRINT_MODULE"
  "usr/$KMITAVKA_SOUND_MODULE"
  "usr/share/applications/$KMITAVKA_APP_ID.desktop"
  "usr/share/metainfo/$KMITAVKA_APP_ID.metainfo.xml"
  "usr/share/icons/hicolor/scalable/apps/$KMITAVKA_APP_ID.svg"
  "usr/share/icons/hicolor/48x48/apps/$KMITAVKA_APP_ID.png"
  "usr/share/man/man1/$KMITAVKA_PACKAGE.1.gz"
  "usr/share/doc/$KMITAVKA_PACKAGE/copyright"
  "usr/share/doc/$KMITAVKA_PACKAGE/changelog.gz"
)
actual=$(cd "$root" && find . -type f -printf '%P\n' | sort)
[ "$actual" = "$(printf '%s\n' "${expected[@]}" | sort)" ] ||
  fail "the package holds other files than expected:"$'\n'"$actual"
# The command in lower case and its manual page's other name.
links=$(cd "$root" && find . -type l -printf '%P -> %l\n' | sort)
expected_links="usr/bin/$KMITAVKA_PACKAGE -> $KMITAVKA_EXECUTABLE
usr/share/man/man1/$KMITAVKA_EXECUTABLE.1.gz -> $KMITAVKA_PACKAGE.1.gz"
[ "$links" = "$(sort <<<"$expected_links")" ] ||
  fail "the package holds other links than expected:"$'\n'"$links"

program=$root/usr/bin/$KMITAVKA_EXECUTABLE
[ -x "$program" ] || fail "the program is not executable"
file --brief "$program" | grep -q 'ELF.*stripped' ||
  fail "the program is not a stripped ELF executable"
file --brief "$program" | grep -q 'not stripped' && fail "the program is not stripped"
modules=("$root/usr/$KMITAVKA_PRINT_MODULE" "$root/usr/$KMITAVKA_SOUND_MODULE")
if readelf --dynamic "$program" "${modules[@]}" | grep -Eq 'R(UN)?PATH'; then
  fail "the installed program or one of its modules carries a run-time library path"
fi
# Qt's print support and Qt Multimedia are loaded with the modules when the program first prints or
# plays a sound, not at start.
program_links=$(readelf --dynamic "$program")
grep -q 'NEEDED.*libQt6PrintSupport' <<<"$program_links" &&
  fail "the program links Qt's print support itself"
grep -q 'NEEDED.*libQt6Multimedia' <<<"$program_links" &&
  fail "the program links Qt Multimedia itself"
readelf --dynamic "$root/usr/$KMITAVKA_PRINT_MODULE" | grep -q 'NEEDED.*libQt6PrintSupport' ||
  fail "the print module does not link Qt's print support"
readelf --dynamic "$root/usr/$KMITAVKA_SOUND_MODULE" | grep -q 'NEEDED.*libQt6Multimedia' ||
  fail "the sound module does not link Qt Multimedia"
# The program loads only the modules it was built with, which it knows by their SHA-256: the
# modules the package installs (stripped as they are packed) are those.
for module in "${modules[@]}"; do
  module_sha256=$(sha256sum "$module" | cut -d' ' -f1)
  grep -aq "$module_sha256" "$program" ||
    fail "the program does not know the installed $(basename "$module") (SHA-256 $module_sha256)"
done
# Hardened as Debian builds its packages: position independent, read-only relocations resolved
# at start (RELRO, BIND_NOW), the stack protector, and no compiler identification.
# (Each listing is read in full first: with pipefail, grep -q ending the pipe early would fail it.)
headers=$(readelf --wide --file-header --program-headers --section-headers --dynamic "$program")
symbols=$(readelf --wide --dyn-syms "$program")
grep -q 'Type:.*DYN' <<<"$headers" || fail "the program is not position independent"
grep -q GNU_RELRO <<<"$headers" || fail "the program has no RELRO segment"
grep -Eq 'BIND_NOW|FLAGS_1.*NOW' <<<"$headers" || fail "the program is not linked with BIND_NOW"
grep -q ' __stack_chk_fail@' <<<"$symbols" || fail "the program has no stack protector"
# _FORTIFY_SOURCE replaces calls such as memcpy by checked ones where it can; lintian reports a
# program that calls such functions only unchecked (hardening-no-fortify-functions).
if grep -q '\.comment' <<<"$headers"; then
  fail "the program has a .comment section"
fi
# The compressed documents: gzip without a name or time stamp inside, and readable.
for document in "usr/share/man/man1/$KMITAVKA_PACKAGE.1.gz" \
                "usr/share/doc/$KMITAVKA_PACKAGE/changelog.gz"; do
  gzip --test "$root/$document" || fail "$document is not a valid gzip file"
  [ "$(od -An -tu4 -j4 -N4 "$root/$document" | tr -d ' ')" = 0 ] ||
    fail "$document has a time stamp"
done
newest=$(zcat "$root/usr/share/doc/$KMITAVKA_PACKAGE/changelog.gz" | sed -n 1p)
grep -q "^$KMITAVKA_PACKAGE ($KMITAVKA_VERSION) " <<<"$newest" ||
  fail "the changelog does not start with this version: $newest"
echo "built and unpacked $(basename "$deb"): Depends: $depends"
