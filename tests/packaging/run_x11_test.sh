#!/usr/bin/env bash
# Starts the shipped program from its menu entry on a real X server (Xvfb, no window manager):
# its main window carries the window class the menu entry names (StartupWMClass), a close request
# such as a window manager's close button sends brings the question "Confirm", and Enter ends the
# program with status 0. The window carries the program's icon, and Ctrl+P opens the print dialog
# (its module loaded from the installed library folder and found to be the module the program was
# built with), in Czech ("Tisk"), while the close question keeps its English caption. With a
# damaged copy of the module (truncated; of the same size with other bytes) Ctrl+P says that it
# could not print, and the program goes on.
# Usage: run_x11_test.sh x11_close_request
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/../support/xvfb.sh"
close_request=$1
work=$KMITAVKA_WORK/x11
rm -rf "$work"
mkdir -p "$work"

program_pid=""
xvfb_pid=""
cleanup() {
  [ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

start_xvfb "$work" -noreset || fail "Xvfb did not start"

(run_from_menu_entry) >"$work/program.log" 2>&1 &
program_pid=$!

# A top-level window of this process, visible, with the given exact title (--all: every condition
# must hold, not any one of them).
find_window() {
  timeout 20 xdotool search --all --sync --onlyvisible --pid "$program_pid" --name "^$1\$" | head -n 1
}

main_window=$(find_window "$KMITAVKA_EXECUTABLE") || true
[ -n "$main_window" ] || { cat "$work/program.log" >&2; fail "no window '$KMITAVKA_EXECUTABLE'"; }

wm_class=$(xprop -id "$main_window" WM_CLASS)
startup_wm_class=$(desktop_key StartupWMClass)
grep -q ", \"$startup_wm_class\"\$" <<<"$wm_class" ||
  fail "the window's class ($wm_class) is not the menu entry's StartupWMClass $startup_wm_class"

# The program's icon, which window lists and title bars show, at several sizes.
icons=$(xprop -id "$main_window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
grep -q 'Icon (16 x 16)' <<<"$icons" && grep -q 'Icon (48 x 48)' <<<"$icons" ||
  fail "the window's _NET_WM_ICON lacks the 16x16 or the 48x48 icon: $icons"

xdotool windowfocus --sync "$main_window"
xdotool key ctrl+p
print_dialog=$(find_window Tisk) || true
[ -n "$print_dialog" ] || { cat "$work/program.log" >&2; fail "Ctrl+P did not open the print dialog"; }
xdotool windowfocus --sync "$print_dialog"
xdotool key Escape
timeout 20 bash -c "while xdotool search --all --onlyvisible --pid $program_pid --name '^Tisk\$' >/dev/null; do sleep 0.1; done" ||
  fail "Esc did not close the print dialog"

"$close_request" "$main_window"
question=$(find_window Confirm) || true
[ -n "$question" ] || { cat "$work/program.log" >&2; fail "closing did not ask the question"; }
# Without a window manager the keyboard goes where the window system is told; then Enter presses
# the question's default button, Yes.
xdotool windowfocus --sync "$question"
xdotool key Return

status=0
timeout 20 tail --pid="$program_pid" -f /dev/null || fail "the program did not end after Yes"
wait "$program_pid" || status=$?
program_pid=""
cat "$work/program.log" >&2
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "window class $startup_wm_class; closed through the question answered Yes"

# The visible top-level windows of the program with the given exact title, one a line.
windows_named() {
  xdotool search --all --onlyvisible --pid "$program_pid" --name "^$1\$" 2>/dev/null || true
}

# The installed program and a damaged copy of its module, in a folder of their own: Ctrl+P brings
# the box of a failed print (a second window with the program's title, no print dialog), Enter
# closes it, and the program is still running. Loaded as it is, a truncated module killed the
# program (SIGBUS).
with_damaged_module() { # name damage
  local name=$1 damage=$2
  local copy=$work/$name
  local module=$copy/usr/$KMITAVKA_PRINT_MODULE
  mkdir -p "$copy/usr/bin" "$(dirname "$module")"
  cp "$root/usr/bin/$KMITAVKA_EXECUTABLE" "$copy/usr/bin/"
  cp "$root/usr/$KMITAVKA_PRINT_MODULE" "$module"
  "$damage" "$module"
  cmp -s "$root/usr/$KMITAVKA_PRINT_MODULE" "$module" && fail "$name: the copy is not damaged"

  "$copy/usr/bin/$KMITAVKA_EXECUTABLE" >"$work/$name.log" 2>&1 &
  program_pid=$!
  main_window=$(find_window "$KMITAVKA_EXECUTABLE") || true
  [ -n "$main_window" ] || { cat "$work/$name.log" >&2; fail "$name: no window"; }
  xdotool windowfocus --sync "$main_window"
  xdotool key ctrl+p
  local box=""
  for _ in $(seq 100); do
    box=$(windows_named "$KMITAVKA_EXECUTABLE" | grep -vx "$main_window" | head -n 1)
    [ -n "$box" ] && break
    kill -0 "$program_pid" 2>/dev/null || { cat "$work/$name.log" >&2; fail "$name: Ctrl+P ended the program"; }
    sleep 0.1
  done
  [ -n "$box" ] || { cat "$work/$name.log" >&2; fail "$name: Ctrl+P brought no box"; }
  [ -z "$(windows_named Tisk)" ] || fail "$name: the print dialog opened with a damaged module"
  xdotool windowfocus --sync "$box"
  xdotool key Return
  timeout 20 bash -c "while xdotool search --all --onlyvisible --pid $program_pid --name '^$KMITAVKA_EXECUTABLE\$' | grep -qvx $main_window; do sleep 0.1; done" ||
    fail "$name: Enter did not close the box"
  kill -0 "$program_pid" 2>/dev/null || fail "$name: the program ended"
  kill "$program_pid"
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
  echo "$name: Ctrl+P said it could not print, and the program went on"
}
truncated() { truncate -s 4096 "$1"; }
same_size_other_bytes() {
  local size
  size=$(stat -c %s "$1")
  printf 'KMITAVKA%.0s' $(seq 8) | dd of="$1" bs=1 seek=$((size / 2)) conv=notrunc status=none
}
with_damaged_module truncated-module truncated
with_damaged_module corrupted-module same_size_other_bytes
