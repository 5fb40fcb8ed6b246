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
# One main category, so that the menu lists the program once, and the additional one.
[ "$(desktop_key Categories)" = "Education;Physics;" ] || fail "Categories: $(desktop_key Categories)"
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

# What software centres ask for: who develops it, its colours, a short summary, what the release
# brought.
grep -q '<developer id="[^"]*"> *<name>[^<]' <<<"$xml" || fail "metainfo has no developer block"
grep -q '<branding> *<color type="primary" scheme_preference="light">#[0-9a-f]\{6\}</color> *<color type="primary" scheme_preference="dark">#[0-9a-f]\{6\}</color> *</branding>' <<<"$xml" ||
  fail "metainfo has no light and dark branding colours"
while IFS= read -r summary; do
  [ "$(LC_ALL=C.UTF-8 wc -m <<<"$summary")" -le 36 ] || fail "summary longer than 35 characters: $summary"
done < <(grep -o '<summary[^>]*>[^<]*</summary>' "$metainfo_file" | sed 's/<[^>]*>//g')
grep -q "<release version=\"$KMITAVKA_VERSION\" date=\"[0-9-]*\"> *<description> *<p>[^<]" <<<"$xml" ||
  fail "the release has no description"

# The addresses that are set are there; one that is not set is left out, and no placeholder
# address (.example) is shipped anywhere in the package.
check_url() {
  local element=$1 address=$2
  if [ -n "$address" ]; then
    grep -qF "$element$address<" <<<"$xml" || fail "metainfo lacks $element$address"
  else
    grep -qF "$element" <<<"$xml" && fail "metainfo has $element although no address is set"
  fi
  return 0
}
check_url '<url type="homepage">' "$KMITAVKA_HOMEPAGE_URL"
check_url '<url type="bugtracker">' "$KMITAVKA_BUGTRACKER_URL"
check_url '<url type="vcs-browser">' "$KMITAVKA_SOURCE_URL"
check_url '<image>' "$KMITAVKA_SCREENSHOT_URL"
if grep -rIl '\.example\b' "$root" || dpkg-deb --info "$deb_dir"/*.deb | grep '\.example\b'; then
  fail "the package names a placeholder address (.example)"
fi
echo "menu entry, metainfo and icons are valid and consistent"
