#!/usr/bin/env bash
# Starts the shipped program on Qt's offscreen platform with the close driver preloaded, once from
# its menu entry and once as `kmitavka` typed in a terminal: each time its main window must be
# shown with the program's icon, the application must be titled "Kmitavka" (the caption of its
# message boxes) with its menu entry as desktop file, the close request must bring the close
# question, and Enter (Yes) must end the program with status 0.
# Usage: run_offscreen_test.sh close-driver.so
source "$(dirname "$0")/common.sh"
driver=$1
[ -f "$driver" ] || fail "no close driver $driver"

# Runs the program with the driver through the given function of common.sh ($1) and checks what
# the driver saw.
check_run() {
  local how=$1 log=$KMITAVKA_WORK/run_offscreen_$1.log status=0 steps
  timeout 60 bash -c 'source "$1"; "$2" QT_QPA_PLATFORM=offscreen LD_PRELOAD="$3"' \
    run "$(dirname "$0")/common.sh" "$how" "$driver" 2>"$log" || status=$?
  cat "$log" >&2
  [ "$status" -eq 0 ] || fail "$how: the program ended with status $status"
  steps=$(grep '^driver: ' "$log" || true)
  grep -qx "driver: window shown title=$KMITAVKA_EXECUTABLE size=[0-9]*x[0-9]*" <<<"$steps" ||
    fail "$how: the main window titled $KMITAVKA_EXECUTABLE was not shown"
  grep -qx "driver: application name=$KMITAVKA_EXECUTABLE desktop-file=$KMITAVKA_APP_ID" <<<"$steps" ||
    fail "$how: the program does not name itself $KMITAVKA_EXECUTABLE with desktop file $KMITAVKA_APP_ID"
  grep -qx 'driver: window icon sizes=\(.*,\)\?48x48\(,.*\)\?' <<<"$steps" ||
    fail "$how: the main window has no 48x48 icon"
  grep -qx 'driver: question title=Confirm buttons=.* default=&Yes' <<<"$steps" ||
    fail "$how: closing did not ask the question with Yes as its default"
  [ "$(tail -n 1 <<<"$steps")" = "driver: pressing Enter" ] || fail "$how: the driver did not finish"
}

check_run run_from_menu_entry
check_run run_from_terminal
echo "started from the menu entry and as $KMITAVKA_PACKAGE, shown with its icon, titled" \
  "$KMITAVKA_EXECUTABLE, closed through the question answered Yes"
