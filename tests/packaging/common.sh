# Shared by the package tests (sourced). The test's environment names the work folder, the
# application id, the executable, the package and its version.
set -euo pipefail

: "${KMITAVKA_WORK:?}" "${KMITAVKA_APP_ID:?}" "${KMITAVKA_EXECUTABLE:?}"
: "${KMITAVKA_PACKAGE:?}" "${KMITAVKA_VERSION:?}"

deb_dir=$KMITAVKA_WORK/deb
root=$KMITAVKA_WORK/root            # the package unpacked, as it lands in / on installation
desktop_file=$root/usr/share/applications/$KMITAVKA_APP_ID.desktop
metainfo_file=$root/usr/share/metainfo/$KMITAVKA_APP_ID.metainfo.xml

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The value of an untranslated key of the [Desktop Entry] group.
desktop_key() {
  sed -n '/^\[Desktop Entry\]/,/^\[/{s/^'"$1"'=//p}' "$desktop_file"
}

# The menu entry's command line with its field codes removed, the program found on a PATH that
# starts with the unpacked package's bin folder, as the menu would find it in /usr/bin.
menu_entry_command() {
  local exec_line
  exec_line=$(desktop_key Exec)
  [ -n "$exec_line" ] || fail "the menu entry has no Exec"
  # shellcheck disable=SC2001
  sed 's/ *%[fFuUdDnNickvm]//g' <<<"$exec_line"
}

# Replaces the calling (sub)shell by the program, so that its process id is the program's.
# Arguments are VAR=value settings for the program alone.
run_from_menu_entry() {
  local command
  command=$(menu_entry_command)
  # Word splitting is what the menu does with an Exec line without quotes.
  # shellcheck disable=SC2086
  exec env "$@" PATH="$root/usr/bin:$PATH" $command
}

# Like run_from_menu_entry, the program started as a user types its name in a terminal: the
# package's name in lower case, found on the PATH.
run_from_terminal() {
  exec env "$@" PATH="$root/usr/bin:$PATH" "$KMITAVKA_PACKAGE"
}
