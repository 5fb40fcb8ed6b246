#!/usr/bin/env bash
# The shipped menu entry and AppStream metainfo pass their validators, and the files refer to each
# other correctly: the menu entry's program, icon and window class, the metainfo's launchable.
source "$(dirname "$0")/common.sh"

desktop-file-validate "$desktop_file"
# Exit status 0 only without errors and warnings; --no-net: the screenshot address is not fetched.
appstreamcli validate --no-net "$metainfo_file"
# The installed tree as a whole: also that the launchable's menu entry is there.
appstreamcli validate-tree --no-net "$root/usr"

[ "$(desktop_key Type)" = Application ] || fail "Type is not Application"
[ "$(desktop_key Categories)" = "Education;Science;" ] || fail "Categories: $(desktop_key Categories)"
for key in Name Comment Keywords; do
  [ -n "$(desktop_key "$key")" ] || fail "the menu entry has no $key"
done
# The application's name is the executable's; Qt names its windows' class after it.
[ "$(desktop_key StartupWMClass)" = "$KMITAVKA_EXECUTABLE" ] ||
  fail "StartupWMClass '$(desktop_key StartupWMClass)' is not '$KMITAVKA_EXECUTABLE'"
program=$(menu_entry_command | cut -d' ' -f1)
[ -x "$root/usr/bin/$program" ] || fail "the menu entry runs '$program', which is not in usr/bin"

icon=$(desktop_key Icon)
[ "$icon" = "$KMITAVKA_APP_ID" ] || fail "Icon is '$icon'"
svg=$root/usr/share/icons/hicolor/scalable/apps/$icon.svg
png=$root/usr/share/icons/hicolor/48x48/apps/$icon.png
file --brief "$svg" | grep -q 'SVG' || fail "$svg is not SVG"
file --brief "$png" | grep -q 'PNG image data, 48 x 48' || fail "$png is not a 48x48 PNG"

# The metainfo's id, launchable and newest release agree with the package.
xml=$(tr -s ' \n' ' ' <"$metainfo_file")
grep -q "<id>$KMITAVKA_APP_ID</id>" <<<"$xml" || fail "metainfo id"
grep -q 'type="desktop-application"' <<<"$xml" || fail "metainfo type"
grep -q "<launchable type=\"desktop-id\">$KMITAVKA_APP_ID.desktop</launchable>" <<<"$xml" ||
  fail "metainfo launchable"
newest=$(grep -o '<release version="[^"]*"' "$metainfo_file" | head -n 1 | cut -d'"' -f2)
[ "$newest" = "$KMITAVKA_VERSION" ] || fail "the newest release in the metainfo is '$newest'"
grep -Eq '<image>https://[^<]+/screenshot-main\.png</image>' <<<"$xml" || fail "metainfo screenshot"
echo "menu entry, metainfo and icons are valid and consistent"
