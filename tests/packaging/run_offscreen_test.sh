#!/usr/bin/env bash
# Starts the shipped program from its menu entry on Qt's offscreen platform with the close driver
# preloaded: its main window must be shown, the close request must bring the close question, and
# Enter (Yes) must end the program with status 0. Usage: run_offscreen_test.sh close-driver.so
source "$(dirname "$0")/common.sh"
driver=$1
[ -f "$driver" ] || fail "no close driver $driver"
log=$KMITAVKA_WORK/run_offscreen.log

status=0
timeout 60 bash -c 'source "$1"; run_from_menu_entry QT_QPA_PLATFORM=offscreen LD_PRELOAD="$2"' \
  run "$(dirname "$0")/common.sh" "$driver" 2>"$log" || status=$?
cat "$log" >&2

[ "$status" -eq 0 ] || fail "the program ended with status $status"
steps=$(grep '^driver: ' "$log" || true)
grep -qx "driver: window shown title=$KMITAVKA_EXECUTABLE size=[0-9]*x[0-9]*" <<<"$steps" ||
  fail "the main window titled $KMITAVKA_EXECUTABLE was not shown"
grep -qx "driver: application name=$KMITAVKA_EXECUTABLE desktop-file=$KMITAVKA_APP_ID" <<<"$steps" ||
  fail "the program does not name itself $KMITAVKA_EXECUTABLE with desktop file $KMITAVKA_APP_ID"
grep -qx 'driver: question title=Confirm buttons=.* default=&Yes' <<<"$steps" ||
  fail "closing did not ask the question with Yes as its default"
[ "$(tail -n 1 <<<"$steps")" = "driver: pressing Enter" ] || fail "the driver did not finish"
echo "started from the menu entry, shown, closed through the question answered Yes"
